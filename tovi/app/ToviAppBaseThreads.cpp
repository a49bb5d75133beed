// The loading and cursor threads, and the choice of the mouse cursor.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>

#include "tovi/online/CrashReporter.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Process.h"
#include "tovi/platform/sdl/SystemCursor.h"

namespace Tovi {

using namespace Platform;

namespace {

// The built-in cursors from row 4 down: '.' transparent, '#' black, 'o' white.
constexpr int kBuiltInFirstRow = 4;
const char* const kHandRows[] = {
    "...........##...................", "..........#oo#..................",
    "..........#oo#..................", "..........#oo#..................",
    "..........#oo#..................", "..........#oo###................",
    "..........#oo#oo###.............", "..........#oo#oo#oo##...........",
    "..........#oo#oo#oo#o#..........", "......###.#oo#oo#oo#oo#.........",
    "......#oo##oooooooo#oo#.........", "......#ooo#ooooooooooo#.........",
    "......##oo#ooooooooooo#.........", "........#o#ooooooooooo#.........",
    "........#ooooooooooooo#.........", ".........#oooooooooooo#.........",
    ".........#ooooooooooo#..........", "..........#oooooooooo#..........",
    "..........#oooooooooo#..........", "...........#oooooooo#...........",
    "...........#oooooooo#...........", "...........##########...........",
};
const char* const kDraggingRows[] = {
    "...............##...............", "..............#oo###............",
    "............###oo#oo#...........", "...........#oo#oo#oo###.........",
    "...........#oo#oo#oo#oo#........", "...........#oo#oo#oo#oo#........",
    "...........#oo#oo#oo#oo#........", "...........#oo#oo#oo#oo#........",
    ".......##..#oo#oo#oo#oo#........", "......#oo#.#oo#oo#oo#oo#........",
    "......#ooo##ooooooooooo#........", ".......#ooo#ooooooooooo#........",
    ".......#ooooooooooooooo#........", "........#oooooooooooooo#........",
    ".........#ooooooooooooo#........", ".........#oooooooooooo#.........",
    "..........#ooooooooooo#.........", "...........#oooooooooo#.........",
    "............#oooooooo#..........", ".............#ooooooo#..........",
    ".............#ooooooo#..........", ".............#########..........",
};
constexpr int kRowCount = int(sizeof kHandRows / sizeof kHandRows[0]);
static_assert(sizeof kDraggingRows / sizeof kDraggingRows[0] == kRowCount);

// System cursors of the numbers 3 to 10.
constexpr SystemCursor::Kind kSystemKinds[] = {SystemCursor::Kind::IBeam,   SystemCursor::Kind::No,
                                               SystemCursor::Kind::SizeAll, SystemCursor::Kind::SizeNESW,
                                               SystemCursor::Kind::SizeNS,  SystemCursor::Kind::SizeNWSE,
                                               SystemCursor::Kind::SizeWE,  SystemCursor::Kind::Wait};

}  // namespace

// The loading thread.

void ToviAppBase::StartLoadingThread() {
    if (mLoadingStarted) return;
    mLoadingRunning = true;
    mLoadingStarted = true;
    mLoadingThread = std::thread([this] {
        CrashReporter::PrepareThread();
        // What escapes the loading work ends the loading and is handed to
        // the main thread, which rethrows it into its crash handling.
        try {
            LoadingThreadBody();
        } catch (...) {
            mLoadingError = std::current_exception();
        }
        char line[64];
        std::snprintf(line, sizeof line, "Resource Loading Time: %d\n", int(TickCount() - mLoadingTimeBase));
        Log::Write(line);
        mLoadingFinished = true;
        { std::lock_guard lock(mLoadingEndLock); }
        mLoadingEnd.notify_all();
    });
}

void ToviAppBase::WaitForLoadingThread() {
    if (mLoadingThread.joinable() && std::this_thread::get_id() != mLoadingThread.get_id())
        mLoadingThread.join();
}

void ToviAppBase::HandleLoadingCompletion() {
    mLoadingCompletionHandled = true;
    mLoadingRunning = false;
    if (mLoadingError) std::rethrow_exception(std::exchange(mLoadingError, nullptr));
    // The loading's scratch blocks (every picture decoded) are free now.
    Platform::Process::ReturnFreeMemory();
    // Left alone from now on, the game gives way to the desktop's screen saver.
    ApplyDesktopSaver();
    OnLoadingFinished();
}

double ToviAppBase::GetLoadingProgress() {
    if (mLoadingCompletionHandled) return 1.0;
    int total = mLoadingTotal, done = mLoadingDone;
    if (!mLoadingStarted || total <= 0) return 0.0;
    return std::clamp(double(done) / total, 0.0, 1.0);
}

// The cursor thread. It never calls the system: the main thread publishes
// the mouse, and the display takes the moves.

void ToviAppBase::StartCursorThread() {
    if (mCursorThreadRunning || mCursorThread.joinable()) return;
    mCursorThreadRunning = true;
    mCursorThread = std::thread([this] {
        CrashReporter::PrepareThread();
        CursorThreadLoop();
    });
}

void ToviAppBase::StopCursorThread() {
    WakeCursorThread();
    if (mCursorThread.joinable() && std::this_thread::get_id() != mCursorThread.get_id())
        mCursorThread.join();
}

void ToviAppBase::PublishMousePosition(int x, int y) {
    // The cursor is drawn in the display's pixels, which a full-screen
    // window shows scaled.
    if (mDisplay) mDisplay->WindowToDisplayPoint(x, y);
    mCursorMouseX = x;
    mCursorMouseY = y;
    WakeCursorThread();
}

void ToviAppBase::PublishDemoCursor(bool follow, int x, int y) {
    // The recorded point is the widgets'; the cursor is drawn in the display's pixels.
    if (mWidgetManager) mWidgetManager->UnmapMousePoint(x, y);
    if (mDisplay) mDisplay->WindowToDisplayPoint(x, y);
    mCursorDemoX = x;
    mCursorDemoY = y;
    mCursorFollowsDemo = follow;
    WakeCursorThread();
}

void ToviAppBase::WakeCursorThread() {
    {
        std::lock_guard<std::mutex> lock(mCursorWakeLock);
        ++mCursorWakes;
    }
    mCursorWake.notify_one();
}

void ToviAppBase::CursorThreadLoop() {
    int lastX = 0, lastY = 0;
    uint32_t seen = 0;
    while (!mQuit) {
        bool demo = mCursorFollowsDemo;
        int x = demo ? mCursorDemoX.load() : mCursorMouseX.load();
        int y = demo ? mCursorDemoY.load() : mCursorMouseY.load();
        if (DDInterface* display = mDisplay) {
            if (mDrawCount != 0) {
                lastX = display->mCursorDrawnX;
                lastY = display->mCursorDrawnY;
            }
            if (x != lastX || y != lastY) {
                // Shortly after a presentation was due, the next one draws
                // the cursor anyway: leave the position with the display.
                uint32_t sinceDue = TickCount() - mEarliestNextPresent;
                if (sinceDue > uint32_t(display->FramePeriod() + 5)) {
                    display->MoveSoftCursor(x, y);
                    lastX = x;
                    lastY = y;
                } else {
                    display->mCursorX = x;
                    display->mCursorY = y;
                }
            }
        }
        if (x == lastX && y == lastY) {
            // Drawn where the mouse is: nothing to do until it moves. (Now
            // and then it looks again all the same, in case the display
            // moved the cursor by itself.)
            std::unique_lock<std::mutex> lock(mCursorWakeLock);
            mCursorWake.wait_for(lock, std::chrono::milliseconds(500),
                                 [&] { return mCursorWakes != seen || mQuit; });
            seen = mCursorWakes;
        } else {
            SleepMs(10);
        }
    }
    mCursorThreadRunning = false;
}

// Cursors.

void ToviAppBase::CreateBuiltInCursors() {
    if (!mHandCursor)
        mHandCursor =
            SystemCursor::Create(SystemCursor::MasksFromRows(kHandRows, kRowCount, kBuiltInFirstRow), 11, 4);
    if (!mDraggingCursor)
        mDraggingCursor = SystemCursor::Create(
            SystemCursor::MasksFromRows(kDraggingRows, kRowCount, kBuiltInFirstRow), 15, 10);
}

void ToviAppBase::DestroyBuiltInCursors() {
    SystemCursor::Destroy(mHandCursor);
    SystemCursor::Destroy(mDraggingCursor);
    mHandCursor = mDraggingCursor = nullptr;
}

ToviAppBase::CursorChoice ToviAppBase::ChooseCursor(const CursorState& s) {
    if (s.crashed || !s.mouseInWindow) return CursorChoice::Arrow;
    if (s.hasImage && (s.playingDemo || s.customCursors || s.number == 12))
        return s.playingDemo ? CursorChoice::ImageOverDemo : CursorChoice::Image;
    switch (s.number) {
        case 1:
            return CursorChoice::Hand;
        case 2:
            return CursorChoice::Dragging;
        case 11:
        case 12:
            return CursorChoice::None;
        default:
            return s.number >= 3 && s.number <= 10 ? CursorChoice::System : CursorChoice::Arrow;
    }
}

void ToviAppBase::ApplyCursor() {
    if (!mDisplay) return;
    int number = mCursorNumber;
    MemoryImage* image = number >= 0 && number < kCursorCount ? mCursorImages[number] : nullptr;
    CursorState state;
    state.crashed = mCrashed;
    state.mouseInWindow = mMouseInWindow;
    state.hasImage = image != nullptr;
    state.customCursors = mCustomCursors;
    state.playingDemo = mPlayingDemo;
    state.number = number;
    CursorChoice choice = ChooseCursor(state);
    switch (choice) {
        case CursorChoice::Image:
        case CursorChoice::ImageOverDemo:
            if (mDisplay->ChangeCursorImage(image)) mForcePresent = true;
            // During a demo the real mouse has no say over the window.
            if (choice == CursorChoice::Image)
                SystemCursor::Hide();
            else
                SystemCursor::Show(SystemCursor::Kind::No);
            return;
        case CursorChoice::Hand:
            SystemCursor::Show(mHandCursor);
            break;
        case CursorChoice::Dragging:
            SystemCursor::Show(mDraggingCursor);
            break;
        case CursorChoice::System:
            SystemCursor::Show(kSystemKinds[number - 3]);
            break;
        case CursorChoice::None:
            SystemCursor::Hide();
            break;
        case CursorChoice::Arrow:
            SystemCursor::Show(SystemCursor::Kind::Arrow);
            break;
    }
    if (mDisplay->ChangeCursorImage(nullptr)) mForcePresent = true;
}

void ToviAppBase::SetCursor(int number) {
    mCursorNumber = number;
    ApplyCursor();
}

void ToviAppBase::SetCursorImage(int number, MemoryImage* image) {
    if (number < 0 || number >= kCursorCount) return;
    mCursorImages[number] = image;
    ApplyCursor();
}

void ToviAppBase::SetCustomCursors(bool on) {
    mCustomCursors = on;
    ApplyCursor();
}

}  // namespace Tovi
