#pragma once
#include <string>

namespace Tovi::Platform {
class Settings;
}

namespace Tovi {

// The launcher's values in the shared settings store. The game's values are
// under kGameKey; each user's options are in the key named after the user
// below it (kGameKey itself when the user's name is unknown). That key is
// opened, never created, except by the installation: it exists once the
// launcher has been made the user's screen saver.
//
//   "Sound"        number 0/1, default 1   sound in screen-saver runs
//   "Powersave"    number 0/1, default 0   the monitor may power down
//   "PeriodicDim"  number 0/1, default 1   the picture dims now and then
//   "OldPath"      text                    the screen saver set before
//   "Enabled"      number 0/1              the launcher was installed
class SaverSettings {
public:
    static constexpr const char* kGameKey = "Software\\Ombrix\\Zubo\\ScreenSaver";
    // The longest "OldPath" read, with its terminating zero.
    static constexpr unsigned kMaxOldPath = 2048;
    // The longest "Executable" or "Directory" read, with its terminating zero.
    static constexpr unsigned kMaxGamePath = 260;

    // The options of a user (by default the one the program runs as).
    SaverSettings(Platform::Settings& store, const std::string& user);
    explicit SaverSettings(Platform::Settings& store);

    const std::string& Key() const { return mKey; }
    // The user's key exists.
    bool Exists();
    // A flag: any non-zero number is true; a value that cannot be read (or
    // a missing key) gives the default.
    bool ReadFlag(const std::string& name, bool defaultValue);
    // Stores 1 or 0; false when the key does not exist or the store could
    // not be written.
    bool WriteFlag(bool flag, const std::string& name);
    // "OldPath"; empty when it cannot be read.
    std::string OldPath();
    // A text value of the game's key of at most kMaxGamePath bytes; false
    // when missing, not text or longer.
    bool ReadGamePath(const std::string& name, std::string& text);

    // Makes the launcher the user's screen saver: creates the user's key,
    // keeps the screen saver set before in "OldPath" (unless that is the
    // launcher itself) and sets "Enabled". False when the store could not
    // be written.
    bool Install(const std::string& launcherPath);
    // Undoes Install: the screen saver set before comes back when the
    // launcher is still the one set, and "Enabled" is cleared.
    bool Remove(const std::string& launcherPath);

private:
    Platform::Settings& mStore;
    std::string mKey;
};

}  // namespace Tovi
