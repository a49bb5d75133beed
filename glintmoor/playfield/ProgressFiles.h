#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi {

// The largest file of a player's progress that is read (a profile, the players' list, the high
// scores, statistics, the level editor's files): a larger one is damaged.
constexpr size_t kProgressFileLimit = size_t(1) << 20;

// How the player's progress stores (profiles, the user list) reach their files. The application
// hands over one that goes through its own file operations, which record file contents into a
// demo and replay them from it; until then, and in tests, the player's folder is used directly.
class ProgressFiles {
public:
    virtual ~ProgressFiles();

    // The whole file, when it is a regular file of at most limit bytes; false when it cannot be
    // read: error (when given) then stays empty when there is no such file, and otherwise says why
    // (a folder, FIFO or device in its place, or a file too large).
    virtual bool Read(const std::string& name, std::string& bytes, size_t limit, std::string* error);
    // The same for a file of a player's progress (kProgressFileLimit), whatever the reason.
    bool Read(const std::string& name, std::string& bytes) {
        return Read(name, bytes, kProgressFileLimit, nullptr);
    }
    // The safe write (temporary file renamed over the target, folders made on the way); false when
    // it failed, and then the old file is untouched. A failure is noted with the run's save
    // failures, and a later success clears it.
    virtual bool Write(const std::string& name, const std::string& bytes);
    // The same save, which may be made after the call returns (the application's files make it on
    // a thread of their own, in the order asked for, and finish it before the program ends): true
    // when it is made or on its way. A failure is noted as with Write, when it happens; such a
    // save is tried again with the next save or at the end. Directly, the save is made at once.
    virtual bool WriteLater(const std::string& name, const std::string& bytes);
    // Deletes one file; false when there was none or it stayed.
    virtual bool Erase(const std::string& name);
    // Whether the file exists (never through a demo: the answer only chooses names).
    virtual bool Exists(const std::string& name);
    // Renames a file, replacing what is at to; false (with the reason noted in the log) when it
    // failed.
    virtual bool Rename(const std::string& from, const std::string& to);
    // Moves a file aside under its name followed by suffix (numbered when taken), so that nothing
    // written in its place destroys it, and notes it in the log. The new name; empty (with the
    // reason in error) when it could not be moved.
    virtual std::string MoveAside(const std::string& name, const std::string& suffix, std::string& error);
    // Tells the player something about their files (a file that was set aside): in the game,
    // once, as well as in the log. Without the game, the log alone.
    virtual void Tell(const std::string& header, const std::string& text);
    // The names of the files (not folders) that match a wildcard pattern such as
    // "userdata/stats*.dat", without their folder, in name order.
    virtual std::vector<std::string> List(const std::string& pattern);
};

// The names a player's file that cannot be used is moved aside under.
constexpr const char* kUnreadableSuffix = ".unreadable";  // damaged, or of an unknown form
constexpr const char* kNewerSuffix = ".newer";            // written by a later version
// A saved game being continued waits under this name until the game is saved again.
constexpr const char* kResumedSuffix = ".resumed";

// A store's file that it read but cannot use: moved aside under suffix and the player told (what
// the file holds, why it cannot be used, then what follows for the game), so that the store's next
// write destroys nothing. The reason defaults to the file's damage, or to its newer version. A file
// that could not be moved keeps suffix in pending: the store must then ask ClearToWrite before
// each write.
void SetFileAside(const std::string& name, const std::string& suffix, const std::string& what,
                  const std::string& outcome, std::string& pending,
                  const std::string& reason = std::string());
// True when nothing stands in the way of writing name: no file is pending to be moved aside, or it
// has now been moved. Otherwise the write is a failed save with its reason, and false.
bool ClearToWrite(const std::string& name, std::string& pending);
// The little-endian int32 at the start of a file's bytes (its format version); 0 when shorter.
int32_t LeadingVersion(const std::string& bytes);
// How far above its own format version a later program's file may be numbered: versions grow by
// one with each change of a format, so a version field further up is damage.
constexpr int64_t kVersionsAhead = 1000;
// True when a file whose version field is version was saved by a later program than one that
// writes newest: the field must be higher, and no higher than a later program could write. Any
// other file that cannot be read is damaged.
bool IsNewerVersion(int64_t version, int64_t newest);

// Set by the application at start-up; null restores the direct use of the player's folder.
void SetProgressFiles(ProgressFiles* files);
// The files set, or the direct one.
ProgressFiles& GetProgressFiles();

}  // namespace Tovi
