#pragma once
#include <atomic>
#include <cstdint>
#include <ctime>
#include <deque>
#include <exception>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tovi/core/Buffer.h"
#include "tovi/core/DemoSync.h"
#include "tovi/core/DemoMarker.h"
#include "tovi/core/ScreenSaverFilter.h"
#include "tovi/core/HighResTimer.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Process.h"
#include "tovi/graphics/DisplayHost.h"
#include "tovi/graphics/DisplayImageRegistry.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/platform/sdl/InputWait.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/ClickCode.h"
#include "tovi/widgets/DialogListener.h"
#include "tovi/widgets/DialogWatch.h"
#include "tovi/widgets/SoundManager.h"
#include "tovi/widgets/ResourceHost.h"
#include "tovi/widgets/WidgetHost.h"

namespace Tovi {

class ToviOnlineHost;

namespace Platform {
class Window;
class Events;
class Library;
class Settings;
class SingleInstance;
}  // namespace Platform

class MemoryImage;
class Font;
class NativeDisplay;
class DDImage;
class Image;
class SharedImageHandle;
struct Rect;
class WidgetManager;
class Widget;
class DDInterface;
class MusicInterface;
class SoundManager;
class ResourceManager;
class Dialog;
class Buffer;

using DeferredMessage = Platform::DeferredMessage;

// The application object: exactly one per process. The program entry
// constructs it and calls Init, Start (returns when the main loop has ended)
// and Shutdown, then destroys it. Derived applications override the hooks and
// call the base version of each.
class ToviAppBase : public DisplayImageRegistry,
                    public DisplayHost,
                    public DemoSync,
                    public WidgetHost,
                    public ResourceHost,
                    public ButtonListener,
                    public DialogListener {
public:
    // A widget waiting for deletion until the loop is back at its depth.
    struct DeferredDelete {
        int loopDepth = 0;
        Widget* widget = nullptr;
    };

    // Exit codes of the fatal paths.
    static constexpr int kExitFatal = 1;
    static constexpr int kExitBadCommandLine = 2;
    // The exit code of a run that could not save the settings or a player's
    // data (Platform::SaveFailures::kExitCode).
    static constexpr int kExitSaveFailed = 3;
    // The dialog id of a message box asked in the program's own window.
    static constexpr int kMessageBoxDialog = 1000000;

    ToviAppBase();

    // Button listener (each a hook unless noted).
    void OnButtonPressClicks(int id, int clicks) override;  // passes the id on
    void OnButtonPress(int id) override;
    void OnButtonRelease(int id) override;
    void OnButtonHeld(int id) override;
    void OnButtonEnter(int id) override;
    void OnButtonLeave(int id) override;
    void OnButtonHover(int id, int x, int y) override;

    // Scheduler.
    virtual bool ScheduleStep(bool allowSleep);
    virtual void UpdateApp();
    virtual bool TryUpdate();
    virtual bool FractionalUpdate(float fraction);
    virtual void CreateMainWindow();
    virtual void ApplyCursor();
    virtual void OnLoadingFinished();
    ~ToviAppBase() override;
    virtual MusicInterface* CreateMusicInterface(uint32_t window);
    virtual void AfterInit();
    virtual void BeforeShutdown();
    virtual void AfterRun();
    virtual void LoadingThreadBody();
    virtual void SaveSettings();
    virtual void LoadSettings();
    // Smooth or sharp scaling of the picture, the player's choice, shown at
    // once and kept.
    void SetSmoothScaling(bool smooth);
    // Whether the picture is scaled smoothly now: as the player chose, or
    // else as the size the window shows it at makes best (sharp at a whole
    // multiple of the size drawn at, smooth at any other).
    bool ShowsSmoothScaling() const;
    // Runs SaveSettings with its values stored at once: one write of the
    // settings file, none when nothing changed.
    void WriteSettings();
    // Runs writes (registry operations) with their values stored at once, as
    // WriteSettings does.
    void BatchSettings(const std::function<void()>& writes);
    virtual Dialog* MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    virtual void BeforeCreateWindow();
    virtual void BeforePopup();
    virtual void AfterPopup();
    // A message box: asked in the program's own window while the main loop
    // runs there, else as the system's box; one that nobody can see gets its
    // safe answer (OK, No, Cancel), and the log says so.
    virtual int MessageBoxWide(const std::wstring& text, const std::wstring& caption, int flags);
    virtual int MessageBoxNarrow(const std::string& text, const std::string& caption, int flags);
    virtual void FatalErrorWide(const std::wstring& text);
    // Shows a fatal error and returns. Called on another thread than the
    // main one (the loading thread), the box waits for the next update.
    void FatalErrorNarrow(const std::string& text) override;
    // Shows the fatal errors that other threads raised.
    void ShowForeignErrors();
    // Whether a message box can be asked as a dialog in the main window now,
    // and asking it there: the main loop runs on this thread until a button
    // or Escape answers, or the program is closed (the safe answer).
    bool CanAskInWindow() const;
    int AskInWindow(const std::string& text, const std::string& caption, int flags);
    // Shows the resource manager's recorded error as a fatal error; with
    // exitAfterwards the program then ends (non-zero exit code), before the main
    // loop as a start that went no further.
    void ShowResourceError(bool exitAfterwards);
    // Reads "properties\resources.xml" into the resource manager; a manifest
    // that fails is shown and ends the program.
    void LoadResourceManifest();
    // Appends a line to "ScrError.txt": how popups speak in screen-saver mode.
    virtual void LogScreenSaverError(const std::string& text);
    virtual void SafeDeleteWidget(Widget* widget);
    virtual void OnUrlOpenFailed(const std::string& url);
    virtual void OnUrlOpened(const std::string& url);
    // Hands a web page to the browser. Only http and https addresses are
    // opened; anything else fails at once through OnUrlOpenFailed.
    virtual bool OpenUrl(const std::string& url, bool shutdownWhenOpened);
    // The product version of a program file: the version compiled into this
    // program for its own file, empty for any other.
    virtual std::string ReadProductVersion(const std::string& path);
    virtual void CleanupAfterCrash();
    // The framework's lines of a crash report.
    virtual std::string GetCrashInfoText();
    // The application's own fields of a crash upload (name to value); the
    // framework adds none, so a host may rightly leave it as it is.
    virtual void AddReportFields(std::map<std::string, std::string>& fields);
    // Ends the run: at once on the main thread, which first shows the fatal errors other threads
    // handed to it; any other thread only asks for it (the main loop ends it at its next step).
    virtual void Shutdown();
    // Asks for the end of the run (from any thread) with the program's exit code: a code that
    // is not 0 says that the run failed, and the first one given stays.
    void RequestShutdown(int exitCode);
    // The exit code the run asked for (0 when none did).
    int ExitCode() const { return mExitCode.load(); }
    virtual void ReadCommandLine();
    virtual void ParseCommandLine(const std::string& text);
    virtual void HandleCommandLineParam(const std::string& name, const std::string& value);
    virtual void HandleInstanceNotify(uint64_t wParam, int64_t lParam);
    virtual bool HandleAlreadyRunning();
    virtual void Start();
    virtual void Init();
    virtual void BeforeDisplayInit();
    virtual void AfterDisplayInit();
    virtual bool OverrideWorkingDirectory(const std::string& folder);
    virtual void PlaySoundPanned(int id, int pan);
    virtual void PlaySound(int id);
    virtual double GetMasterVolume();
    virtual double GetMusicVolume();
    virtual double GetSfxVolume();
    virtual bool IsMuted();
    virtual void SetMasterVolume(double volume);
    virtual void SetMusicVolume(double volume);
    virtual void SetSfxVolume(double volume);
    virtual void Mute(bool automatic);
    virtual void Unmute(bool automatic);
    virtual double GetLoadingProgress();
    virtual void SetWindowed(bool windowed);
    virtual Dialog* ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                               const std::string& footer, int buttonMode);
    virtual Dialog* GetDialog(int id);
    virtual void AddDialog(Dialog* dialog);
    virtual void AddDialogWithId(int id, Dialog* dialog);
    virtual bool KillDialog(Dialog* dialog);
    bool KillDialogById(int id) override;
    virtual bool KillDialogEx(int id, bool removeWidget, bool deleteDialog);
    virtual int GetDialogCount();
    virtual void OnModalOpened();
    virtual void OnModalClosed();
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual bool IsHandledAltKey(uint32_t key);
    virtual bool HandleDebugKey(uint32_t key);
    // The keys the developer tools take from the widgets (those HandleDebugKey answers true for).
    virtual bool DebugToolKey(uint32_t key);
    virtual bool HandleKeyWithModifiers(uint32_t key, bool ctrl, bool alt);
    // Lines a derived application adds to crash reports; none here.
    virtual std::string GetExtraReportText();
    virtual void OnCloseRequested();
    // The display's 3D hardware test ran afresh (no stored result held).
    void On3DTestFinished() override;
    // Whether a signature file proves a properties file's bytes. The base
    // knows no key and answers false, as for a file without a signature.
    virtual bool CheckSignature(const Buffer& bytes, const std::string& fileName);
    virtual bool DrawFrame();
    virtual void PresentScreen(int flag);
    virtual void LoadProperties();
    // Screen modes and images on the display.
    virtual void SwitchScreenMode(bool windowed, bool is3D, bool force);
    virtual void ReapplyScreenMode();
    virtual void SetVideoMemoryDrawing(bool on);
    virtual void MainLoop();
    bool LoopStep(bool* updated) override;
    virtual bool LoopUntilUpdate();

