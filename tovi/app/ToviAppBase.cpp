// The application object: construction, start-up, the run and shut-down.
#include "tovi/app/ToviAppBase.h"
#include "tovi/app/ToviOnlineHost.h"

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/SingleInstance.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <utility>

#include "tovi/graphics/D3DTester.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/SysFont.h"
#include "tovi/graphics/TriangleRasterizer.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/sdl/Events.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/FileWriteQueue.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/sdl/SystemCursor.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/Widget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

using namespace Platform;

ToviAppBase* gToviApp = nullptr;
ToviAppBase* gToviAppForCrash = nullptr;

static_assert(ToviAppBase::kExitSaveFailed == SaveFailures::kExitCode);

ToviAppBase::ToviAppBase() {
    gToviApp = this;
    gImageRegistry = this;
    gWidgetHost = this;
    mDSoundLibrary = Library::Load("dsound.dll");
    ImageLib::LoadJPEG2000Codec();
    // Rotated, stretched and transformed sprites are drawn by these.
    RegisterDefaultSpanDrawers();
    mProductVersion = ZUBO_VERSION;
    mLastPresentTime = mEarliestNextPresent = TickCount();
    mLoadingTimeBase = TickCount();
    SetStringProperty("DIALOG_BUTTON_OK", L"OK");
    SetStringProperty("DIALOG_BUTTON_CANCEL", L"CANCEL");
    SetStringProperty("UPDATE_CHECK_TITLE", L"Update Check");
    SetStringProperty("UPDATE_CHECK_BODY",
                      L"Checking if there are any updates available for this product ...");
    SetStringProperty("UP_TO_DATE_TITLE", L"Up to Date");
    SetStringProperty("UP_TO_DATE_BODY", L"There are no updates available for this product at this time.");
    SetStringProperty("NEW_VERSION_TITLE", L"New Version");
    SetStringProperty("NEW_VERSION_BODY",
                      L"There is an update available for this product.  Would you like to visit "
                      L"the web site to download it?");
    mDemoFilePrefix = "toviapp";
    mDemoFileName = mDemoFilePrefix + ".dmo";
    mWidgetManager = TOVI_NEW WidgetManager(this);
    mResourceManager = TOVI_NEW ResourceManager(this);
    gToviAppForCrash = this;
    mOnlineHost = std::make_unique<ToviOnlineHost>(*this);
}

ToviAppBase::~ToviAppBase() {
    Shutdown();

    // Confirm a change of hardware acceleration made during this run.
    const std::string caption =
        mCompanyName + " " +
        GetStringProperty("HARDWARE_ACCEL_CONFIRMATION", "Hardware Acceleration Confirmation");
    bool confirmed = false;
    if (m3DSwitched && mDisplay) {
        bool stored = false;
        if (RegistryReadBoolean("Is3D", stored) || Is3DRecommended()) {
            RegistryWriteBoolean("Is3D", mDisplay->mIs3D);
        } else if (mDisplay->mIs3D) {
            int answer = MessageBoxNarrow(
                GetStringProperty("HARDWARE_ACCEL_SWITCHED_ON",
                                  "Hardware Acceleration was switched on during this session.\r\n"
                                  "If this resulted in slower performance, it should be switched "
                                  "off.\r\nWould you like to keep Hardware Acceleration switched "
                                  "on?"),
                caption, MsgBoxFlag::YesNo | MsgBoxFlag::IconQuestion);
            mDisplay->mIs3D = answer == MessageBox::kYes;
            if (answer == MessageBox::kYes) RegistryWriteBoolean("Is3D", true);
            confirmed = true;
        }
    }
    if (!confirmed && mD3DFrameFailed && !mScreenSaverMode) {
        int answer = MessageBoxNarrow(
            GetStringProperty("HARDWARE_ACCEL_NOT_WORKING",
                              "Hardware Acceleration may not have been working correctly during "
                              "this session.\r\nIf you noticed graphics problems, you may want to "
                              "turn off Hardware Acceleration.\r\nWould you like to keep Hardware "
                              "Acceleration switched on?"),
            caption, MsgBoxFlag::YesNo | MsgBoxFlag::IconQuestion);
        if (answer == MessageBox::kNo) RegistryWriteBoolean("Is3D", false);
    }

    StopCursorThread();
    DeleteAllDialogs();
    delete mWidgetManager;
    mWidgetManager = nullptr;
    // The loading thread works in the resource manager until it ends. The
    // manager goes before the sound manager: freeing a sound entry calls it.
    WaitForLoadingThread();
    delete mResourceManager;
    mResourceManager = nullptr;
    // Shared images go first, held or not; then the display, which detaches
    // the images that outlive it.
    DeleteSharedImages();
    DDInterface* display = mDisplay;
    mDisplay = nullptr;
    delete display;
    delete mMusicInterface;
    mMusicInterface = nullptr;
    delete mSoundManager;
    mSoundManager = nullptr;
    delete mMainWindow;
    mMainWindow = nullptr;
    delete mEvents;
    mEvents = nullptr;
    WaitForLoadingThread();
    DestroyBuiltInCursors();
    for (DeferredDelete& d : mDeferredDeletes) delete d.widget;
    mDeferredDeletes.clear();
    gToviApp = nullptr;
    gImageRegistry = nullptr;
    gWidgetHost = nullptr;
    WriteDemoFile();
    // A crash during the rest of the exit must not reach a destroyed object.
    gToviAppForCrash = nullptr;
    ReleaseSingleCopy();
    Library::Free(mDSoundLibrary);
    mDSoundLibrary = nullptr;
    if (mVideoStarted) {
        SystemCursor::ReleaseAll();
        Window::StopVideo();
    }
}

