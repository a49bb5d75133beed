// The main loop and the fixed-step update scheduler of the application.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <string>

#include "tovi/core/Assert.h"
#include "tovi/core/DemoCommand.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/Events.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/Widget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

using Platform::SleepMs;
using Platform::TickCount;

void ToviAppBase::MainLoop() {
    while (!mQuit) {
        if (mLeaveInnerLoop) mLeaveInnerLoop = false;
        LoopUntilUpdate();
    }
}

bool ToviAppBase::LoopUntilUpdate() {
    for (;;) {
        bool updated = false;
        if (!LoopStep(&updated)) return false;
        if (updated) return true;
    }
}

bool ToviAppBase::LoopStep(bool* updated) {
    if (updated) *updated = false;
    if (mLeaveInnerLoop) return false;
    if (mLoopState == LoopState::StepDone) mLoopState = LoopState::DrainMessages;
    ++mLoopDepth;
    // The cursor thread moved the program-drawn cursor on the picture shown.
    if (mDisplay && !mDisplayLost && !mSystemSaverRunning) mDisplay->PresentDirtyPrimary();
    if (mLoopState == LoopState::DrainMessages) {
        DrainWindowMessages();
        if (mMainWindow) mMainWindow->SettlePlace();
        PlayDemoRecords();
        // A key that asks for a single step has it taken before the messages after it, which
        // then see the frame it drew (a screenshot key pressed right after it saves that frame).
        if (!ProcessDeferredMessages(true) || mStepMode == StepMode::StepOnce) mLoopState = LoopState::UpdateOrDraw;
    } else if (mStepMode == StepMode::Run) {
        int before = mUpdateCount;
        ScheduleStep(true);
        if (updated) *updated = mUpdateCount != before;
    } else if (mStepMode == StepMode::StepOnce) {
        mStepMode = StepMode::Hold;
        TryUpdate();
        FractionalUpdate(1.0f);
        DrawFrame();
    } else {
        SleepMs(uint32_t(std::max(mUpdateLength, 0)));
        mLoopState = LoopState::StepDone;
    }
    --mLoopDepth;
    TOVI_ASSERT(mLoopDepth >= 0);
    return true;
}

bool ToviAppBase::ScheduleStep(bool allowSleep) {
    if (mShutdownRequested) Shutdown();
    double frameLength = mUpdateLength / mSpeedFactor;

    // Fast-forward through a playing demo. Every draw (at least one a second)
    // and every refused update hands the loop back to the message drain, so
    // the window stays responsive and due records get replayed.
    if (mPlayingDemo && (mUpdateCount < mJumpTarget || mRunToEnd)) {
        if (!mFastForwardMute && !mDrawNow) {
            mFastForwardMute = true;
            Mute(true);
        }
        if (!mFastForwardDrawTimeSet) {
            mFastForwardDrawTime = TickCount();
            mFastForwardDrawTimeSet = true;
        }
        while (mUpdateCount < mJumpTarget || mRunToEnd) {
            ResetUpdateBacklog(false);
            PlayDemoRecords();
            int before = mUpdateCount;
            if (TryUpdate()) {
                ProcessDeferredDeletes();
                FractionalUpdate(1.0f);
                ProcessDeferredDeletes();
            }
            if (mUpdateCount == before) {
                if (DemoStreamExhausted()) {
                    // Nothing left to replay: the fast-forward ends here.
                    mRunToEnd = false;
                    mJumpTarget = mUpdateCount;
                    break;
                }
                mLoopState = LoopState::StepDone;
                return true;
            }
            if (TickCount() - mFastForwardDrawTime >= 1000 || mDrawNow) {
                mDrawNow = false;
                mFastForwardDrawTime = TickCount();
                DrawFrame();
                mLoopState = LoopState::StepDone;
                return true;
            }
        }
        if (mFastForwardMute) {
            mFastForwardMute = false;
            Unmute(true);
        }
    }

    // Paused: no updates, but the loop keeps draining messages (the key that
    // resumes must get through) and sleeps one update length per step.
    if (mPaused || mSpeedFactor <= 0) {
        mLoopState = LoopState::StepDone;
        if (!allowSleep) return false;
        ++mSleepCount;
        SleepMs(uint32_t(std::max(mUpdateLength, 1)));
        ProcessDeferredDeletes();
        return true;
    }

    uint32_t now = TickCount();
    int64_t slept = 0;
    AccumulateBacklog(now);

    bool draw = false;
    if (mLoopState == LoopState::UpdateOrDraw) {
        ++mUpdatesSinceDraw;
        if (mUpdatesSinceDraw >= int(std::ceil(mSpeedFactor * 10)) && mLoadingCompletionHandled) {
            draw = true;
        } else if (mUpdateBacklog < frameLength) {
            draw = true;
        } else if (TryUpdate()) {
            mLoopState = LoopState::AfterUpdate;
            mUpdatedSinceDraw = true;
        } else {
            // The update was refused (a demo record is due, or the system
            // screen saver runs). Go back to the message drain, let the draw
            // look at the screen saver again, and sleep one frame instead of
            // spinning.
            mLoopState = LoopState::StepDone;
            mUpdatesSinceDraw = 0;
            mUpdatedSinceDraw = true;
            DrawFrame();
            if (!allowSleep) return false;
            int ms = std::max(1, int(frameLength));
            ++mSleepCount;
            SleepMs(uint32_t(ms));
            slept = ms;
        }
    } else if (mLoopState == LoopState::AfterUpdate) {
        mLoopState = LoopState::StepDone;
        ProcessDeferredDeletes();
        FractionalUpdate(1.0f);
        ProcessDeferredDeletes();
        mUpdateBacklog -= frameLength;
        if (mRelaxCountdown > 0) mUpdateBacklog = 0;
    } else {
        draw = true;
    }

    if (draw) {
        mLoopState = LoopState::StepDone;
        mUpdatesSinceDraw = 0;
        if (mUpdatedSinceDraw) {
            DrawFrame();
        } else {
            int ms = int(frameLength - mUpdateBacklog);
            if (ms > 0) {
                if (!allowSleep) return false;
                ++mSleepCount;
                if (int extra = StillSleepExtension(); extra > 0)
                    WaitForInput(uint32_t(ms + extra));
                else
                    SleepMs(uint32_t(ms));
                slept = ms;
            }
        }
    }

    // While the loading thread works, sleep twice as long as this step
    // worked (at most 250 ms) to leave it the processor; the end of the
    // loading ends the sleep, so it is handled at once.
    if (mLoadingRunning && !mLoadingFinished) {
        int64_t worked = int64_t(uint32_t(TickCount() - now)) - slept;
        int64_t t = std::min<int64_t>(2 * worked - slept, 250);
        if (t >= 0) {
            if (!allowSleep) return false;
            std::unique_lock lock(mLoadingEndLock);
            mLoadingEnd.wait_for(lock, std::chrono::milliseconds(t),
                                 [this] { return mLoadingFinished.load(); });
        }
    }

    ProcessDeferredDeletes();
    return true;
}