    // Display host.
    ImageRegistry* GetImageRegistry() override { return this; }
    // The display's size and choices from the application's fields.
    DisplayConfig GetDisplayConfig() const override;
    DemoSync* GetDemoSync() override { return this; }
    bool CanFlipPages() const override { return mAllowPageFlip && !mPopupOpen; }
    bool IsWindowMinimized() const override { return mMinimized; }
    void OnVSyncUnreliable() override { mVSyncUnreliable = true; }
    void On3DFrameFailed() override { mD3DFrameFailed = true; }
    void WriteDisplaySetting(const std::string& name, const std::string& text) override {
        RegistryWriteString(name, text);
    }

    // Widget and resource host.
    bool AllowsHighChars() const override { return mAllowHighChars; }
    bool Is3DAccelerated() const override { return DisplayImageRegistry::Is3DAccelerated(); }
    DialogListener* GetDefaultDialogListener() override { return this; }
    SoundManager* GetSoundManager() override { return mSoundManager; }

    // Dialog listener.
    void OnDialogButtonPress(int dialogId, int buttonId) override;
    void OnDialogButtonRelease(int dialogId, int buttonId) override;

    // Ends the process at once with the code (no destructor runs).
    [[noreturn]] void Exit(int code);
    // Ends the process as Exit does, from a start that went no further (an answered command
    // line, another copy already running, no display, content or demo to start with): what
    // start-up made is still alive by design, so no leak report is written.
    [[noreturn]] void ExitFromStartup(int code);
    void RestoreDesktopMode();
    // Controls make their default fonts as system fonts (unless a maker was
    // given before).
    static void UseSystemControlFonts();
    bool IsScreenSaver() const { return mScreenSaverMode; }
    // The display has a 3D hardware tester and it found no reason against 3D.
    bool Is3DSupported();
    void Set3DAcceleration(bool is3D, bool reinitialise);
    // The 3D hardware test recommends 3D.
    bool Is3DRecommended();
    // Waits until the loading thread has ended.
    void WaitForLoadingThread();
    // Starts the loading thread (once per run).
    void StartLoadingThread();
    // Starts the cursor thread (once per run).
    void StartCursorThread();
    // The cursor thread's loop: follows the mouse every 10 ms until quit,
    // and sleeps while the cursor is drawn where the mouse is.
    void CursorThreadLoop();
    // Publishes the mouse position (window pixels) for the cursor thread.
    void PublishMousePosition(int x, int y);
    // Publishes the recorded mouse of a playing demo (follow: the cursor
    // shows it rather than the real mouse).
    void PublishDemoCursor(bool follow, int x, int y);
    // Wakes the cursor thread to look at the mouse again.
    void WakeCursorThread();
    // Cursor numbers 0..12 (11 and 12 show no system cursor).
    void SetCursor(int number) override;
    void SetCursorImage(int number, MemoryImage* image);
    void SetCustomCursors(bool on);
    // What ApplyCursor shows for a state of the application.
    enum class CursorChoice { Arrow, Hand, Dragging, System, Image, ImageOverDemo, None };
    struct CursorState {
        bool crashed = false, mouseInWindow = true, hasImage = false;
        bool customCursors = false, playingDemo = false;
        int number = 0;
    };
    static CursorChoice ChooseCursor(const CursorState& state);
    static constexpr int kCursorCount = 13;