void ToviAppBase::Init() {
    mMainThread = std::this_thread::get_id();
    if (mQuit) return;
    // The command line first: an option it cannot take ends the run before video and sound start,
    // with or without a display.
    if (!mCommandLineRead) ReadCommandLine();
    std::string error;
    if (!mVideoStarted && !Window::StartVideo(&error)) {
        MessageBox::Show(GetStringProperty("APP_REQUIRES_DIRECTX",
                                           "This application needs a working display, but SDL "
                                           "could not start video: ") +
                             error,
                         GetStringProperty("YOU_NEED_DIRECTX", "SDL could not start video"),
                         MessageBox::Icon::Error, MessageBox::Buttons::Ok);
        if (MessageBox::CanShow()) Log::Write("SDL could not start video: " + error + "\n");
        ExitFromStartup(kExitFatal);
    }
    mVideoStarted = true;
    UseSystemControlFonts();

    if (mScreenSaverMode) mSingleCopy = false;

    std::string folder = ProgramFolder(Paths::ProgramPath().string());
    if (!folder.empty() && !OverrideWorkingDirectory(folder)) {
        std::error_code ec;
        std::filesystem::current_path(folder, ec);
    }

    if (!ClaimSingleCopy()) HandleAlreadyRunning();
    // What a save killed before its rename left behind.
    Files::RemoveStaleTemporaries(Paths::UserDir());
    Files::RemoveStaleTemporaries(Paths::ConfigDir(), 0);

    mRandomSeed = TickCount();
    SeedRandom(mRandomSeed);

    if (mPlayingDemo) {
        std::string demoError;
        if (!ReadDemoFile(demoError)) {
            mPlayingDemo = false;
            FatalErrorNarrow(demoError);
            ExitFromStartup(kExitFatal);
        }
    }

    LoadProperties();
    std::srand(TickCount());
    LoadSettings();

    mHiddenWindowHandle = kHiddenWindow;
    CreateBuiltInCursors();
    BeforeCreateWindow();
    if (mWidgetManager) {
        Rect r(0, 0, mWidth, mHeight);
        mWidgetManager->SetMouseMapping(r, r);
    }
    if (mWindowed && !mDesktopModeSwitched) {
        Window::Rect work;
        if (Window::WorkArea(work) && (mWidth >= work.width || mHeight >= work.height - kCaptionEstimate))
            mWindowed = false;
    }
    CreateMainWindow();
    if (mPlayingDemo) ReadDemoScreenMode();

    // Without sound the manager gets no window and stays silent; so it does
    // when the system has no sound device.
    if (!mSoundManager)
        mSoundManager = TOVI_NEW DSoundManager(mNoSound ? 0 : mMainWindowHandle, mUseFmod, mDSoundLibrary);
    mSoundManager->SetWaveOutVolume(SoundManager::kStartingWaveOutVolume);
    SetSfxVolume(mSfxVolume);
    mMusicInterface = CreateMusicInterface(mHiddenWindowHandle);
    SetMusicVolume(mMusicVolume);

    if (mScreenSaverMode) mCursorNumber = 11;
    AfterInit();
    mInitialized = true;
}

