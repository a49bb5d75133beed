/*
 * Puts the queue of later saves in front of the file calls: these first wait for it to empty, then
 * go to the application or the base class. WriteLater fills the queue, except during a demo, when
 * it takes the direct path through Write.
 */
#include "glintmoor/app/AppProgressFiles.h"

#include "tovi/core/Buffer.h"
#include "tovi/app/ToviAppBase.h"

namespace Tovi {

bool AppProgressFiles::Read(const std::string& name, std::string& bytes, size_t limit, std::string* error) {
    mLater.Wait();
    Buffer buffer;
    if (!mApp.ReadBufferFromFile(name, buffer, false, limit, error)) return false;
    const uint8_t* data = buffer.Data();
    // An empty file may leave no data pointer, so the length is then taken as 0; a failed read
    // returns earlier and leaves bytes as it was.
    bytes.assign(reinterpret_cast<const char*>(data), data ? buffer.ByteLength() : 0);
    return true;
}

bool AppProgressFiles::Write(const std::string& name, const std::string& bytes) {
    // Without the wait, an older queued save of the same name could land after this one and
    // replace it.
    mLater.Wait();
    return mApp.WriteBytesToFile(name, bytes.data(), bytes.size());
}

bool AppProgressFiles::WriteLater(const std::string& name, const std::string& bytes) {
    if (mApp.IsPlayingDemo() || mApp.IsRecordingDemo()) return Write(name, bytes);
    mLater.Write(name, bytes);
    // True means only queued here; a save that fails later does not reach the caller.
    return true;
}

bool AppProgressFiles::Erase(const std::string& name) {
    // A save still queued would otherwise bring the file back after the erase.
    mLater.Wait();
    return mApp.EraseFile(name);
}

bool AppProgressFiles::Exists(const std::string& name) {
    mLater.Wait();
    return ProgressFiles::Exists(name);
}

bool AppProgressFiles::Rename(const std::string& from, const std::string& to) {
    mLater.Wait();
    // Playback reports success without touching either name.
    return mApp.IsPlayingDemo() || ProgressFiles::Rename(from, to);
}

std::string AppProgressFiles::MoveAside(const std::string& name, const std::string& suffix, std::string& error) {
    mLater.Wait();
    // A demo played back changes no file; the run goes on as if the move had been made.
    if (mApp.IsPlayingDemo()) return name + suffix;
    return ProgressFiles::MoveAside(name, suffix, error);
}

void AppProgressFiles::Tell(const std::string& header, const std::string& text) {
    ProgressFiles::Tell(header, text);
    if (mTell) mTell(header, text);
}

std::vector<std::string> AppProgressFiles::List(const std::string& pattern) {
    mLater.Wait();
    return ProgressFiles::List(pattern);
}

}  // namespace Tovi
