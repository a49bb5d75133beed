// The main window, the window procedure and the deferred message queue.
#include <algorithm>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/DemoCommand.h"
#include "tovi/app/ToviAppBase.h"

#include "tovi/platform/SingleInstance.h"
#include "tovi/graphics/D3DTester.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/sdl/Events.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

using namespace Platform;

namespace {

// Carries window events from the platform to the widgets in two stages. DrainWindowMessages
// gathers them and passes them to AppWindowProc, which answers some at once and appends the rest
// to mDeferredMessages. ProcessDeferredMessages later takes them off the front, hands each to the
// demo recorder and, unless a demo is playing, lets HandleDeferredMessage act on it.
// CreateMainWindow builds or reconfigures the window, display and timer; the handle it stores is
// what later tells the program's own messages from others. Activation, size and modifier keys are
// noted on arrival, so those fields can run ahead of what the queue has handled.
bool IsQueuedMessage(uint32_t m) {
    switch (m) {
        case Msg::ActivateApp:
        case Msg::Move:
        case Msg::Size:
        case Msg::Close:
        case Msg::SysColorChange:
        case Msg::DisplayChange:
        case Msg::KeyDown:
        case Msg::KeyUp:
        case Msg::Char:
        case Msg::SysKeyDown:
        case Msg::SysKeyUp:
        case Msg::Timer:
        case Msg::MouseMove:
        case Msg::LButtonDown:
        case Msg::LButtonUp:
        case Msg::LButtonDblClk:
        case Msg::RButtonDown:
        case Msg::RButtonUp:
        case Msg::RButtonDblClk:
        case Msg::MButtonDown:
        case Msg::MButtonUp:
        case Msg::MouseWheel:
            return true;
        default:
            return false;
    }
}

// Character messages are left out because their wParam holds a character, not a virtual key.
bool IsKeyMessage(uint32_t m) {
    return m == Msg::KeyDown || m == Msg::KeyUp || m == Msg::SysKeyDown || m == Msg::SysKeyUp;
}

// Both kinds get the same treatment in HandleDeferredMessage, so one of them waiting in the queue
// stands for the other.
bool IsDisplayMessage(uint32_t m) {
    return m == Msg::SysColorChange || m == Msg::DisplayChange;
}

}  // namespace

// Press and release of a button share a code, so the caller has to tell them apart by the message.
// kClickNone marks a plain move, and HandleDeferredMessage stops there.
ClickCode ToviAppBase::MouseButtonCode(uint32_t m) {
    switch (m) {
        case Msg::LButtonDown:
        case Msg::LButtonUp:
            return kClickLeft;
        case Msg::LButtonDblClk:
            return kClickLeftDouble;
        case Msg::RButtonDown:
        case Msg::RButtonUp:
            return kClickRight;
        case Msg::RButtonDblClk:
            return kClickRightDouble;
        case Msg::MButtonDown:
        case Msg::MButtonUp:
            return kClickMiddle;
        default:
            return kClickNone;
    }
}

// A preferredX of -1 means no wish, whatever preferredY holds. With a work area of 1920 by 1040
// and a window of 800 by 600, the default is x = 560 and y = int(0.382 * 440) = 168, a little
// above the middle. A wished x of 1500 would end at 2300, past 1916, and is pulled back to 1116.
// The right and bottom limits are applied last, so they win over the left and top ones.
ToviAppBase::Placement ToviAppBase::PlaceWindow(int workLeft, int workTop, int workRight, int workBottom,
                                                int w, int h, int preferredX, int preferredY) {
    Placement p{};
    if (preferredX != -1) {
        p.x = std::max(preferredX, workLeft + 4);
        p.y = std::max(preferredY, workTop + 4);
        if (p.x + w >= workRight - 4) p.x = workRight - 4 - w;
        if (p.y + h >= workBottom - 4) p.y = workBottom - 4 - h;
    } else {
        p.x = workLeft + (workRight - workLeft - w) / 2;
        p.y = workTop + int(0.382 * (workBottom - workTop - h));
    }
    return p;
}

