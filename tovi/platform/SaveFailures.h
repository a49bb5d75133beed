#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovi::Platform {

// The saves of the run that failed: the settings, the player's files, the
// demo and the screen-saver log (never the developers' leak report, which
// only the log tells of). Each failure is said once,
// with its reason, however often the same save fails again; a save that later
// succeeds no longer counts. At the end the program's exit code says whether
// anything is left unsaved.
class SaveFailures {
public:
    // The exit code of a run that ended with a save outstanding.
    static constexpr int kExitCode = 3;

    // The save of target (a file) failed for reason (the system's error
    // text). Writes "Not saved: reason" to the log unless the same target has
    // already failed for the same reason since its last success; true when it
    // was written now.
    static bool Failed(std::string_view target, std::string_view reason);
    // The save of target succeeded.
    static void Succeeded(std::string_view target);
    // True while any save is outstanding.
    static bool Any();
    // How many failures have been said so far (a mark for Outstanding).
    static uint64_t Said();
    // True when a failure said after the mark is still outstanding; its
    // reason (the earliest such) in reason.
    static bool Outstanding(uint64_t mark, std::string& reason);
    // 0, or kExitCode while a save is outstanding.
    static int ExitCode();
    // Forgets everything (tests).
    static void Clear();
};

}  // namespace Tovi::Platform
