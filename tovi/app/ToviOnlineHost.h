#pragma once
#include "tovi/online/OnlineHost.h"

namespace Tovi {

class ToviAppBase;

// The application as the online services see it: its demo recorder, its
// files and its browser. Registered while it lives.
class ToviOnlineHost : public OnlineHost {
public:
    explicit ToviOnlineHost(ToviAppBase& app);
    ~ToviOnlineHost() override;
    ToviOnlineHost(const ToviOnlineHost&) = delete;
    ToviOnlineHost& operator=(const ToviOnlineHost&) = delete;

    bool IsPlayingDemo() const override;
    bool IsRecordingDemo() const override;
    bool TakeHttpResult(int32_t id, int& result, std::string& content) override;
    void RecordHttpResult(int32_t id, int result, const std::string& content) override;
    bool FileExists(const std::string& name) override;
    bool ReadFile(const std::string& name, std::string& bytes) override;
    bool WriteFile(const std::string& name, const std::string& bytes) override;
    std::vector<std::pair<std::string, uint64_t>> PlayerFiles(const std::string& folder) override;
    bool EraseFile(const std::string& name) override;
    uint32_t RandomNumber() override;
    bool OpenUrl(const std::string& url) override;

private:
    ToviAppBase& mApp;
};

}  // namespace Tovi