// Keeps the player's size if it is at least half the game's and fits; otherwise takes the largest
// whole multiple of the game's size. With a work area of 1920 by 1040, a 30 pixel caption and a
// 640 by 480 game, the room is 1912 by 1002, both quotients are 2, and the result is 1280 by 960.
ToviAppBase::WindowSize ToviAppBase::FramedWindowSize(int workWidth, int workHeight, int frameWidth,
                                                      int frameHeight, int gameWidth, int gameHeight,
                                                      int keptWidth, int keptHeight) {
    // The placement keeps 4 pixels from each edge of the work area.
    const int roomX = workWidth - frameWidth - 8, roomY = workHeight - frameHeight - 8;
    if (keptWidth >= gameWidth / 2 && keptHeight >= gameHeight / 2 && keptWidth <= roomX &&
        keptHeight <= roomY)
        return {keptWidth, keptHeight};
    // Keeps the divisions below from dividing by zero.
    if (gameWidth <= 0 || gameHeight <= 0) return {gameWidth, gameHeight};
    // When the room is smaller than the game a quotient is 0; the lower bound of 1 still gives the
    // game's own size.
    const int times = std::max(1, std::min(roomX / gameWidth, roomY / gameHeight));
    return {gameWidth * times, gameHeight * times};
}

// Serves both the first creation and later changes of an existing window. The order matters: the
// window must exist before its handle is passed on, the display is rebuilt for that window, and
// only then do the images and the back buffer follow.
void ToviAppBase::CreateMainWindow() {
    // The back buffer image is dropped before the display is rebuilt, so the widgets hold no stale
    // pointer meanwhile; it is fetched anew near the end.
    if (mMainWindow && mWidgetManager) mWidgetManager->mScreenImage = nullptr;
    // A playing demo is shown in a window whatever mode is set.
    bool fullScreen = !mPlayingDemo && (!mWindowed || mDesktopModeSwitched);
    Window::Rect client{0, 0, mWidth, mHeight};
    Window::Style style;
    style.fullScreen = fullScreen;
    style.maximizeBox = mAllowMaximize;
    // The player sizes the window as they like; the picture keeps its shape.
    style.resizable = true;
    // Half the game's size is also the least that FramedWindowSize accepts as a kept size, so the
    // two limits have to change together.
    style.minWidth = mWidth / 2;
    style.minHeight = mHeight / 2;
    if (!fullScreen) {
        // Before the first window exists these stay zero, and kCaptionEstimate stands in for the
        // height of the frame.
        int top = 0, left = 0, bottom = 0, right = 0;
        if (mMainWindow) mMainWindow->FrameSize(top, left, bottom, right);
        Window::Rect work{0, 0, 1024, 768};
        Window::WorkArea(work);
        WindowSize size =
            FramedWindowSize(work.width, work.height, left + right, std::max(top + bottom, kCaptionEstimate),
                             mWidth, mHeight, mWindowWidth, mWindowHeight);
        // The chosen size is written back, so the next call finds it as the kept size.
        mWindowWidth = client.width = size.width;
        mWindowHeight = client.height = size.height;
        int w = client.width + left + right, h = client.height + top + bottom;
        Placement p = PlaceWindow(work.x, work.y, work.x + work.width, work.y + work.height, w, h,
                                  mPreferredX, mPreferredY);
        // PlaceWindow positions the outer frame; the client area starts inside it by the left and
        // top borders.
        client.x = p.x + left;
        client.y = p.y + top;
    }
    if (!mMainWindow) {
        mMainWindow = TOVI_NEW Window;
        std::string error;
        if (!mMainWindow->Create(mTitle, client, style, &error)) {
            FatalErrorNarrow(
                GetStringProperty("FAILED_INIT_DIRECTDRAW", "Failed to initialize the display: ") +
                "SDL could not create the window " + error);
            Exit(kExitFatal);
        }
        // A new window has no frame yet (the place asked is the frame's): the frame is put
        // there once the window shows and its manager has framed it.
        if (!fullScreen) mMainWindow->HoldFramePlace(client.x, client.y);
    } else {
        mMainWindow->Reconfigure(client, style);
    }
    mWindowFramed = !fullScreen;
    mMainWindowHandle = mMainWindow->Id();
    if (!mEvents) mEvents = TOVI_NEW Events;
    // Event source and input wait both need the current handle, since AppWindowProc ignores most
    // messages that carry a foreign one.
    mEvents->SetMainWindow(mMainWindowHandle);
    mInputWait.Attach(mMainWindowHandle);

    if (!mDisplay) {
        mDisplay = TOVI_NEW DDInterface(this);
        bool is3D = false;
        // Read only when the display is first made. A stored true asks for the 3D test in any
        // case, a stored false only while mAuto3D is set. Without a stored value nothing changes
        // here.
        if (RegistryReadBoolean("Is3D", is3D)) {
            if (mAuto3D) {
                mAuto3D = false;
                mRun3DTest = true;
            }
            if (is3D) mRun3DTest = true;
            mDisplay->mIs3D = is3D;
        }
    }
    int result = ReinitDisplay();
    // A test run afresh (new hardware, new limits) makes the stored choice void.
    if (mDisplay->mD3DTester && mDisplay->mD3DTester->mResultsAreNew) RegistryEraseValue("Is3D");
    if (mWindowed && result == RESULT_INVALID_COLORDEPTH) {
        // Windowed mode cannot work at this colour depth, so full screen is tried next. If full
        // screen has failed before, no mode is left and the program ends; without this check the
        // two modes could hand over to each other endlessly.
        if (mFullScreenFailedOnce) {
            FatalErrorNarrow(GetStringProperty("PLEASE_SET_COLOR_DEPTH",
                                               "Please set your desktop color depth to 16 bit."));
            Exit(kExitFatal);
        }
        // This also turns off the Alt+Enter switch in HandleDeferredMessage.
        mWindowedImpossible = true;
        SetWindowed(false);
        return;
    }
    if (!mWindowed && (result == RESULT_EXCLUSIVE_FAIL || result == RESULT_DISPCHANGE_FAIL)) {
        mFullScreenFailedOnce = true;
        SetWindowed(true);
    } else if (result == RESULT_UNKNOWN || (result != 0 && mDisplay->mIs3D)) {
        // Rebuilt without 3D; the window still needs the steps below (timer).
        Set3DAcceleration(false, true);
    } else if (result != 0) {
        FatalErrorNarrow(GetStringProperty("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                         DisplayResultName(result) + " " + mDisplay->mErrorString);
        Exit(kExitFatal);
    }

    mMinimizedNow = false;
    // A rebuilt window counts as restored, so the mute that SetMinimized(true) applied is taken
    // back here.
    if (mMinimized) {
        if (mMuteWhileInactive) Unmute(true);
        mMinimized = false;
        UpdateFocusState();
    }
    ReinitAllImages();
    if (mWidgetManager) {
        mWidgetManager->mScreenImage = mDisplay->GetBackBufferImage();
        mWidgetManager->InvalidateSubtree();
    }
    // The lower bound keeps a zero or negative update length from turning into a zero or huge
    // unsigned interval.
    mEvents->SetTimer(uint32_t(std::max(mUpdateLength, 1)));
    // Full screen keeps the desktop's saver away; a framed window lets it come.
    ApplyDesktopSaver();
}

// Polled events come first, then messages the program posted to itself, then requests from a later
// copy. All pass through AppWindowProc in that order.
void ToviAppBase::DrainWindowMessages() {
    // The storage of the last drain is taken over (a drain nested in a
    // handler starts with its own).
    std::vector<DeferredMessage> messages;
    messages.swap(mDrainBuffer);
    if (mEvents) mEvents->Poll(messages);
    // The posted messages are moved out before any handler runs, so one posted by a handler waits
    // for the next drain.
    messages.insert(messages.end(), mPostedMessages.begin(), mPostedMessages.end());
    mPostedMessages.clear();
    // A later copy asked this one to come forward.
    if (mSingleInstance)
        for (size_t i = mSingleInstance->Poll().size(); i > 0; --i)
            messages.push_back({mMainWindowHandle, Msg::InstanceNotify, 0, 0});
    // The idle loop's common drain is the timer's tick alone. Behind an empty
    // queue it would be the next message handled, right after this drain: it
    // is handled then without the trip through the queue.
    bool loneTick = false;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (mQuit) break;
        // Tested only on the last message and after the earlier ones were handled, so the check
        // for an empty queue sees whatever they added.
        if (i + 1 == messages.size() && IsLoneTimerTick(messages[i])) {
            loneTick = true;
            break;
        }
        // Anything but a tick counts as activity and holds off the longer sleeps of
        // StillSleepExtension.
        if (messages[i].message != Msg::Timer) mLastBusyUpdate = mUpdateCount;
        AppWindowProc(messages[i]);
    }
    messages.clear();
    // A nested drain may have left its own storage here; the larger of the two is kept.
    if (messages.capacity() > mDrainBuffer.capacity()) messages.swap(mDrainBuffer);
    if (loneTick && !mCrashed && mMainLoopRunning) HandleTimer();
}

bool ToviAppBase::IsLoneTimerTick(const DeferredMessage& m) const {
    // What the window procedure would queue unchanged and the queue would hand
    // straight back: not while a demo plays (its timer does nothing), a popup
    // is open (the tick is dropped) or the screen saver filters input.
    return m.message == Msg::Timer && m.window != 0 && m.window == mMainWindowHandle &&
           mDeferredMessages.empty() && !mPlayingDemo && !mPopupOpen && !mScreenSaverMode;
}

// The screen saver filter looks at the message first, then come the kinds answered on the spot,
// and the rest is queued. "mine" covers the main and the hidden window, "main" just the first.
intptr_t ToviAppBase::AppWindowProc(const DeferredMessage& m) {
    bool mine = m.window != 0 && (m.window == mMainWindowHandle || m.window == mHiddenWindowHandle);
    bool main = mine && m.window == mMainWindowHandle;
    if (mScreenSaverMode && mine) {
        switch (mScreenSaverFilter.Filter(m, mMainWindowHandle, TickCount())) {
            case ScreenSaverFilter::Action::Swallow:
                return 0;
            case ScreenSaverFilter::Action::Close:
                // The close is posted, not handled here, so it arrives with the next drain while
                // the current message carries on.
                mPostedMessages.push_back({mMainWindowHandle, Msg::Close, 0, 0});
                break;
            case ScreenSaverFilter::Action::Pass:
                break;
        }
    }
    // Published ahead of the queue, so the position stays current even while moves wait or a popup
    // drops them.
    if (main && m.message == Msg::MouseMove) PublishMousePosition(PointX(m.lParam), PointY(m.lParam));
    switch (m.message) {
        case Msg::Paint:
            if (mInitialized && !mCrashed && mMainLoopRunning) PresentScreen(0);
            return 0;
        case Msg::EndSession:
            mEndedBySystem = true;
            Shutdown();
            return 0;
        case Msg::SysChar:
            IsHandledAltKey(uint32_t(m.wParam));
            return 0;
        case Msg::InstanceNotify:
            HandleInstanceNotify(m.wParam, m.lParam);
            return 0;
        case Msg::WindowPosChanged:
            if (!main) return 0;
            // The new size and mouse mapping are taken in before the picture is shown again.
            OnWindowResized();
            if (mInitialized && !mCrashed && mMainLoopRunning) PresentScreen(0);
            return 0;
        // The mask drops the low four bits of the command, which Windows reserves for its own use.
        case Msg::SysCommand:
            // The mouse moves that a monitor powering down or up causes do not end the saver.
            if ((uint32_t(m.wParam) & 0xFFF0u) == SysCmd::MonitorPower)
                mScreenSaverFilter.NoteMonitorPower(TickCount());
            return 0;
        default:
            break;
    }
    if (!IsQueuedMessage(m.message) || !mine) return 0;
    // Set before the popup check, so the state stays right even when the message itself is
    // dropped. The focus work that follows from it waits for the queue.
    if (m.message == Msg::ActivateApp && main && !mPlayingDemo) mActive = m.wParam != 0;
    if (mPopupOpen) return 0;

    if (IsKeyMessage(m.message)) {
        bool down = m.message == Msg::KeyDown || m.message == Msg::SysKeyDown;
        uint32_t key = uint32_t(m.wParam);
        if (key == VKey::Control) mCtrlHeld = down;
        if (key == VKey::Menu) mAltHeld = down;
        // A press taken as a shortcut ends here and is neither queued nor recorded. Releases go
        // on.
        if (down && HandleKeyWithModifiers(key, mCtrlHeld, mAltHeld)) return 0;
    }
    // During playback ProcessDeferredMessages does not act on live keys, so the playback controls
    // have to be served here.
    if (mPlayingDemo) {
        if (m.message == Msg::Char) HandleDemoKey(char(m.wParam));
        if (m.message == Msg::KeyDown) HandleDebugKey(uint32_t(m.wParam));
    }

    bool skip = false;
    // Looking at the last entry is enough: as nothing is queued behind a close, a waiting close is
    // always at the back.
    if (!mDeferredMessages.empty() && mDeferredMessages.back().message == Msg::Close) {
        skip = true;  // nothing after a close
    } else if (m.message == Msg::Timer && !mDeferredMessages.empty() &&
               mDeferredMessages.back().message == Msg::Timer) {
        // Ticks merge only when adjacent. A tick behind another tick is dropped, but one behind a
        // key press is kept, so it holds its place after that input.
        skip = true;
    } else if (IsDisplayMessage(m.message)) {
        skip = std::any_of(mDeferredMessages.begin(), mDeferredMessages.end(),
                           [](const DeferredMessage& q) { return IsDisplayMessage(q.message); });
    }
    if (!skip) mDeferredMessages.push_back(m);

    // Follows the window at once, whereas mMinimized changes when the queued message is handled.
    if (m.message == Msg::Size) mMinimizedNow = m.wParam == SizeKind::Minimized;
    if (m.message == Msg::Close) OnCloseRequested();
    return 0;
}

// Uses the widget manager's key table, because mCtrlHeld and mAltHeld follow keys on arrival and
// may be ahead of the message being handled.
void ToviAppBase::SwitchDebugKeys(uint32_t key) {
    WidgetManager* wm = mWidgetManager;
    if (key == 'D' && wm && wm->mKeyDown[VKey::Control] && wm->mKeyDown[VKey::Menu])
        mDebugKeysEnabled = !mDebugKeysEnabled;
}

// Mostly sets fields that ScheduleStep reads on its next pass. One '+' and one '-' cancel out, as
// 1.5 times 2/3 is 1.
void ToviAppBase::HandleDemoKey(char ch) {
    switch (ch) {
        case '+':
            mSpeedFactor *= 1.5;
            break;
        case '-':
            mSpeedFactor *= 2.0 / 3.0;
            break;
        case '=':
            mSpeedFactor = 1.0;
            break;
        case 'P':
        case 'p':
            mPaused = !mPaused;
            // Restarting the clock with an empty backlog, on pausing and on resuming, keeps the
            // paused time from being caught up in a burst of updates.
            mBacklogClock = TickCount();
            mUpdateBacklog = 0;
            break;
        case 'N':
        case 'n':
            // A target one update ahead makes the fast-forward run a single update and draw it.
            // This works while paused, since ScheduleStep handles jumps before it looks at the
            // pause.
            mJumpTarget = mUpdateCount + 1;
            mDrawNow = true;
            break;
        case 'M':
        case 'm':
            mRunToEnd = true;
            break;
        case 'L':
        case 'l':
            ShowMarkerList();
            break;
        case 'J':
        case 'j':
            ShowJumpToTime();
            break;
        case 'S':
        case 's':
            ToggleDemoSound();
            break;
        case '0':
            mJumpTarget = mDemoLength;
            break;
        default:
            // The digits jump to a time before the end, from two minutes for '4' to five seconds
            // for '9'. With 10 ms updates and a demo of 30000 updates, '7' gives 30000 - 30000 /
            // 10 = 27000. A target already passed has no effect.
            if (ch >= '4' && ch <= '9') {
                static const int kBack[] = {120000, 90000, 60000, 30000, 10000, 5000};
                mJumpTarget = mDemoLength - kBack[ch - '4'] / std::max(mUpdateLength, 1);
            }
            break;
    }
}

// Returns whether messages remain. LoopStep takes one per step and moves on to updating and
// drawing once this returns false.
bool ToviAppBase::ProcessDeferredMessages(bool oneOnly) {
    while (!mDeferredMessages.empty()) {
        DeferredMessage m = mDeferredMessages.front();
        // Removed before it is handled, so a handler that runs the loop again does not meet the
        // same message twice.
        mDeferredMessages.pop_front();
        // Recorded before it is handled, so a command the handler records, such as MouseEnter,
        // follows the message that caused it.
        RecordDemoMessage(m);
        if (!mPlayingDemo) HandleDeferredMessage(m);
        bool mine = m.window != 0 && (m.window == mMainWindowHandle || m.window == mHiddenWindowHandle);
        // A close is obeyed even during playback, when other live messages are just discarded.
        if (m.message == Msg::Close && mine) {
            mWindowClosedDuringPlayback = true;
            Shutdown();
        }
        if (oneOnly) break;
    }
    return !mDeferredMessages.empty();
}

// Every kind that is not a mouse message must return inside the switch, because whatever leaves it
// is read as one with a point in lParam.
void ToviAppBase::HandleDeferredMessage(const DeferredMessage& m) {
    WidgetManager* wm = mWidgetManager;
    bool main = m.window != 0 && m.window == mMainWindowHandle;
    uint32_t key = uint32_t(m.wParam);
    switch (m.message) {
        case Msg::ActivateApp:
            if (!main || mCrashed || mQuit) return;
            UpdateFocusState();
            if (mActive && !mWindowFramed && wm) wm->InvalidateSubtree();
            // Losing the foreground while an address is pending is taken as the sign that it was
            // opened.
            if (mUrlPending && !mActive) OnUrlOpened(mPendingUrl);
            return;
        case Msg::Move:
            // Where the frame stands when the message is handled: the place the message
            // carries may be older than the frame the manager has put around it since.
            if (main && mWindowed && mMainWindow && !mMainWindow->IsMinimized())
                mMainWindow->FramePlace(mPreferredX, mPreferredY);
            return;
        case Msg::Size: {
            if (!main || mQuit) return;
            SetMinimized(m.wParam == SizeKind::Minimized);
            if (m.wParam == SizeKind::Maximized) SetWindowed(false);
            return;
        }
        case Msg::SysColorChange:
        case Msg::DisplayChange:
            if (wm) {
                wm->SysColorsChangedTree();
                wm->InvalidateSubtree();
            }
            return;
        case Msg::KeyDown:
        case Msg::SysKeyDown:
            // Input is stamped with the time of the last tick, so it is only as fine as the timer.
            mLastInputTime = mLastTimerTick;
            if (m.message == Msg::SysKeyDown && key == VKey::Return) {
                // Alt+Enter switches the screen mode when it can; the key never
                // reaches the widgets.
                if (!mWindowedImpossible && !mFullScreenFailedOnce) {
                    SetWindowed(!mWindowed);
                    // A key release can get lost during the mode switch; without this Alt could
                    // stay held.
                    ClearKeyState();
                }
                return;
            }
            SwitchDebugKeys(key);
            if (mDebugKeysEnabled && HandleDebugKey(key)) return;
            if (wm) wm->OnKeyPressed(int(key));
            return;
        case Msg::KeyUp:
        case Msg::SysKeyUp:
            mLastInputTime = mLastTimerTick;
            if (wm) wm->OnKeyReleased(int(key));
            return;
        case Msg::Char:
            mLastInputTime = mLastTimerTick;
            if (wm) wm->OnChar(char(key));
            return;
        case Msg::Timer:
            if (!mCrashed && mMainLoopRunning) HandleTimer();
            return;
        case Msg::MouseWheel:
            // The high word is a signed distance with 120 to a notch. 0xFF88 reads as -120 and
            // gives -1; less than a full notch gives 0.
            if (wm) wm->OnWheel(int8_t(int16_t(uint16_t(m.wParam >> 16)) / 120));
            return;
        case Msg::Close:
            return;  // ends the run in ProcessDeferredMessages; it is no mouse message
        default:
            break;
    }
    // Mouse messages.
    if (mCrashed || !wm) return;
    int x = PointX(m.lParam), y = PointY(m.lParam);
    // Scripted runs wait for the game to have the pointer's place (the window's point) before
    // keys that act where it points.
    if (mTestLog && m.message == Msg::MouseMove) TestNote("Pointer at " + std::to_string(x) + "," + std::to_string(y));
    wm->MapMousePoint(x, y);
    mLastInputTime = mLastTimerTick;
    // Sent for presses and releases too, so the widgets know the pointer's place before the button
    // arrives.
    wm->OnMouseMove(x, y);
    // Notices the entry at once; HandleTimer would otherwise find it on the next tick.
    if (!mMouseInWindow) {
        RecordDemoCommand(DemoCommand::MouseEnter);
        mMouseInWindow = true;
        ApplyCursor();
    }
    int clicks = MouseButtonCode(m.message);
    if (clicks == kClickNone) return;
    // Double clicks count as presses.
    bool down = m.message != Msg::LButtonUp && m.message != Msg::RButtonUp && m.message != Msg::MButtonUp;
    if (down) {
        // With the mouse captured, a release outside the window still arrives.
        if (mMainWindow) mMainWindow->CaptureMouse(true);
        wm->OnMouseDown(x, y, clicks);
    } else {
        // The manager has not yet been told of this release, so the button's own bit is masked
        // out. Capture ends only when no other button is held.
        if ((wm->mHeldButtons & ~WidgetManager::ButtonBit(clicks)) == 0 && mMainWindow)
            mMainWindow->CaptureMouse(false);
        wm->OnMouseUp(x, y, clicks);
    }
}

// Finds the pointer leaving the window by comparing its position with the client area on each
// tick.
void ToviAppBase::HandleTimer() {
    uint32_t now = TickCount();
    // A gap of more than half a second starts a new run of ticks. The unsigned difference stays
    // right when the tick count wraps.
    if (now - mLastTimerTick > 500) mTimerRunStart = now;
    mLastTimerTick = now;
    CheckUrlOutcome(now);
    if (!mEvents || !mMainWindow || !mWidgetManager) return;
    int mx = mEvents->MouseX(), my = mEvents->MouseY();
    // The window's size is asked for only while the pointer is over it.
    bool inside = mEvents->MouseInside() && mx >= 0 && my >= 0;
    if (inside) {
        Window::Rect client = mMainWindow->ClientRect();
        inside = mx < client.width && my < client.height;
    }
    // Only a change is recorded and passed on.
    if (inside == mMouseInWindow) return;
    RecordDemoCommand(inside ? DemoCommand::MouseEnter : DemoCommand::MouseLeave);
    if (!inside) {
        mWidgetManager->MapMousePoint(mx, my);
        mWidgetManager->OnMouseLeftWindow(mx, my);
    }
    mMouseInWindow = inside;
    ApplyCursor();
}

void ToviAppBase::OnWindowResized() {
    if (!mMainWindow) return;
    // A maximised window goes to full screen; its size is not the window's own.
    if (mWindowFramed && !mMainWindow->IsMinimized() && !mMainWindow->IsMaximized()) {
        Window::Rect client = mMainWindow->ClientRect();
        // An empty client area is no size worth keeping for the next CreateMainWindow.
        if (client.width > 0 && client.height > 0) {
            mWindowWidth = client.width;
            mWindowHeight = client.height;
        }
    }
    UpdateMouseMapping();
}

// Mutes and unmutes apart from UpdateFocusState, which has its own pair; each mute needs its
// matching unmute when either is changed.
void ToviAppBase::SetMinimized(bool minimized) {
    if (minimized != mMinimized) {
        mMinimized = minimized;
        if (minimized) {
            if (mMuteWhileInactive) Mute(true);
        } else {
            if (mMuteWhileInactive) Unmute(true);
            if (mWidgetManager) mWidgetManager->InvalidateSubtree();
        }
    }
    UpdateFocusState();
}

// Focus means active and not minimized. Work is done only when that changes, so repeated calls do
// nothing more.
void ToviAppBase::UpdateFocusState() {
    bool focus = mActive && !mMinimized;
    if (focus == mHasFocus) return;
    mHasFocus = focus;
    if (focus) {
        if (mMuteWhileInactive) Unmute(true);
        if (mWidgetManager) mWidgetManager->OnAppActivated();
        OnFocusGained();
    } else {
        if (mMuteWhileInactive) Mute(true);
        if (mWidgetManager) mWidgetManager->OnAppDeactivated();
        OnFocusLost();
        // Capture is given up on both the window and the widgets, so no drag goes on in the
        // background.
        if (mMainWindow) mMainWindow->CaptureMouse(false);
        if (mWidgetManager) mWidgetManager->ReleaseMouseCapture();
    }
}

// The widgets' key table and the two modifier flags are separate records of the same keys and have
// to be cleared together.
void ToviAppBase::ClearKeyState() {
    if (mWidgetManager)
        std::fill(std::begin(mWidgetManager->mKeyDown), std::end(mWidgetManager->mKeyDown), false);
    mCtrlHeld = false;
    mAltHeld = false;
}

// Called once the widget manager knows of the activation; does nothing here.
void ToviAppBase::OnFocusGained() {}
void ToviAppBase::OnFocusLost() {}
// Called when the close message arrives, before the queued close shuts the program down.
void ToviAppBase::OnCloseRequested() {}

void ToviAppBase::On3DTestFinished() {}

}  // namespace Tovi
