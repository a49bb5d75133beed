#pragma once

#include "tovi/widgets/Widget.h"

namespace Tovi {

// A decorative blue frame panel; clicks pass through it.
class GlintFrame : public Widget {
public:
    GlintFrame();
    ~GlintFrame() override;

    void Paint(Graphics* g) override;
};

}  // namespace Tovi