    // Reads a properties file into the store. Absent and not required counts
    // as success; every failure is shown as a fatal error and the run goes on.
    bool LoadPropertiesFile(const std::string& fileName, bool required, bool checkSignature);

    // The working folder of a program path: everything before its last "\"
    // or "/"; empty when it has none.
    static std::string ProgramFolder(const std::string& programPath);
    // Where a framed window of outer size w x h goes in the work area.
    struct Placement {
        int x, y;
    };
    static Placement PlaceWindow(int workLeft, int workTop, int workRight, int workBottom, int w, int h,
                                 int preferredX, int preferredY);
    // Room taken by a window caption where the frame is not known yet.
    static constexpr int kCaptionEstimate = 24;
    // The client size of a framed window: the size kept from an earlier run
    // while it fits the work area with its frame (frameWidth, frameHeight)
    // and the placement's margins, else the largest whole multiple of the
    // game's size that fits, the game's size at least.
    struct WindowSize {
        int width, height;
    };
    static WindowSize FramedWindowSize(int workWidth, int workHeight, int frameWidth, int frameHeight,
                                       int gameWidth, int gameHeight, int keptWidth, int keptHeight);
    // The window's size changed: a framed window's size is kept for the next
    // run, and the mouse follows the picture to its new place.
    void OnWindowResized();
    // Window points inside the shown picture map onto the screen.
    void UpdateMouseMapping();

    // Scheduler helpers.
    void ResetUpdateBacklog(bool relax);
    // Adds the time since the last call, up to now (the clock just read), to the backlog.
    void AccumulateBacklog(uint32_t now);
    void ProcessDeferredDeletes();
    // Replays the demo records that are due.
    void PlayDemoRecords();
    // Playing: the update count of the next demo record (of the last one when
    // none is left; updates stop there); -1 when no demo plays.
    int64_t NextDemoRecordTime();
    // No demo record is left to replay.
    bool DemoStreamExhausted();
    // The system screen saver watch of a framed window; now is the loop's
    // millisecond clock.
    void SystemSaverCheck(uint32_t now);
    // Lets the desktop's screen saver (and the monitor's power-down) come or keeps it away, as
    // the run stands: allowed once loading has completed, in a framed window (or, in
    // screen-saver mode, where the monitor may power down).
    void ApplyDesktopSaver();

