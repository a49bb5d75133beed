#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Tovi {

// How the player's progress stores (profiles, the user list) reach their files. The application
// hands over one that goes through its own file operations, which record file contents into a
// demo and replay them from it; until then, and in tests, the player's folder is used directly.
class ProgressFiles {
public:
    virtual ~ProgressFiles();

    // The whole file; false when it cannot be read.
    virtual bool Read(const std::string& name, std::string& bytes);
    // The safe write (temporary file renamed over the target, folders made on the way); false when
    // it failed, and then the old file is untouched. A failure is noted with the run's save
    // failures, and a later success clears it.
    virtual bool Write(const std::string& name, const std::string& bytes);
    // Deletes one file; false when there was none or it stayed.
    virtual bool Erase(const std::string& name);
    // The names of the files (not folders) that match a wildcard pattern such as
    // "userdata/stats*.dat", without their folder, in name order.
    virtual std::vector<std::string> List(const std::string& pattern);
};

// Set by the application at start-up; null restores the direct use of the player's folder.
void SetProgressFiles(ProgressFiles* files);
// The files set, or the direct one.
ProgressFiles& GetProgressFiles();

}  // namespace Tovi
