#pragma once
#include <string>

#include "tovi/platform/sdl/Window.h"

namespace ZuboTest {

// Video started for the life of the object and stopped again after it, so that a test leaves SDL
// as it found it for the tests after it in the same program. Declare it before the windows it
// serves, which must go first.
class ScopedVideo {
public:
    ScopedVideo() { mStarted = Tovi::Platform::Window::StartVideo(&mError); }
    ~ScopedVideo() {
        if (mStarted) Tovi::Platform::Window::StopVideo();
    }
    ScopedVideo(const ScopedVideo&) = delete;
    ScopedVideo& operator=(const ScopedVideo&) = delete;

    bool Started() const { return mStarted; }
    // SDL's reason when video could not start.
    const std::string& Error() const { return mError; }

private:
    bool mStarted = false;
    std::string mError;
};

}  // namespace ZuboTest
