/*
 * Forwards the calls of the online services to the application, so that they need only the
 * OnlineHost interface. The constructor registers the object as the current host and the
 * destructor withdraws it. Between the two, most calls pass straight to mApp, which is held by
 * reference and must outlive this object.
 */
#include "tovi/app/ToviOnlineHost.h"

#include "tovi/app/ToviAppBase.h"
#include "tovi/core/Buffer.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/Files.h"

namespace Tovi {

ToviOnlineHost::ToviOnlineHost(ToviAppBase& app) : mApp(app) {
    OnlineHost::Set(this);
}

ToviOnlineHost::~ToviOnlineHost() {
    // Withdraws only its own registration: a host that was set later stays in place.
    if (OnlineHost::Get() == this) OnlineHost::Set(nullptr);
}

bool ToviOnlineHost::IsPlayingDemo() const {
    return mApp.IsPlayingDemo();
}
bool ToviOnlineHost::IsRecordingDemo() const {
    return mApp.IsRecordingDemo();
}
bool ToviOnlineHost::TakeHttpResult(int32_t id, int& result, std::string& content) {
    return mApp.TakeDemoHttpResult(id, result, content);
}
void ToviOnlineHost::RecordHttpResult(int32_t id, int result, const std::string& content) {
    mApp.RecordDemoHttpResult(id, result, content);
}
bool ToviOnlineHost::FileExists(const std::string& name) {
    return mApp.FileExists(name);
}
// Reads through a Buffer and copies its bytes into the string. When the read fails, bytes keeps
// its former content; a file without data gives an empty string and true.
bool ToviOnlineHost::ReadFile(const std::string& name, std::string& bytes) {
    Buffer buffer;
    if (!mApp.ReadBufferFromFile(name, buffer)) return false;
    bytes.clear();
    if (buffer.Data()) bytes.assign(reinterpret_cast<const char*>(buffer.Data()), buffer.ByteLength());
    return true;
}
bool ToviOnlineHost::WriteFile(const std::string& name, const std::string& bytes) {
    return mApp.WriteBytesToFile(name, bytes.data(), bytes.size());
}
// Turns the platform's directory entries into plain name and size pairs, so callers need not know
// the platform type.
std::vector<std::pair<std::string, uint64_t>> ToviOnlineHost::PlayerFiles(const std::string& folder) {
    std::vector<std::pair<std::string, uint64_t>> files;
    for (const Platform::Files::Entry& entry : Platform::Files::PlayerFiles(folder))
        files.emplace_back(entry.name, entry.size);
    return files;
}
bool ToviOnlineHost::EraseFile(const std::string& name) {
    return mApp.EraseFile(name);
}
uint32_t ToviOnlineHost::RandomNumber() {
    return uint32_t(RandomInt());
}
bool ToviOnlineHost::OpenUrl(const std::string& url) {
    return mApp.OpenUrl(url, false);
}

}  // namespace Tovi