void ToviAppBase::Start() {
    if (mQuit) return;
    StartCursorThread();
    if (mUseLoadingThread) StartLoadingThread();
    if (mMainWindow) {
        mMainWindow->Show();
        mMainWindow->Raise();
    }
    uint32_t t0 = TickCount();
    mMainLoopRunning = true;
    mLastInputTime = mLastTimerTick = t0;

    MainLoop();
    mMainLoopRunning = false;
    // The loading thread stops at its next step; until then it may be inside the resource manager,
    // which the widgets left for deletion reach as they go (the loading screen's pictures).
    WaitForLoadingThread();
    ProcessDeferredDeletes();
    // Loading that failed after the loop had ended still reaches the crash
    // handling.
    if (mLoadingError) std::rethrow_exception(std::exchange(mLoadingError, nullptr));

    char line[96];
    std::snprintf(line, sizeof line, "Seconds       = %g\n", (TickCount() - t0) * 0.001);
    Log::Write(line);
    std::snprintf(line, sizeof line, "Sleep Count   = %d\n", mSleepCount);
    Log::Write(line);
    std::snprintf(line, sizeof line, "Update Count  = %d\n", mUpdateCount);
    Log::Write(line);
    std::snprintf(line, sizeof line, "Draw Count    = %d\n", mDrawCount.load());
    Log::Write(line);
    std::snprintf(line, sizeof line, "Draw Time     = %d\n", mTotalDrawTime);
    Log::Write(line);
    std::snprintf(line, sizeof line, "Screen Blt    = %d\n", mLastPresentDuration);
    Log::Write(line);
    if (mTotalDrawTime + mLastPresentDuration > 0) {
        std::snprintf(line, sizeof line, "Avg FPS       = %d\n",
                      mDrawCount * 1000 / (mTotalDrawTime + mLastPresentDuration));
        Log::Write(line);
    }

    AfterRun();
    WriteSettings();
}

void ToviAppBase::Shutdown() {
    if (mMainThread != std::thread::id() && std::this_thread::get_id() != mMainThread) {
        mShutdownRequested = true;
        return;
    }
    if (mQuit) return;
    // What another thread asked the player to read before the end (a damaged install that the
    // loading found) is shown while the window still stands.
    ShowForeignErrors();
    mLeaveInnerLoop = true;
    mQuit = true;
    BeforeShutdown();
    if (mPlayingDemo) {
        SetMusicVolume(mSavedMusicVolume);
        SetSfxVolume(mSavedSfxVolume);
    }
    StopCursorThread();
    // Nothing makes pictures ahead any more: no thread calls on the application as it goes.
    if (mResourceManager) mResourceManager->StopPrefetch();
    if (mMusicInterface) mMusicInterface->HaltAllSongs();
    if (mMainWindow) mMainWindow->Hide();
    RestoreDesktopMode();
    if (mSettingsLoaded) WriteSettings();
    ImageLib::UnloadJPEG2000Codec();
}

void ToviAppBase::RequestShutdown(int exitCode) {
    int none = 0;
    if (exitCode != 0) mExitCode.compare_exchange_strong(none, exitCode);
    mShutdownRequested = true;
}

void ToviAppBase::Exit(int code) {
    RestoreDesktopMode();
    mQuit = true;
    if (std::this_thread::get_id() == mMainThread) StopCursorThread();
    // The saves on their way are made before the program ends.
    FileWriteQueue::FinishAll();
    std::fflush(stdout);
    std::fflush(stderr);
    // With the loading thread still running, the static finalisers of a
    // regular exit could pull objects from under it: end at once instead.
    if (!mLoadingThread.joinable() && std::this_thread::get_id() == mMainThread) {
        // Nor may the threads that make pictures ahead.
        if (mResourceManager) mResourceManager->StopPrefetch();
        std::exit(code);
    }
    std::_Exit(code);
}

