/*
 * Decides for each window message whether a running screen saver ignores it, passes it on or
 * closes. Filter sorts the messages, and those that could end the saver go to EndCheck, which has
 * the last word. NoteMonitorPower feeds EndCheck the time of a monitor power event.
 */
#include "tovi/core/ScreenSaverFilter.h"

namespace Tovi {

using namespace Platform;

namespace {

bool IsPress(uint32_t m) {
    return m == Msg::KeyDown || m == Msg::SysKeyDown || m == Msg::LButtonDown || m == Msg::RButtonDown ||
           m == Msg::MButtonDown;
}

}  // namespace

ScreenSaverFilter::Action ScreenSaverFilter::Filter(const DeferredMessage& m, uint32_t mainWindow,
                                                    uint32_t now) {
    // Close is returned once; every later message passes.
    if (mClosing) return Action::Pass;
    switch (m.message) {
        case Msg::ActivateApp:
            return m.wParam != 0 ? Action::Pass : EndCheck(m, mainWindow, now);
        case Msg::Close:
            return EndCheck(m, mainWindow, now);
        case Msg::MouseMove: {
            // The halves are read as unsigned, so -1 becomes 65535; that is enough, as positions
            // are only compared for equality.
            int x = int(uint64_t(m.lParam) & 0xFFFF), y = int((uint64_t(m.lParam) >> 16) & 0xFFFF);
            // The full-screen window's first motion tells where the cursor was
            // when the saver started.
            if (!mSetUp) {
                mSetUp = true;
                mRememberedX = x;
                mRememberedY = y;
            }
            if (x != mRememberedX || y != mRememberedY) {
                mRememberedX = x;
                mRememberedY = y;
                ++mMoveCount;
            }
            // The first three changes of position are swallowed and the fourth can close; repeated
            // reports of one position don't count.
            if (mMoveCount < 4) return Action::Swallow;
            return EndCheck(m, mainWindow, now);
        }
        default:
            return IsPress(m.message) ? EndCheck(m, mainWindow, now) : Action::Pass;
    }
}

ScreenSaverFilter::Action ScreenSaverFilter::EndCheck(const DeferredMessage& m, uint32_t mainWindow,
                                                      uint32_t now) {
    if (m.window != mainWindow) return Action::Pass;
    // For a second after a power event only a key or button press closes. The unsigned difference
    // survives a wrap of the clock: from 4294967200 to 200 is 296.
    if (mMonitorPowerSeen && now - mMonitorPowerTime < 1000 && !IsPress(m.message)) return Action::Pass;
    mClosing = true;
    return Action::Close;
}

void ScreenSaverFilter::NoteMonitorPower(uint32_t now) {
    mMonitorPowerSeen = true;
    mMonitorPowerTime = now;
}

}  // namespace Tovi
