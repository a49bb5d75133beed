#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tovi {

// What the online services need of the application: the demo recorder that
// stores and replays network answers, the player's files and the browser.
// The application registers itself; without one, transfers simply run and
// nothing is recorded.
class OnlineHost {
public:
    virtual ~OnlineHost() = default;

    virtual bool IsPlayingDemo() const = 0;
    virtual bool IsRecordingDemo() const = 0;
    // Playback: when the next demo record is due now and is the HTTP result
    // of this transfer id, it is taken (result and body). A record of another
    // transfer is left in place for its owner.
    virtual bool TakeHttpResult(int32_t id, int& result, std::string& content) = 0;
    // Recording: stores a change of a transfer's result with its body.
    virtual void RecordHttpResult(int32_t id, int result, const std::string& content) = 0;

    // Files of the player's folder (reads may also find content files).
    virtual bool FileExists(const std::string& name) = 0;
    virtual bool ReadFile(const std::string& name, std::string& bytes) = 0;
    // A whole-or-nothing write into the player's folder.
    virtual bool WriteFile(const std::string& name, const std::string& bytes) = 0;
    // The regular files of a folder of the player's folder, by name, with their sizes.
    virtual std::vector<std::pair<std::string, uint64_t>> PlayerFiles(const std::string& folder) = 0;
    // Deletes a file of the player's folder.
    virtual bool EraseFile(const std::string& name) = 0;
    // The framework's random generator.
    virtual uint32_t RandomNumber() = 0;
    // Opens an http(s) address in the user's browser.
    virtual bool OpenUrl(const std::string& url) = 0;

    static OnlineHost* Get();
    static void Set(OnlineHost* host);
};

}  // namespace Tovi
