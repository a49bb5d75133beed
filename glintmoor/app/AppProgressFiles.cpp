#include "glintmoor/app/AppProgressFiles.h"

#include "tovi/core/Buffer.h"
#include "tovi/app/ToviAppBase.h"

namespace Tovi {

bool AppProgressFiles::Read(const std::string& name, std::string& bytes) {
    Buffer buffer;
    if (!mApp.ReadBufferFromFile(name, buffer)) return false;
    const uint8_t* data = buffer.Data();
    bytes.assign(reinterpret_cast<const char*>(data), data ? buffer.ByteLength() : 0);
    return true;
}

bool AppProgressFiles::Write(const std::string& name, const std::string& bytes) {
    return mApp.WriteBytesToFile(name, bytes.data(), bytes.size());
}

bool AppProgressFiles::Erase(const std::string& name) {
    return mApp.EraseFile(name);
}

bool AppProgressFiles::Rename(const std::string& from, const std::string& to) {
    return mApp.IsPlayingDemo() || ProgressFiles::Rename(from, to);
}

std::string AppProgressFiles::MoveAside(const std::string& name, const std::string& suffix, std::string& error) {
    // A demo played back changes no file; the run goes on as if the move had been made.
    if (mApp.IsPlayingDemo()) return name + suffix;
    return ProgressFiles::MoveAside(name, suffix, error);
}

void AppProgressFiles::Tell(const std::string& header, const std::string& text) {
    ProgressFiles::Tell(header, text);
    if (mTell) mTell(header, text);
}

}  // namespace Tovi
