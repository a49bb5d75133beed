// Screen-saver mode and the watch for the system's own screen saver.
#include <cstdio>
#include <ctime>

#include "tovi/core/TextUtil.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/sdl/SystemSaver.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

using namespace Platform;

void ToviAppBase::LogScreenSaverError(const std::string& text) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string line = text + FormatString(" %02d:%02d:%02d %u\n", local.tm_hour, local.tm_min, local.tm_sec,
                                           unsigned(TickCount()));
    // The first line of a run starts the file afresh.
    const char* const kName = "ScrError.txt";
    std::string error;
    bool written = mScreenSaverLogStarted ? Files::AppendFile(kName, line, &error)
                                          : Files::WriteFile(kName, line, &error);
    mScreenSaverLogStarted = mScreenSaverLogStarted || written;
    NoteSave(kName, written, error);
    // Nothing else would say it: standard error hears the line instead.
    if (!written) Log::Write(text + "\n");
}

void ToviAppBase::ApplyDesktopSaver() {
    const bool allowed =
        mLoadingCompletionHandled && (mScreenSaverMode ? mAllowMonitorPowerOff : mWindowFramed);
    if (int(allowed) == mDesktopSaverAllowed) return;
    mDesktopSaverAllowed = int(allowed);
    Window::AllowScreenSaver(allowed);
    if (allowed && mMainWindow) SystemSaver::EndSuspension(mMainWindow->Native());
}

void ToviAppBase::SystemSaverCheck(uint32_t now) {
    // The game gives way only to a saver that may come (ApplyDesktopSaver): not in full screen,
    // nor while loading, whose completion an update must handle before the saver may come.
    if (mScreenSaverMode || !mWindowFramed || mDesktopSaverAllowed != 1) {
        if (mSystemSaverRunning) {
            mSystemSaverRunning = false;
            if (mWidgetManager) mWidgetManager->InvalidateSubtree();
        }
        return;
    }
    SystemSaver::State state;
    bool known = SystemSaver::Query(state);
    if (now - mSaverSettingsTime > 10000) {
        mSaverSettingsTime = now;
        mSystemSaverActive = known && state.active;
    }
    // The system knows of input that never reached this window.
    if (known) mLastInputTime = now - state.idleMs;
    // The game pauses only while the server says its saver covers the screen. Idle time alone
    // does not tell: another program (a video player) may hold the saver off while nobody touches
    // the keys, and a game that paused for it would stay frozen. Where the system cannot tell,
    // the saver counts as off.
    const bool running = mSystemSaverActive && known && state.running;
    if (running == mSystemSaverRunning) return;
    mSystemSaverRunning = running;
    if (running) {
        TestNote("Paused for the desktop's screen saver");
        return;
    }
    TestNote("Resumed after the desktop's screen saver");
    if (mWidgetManager) mWidgetManager->InvalidateSubtree();
}

}  // namespace Tovi
