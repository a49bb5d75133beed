#include "glintmoor/playfield/ProgressFiles.h"

#include <algorithm>

#include "tovi/platform/Files.h"
#include "tovi/platform/SaveFailures.h"

namespace Tovi {

namespace {

ProgressFiles sDirect;
ProgressFiles* sFiles = nullptr;

}  // namespace

ProgressFiles::~ProgressFiles() = default;

bool ProgressFiles::Read(const std::string& name, std::string& bytes) {
    return Platform::Files::ReadFile(name, bytes);
}

bool ProgressFiles::Write(const std::string& name, const std::string& bytes) {
    std::string error;
    if (!Platform::Files::WriteFile(name, bytes, &error)) {
        Platform::SaveFailures::Failed(name, error);
        return false;
    }
    Platform::SaveFailures::Succeeded(name);
    return true;
}

bool ProgressFiles::Erase(const std::string& name) {
    return Platform::Files::Erase(name);
}

std::vector<std::string> ProgressFiles::List(const std::string& pattern) {
    std::vector<std::string> names;
    for (const Platform::Files::Entry& entry : Platform::Files::List(pattern)) {
        if (!entry.isDirectory) names.push_back(entry.name);
    }
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void SetProgressFiles(ProgressFiles* files) {
    sFiles = files;
}

ProgressFiles& GetProgressFiles() {
    return sFiles ? *sFiles : sDirect;
}

}  // namespace Tovi