    // Window procedure and queue.
    // The click code of a mouse button message; none for other messages.
    static ClickCode MouseButtonCode(uint32_t message);
    bool ProcessDeferredMessages(bool oneOnly);
    void UpdateFocusState();
    // The window was minimised or restored: muting and repaint follow, then
    // the focus state.
    void SetMinimized(bool minimized);
    void ClearKeyState();
    int ReinitDisplay();

    // Settings of how this machine shows the game (the window's size, its
    // scaling), under the registry key like the others but read and written
    // straight in the store: a demo replays on whatever window its player has.
    bool ReadDisplaySetting(const std::string& name, int32_t& value);
    void WriteDisplaySetting(const std::string& name, int32_t value);
    // Settings under "SOFTWARE\" and the registry key.
    bool RegistryWrite(const std::string& name, uint32_t type, const void* data, uint32_t size);
    bool RegistryWriteString(const std::string& name, const std::string& text);
    bool RegistryWriteInteger(const std::string& name, int32_t value);
    bool RegistryWriteBoolean(const std::string& name, bool value);
    bool RegistryRead(const std::string& name, uint32_t& type, void* buffer, uint32_t& size);
    bool RegistryReadString(const std::string& name, std::string& text);
    bool RegistryReadInteger(const std::string& name, int32_t& value);
    bool RegistryReadBoolean(const std::string& name, bool& value);
    void RegistryEraseValue(const std::string& name);
    // Hands the store behind the registry operations to use: the batch of
    // WriteSettings while one is open, else a store of its own.
    void UseSettingsStore(const std::function<void(Platform::Settings&)>& use);

    // The highest number n of the demo files prefix + n + ".dmo" (0 when
    // none). In recording mode, when keep or more exist, the oldest goes.
    int FindNumberedDemo(const std::string& prefix, int keep, bool recording);

    // Demo recording and playback. A demo holds every outside influence on a
    // run, record by record at the update count where it happened: the input
    // the widgets received, the outcome of file and settings operations and
    // the values passed through the sync operations.
    //
    // Recording: the header of a new record (its delta with fillers).
    void WriteDemoTimingBlock();
    // Playing: reads the next header unless one is pending; true when that
    // record is due at the current update count.
    bool ReadDemoTimingBlock();
    // Reads the demo file into the command stream; false with the error text.
    bool ReadDemoFile(std::string& error);
    // The same from the file's bytes.
    bool ReadDemoBytes(const std::string& bytes, std::string& error);
    // Recording: the demo file as bytes, and written to the demo file.
    std::string DemoFileBytes() const;
    void WriteDemoFile();
    // After each display initialisation: the screen mode into the demo.
    void WriteDemoScreenMode();
    // Playing: takes the screen-mode record the recorded run began with.
    void ReadDemoScreenMode();
    // Recording: one queued window message, with mouse points as the widgets
    // receive them.
    void RecordDemoMessage(const DeferredMessage& msg);
    // Recording: a record of a command without payload (mouse entered or
    // left the window, loading completed).
    void RecordDemoCommand(int command);
    // Values that may differ between runs: recorded, or replaced by the
    // recorded ones while playing.
    void SyncDemoBuffer(Buffer& buffer);
    void SyncDemoInt(int32_t& value);
    void SyncDemoBool(bool& value) override;
    void SyncDemoString(std::string& value) override;
    bool IsPlayingDemo() const override { return mPlayingDemo; }
    bool IsRecordingDemo() const { return mRecordingDemo; }
    // After a crash report: ends a demo being recorded (command 31), writes
    // it and names it, or the application's extra attachment, in attachPath.
    // Recording and playing stop.
    static void EndDemoAfterCrash(char* attachPath, size_t size);
    // HTTP results through the demo (command 17: transfer id, result byte,
    // body). Playback takes the record only when it is due now and belongs
    // to that transfer; a result out of range stops the playback.
    bool TakeDemoHttpResult(int32_t id, int& result, std::string& content);
    void RecordDemoHttpResult(int32_t id, int result, const std::string& content);
    // Files whose content affects the run go through these.
    bool FileExists(const std::string& name);
    // A read takes a regular file of at most limit bytes (Files::ReadFile); when it fails, error
    // (when given) stays empty for a file that is not there and otherwise says why. During a demo
    // a file that cannot be read is recorded, and so reported, as not there: its playback goes the
    // same way.
    bool ReadBufferFromFile(const std::string& name, Buffer& buffer, bool doNotSync = false,
                            size_t limit = Platform::Files::kDefaultReadLimit, std::string* error = nullptr);
    // The safe write (temporary file renamed over the target); false when
    // any step failed, and then the old file is untouched.
    bool WriteBytesToFile(const std::string& name, const void* bytes, size_t count);
    bool WriteBufferToFile(const std::string& name, const Buffer& buffer);
    bool EraseFile(const std::string& name);
    // Notes the outcome of a save of a file of the player's folder
    // (SaveFailures); true when it failed and the failure is new.
    bool NoteSave(const std::string& name, bool saved, const std::string& error);
    // Playback tools. The two dialogs hold the demo where it is while they
    // are open: no update runs and their input is live, never replayed.
    void ShowMarkerList();
    void ShowJumpToTime();
    // Shows a playback tool's dialog on a widget manager of its own above
    // the program's picture until it has a result, is closed with Escape or
    // the window is closed (whose close request then goes on to the
    // program). The focus widget, when given, takes the keys. Returns the
    // dialog's result.
    int RunDemoToolDialog(Dialog* dialog, int height, Widget* focus = nullptr);
    // The live input for a playback tool's dialog; false when there is no
    // source of input at all.
    virtual bool PollToolMessages(std::vector<Platform::DeferredMessage>& out);
    // The playback tool's dialog while one is open.
    Dialog* mToolDialog = nullptr;
    void ToggleDemoSound();
    // The marker list's lines (markers ahead of the current update, with the
    // time from each to the demo's end) and the update count of each.
    std::vector<std::pair<std::string, int32_t>> DemoMarkerLines() const;
    // The jump target of a time text "h:m:s" (any number of parts) before
    // the demo's end.
    int JumpTargetFromText(const std::string& text) const;

