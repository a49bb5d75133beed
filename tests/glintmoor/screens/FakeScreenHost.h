/*
 * Gives the game's screens an application to talk to. Its answers come from public fields and from
 * stage and trophy tables parsed out of text, and many of the actions screens ask for are appended
 * to one string of words. A test loads the tables it needs and sets the fields, runs a screen,
 * then reads the string and the stored values.
 */
#pragma once

#include <memory>
#include <string>

#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/screens/ScreenHost.h"
#include "tovi/graphics/MemoryImage.h"

namespace ZuboTest {

// The application as the screens see it: tables read from text, and a record of where the
// screens send the player.
class FakeScreenHost : public Tovi::ScreenHost {
public:
    // The level checkers accept any name and the trophy table's function returns 0 for any string,
    // so made-up names such as s1_1 load with no level files behind them.
    FakeScreenHost() : trophies([](const std::string&) { return 0; }) {
        stages.SetLevelChecker([](const std::string&) { return true; });
        trophies.SetLevelChecker([](const std::string&) { return true; });
    }

    // Stages of five levels named s<stage>_<level>, from 1, each with its story lines.
    void LoadStages(int count, const std::string& story = "StageDialog: 1, \"ab\"\nStageDialog: 2, \"c\"\n") {
        // For a count of 1 the text is one Stage block holding s1_1 to s1_5 and then the story
        // lines.
        std::string text;
        for (int s = 1; s <= count; ++s) {
            text += "Stage {\n";
            for (int l = 1; l <= 5; ++l)
                text += "Level: s" + std::to_string(s) + "_" + std::to_string(l) + "\n";
            // The story goes in before the closing brace, so it belongs to the stage, and each
            // stage gets the same lines.
            text += story + "}\n";
        }
        // The reader keeps its own copy of the text, so it stays usable after this method returns.
        // It ignores the path and reports success, and it must be set before Load, which reads
        // through it.
        stages.SetFileReader([text](const std::string&, std::string& out) {
            out = text;
            return true;
        });
        stages.Load();
    }
    void LoadTrophies(const std::string& text) {
        // As with the stages, the reader owns a copy and ignores the path. The text is passed on
        // unchanged, so the test has to write it in the table's own format.
        trophies.SetFileReader([text](const std::string&, std::string& out) {
            out = text;
            return true;
        });
        trophies.Load();
    }

    Tovi::PlayerInfo* CurrentPlayer() override { return player; }
    int GameMode() override { return mode; }
    void SetGameMode(int m) override { mode = m; }
    // The pair is stored without a range check or an entry in calls. Both start at -1, so a test
    // can tell that no level was chosen.
    void SetCurrentLevel(int s, int l) override {
        stage = s;
        level = l;
    }
    int CurrentChallengeId() override { return challenge; }
    void SetCurrentChallengeId(int id) override { challenge = id; }
    bool IsActive() override { return true; }
    bool DeveloperKeysOn() override { return developer; }
    // One id at most counts as open. With openDialog at its initial -1, each real dialog id reads
    // as closed.
    bool IsDialogOpen(int id) override { return id == openDialog; }
    Tovi::HighScoreMgr& HighScores() override { return scores; }
    Tovi::StageMgr& Stages() override { return stages; }
    Tovi::TrophyMgr* Trophies() override { return &trophies; }
    // The tables stay as they were loaded; only the request is recorded, and it is reported as a
    // success.
    bool ReloadStages() override {
        calls += "reload-stages ";
        return true;
    }
    bool ReloadTrophies() override {
        calls += "reload-trophies ";
        return true;
    }
    Tovi::MemoryImage* LoadScreenImage(const std::string& path) override {
        // Without a picture the load fails before anything is noted, so a failed load leaves no
        // entry in calls.
        if (!screenImage) return nullptr;
        calls += "image:" + path + " ";
        // The host keeps no pointer to the copy, so it is the caller's to delete, and screenImage
        // can serve further loads.
        return new Tovi::MemoryImage(*screenImage);
    }
    bool EraseFile(const std::string& path) override {
        calls += "erase:" + path + " ";
        return true;
    }
    void MakeLevelThumbnail(int s, int l) override {
        calls += "thumbnail:" + std::to_string(s) + "," + std::to_string(l) + " ";
    }
    void LoadClosingPicture() override { calls += "load-closing "; }
    void FreeClosingPicture() override { calls += "free-closing "; }
    int CurrentCharacter() override { return character; }
    void SelectCharacter(int c) override { character = c; }
    void ShowMainMenu() override { calls += "menu "; }
    void StartAdventure() override { calls += "adventure "; }
    void ShowBoard(bool start) override { calls += start ? "board " : "board-idle "; }
    void ShowLevelScreen(bool) override { calls += "levels "; }
    void ShowTrophyScreen() override { calls += "trophies "; }
    // The word shows which form of the question was asked, while the answer is savedGame in both
    // cases.
    bool AskContinueSavedGame(bool offerRestart) override {
        calls += offerRestart ? "offer " : "resume ";
        return savedGame;
    }
    void ConfirmRestartAdventure() override { calls += "confirm-restart "; }
    void LeaveHelpScreen() override { calls += "leave-help "; }
    void UnlockAllStages() override { calls += "unlock "; }
    void ResetPlayerProgress() override { calls += "reset "; }

    Tovi::HighScoreMgr scores;
    Tovi::StageMgr stages;
    Tovi::TrophyMgr trophies;
    Tovi::PlayerInfo* player = nullptr;
    std::unique_ptr<Tovi::MemoryImage> screenImage;
    int mode = 2, stage = -1, level = -1, challenge = 0, character = 0, openDialog = -1;
    bool developer = true, savedGame = false;
    // Each entry ends with a space, so two calls read "menu trophies " and an expected string
    // needs the trailing space too.
    std::string calls;
};

}  // namespace ZuboTest
