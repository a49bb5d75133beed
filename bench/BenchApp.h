#pragma once
// An application of 800 x 600 with a display that has no window: the
// benchmarks draw into its back buffer after DDInterface::Init(nullptr, true).
#include "SpriteSheet.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDInterface.h"

namespace BenchSprites {

class BenchApp : public Tovi::ToviAppBase {
public:
    BenchApp() {
        mWidth = kW;
        mHeight = kH;
        mDisplay = new Tovi::DDInterface(this);
    }
};

}  // namespace BenchSprites