// Controls that draw text without a font of their own make a font of the
// system, unless a maker was given before (tests give fonts of fixed widths).
void ToviAppBase::UseSystemControlFonts() {
    auto makeSystemFont = [](ImageRegistry* registry, const std::string& face, int32_t points,
                             int32_t charset, bool bold, bool italic, bool underline) -> Font* {
        return TOVI_NEW SysFont(registry, face, points, charset, bold, italic, underline);
    };
    if (ControlFont::Maker given = ControlFont::SetMaker(makeSystemFont)) ControlFont::SetMaker(given);
}

void ToviAppBase::RestoreDesktopMode() {
    // Full screen never changes the desktop's mode, so there is nothing to
    // put back.
    mDesktopModeSwitched = false;
}

bool ToviAppBase::HandleAlreadyRunning() {
    if (!mSingleCopy) return false;
    NotifyRunningCopy();
    // The running copy's leak report is the one in the state folder both use.
    ExitFromStartup(0);
}

void ToviAppBase::ExitFromStartup(int code) {
    AllocationTracker::Instance().SkipReport();
    Exit(code);
}

void ToviAppBase::HandleInstanceNotify(uint64_t wParam, int64_t lParam) {
    (void)lParam;
    if (wParam != 0 || !mMainWindow) return;
    if (mMainWindow->IsMinimized()) mMainWindow->Restore();
    mMainWindow->Raise();
}

void ToviAppBase::CleanupAfterCrash() {
    SetMusicVolume(0);
    if (mMainWindow) mMainWindow->Hide();
    mCrashed = true;
    ApplyCursor();
}

std::string ToviAppBase::ProgramFolder(const std::string& programPath) {
    size_t cut = programPath.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : programPath.substr(0, cut);
}

void ToviAppBase::LoadResourceManifest() {
    if (!mResourceManager->LoadManifest("properties\\resources.xml")) ShowResourceError(true);
}

bool ToviAppBase::Is3DRecommended() {
    return mDisplay && mDisplay->mD3DTester && mDisplay->mD3DTester->mFailureReason.empty() &&
           mDisplay->mD3DTester->mWarning.empty();
}

// The one-running-copy lock, named after the product, in the player's folder:
// copies that share the player's files are one copy. A lock that cannot be
// taken for another reason than a running copy (a folder that cannot be
// written) lets this copy run rather than refuse to start.
bool ToviAppBase::ClaimSingleCopy() {
    if (!mSingleCopy) return true;
    mSingleInstance = std::make_unique<SingleInstance>(mProductName);
    if (mSingleInstance->Acquire()) return true;
    if (mSingleInstance->AnotherCopyRunning()) return false;
    Log::Write("Running without the one-copy lock: " + mSingleInstance->Error() + "\n");
    return true;
}

void ToviAppBase::NotifyRunningCopy() {
    if (mSingleInstance) mSingleInstance->Send("");
}

void ToviAppBase::ReleaseSingleCopy() {
    mSingleInstance.reset();
}

// Hooks.
void ToviAppBase::OnButtonPressClicks(int id, int clicks) {
    (void)clicks;
    OnButtonPress(id);
}
void ToviAppBase::OnButtonPress(int) {}
void ToviAppBase::OnButtonRelease(int) {}
void ToviAppBase::OnButtonHeld(int) {}
void ToviAppBase::OnButtonEnter(int) {}
void ToviAppBase::OnButtonLeave(int) {}
void ToviAppBase::OnButtonHover(int, int, int) {}
void ToviAppBase::OnLoadingFinished() {}
void ToviAppBase::AfterInit() {}
void ToviAppBase::BeforeShutdown() {}
void ToviAppBase::AfterRun() {}
void ToviAppBase::LoadingThreadBody() {}
void ToviAppBase::BeforeCreateWindow() {}
void ToviAppBase::AddReportFields(std::map<std::string, std::string>&) {}
void ToviAppBase::BeforeDisplayInit() {}
void ToviAppBase::AfterDisplayInit() {}
bool ToviAppBase::OverrideWorkingDirectory(const std::string&) {
    return false;
}
void ToviAppBase::LoadProperties() {}

}  // namespace Tovi
