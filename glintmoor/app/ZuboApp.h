#pragma once
#include "tovi/app/ToviAppBase.h"

namespace Tovi {

// The game's application object: its identity and screen.
class ZuboApp : public ToviAppBase {
public:
    ZuboApp();
};

}  // namespace Tovi