    // The properties store: texts, lists of texts, booleans, integers and
    // doubles, each under a case-sensitive id. Setting an id that exists
    // replaces its value; ids are never removed. Every user-visible text of
    // the framework is looked up here with its compiled text as the default.
    void SetStringProperty(const std::string& id, const std::wstring& value);
    void SetBoolProperty(const std::string& id, bool value);
    void SetIntegerProperty(const std::string& id, int value);
    void SetDoubleProperty(const std::string& id, double value);
    // The value as narrow text (a character above U+00FF becomes '?'), or the
    // default when the id is absent.
    std::string GetStringProperty(const std::string& id, const std::string& defaultValue) const;
    bool GetBoolProperty(const std::string& id, bool defaultValue) const;

    // Developer tools (the debug keys, switched on with Ctrl+Alt+D).
    //
    // Overlays of the FPS display, refreshed each drawn frame, and their
    // placement over the frame (the widget manager's image); the area they
    // cover (empty while they are off).
    void DrawFpsOverlay();
    void DrawMousePosOverlay(int x, int y);
    void DrawDemoTimeOverlay();
    Rect DrawDevOverlays();
    // "_screenshots/imageN.png" of the frame, N one above the highest there.
    void TakeScreenshot();
    // Writes the image at that numbering; false when nothing was written.
    bool SaveScreenshot(MemoryImage* image);
    // Every image of the image set with its memory in "_dump".
    void DumpImages();
    void ShowVideoStats();
    // Bytes held by one image, as the dump counts them.
    struct ImageMemory {
        int64_t pixels = 0, surface = 0, palette = 0, nativeAlpha = 0, rlAlpha = 0, rlAdditive = 0,
                texture = 0;
        int64_t Total() const {
            return pixels + surface + palette + nativeAlpha + rlAlpha + rlAdditive + texture;
        }
    };
    static ImageMemory MemoryOfImage(MemoryImage* image);
    // The image dump's HTML table of the images, in the order given.
    static std::string ImageListHtml(const std::vector<MemoryImage*>& images, const std::string& date);
    // The clipboard; left alone during demo playback, read through the demo.
    void CopyToClipboard(const std::string& text) override;
    std::string ReadClipboard() override;
    // Seconds since 1970 (the dump's date and the update check read it).
    int64_t UnixTime() const { return mUnixTimeSource ? mUnixTimeSource() : int64_t(std::time(nullptr)); }

    // The window procedure: handles one window message at once, or queues it
    // for ProcessDeferredMessages. A derived application handles its own
    // messages (Msg::App on) and hands the others on.
    virtual intptr_t AppWindowProc(const DeferredMessage& msg);

    // Identity.
    std::string mCompanyName;
    std::string mProductName = "Product";
    std::string mTitle = "ToviApp";
    std::string mRegistryKey;
    std::string mProductVersion;
    uint32_t mRandomSeed = 0;

