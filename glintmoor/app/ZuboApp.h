#pragma once
#include "tovi/app/ToviApp.h"

namespace Tovi {

// The game's application object: its identity and screen, on the product
// layer (build information, signed partner properties, the online service).
class ZuboApp : public ToviApp {
public:
    ZuboApp();
};

}  // namespace Tovi
