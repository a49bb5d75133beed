#pragma once
#include <string>
#include <utility>

namespace Tovi {

class GlintmoorApp;

// The game's side of its screen saver. The launcher ("ZuboSaver.scr", beside
// the game) starts the game with "-screensaver" and the game plays by itself.
// The two programs share only settings values: the game tells the launcher
// where it lives and which program to start, and reads the options that the
// launcher's settings dialog keeps for each user. A screen-saver run that
// fails puts the user's previous screen saver back, so that a broken
// installation is not started again and again.
//
// Values below the application's settings key:
//   "ScreenSaver\Directory", "ScreenSaver\Executable"     written by the game
//   "ScreenSaver\<user>\Sound", "PeriodicDim", "Powersave" the launcher's options
//   "ScreenSaver\<user>\OldPath", "Enabled"                 written by the installation
class ScreenSaverHelp {
public:
    static constexpr const char* kLauncherFile = "ZuboSaver.scr";

    explicit ScreenSaverHelp(GlintmoorApp& app);
    virtual ~ScreenSaverHelp();

    // Outside screen-saver mode: writes "Directory" (the program's folder)
    // and, unless the "ScrCopy" property is set, "Executable" (the folder
    // and the "ScrExe" property, or the program itself).
    void RegisterPaths();
    // Reads the properties and the user's values; in screen-saver mode also
    // chooses the run's display and sound.
    void LoadSettings();
    // Reads the launcher's options, then sets enabled to whether the
    // launcher is the system's screen saver.
    void ReadLauncherSettings();
    // In screen-saver mode, makes "Directory" the working directory; false
    // when it is not screen-saver mode or that could not be done.
    bool EnterInstallFolder();
    // Makes the previous screen saver the system's again.
    void RestoreOldSaver();
    // The same, the first time only.
    void RestoreOldSaverOnce();

    // The program's path, and the path of the launcher beside it.
    static std::pair<std::string, std::string> GetSaverPaths();

    std::string mOldSaverPath;
    std::string mBaseKey = "ScreenSaver\\";
    std::string mUserKey = "ScreenSaver\\";
    bool mEnabled = false;
    bool mSound = true;
    bool mPeriodicDim = true;
    bool mPowerSave = false;
    bool mRestored = false;

private:
    GlintmoorApp& mApp;
};

}  // namespace Tovi
