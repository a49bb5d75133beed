#include "saver/SaverProgram.h"

#include <SDL.h>

#include <cstdlib>

#include "saver/BlankWindows.h"
#include "saver/SaverCommandLine.h"
#include "saver/SaverLauncher.h"
#include "saver/SaverPreview.h"
#include "saver/SaverSettings.h"
#include "saver/SaverSetupDialog.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/SystemScreenSaver.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi {

using Platform::Log;
using Platform::Settings;

namespace {

bool StartVideo() {
    std::string error;
    if (Platform::Window::StartVideo(&error)) return true;
    Log::Write("ZuboSaver has no display: " + error + "\n");
    return false;
}

int Launch() {
    const uint32_t start = SDL_GetTicks();
    Settings store(Settings::Root::LocalMachine);
    const std::string user = Platform::SystemScreenSaver::UserName();
    SaverLauncher launcher(store, user);
    BlankWindows blanks;
    // The launcher calls these back while it runs, after the block that sets them up.
    bool powersave = false;
    uint32_t lastCheck = start;
    if (StartVideo()) {
        SaverSettings settings(store, user);
        powersave = settings.ReadFlag("Powersave", false);
        launcher.mBeforeStart = [&] { blanks.Cover(powersave, start); };
        launcher.mWhileWaiting = [&] {
            SDL_Event event;
            while (SDL_PollEvent(&event)) {
            }
            const uint32_t now = SDL_GetTicks();
            if (now - lastCheck >= 1000) {
                lastCheck = now;
                blanks.Check(now);
            }
        };
        // Nothing of the system's own saver or power-down while the game starts.
        Platform::Window::AllowScreenSaver(false);
    }
    launcher.Run();
    blanks.Clear();
    return 0;
}

int Install(bool install) {
    Settings store(Settings::Root::LocalMachine);
    SaverSettings settings(store);
    const std::string launcher = Platform::Paths::ProgramPath().string();
    const bool ok = install ? settings.Install(launcher) : settings.Remove(launcher);
    if (!ok) {
        Log::Write(std::string("ZuboSaver could not be ") + (install ? "installed" : "removed") +
                   ": the settings could not be written\n");
        return 1;
    }
    Log::Write(install ? "ZuboSaver is now your screen saver: " + launcher + "\n"
                       : "ZuboSaver is no longer your screen saver\n");
    return 0;
}

}  // namespace

int SaverProgram::DispatchSaverMode(int mode, uint64_t window) {
    switch (mode) {
        case SaverCommandLine::kRun:
            return Launch();
        case SaverCommandLine::kInstall:
        case SaverCommandLine::kRemove:
            return Install(mode == SaverCommandLine::kInstall);
        case SaverCommandLine::kPassword:
            // Locking the session is the desktop's business: no password here.
            return 0;
        case SaverCommandLine::kPreview:
            return StartVideo() && SaverPreview::Show(window) ? 0 : 1;
        default: {
            if (!StartVideo()) return 1;
            Settings store(Settings::Root::LocalMachine);
            SaverSettings settings(store);
            SaverSetupDialog dialog(settings);
            dialog.Run();
            return 0;
        }
    }
}

int SaverProgram::Main(const std::vector<std::string>& args) {
    const char* xWindow = std::getenv("XSCREENSAVER_WINDOW");
    const SaverCommandLine line = SaverCommandLine::Parse(args, xWindow ? xWindow : "");
    const int code = DispatchSaverMode(line.mode, line.window);
    Platform::Window::StopVideo();
    return code;
}

}  // namespace Tovi