void ToviAppBase::AccumulateBacklog(uint32_t a) {
    if (mBacklogClock == 0) {
        mBacklogClock = a;
        return;
    }
    uint32_t elapsed = a - mBacklogClock;
    mUpdateBacklog = std::min(200.0, double(elapsed) + mUpdateBacklog);
    if (mRelaxCountdown > 0) mRelaxCountdown = int(std::max<int64_t>(0, int64_t(mRelaxCountdown) - elapsed));
    mBacklogClock = a;
}

void ToviAppBase::ResetUpdateBacklog(bool relax) {
    mUpdateBacklog = 0;
    mBacklogClock = TickCount();
    if (relax) mRelaxCountdown = 1000;
}

bool ToviAppBase::TryUpdate() {
    if (mSystemSaverRunning) return false;
    if (mPlayingDemo) {
        if (mLoadingFinished && !mLoadingCompletionHandled && mDemoLoadingComplete) HandleLoadingCompletion();
        if (mLoadingCompletionHandled != mDemoLoadingComplete) return false;
        if (int64_t(mUpdateCount) == NextDemoRecordTime()) return false;
    } else if (mLoadingFinished && !mLoadingCompletionHandled) {
        HandleLoadingCompletion();
        RecordDemoCommand(DemoCommand::LoadingComplete);
    }
    UpdateApp();
    return true;
}

void ToviAppBase::UpdateApp() {
    ++mUpdateCount;
    // Scripted runs pace themselves by the application's own time, which a busy machine slows
    // down as it slows the application: every 50 updates the log says how many have run.
    if (mTestLog && mUpdateCount % 50 == 0) TestNote("Updates " + std::to_string(mUpdateCount));
    ShowForeignErrors();
    if (!mMinimized && mWidgetManager) mWidgetManager->RunUpdate();
    if (mTestLog && mWidgetManager)
        for (const std::string& line : mDialogWatch.Update(*mWidgetManager)) TestNote(line);
    if (mTestLog && mDisplay && mDisplay->IsInitialized()) {
        // The size the window shows the picture at, and how it is scaled, once each changes.
        const Rect shown = mDisplay->GetWindowPresentationRect();
        std::string note = "Picture shown at " + std::to_string(shown.mWidth) + "x" + std::to_string(shown.mHeight) +
                           (ShowsSmoothScaling() ? ", smooth" : ", sharp");
        if (note != mScalingNoted) TestNote(mScalingNoted = std::move(note));
    }
    if (mMusicInterface) mMusicInterface->Update();
    CleanSharedImages();
}

void ToviAppBase::TestNote(const std::string& line) {
    if (mTestLog) Platform::Log::Write(line + "\n");
}

bool ToviAppBase::FractionalUpdate(float fraction) {
    (void)fraction;
    return false;
}

