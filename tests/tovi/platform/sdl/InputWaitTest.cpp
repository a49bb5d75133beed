#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>

#include "tovi/platform/sdl/InputWait.h"
#include "tovi/platform/sdl/Window.h"

using namespace Tovi::Platform;

namespace {

// Milliseconds a wait of ms took.
long long TimedWait(InputWait& wait, uint32_t ms) {
    auto start = std::chrono::steady_clock::now();
    wait.Wait(ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace

TEST(InputWaitTest, HeadlessDriverSleepsAndAQueuedEventEndsTheWaitAtOnce) {
    InputWait before;
    before.Attach(1);
    EXPECT_FALSE(before.Ready());  // no video yet: nothing to watch

    ASSERT_TRUE(Window::StartVideo());
    if (!Window::IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
        Window::StopVideo();
        GTEST_SKIP() << "runs on a headless video driver";
    }
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    InputWait wait;
    wait.Attach(0);
    ASSERT_TRUE(wait.Ready());  // no input can come on the dummy driver
    EXPECT_GE(TimedWait(wait, 30), 30);
    EXPECT_FALSE(wait.Wait(1));  // nothing came

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // Waits as long as a whole test may run: only the queued event can end it.
    EXPECT_TRUE(wait.Wait(3600 * 1000));
    EXPECT_TRUE(wait.Wait(3600 * 1000));  // still queued: something to fetch
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Window::StopVideo();
}
