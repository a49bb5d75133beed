/*
 * Stands in for the application behind the online code, keeping files, HTTP answers and opened
 * addresses in public members that a test fills or reads. Constructing it makes it the current
 * host and destroying it leaves none, so it must outlive the code that uses it.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "tovi/online/OnlineHost.h"

namespace ZuboTest {

// The application's side of the online services for tests: files in memory,
// opened addresses collected, and, while "playing", HTTP answers handed out
// by transfer id (no connection is made).
class FakeOnlineHost : public Tovi::OnlineHost {
public:
    struct Answer {
        int result;
        std::string body;
    };
    // Only one should exist at a time: a second would take the first one's place, and the end of
    // either clears the host.
    FakeOnlineHost() { Tovi::OnlineHost::Set(this); }
    ~FakeOnlineHost() override { Tovi::OnlineHost::Set(nullptr); }

    bool playing = true;
    std::map<int32_t, Answer> answers;
    std::map<std::string, std::string> files;
    std::vector<std::string> opened;
    uint32_t random = 0;

    bool IsPlayingDemo() const override { return playing; }
    bool IsRecordingDemo() const override { return false; }
    // An answer is given out once and then erased. With no entry for the id the outputs stay
    // untouched and the result is false.
    bool TakeHttpResult(int32_t id, int& result, std::string& content) override {
        auto it = answers.find(id);
        if (it == answers.end()) return false;
        result = it->second.result;
        content = it->second.body;
        answers.erase(it);
        return true;
    }
    void RecordHttpResult(int32_t, int, const std::string&) override {}
    bool FileExists(const std::string& name) override { return files.count(name) != 0; }
    bool ReadFile(const std::string& name, std::string& bytes) override {
        auto it = files.find(name);
        if (it == files.end()) return false;
        bytes = it->second;
        return true;
    }
    bool WriteFile(const std::string& name, const std::string& bytes) override {
        files[name] = bytes;
        return true;
    }
    std::vector<std::pair<std::string, uint64_t>> PlayerFiles(const std::string& folder) override {
        std::vector<std::pair<std::string, uint64_t>> listed;
        // The added slash keeps folder "a" from matching "ab/x". Files in deeper folders are left
        // out: for "a", "a/x" is listed as "x" and "a/b/y" is not. The order is that of the map,
        // sorted by name.
        const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
        for (const auto& [name, bytes] : files)
            if (name.compare(0, prefix.size(), prefix) == 0 && name.find('/', prefix.size()) == std::string::npos)
                listed.emplace_back(name.substr(prefix.size()), bytes.size());
        return listed;
    }
    bool EraseFile(const std::string& name) override { return files.erase(name) != 0; }
    uint32_t RandomNumber() override { return random; }
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

}  // namespace ZuboTest
