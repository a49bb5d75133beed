#pragma once
#include "tovi/core/ToviAppBase.h"

namespace Tovi {

// The product layer: what a released product adds to the framework. So far
// the distributor's properties file.
class ToviApp : public ToviAppBase {
public:
    // Reads "properties\partner.xml" (optional, always signature-checked) and
    // applies its product name, default screen mode and window title.
    void LoadProperties() override;
};

} // namespace Tovi