    // Screen.
    int mWidth = 640, mHeight = 480;
    int mPreferredX = -1, mPreferredY = -1;
    // The client size of the framed window (0 until chosen), kept between runs.
    int mWindowWidth = 0, mWindowHeight = 0;
    // The picture is scaled with filtering (smooth) where the window shows it
    // at another size, rather than pixel by pixel (sharp), when the player
    // chose; unchosen, the size decides.
    bool mSmoothScaling = false;
    bool mSmoothScalingChosen = false;
    bool mWindowed = true;
    bool mWindowFramed = true;
    bool mDesktopModeSwitched = false;
    bool mWindowedImpossible = false;
    bool mFullScreenFailedOnce = false;
    bool mAllowMaximize = false;
    bool mVideoMemoryDrawing = false;
    int mScreenX = 0, mScreenY = 0, mScreenWidth = 0, mScreenHeight = 0;
    bool mAspectHack = false;
    int mAspectX = 4, mAspectY = 3;
    int mMinVideoMemory = 6, mRecommendedVideoMemory = 14;
    bool mAuto3D = false, mRun3DTest = false;
    bool m3DSwitched = false;
    bool mAllowPageFlip = true;
    int mFullScreenBits = 16;
    bool mTabletPC = false;
    // Edit fields accept typed characters from 128 to 255.
    bool mAllowHighChars = true;

    // Sound.
    double mMusicVolume = SoundManager::kStartingVolume, mSfxVolume = SoundManager::kStartingVolume;
    double mSavedMusicVolume = 0, mSavedSfxVolume = 0;
    bool mNoSound = false;
    // Music (and MP3 effects) through the FMOD-style library instead of the
    // BASS-style one; set it before Init.
    bool mUseFmod = false;
    int mMuteCount = 0, mAutoMuteCount = 0;
    bool mMuteWhileInactive = true;

    // Timing.
    int mUpdateLength = 10;
    double mSpeedFactor = 1.0;
    int mUpdateCount = 0, mSleepCount = 0, mPresentCount = 0;
    std::atomic<int> mDrawCount{0};  // the cursor thread reads it
    // Where the loop steps stand: the message drain, then an update or a
    // draw and the frame after an update, then back to the drain.
    enum class LoopState : int { DrainMessages = 0, UpdateOrDraw = 1, AfterUpdate = 2, StepDone = 3 };
    LoopState mLoopState = LoopState::DrainMessages;
    int mLoopDepth = 0;
    double mUpdateBacklog = 0;
    uint32_t mBacklogClock = 0;
    int mRelaxCountdown = 0;
    int mUpdatesSinceDraw = 0;
    bool mUpdatedSinceDraw = true;
    bool mInsidePaint = false;
    bool mForcePresent = false;
    bool mPaused = false;
    // The single-step hold of the developer keys (F10 steps, Shift+F10 runs).
    enum class StepMode : int { Run = 0, StepOnce = 1, Hold = 2 };
    StepMode mStepMode = StepMode::Run;
    int mTotalDrawTime = 0, mLastPresentDuration = 0;
    int mFpsFrameCount = 0, mFpsTime = 0;
    uint32_t mLastPresentTime = 0;
    std::atomic<uint32_t> mEarliestNextPresent{0};  // the cursor thread reads it
    int mRefreshRate = 100;
    bool mWaitForVSync = false;
    bool mDisplayLost = false;
    uint32_t mLastRecoveryTime = 0;
    bool mVSyncUnreliable = false;  // the refresh rate could not be trusted
    bool mD3DFrameFailed = false;
    bool mSystemSaverRunning = false;  // the system screen saver runs over the window
    uint32_t mLastSaverCheck = 0;

    // Demo playback state the scheduler reads.
    int mJumpTarget = 0;
    bool mRunToEnd = false;
    bool mDrawNow = false;
    bool mFastForwardMute = false;
    bool mFastForwardDrawTimeSet = false;
    uint32_t mFastForwardDrawTime = 0;
    bool mDemoLoadingComplete = false;  // the demo reached its loading-complete record
    int mDemoLength = 0;                // in updates

