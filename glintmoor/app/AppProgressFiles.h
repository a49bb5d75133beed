#pragma once

#include <functional>
#include <string>

#include "glintmoor/playfield/ProgressFiles.h"

namespace Tovi {

class ToviAppBase;

// The progress stores' files through the application: reads are recorded into a demo and taken from
// it during playback, writes are the safe write with its failure noted, and nothing is erased,
// renamed or moved aside during playback. What the player
// is to be told goes to the log and to the game, which shows it.
class AppProgressFiles : public ProgressFiles {
public:
    using TellPlayer = std::function<void(const std::string& header, const std::string& text)>;

    AppProgressFiles(ToviAppBase& app, TellPlayer tell) : mApp(app), mTell(std::move(tell)) {}

    bool Read(const std::string& name, std::string& bytes) override;
    bool Write(const std::string& name, const std::string& bytes) override;
    bool Erase(const std::string& name) override;
    bool Rename(const std::string& from, const std::string& to) override;
    std::string MoveAside(const std::string& name, const std::string& suffix, std::string& error) override;
    void Tell(const std::string& header, const std::string& text) override;

private:
    ToviAppBase& mApp;
    TellPlayer mTell;
};

}  // namespace Tovi
