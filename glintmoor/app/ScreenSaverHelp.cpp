/*
 * Connects the game with its screen saver through the settings store and the system's saver
 * setting. A normal run records the program's folder and executable; a saver run reads that folder
 * back to make it the working directory. LoadSettings builds the per-user key that the launcher
 * settings are read under, then adapts window, power and sound for a saver run.
 */
#include "glintmoor/app/ScreenSaverHelp.h"

#include <filesystem>
#include <system_error>

#include "glintmoor/app/GlintmoorApp.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SystemScreenSaver.h"

namespace Tovi {

using Platform::SystemScreenSaver;

ScreenSaverHelp::ScreenSaverHelp(GlintmoorApp& app) : mApp(app) {}

ScreenSaverHelp::~ScreenSaverHelp() = default;

void ScreenSaverHelp::RegisterPaths() {
    if (mApp.IsScreenSaver()) return;
    const std::string program = Platform::Paths::ProgramPath().string();
    const std::string folder = ToviAppBase::ProgramFolder(program);
    // One write of the settings for both.
    mApp.BatchSettings([&] {
        mApp.RegistryWriteString(mBaseKey + "Directory", folder);
        if (mApp.GetBoolProperty("ScrCopy", false)) return;
        const std::string exe = mApp.GetStringProperty("ScrExe", "");
        mApp.RegistryWriteString(mBaseKey + "Executable", exe.empty() ? program : folder + "/" + exe);
    });
}

// The properties give the defaults; values stored for the user are read over them.
void ScreenSaverHelp::LoadSettings() {
    mSound = mApp.GetBoolProperty("ScrSound", true);
    mPowerSave = mApp.GetBoolProperty("ScrPowersave", false);
    const std::string user = SystemScreenSaver::UserName();
    if (!user.empty()) mUserKey = mBaseKey + user + "\\";
    // A played demo reads the values of the user it was recorded with.
    mApp.SyncDemoString(mUserKey);
    // The key has to be final here, after the user name and the demo have had their say.
    mApp.RegistryReadString(mUserKey + "OldPath", mOldSaverPath);
    mApp.RegistryReadBoolean(mUserKey + "Enabled", mEnabled);
    ReadLauncherSettings();
    if (!mApp.IsScreenSaver()) return;
    if (mPowerSave) {
        // A window on a desktop of the game's size lets the monitor power down.
        mApp.mWindowed = true;
        // Set along with windowed mode, so the two belong together.
        mApp.mDesktopModeSwitched = true;
    } else {
        mApp.mWindowed = false;
        mApp.mAllowMonitorPowerOff = false;
    }
    if (!mSound) mApp.mNoSound = true;
}

void ScreenSaverHelp::ReadLauncherSettings() {
    mApp.RegistryReadBoolean(mUserKey + "Sound", mSound);
    mApp.RegistryReadBoolean(mUserKey + "PeriodicDim", mPeriodicDim);
    mApp.RegistryReadBoolean(mUserKey + "Powersave", mPowerSave);
    // Both paths are put in upper case, so a difference in case alone does not count as another
    // saver.
    const std::string launcher = ToUpperCase(GetSaverPaths().second);
    const std::string current = ToUpperCase(SystemScreenSaver::Get());
    mEnabled = current == launcher;
}

bool ScreenSaverHelp::EnterInstallFolder() {
    if (!mApp.IsScreenSaver()) return false;
    std::string folder;
    if (!mApp.RegistryReadString(mBaseKey + "Directory", folder) || folder.empty()) return false;
    std::error_code ec;
    std::filesystem::current_path(folder, ec);
    return !ec;
}

void ScreenSaverHelp::RestoreOldSaver() {
    // Set before the system call, so RestoreOldSaverOnce does nothing afterwards.
    mRestored = true;
    mEnabled = false;
    SystemScreenSaver::Set(mOldSaverPath);
}

void ScreenSaverHelp::RestoreOldSaverOnce() {
    if (!mRestored) RestoreOldSaver();
}

std::pair<std::string, std::string> ScreenSaverHelp::GetSaverPaths() {
    const std::string program = Platform::Paths::ProgramPath().string();
    return {program, ToviAppBase::ProgramFolder(program) + "/" + kLauncherFile};
}

}  // namespace Tovi