    // State.
    bool mCommandLineRead = false;
    bool mSingleCopy = true;
    bool mScreenSaverMode = false;
    bool mAllowMonitorPowerOff = true;
    std::thread::id mMainThread;
    // Fatal errors raised on other threads, shown by the main thread.
    std::mutex mForeignErrorsLock;
    std::vector<std::string> mForeignErrors;
    std::atomic<bool> mHasForeignErrors{false};  // read without the lock on every update
    bool mCrashed = false;
    std::atomic<bool> mQuit{false};
    bool mLeaveInnerLoop = false;
    std::atomic<bool> mShutdownRequested{false};
    std::atomic<int> mExitCode{0};
    // The system asked the program to end (a signal, the session's end): the end shows no box,
    // whose answer nobody would give; its texts go to the log.
    bool mEndedBySystem = false;
    bool mInitialized = false;
    bool mMainLoopRunning = false;
    bool mSettingsLoaded = false;
    std::mutex mSettingsBatchLock;
    std::unique_ptr<Platform::Settings> mSettingsBatch;  // while WriteSettings runs
    bool mLastRunEndedCleanly = true;
    bool mUseLoadingThread = true;
    uint32_t mLoadingTimeBase = 0;
    std::atomic<bool> mLoadingRunning{false};
    std::atomic<bool> mLoadingStarted{false};
    std::atomic<bool> mLoadingFinished{false};
    // Ends the main thread's pause for the loading thread as soon as the loading ends.
    std::mutex mLoadingEndLock;
    std::condition_variable mLoadingEnd;
    bool mLoadingCompletionHandled = false;
    // Steps of the loading work, kept by it for the progress.
    std::atomic<int> mLoadingTotal{0}, mLoadingDone{0};
    std::atomic<bool> mCursorThreadRunning{false};
    // The mouse in window pixels, published by the main thread for the
    // cursor thread.
    std::atomic<int> mCursorMouseX{0}, mCursorMouseY{0};
    // The demo's mouse while a demo plays.
    std::atomic<bool> mCursorFollowsDemo{false};
    std::atomic<int> mCursorDemoX{0}, mCursorDemoY{0};
    // Counts the wake-ups of the cursor thread.
    std::mutex mCursorWakeLock;
    std::condition_variable mCursorWake;
    uint32_t mCursorWakes = 0;
    bool mActive = true, mMinimized = false, mMinimizedNow = false, mHasFocus = true;
    bool mMouseInWindow = false, mCtrlHeld = false, mAltHeld = false, mPopupOpen = false;
    bool mDebugKeysEnabled = false, mShowFps = false;
    // The developer tools' state: the FPS display's mode (0 frames per
    // second, 1 mouse position), its timer and rate, the overlay images and
    // their font: the one given (not owned), else one made on first use.
    int mFpsMode = 0;
    HighResTimer mFpsTimer;
    int mFpsOverlayFrames = 0, mFpsRate = 0;
    bool mFpsFirstRefresh = false;
    uint32_t mDemoTimeOverlayTick = 0;
    bool mDemoTimeOverlayDrawn = false;
    Font* mDevFont = nullptr;
    std::shared_ptr<Font> mOwnDevFont;
    // The overlays' font, made on first use; none when no font can be opened.
    Font* GetDevFont();
    // Tests: the wall clock (seconds since 1970).
    std::function<int64_t()> mUnixTimeSource;
    // The main thread's system id, for crash reports.
    uint32_t mMainThreadNumber = Platform::Process::CurrentThreadId();
    int mCursorNumber = 0;
    bool mCustomCursors = false;
    MemoryImage* mCursorImages[kCursorCount] = {};  // not owned
    // The built-in hand and dragging cursors (platform handles).
    void* mHandCursor = nullptr;
    void* mDraggingCursor = nullptr;
    // While set, a popup shows over a full-screen window and the display
    // must not flip pages.
    bool mGdiSurfaceShown = false;
    // The web page handed to the browser, until it is seen opened or failed.
    bool mUrlPending = false;
    bool mShutdownWhenUrlOpened = false;
    std::string mPendingUrl;
    uint32_t mUrlOpenTime = 0;
    bool mRecordingDemo = false, mPlayingDemo = false, mWindowClosedDuringPlayback = false;
    std::string mDemoFilePrefix = "toviapp";
    std::string mDemoFileName = "toviapp.dmo";
    Buffer mDemoBuffer;               // the command stream
    int64_t mLastDemoRecordTime = 0;  // recording: the latest record; playing: the pending one
    bool mDemoHeaderPending = false;
    bool mDemoPendingMouse = false;
    int mDemoPendingCommand = 0;
    int mDemoMouseX = 0, mDemoMouseY = 0;
    bool mDemoBroken = false;  // playing: a record did not fit; playback stopped
    std::vector<DemoMarker> mDemoMarkers;
    ScreenSaverFilter mScreenSaverFilter;
    bool mScreenSaverLogStarted = false;
    uint32_t mSaverSettingsTime = 0;
    bool mSystemSaverActive = true;
    // What ApplyDesktopSaver told the system last: -1 nothing yet, else allowed (1) or not (0).
    int mDesktopSaverAllowed = -1;
    // Messages posted to the windows, handed to the window procedure at the
    // next drain.
    std::vector<DeferredMessage> mPostedMessages;
    std::vector<DeferredMessage> mDrainBuffer;  // kept between drains for its storage
    uint32_t mLastInputTime = 0, mLastTimerTick = 0, mTimerRunStart = 0;

    // Owned objects.
    WidgetManager* mWidgetManager = nullptr;
    ResourceManager* mResourceManager = nullptr;
    MusicInterface* mMusicInterface = nullptr;
    SoundManager* mSoundManager = nullptr;
    // "dsound.dll", loaded by the constructor for the sound manager.
    Platform::Library* mDSoundLibrary = nullptr;
    Platform::Window* mMainWindow = nullptr;
    Platform::Events* mEvents = nullptr;
    uint32_t mMainWindowHandle = 0;
    uint32_t mHiddenWindowHandle = 0;
    std::list<DeferredDelete> mDeferredDeletes;
    // The open dialogs by id, and in the order they were added.
    std::map<int, Dialog*> mDialogMap;
    std::list<Dialog*> mDialogList;
    std::deque<DeferredMessage> mDeferredMessages;
    std::map<std::string, std::wstring> mStringProperties;
    // Filled by the properties parser; there is no lookup for it.
    std::map<std::string, std::vector<std::wstring>> mStringArrayProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;

private:
    // Rebuilds the display after a failed present.
    void RecoverDisplay();

public:
    // The overlay images of the developer tools; after the image set, so
    // that they leave it before it goes.
    std::shared_ptr<MemoryImage> mFpsOverlay, mDemoTimeOverlay;