bool ToviAppBase::DrawFrame() {
    if (mDisplayLost) {
        PresentScreen(0);
        mUpdatedSinceDraw = false;
        return false;
    }
    auto fail = [this] {
        mUpdatedSinceDraw = false;
        return false;
    };
    uint32_t now = TickCount();
    if (now - mLastSaverCheck > 1000) {
        mLastSaverCheck = now;
        SystemSaverCheck(now);
    }
    if (mSystemSaverRunning) return fail();

    mInsidePaint = true;
    bool drawn = mWidgetManager && mWidgetManager->PaintDirty();
    if (drawn && !mWidgetManager->PaintedBackgroundOnly()) {
        if (mUpdateCount - mLastPaintUpdate < kPaintsInARow) mLastBusyUpdate = mUpdateCount;
        mLastPaintUpdate = mUpdateCount;
    }
    mInsidePaint = false;
    // Unchanged, the picture is shown again once a second; the first frame
    // is shown as soon as there is a window to show it in.
    const bool shownBefore = mDrawCount != 0;
    if (!drawn && shownBefore && now - mLastPresentTime < 1000 && !mForcePresent) return fail();
    if (int32_t(now - mEarliestNextPresent) < 0) return fail();

    ++mDrawCount;
    uint32_t t = TickCount();
    ++mFpsFrameCount;
    mFpsTime += int(t - now);
    mTotalDrawTime += int(t - now);
    // The developer overlays go over every frame shown, repainted or not.
    const Rect overlays = DrawDevOverlays();

    if (mWaitForVSync && mWindowFramed && mDisplay && mDisplay->mRefreshRate > 0) {
        uint32_t period = uint32_t(1000 / mDisplay->mRefreshRate);
        uint32_t since = TickCount() - mLastPresentTime;
        if (since < period) SleepMs(period - since);
    }

    // What the paint pass drew on and the overlays are all that changed on
    // the screen since the last present: a still screen shows the overlays'
    // figures as they are now.
    if (mDisplay && shownBefore && !mForcePresent) {
        Rect changed = drawn && mWidgetManager ? mWidgetManager->PaintedArea() : Rect();
        mDisplay->SetChangedArea(changed.Union(overlays));
    }
    uint32_t t0 = TickCount();
    mLastPresentTime = t0;
    PresentScreen(0);
    uint32_t t1 = TickCount();
    AccumulateBacklog(t1);
    mLastPresentDuration = int(t1 - t0);
    if (mLoadingRunning && !mLoadingFinished) {
        uint32_t d = std::max<uint32_t>(t1 - now, 15);
        mEarliestNextPresent += d + 35;
        if (int32_t(mEarliestNextPresent - t1) < 0) mEarliestNextPresent = t1;
    } else {
        mEarliestNextPresent = t1;
    }
    mUpdatedSinceDraw = false;
    mForcePresent = false;
    return true;
}

void ToviAppBase::PresentScreen(int flag) {
    (void)flag;
    if (mInsidePaint || mQuit || mSystemSaverRunning) return;
    if (mDisplay && mDisplay->PresentFrame()) {
        if (mDisplayLost) {
            mDisplayLost = false;
            mLastRecoveryTime = 0;
        }
    } else {
        mD3DFrameFailed = false;
        mDisplayLost = true;
        uint32_t now = TickCount();
        bool due = mActive || (now - mLastRecoveryTime > 1000 && mWindowFramed);
        if (due && !mMinimized) {
            mLastRecoveryTime = now;
            RecoverDisplay();
        }
    }
    ++mPresentCount;
}

bool ToviAppBase::CanWaitForInput() const {
    return mInputWait.Ready() && !Platform::Clock::Installed();
}

void ToviAppBase::WaitForInput(uint32_t ms) {
    const bool arrived = mInputWait.Wait(ms);
    // Whatever ended the wait is fetched by the next drain; after a quiet
    // wait the drains of this wake-up need not ask.
    if (!mEvents) return;
    if (arrived)
        mEvents->PumpNext();
    else
        mEvents->NothingArrived();
}

int ToviAppBase::StillSleepExtension() const {
    // Not while anything keeps the pace of the updates apart from the clock:
    // loading, a demo, a catch-up held back after a load, another speed.
    if (mUpdateCount - mLastBusyUpdate < kStillUpdates || !mLoadingCompletionHandled || mPlayingDemo ||
        mRelaxCountdown > 0 || mSpeedFactor != 1.0 || mStepMode != StepMode::Run || !CanWaitForInput())
        return 0;
    return (kStillBatch - 1) * mUpdateLength;
}

void ToviAppBase::SafeDeleteWidget(Widget* widget) {
    mDeferredDeletes.push_back({mLoopDepth, widget});
}

void ToviAppBase::ProcessDeferredDeletes() {
    for (auto it = mDeferredDeletes.begin(); it != mDeferredDeletes.end();) {
        if (it->loopDepth >= mLoopDepth) {
            Widget* widget = it->widget;
            it = mDeferredDeletes.erase(it);
            delete widget;
        } else {
            ++it;
        }
    }
}

}  // namespace Tovi
