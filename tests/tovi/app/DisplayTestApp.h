#pragma once
#include <string>

#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDInterface.h"

namespace ZuboTest {

// An application of 800 x 600 with a display that has no window.
class DisplayTestApp : public Tovi::ToviAppBase {
public:
    DisplayTestApp() {
        mWidth = 800;
        mHeight = 600;
        mDisplay = new Tovi::DDInterface(this);
    }
    int fatalErrors = 0;
    void FatalErrorNarrow(const std::string& text) override {
        ++fatalErrors;
        lastFatal = text;
    }
    std::string lastFatal;
};

}  // namespace ZuboTest
