/*
 * Passes named-file operations to Platform::Files and reports how saves went to
 * Platform::SaveFailures. GetProgressFiles picks the object in use, and SetFileAside and
 * ClearToWrite go through it too. Those two share the caller's pending string: a failed move
 * leaves its suffix there, and a later ClearToWrite tries that move again before the store writes.
 */
#include "glintmoor/playfield/ProgressFiles.h"

#include <algorithm>

#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"

namespace Tovi {

namespace {

ProgressFiles sDirect;
ProgressFiles* sFiles = nullptr;

}  // namespace

ProgressFiles::~ProgressFiles() = default;

bool ProgressFiles::Read(const std::string& name, std::string& bytes, size_t limit, std::string* error) {
    std::string why;
    if (Platform::Files::ReadFile(name, bytes, false, limit, &why)) return true;
    // The reason is passed on only if something exists under the name, so an empty error means
    // absent, not unreadable.
    if (error) *error = Platform::Files::Exists(name) ? why : std::string();
    return false;
}

bool ProgressFiles::Write(const std::string& name, const std::string& bytes) {
    std::string error;
    // Failure and success are reported under this same path, so a good save clears an earlier
    // failure.
    const std::string target = Platform::Paths::ForWrite(name).string();
    if (!Platform::Files::WriteFile(name, bytes, &error)) {
        Platform::SaveFailures::Failed(target, error);
        return false;
    }
    Platform::SaveFailures::Succeeded(target);
    return true;
}

bool ProgressFiles::WriteLater(const std::string& name, const std::string& bytes) {
    // Write is virtual, so a subclass that overrides only Write is used here too.
    return Write(name, bytes);
}

bool ProgressFiles::Erase(const std::string& name) {
    return Platform::Files::Erase(name);
}

bool ProgressFiles::Exists(const std::string& name) {
    return Platform::Files::Exists(name);
}

bool ProgressFiles::Rename(const std::string& from, const std::string& to) {
    std::string error;
    if (Platform::Files::Rename(from, to, &error)) return true;
    Platform::Log::Write(error + "\n");
    return false;
}

std::string ProgressFiles::MoveAside(const std::string& name, const std::string& suffix, std::string& error) {
    std::string moved;
    if (!Platform::Files::MoveAside(name, suffix, &moved, &error)) return std::string();
    Platform::Log::Write("Moved " + Platform::Paths::ForWrite(name).string() + " aside to " +
                         Platform::Paths::ForWrite(moved).string() + "\n");
    return moved;
}

void ProgressFiles::Tell(const std::string& header, const std::string& text) {
    Platform::Log::Write(header + ": " + text + "\n");
}

std::vector<std::string> ProgressFiles::List(const std::string& pattern) {
    std::vector<std::string> names;
    for (const Platform::Files::Entry& entry : Platform::Files::List(pattern)) {
        if (!entry.isDirectory) names.push_back(entry.name);
    }
    // unique removes only neighbouring equals, so the sort must come first: b, a, b becomes a, b,
    // b and then a, b.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void SetFileAside(const std::string& name, const std::string& suffix, const std::string& what,
                  const std::string& outcome, std::string& pending, const std::string& reason) {
    ProgressFiles& files = GetProgressFiles();
    // A given reason takes precedence over the suffix.
    std::string text =
        what + (!reason.empty()          ? " could not be read: " + reason + "."
                : suffix == kNewerSuffix ? std::string(" was saved by a newer version of the game "
                                                       "and cannot be read by this one.")
                                         : std::string(" could not be read: its file is damaged."));
    std::string error;
    const std::string moved = files.MoveAside(name, suffix, error);
    if (moved.empty()) {
        pending = suffix;
        text += " The file could not be moved aside (" + error + "), so it is left as it is.";
    } else {
        pending.clear();
        // Named as in the player's folder, so that a demo played back on another machine shows
        // the same text.
        text += " The file is kept as " + moved + ".";
    }
    files.Tell("File Kept", outcome.empty() ? text : text + " " + outcome);
}

// While pending is set, each call retries the move. Existence is tested first, so a vanished file
// needs no move; after a failed move pending stays set and the next call tries again.
bool ClearToWrite(const std::string& name, std::string& pending) {
    if (pending.empty()) return true;
    ProgressFiles& files = GetProgressFiles();
    std::string error;
    // A file taken away meanwhile holds nothing back.
    if (!files.Exists(name) || !files.MoveAside(name, pending, error).empty()) {
        pending.clear();
        return true;
    }
    // The path is formed as in Write, so a later successful save of name clears this failure.
    Platform::SaveFailures::Failed(Platform::Paths::ForWrite(name).string(),
                                   error + "; the file is left as it is");
    return false;
}

int32_t LeadingVersion(const std::string& bytes) {
    if (bytes.size() < 4) return 0;
    uint32_t v = 0;
    // Goes from the highest byte down: hex 34 01 00 00 gives 0x134, or 308. The uint8_t cast stops
    // bytes from 0x80 up from sign-extending over the others.
    for (int i = 3; i >= 0; --i) v = v << 8 | uint8_t(bytes[size_t(i)]);
    return int32_t(v);
}

bool IsNewerVersion(int64_t version, int64_t newest) {
    // With newest 53, versions 54 to 1053 count as newer; 53 and 1054 do not.
    return version > newest && version <= newest + kVersionsAhead;
}

void SetProgressFiles(ProgressFiles* files) {
    // Only the pointer is kept and nothing is deleted, so the object must outlive its use here.
    sFiles = files;
}

ProgressFiles& GetProgressFiles() {
    return sFiles ? *sFiles : sDirect;
}

}  // namespace Tovi