    // Scripted runs ("-testlog"): the log gets a report of each dialog once it has come to rest,
    // with its buttons, the count of updates run every 50 updates ("Updates 150"), and whatever
    // else the application notes for tests (TestNote).
    bool mTestLog = false;
    // The last size and scaling of the picture noted in the log.
    std::string mScalingNoted;
    DialogWatch mDialogWatch;
    void TestNote(const std::string& line);

private:
protected:
    // Takes the window messages waiting in the system and passes each to
    // WindowProc.
    virtual void DrainWindowMessages();

private:
    void HandleLoadingCompletion();
    // Waits for the cursor thread, which ends once quit is set.
    void StopCursorThread();
    void CreateBuiltInCursors();
    void DestroyBuiltInCursors();
    // Detaches and deletes every registered dialog.
    void DeleteAllDialogs();
    // The outcome of an opened web page, from activation and pointer timing.
    void CheckUrlOutcome(uint32_t now);
    bool SplitValueName(const std::string& name, std::string& key, std::string& value) const;
    void HandleTimer();
    // A timer tick that may be handled at once, skipping the message queue.
    bool IsLoneTimerTick(const DeferredMessage& m) const;
    void HandleDeferredMessage(const DeferredMessage& msg);
    // Ctrl+Alt+D switches the developer keys on and off, in a live run and in a replayed demo alike.
    void SwitchDebugKeys(uint32_t key);
    // The playback keys (typed characters) while a demo plays.
    void HandleDemoKey(char ch);
    // The one-running-copy lock: claim it, wake the copy that holds it, let go.
    bool ClaimSingleCopy();
    void NotifyRunningCopy();
    void ReleaseSingleCopy();
    std::unique_ptr<Platform::SingleInstance> mSingleInstance;
    // The online services' view of the application (registered while it lives).
    std::unique_ptr<ToviOnlineHost> mOnlineHost;
    // Playing: takes the pending record for the demo-aware operation of the
    // command. False when the operation must give its fixed result instead
    // (the window closed, the run quitting, or playback stopped); a record of
    // another kind stops the playback.
    bool TakeDemoRecord(int command);
    // Playing: n bytes remain in the stream.
    bool DemoBytesLeft(int64_t n) const;
    // Recording: the header of a command record.
    void BeginDemoCommand(int command);
    // Playing: a record does not fit; the playback stops with an error.
    void AbandonDemo(const std::string& why);
    // Playing: replays one due record of the input kinds.
    void ReplayDemoRecord();

    bool mVideoStarted = false;
    std::thread mLoadingThread;
    std::thread mCursorThread;
    // What escaped the loading work, rethrown on the main thread.
    std::exception_ptr mLoadingError;

protected:
    // Still screens. Once nothing has been painted and no message but the
    // timer's tick has come for kStillUpdates updates, the loop sleeps
    // kStillBatch update lengths at a time and then runs the updates due in a
    // row: as many updates a second, an eighth of the wake-ups (a batch stays
    // below the ten updates after which the loop draws anyway; and with eight,
    // a caret blinking every 41 updates is shown at an even pace). A message that
    // arrives ends the sleep at once (the sleep watches the window system),
    // and a message, or a paint within kPaintsInARow updates of the one
    // before (something moving), makes the loop wake every update again; a
    // lone paint (a caret's blink) does not. Nor does what moves behind a
    // modal dialog while nothing in front of it changes (the bucket behind
    // the character choice): the player reads the dialog, and the board behind
    // it is shown at the still pace, once a wake-up. Painted every few updates,
    // it cost the waiting player more than the rest of the game did.
    static constexpr int kStillUpdates = 50;
    static constexpr int kStillBatch = 8;
    static constexpr int kPaintsInARow = 10;
    // The sleep can end when input arrives (or no input can come).
    virtual bool CanWaitForInput() const;
    // Sleeps up to ms milliseconds, less when input arrives.
    virtual void WaitForInput(uint32_t ms);
    // How many milliseconds the loop's next sleep may add to the rest of the
    // current update length: 0 unless the screen is still.
    int StillSleepExtension() const;
    // The update count when the loop last took a message or painted in a row.
    int mLastBusyUpdate = 0;
    // The update count of the last paint.
    int mLastPaintUpdate = -kPaintsInARow;
    Platform::InputWait mInputWait;
};

// The application object, for code that is not one of its members.
extern ToviAppBase* gToviApp;
// Read only by the crash reporter.
extern ToviAppBase* gToviAppForCrash;

}  // namespace Tovi
