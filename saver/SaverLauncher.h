#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tovi::Platform {
class Settings;
}

namespace Tovi {

// Starts the installed game in its screen-saver mode and waits for it.
//
// The game program is the "Executable" of the game's settings key when that
// names a readable file; otherwise the game's "Directory" holds
// "screensaver.dat", a copy of the program whose first byte was changed so
// that it is not run by mistake. That copy is written, with its first byte
// put back, into a fresh private folder of the runtime folder, started from
// there and deleted when the game ends.
//
// When the game cannot be found the user's previous screen saver is made
// the system's again, so that the system stops starting a saver whose game
// is gone.
class SaverLauncher {
public:
    static constexpr const char* kCopySource = "screensaver.dat";
    static constexpr const char* kCopyName = "ombzubo1";
    // The first byte of a program file.
    static constexpr char kProgramByte = 0x7f;
    static constexpr const char* kSwitch = "-screensaver";

    // The stores hold the game's values and the user's options.
    SaverLauncher(Platform::Settings& store, const std::string& user);
    virtual ~SaverLauncher();

    // Runs the game until it ends: true when it was found (also when it then
    // did not start), false when not.
    bool LaunchGameAsScreenSaver();
    // Sets the screen saver kept in "OldPath" (or none) as the system's.
    void RestorePreviousScreenSaver();
    // The launch, and the restore when the game was not found.
    void Run();

    // Called about ten times a second while the game runs.
    std::function<void()> mWhileWaiting;
    // Called just before the game starts (the blank windows).
    std::function<void()> mBeforeStart;
    // The private folder of the last copy made (gone once the game ended).
    std::filesystem::path mLastCopyFolder;

protected:
    // Starts the game and waits for its end; false when it did not start.
    virtual bool StartAndWait(const std::vector<std::string>& argv);
    // Writes the program copy; false with nothing left behind when any step fails.
    bool MakeCopy(const std::string& directory, std::filesystem::path& program);

    Platform::Settings& mStore;
    std::string mUser;
};

}  // namespace Tovi
