#pragma once

#include <functional>
#include <string>
#include <vector>

#include "glintmoor/playfield/ProgressFiles.h"
#include "tovi/platform/FileWriteQueue.h"

namespace Tovi {

class ToviAppBase;

// The progress stores' files through the application: reads are recorded into a demo and taken from
// it during playback, writes are the safe write with its failure noted, and nothing is erased,
// renamed or moved aside during playback. What the player
// is to be told goes to the log and to the game, which shows it.
// The saves asked for with WriteLater are made on a thread of their own (at once while a demo is
// recorded or played back, whose records follow the game's calls); every other use of the files
// waits until they are made, so it finds them as saved.
class AppProgressFiles : public ProgressFiles {
public:
    using TellPlayer = std::function<void(const std::string& header, const std::string& text)>;

    AppProgressFiles(ToviAppBase& app, TellPlayer tell) : mApp(app), mTell(std::move(tell)) {}

    bool Read(const std::string& name, std::string& bytes, size_t limit, std::string* error) override;
    using ProgressFiles::Read;
    bool Write(const std::string& name, const std::string& bytes) override;
    bool WriteLater(const std::string& name, const std::string& bytes) override;
    bool Erase(const std::string& name) override;
    bool Exists(const std::string& name) override;
    bool Rename(const std::string& from, const std::string& to) override;
    std::string MoveAside(const std::string& name, const std::string& suffix, std::string& error) override;
    void Tell(const std::string& header, const std::string& text) override;
    std::vector<std::string> List(const std::string& pattern) override;
    // Makes every save asked for, a failed one tried once more, and returns when they are made:
    // before the program ends says what is left unsaved.
    void FinishWrites() { mLater.Finish(); }

private:
    ToviAppBase& mApp;
    TellPlayer mTell;
    // Makes each save as the direct files do (failures noted with the run's save failures).
    Platform::FileWriteQueue mLater{
        [this](const std::string& name, const std::string& bytes) { return ProgressFiles::Write(name, bytes); }};
};

}  // namespace Tovi
