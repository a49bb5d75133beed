// The offer of a saved game: its header read from the player's file, the text for each mode, and
// what is taken, resumed or started anew.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "support/TempDir.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/core/Buffer.h"

using namespace Tovi;

namespace {

// A header as the board writes it: version, valid byte, level in challenge, shots, score, balls
// left, challenge id, level name and, from version 52, the duel bit with the duel's figures.
struct Header {
    int32_t version = 53;
    uint8_t valid = 1;
    int32_t levelInChallenge = 0, shots = 3, score = 12345, balls = 9, challenge = 0;
    std::string level = "s2_3";
    bool duel = false;
    int32_t score2 = 0;
    std::string name1, name2;

    std::string Bytes() const {
        std::string out;
        auto int32 = [&](int32_t v) {
            for (int i = 0; i < 4; ++i) out += char((uint32_t(v) >> (8 * i)) & 0xFF);
        };
        auto text = [&](const std::string& s) {
            out += char(s.size() & 0xFF);
            out += char(s.size() >> 8);
            out += s;
        };
        int32(version);
        out += char(valid);
        for (int32_t v : {levelInChallenge, shots, score, balls, challenge}) int32(v);
        text(level);
        if (version >= 52) {
            out += char(duel ? 1 : 0);
            if (duel) {
                int32(score2);
                text(name1);
                text(name2);
            }
        }
        return out;
    }
};

// Three stages of five levels with titles, one challenge of three levels and fifteen balls, a
// player with file number 1, and the board's and the continue dialog's seams recorded.
class SavedGameApp : public GlintmoorApp {
public:
    SavedGameApp() {
        mStageMgr.SetFileReader([](const std::string&, std::string& out) {
            out.clear();
            for (int s = 1; s <= 3; ++s) {
                out += "Stage {\n";
                for (int l = 1; l <= 5; ++l) {
                    const std::string name = "s" + std::to_string(s) + "_" + std::to_string(l);
                    out += "Level: " + name + ", \"Title " + name + "\"\n";
                }
                out += "}\n";
            }
            return true;
        });
        mStageMgr.SetLevelChecker([](const std::string&) { return true; });
        EXPECT_TRUE(mStageMgr.Load()) << mStageMgr.GetError();
        mTrophyMgr.SetFileReader([](const std::string&, std::string& out) {
            out =
                "Page \"P\" {\n Desc: \"d\"\n SmallDesc: \"s\"\n Trophy \"Long Haul\" {\n  Id: 7\n"
                "  Levels: s1_1, s1_2, s1_3\n  Balls: 15\n }\n Trophy \"Short\" {\n  Id: 8\n  Levels: s1_1\n "
                "}\n}\n";
            return true;
        });
        mTrophyMgr.SetLevelChecker([](const std::string&) { return true; });
        mTrophiesLoaded = mTrophyMgr.Load();
        EXPECT_TRUE(mTrophiesLoaded) << mTrophyMgr.GetError();
        player.mFileNumber = 1;
        mCurrentPlayer = &player;
    }
    ~SavedGameApp() override { mCurrentPlayer = nullptr; }
    bool RestoreSavedGame(const Buffer& buffer) override {
        calls += "restore " + std::to_string(buffer.ByteLength()) + " ";
        return restores;
    }
    bool ShowContinueDialog(const std::string& text) override {
        calls += "offer ";
        offered = text;
        return true;
    }
    void ShowBoard(bool start) override { calls += start ? "board " : "board-idle "; }

    ZuboTest::ScopedRoots roots;
    PlayerInfo player;
    bool restores = true;
    std::string calls, offered;
};

const std::string kIntro =
    "Do you want to ^00FF00^continue^oldclr^ the game in progress or start a ^00FF00^new "
    "game^oldclr^?\n\n^44DAFB^";

TEST(GlintmoorAppSavedGame, TheOfferOfEachModeAndTheFilesItRefuses) {
    using Choice = GlintmoorApp::SavedGameChoice;
    Header quick;
    Header duel;
    duel.duel = true;
    duel.score2 = 2000;
    duel.name1 = "Wren";
    duel.name2 = "Pim";
    Header v51 = quick;
    v51.version = 51;
    Header newer = quick, negative = quick, invalid = quick, unknown = quick, challenge = quick;
    newer.version = 54;
    negative.version = -1;
    invalid.valid = 0;
    unknown.level = "nowhere";
    challenge.challenge = 7;
    challenge.levelInChallenge = 1;
    challenge.score = 1000;
    Header missingChallenge = challenge;
    missingChallenge.challenge = 99;
    struct Case {
        const char* what;
        int mode;
        std::string bytes;
        Choice choice;
        std::string text;
        const char* keptAs = "";  // where the file is afterwards, after its own name
    } cases[] = {
        {"quick play", 2, quick.Bytes(), Choice::Offer, kIntro + "Level: Title s2_3\nScore: 12,345\n"},
        {"quick play of version 51", 2, v51.Bytes(), Choice::Offer,
         kIntro + "Level: Title s2_3\nScore: 12,345\n"},
        {"duel", 3, duel.Bytes(), Choice::Offer, kIntro + "Wren - 12,345 points\nPim - 2,000 points\n"},
        {"duel without the duel bit", 3, quick.Bytes(), Choice::None, ""},
        {"challenge", 4, challenge.Bytes(), Choice::Offer,
         kIntro + "Challenge: Long Haul\nLevel: 2/3\nBalls Left: 9\nScore: 1,000\n"},
        {"unknown challenge", 4, missingChallenge.Bytes(), Choice::None, ""},
        {"newer version", 2, newer.Bytes(), Choice::None, "", ".newer"},
        {"negative version", 2, negative.Bytes(), Choice::None, "", ".unreadable"},
        {"not valid", 2, invalid.Bytes(), Choice::None, ""},
        {"truncated", 2, quick.Bytes().substr(0, 20), Choice::None, "", ".unreadable"},
        {"level not in the table", 2, unknown.Bytes(), Choice::None, ""},
        {"no file", 2, "", Choice::None, ""},
    };
    for (const Case& c : cases) {
        SavedGameApp app;
        app.mGameMode = c.mode;
        const std::string path = app.player.GetSaveGamePath(c.mode);
        if (!c.bytes.empty()) app.roots.user.Write(path, c.bytes);
        std::string text;
        EXPECT_EQ(app.PrepareSavedGameOffer(true, text), c.choice) << c.what;
        EXPECT_EQ(text, c.text) << c.what;
        if (c.mode != 4 && c.choice == Choice::Offer) {
            EXPECT_EQ(app.mCurrentStage, 1) << c.what;
            EXPECT_EQ(app.mCurrentLevel, 2) << c.what;
        }
        if (c.mode == 4 && c.choice == Choice::Offer) {
            EXPECT_EQ(app.mCurrentChallengeId, 7);
        }
        // A file that cannot be offered is kept from the new game's save.
        if (!c.bytes.empty()) {
            EXPECT_EQ(ZuboTest::ReadBytes(app.roots.user / (path + c.keptAs)), c.bytes) << c.what;
        }
    }
}

// An adventure level is offered from the menu only when a shot was fired; from the adventure
// screen, or before the first shot, it resumes at once. Another level's saved game is no offer.
TEST(GlintmoorAppSavedGame, AnAdventureLevelResumesAtOnceUnlessARestartIsOffered) {
    struct Case {
        bool offerRestart;
        int shots;
        const char* level;
        std::string calls;
    } cases[] = {
        {true, 3, "s1_2", "offer "},
        {false, 3, "s1_2", "board-idle restore "},
        {true, 0, "s1_2", "board-idle restore "},
        {true, 3, "s1_3", ""},
    };
    for (const Case& c : cases) {
        SavedGameApp app;
        app.mGameMode = 1;
        app.mCurrentStage = 0;
        app.mCurrentLevel = 1;
        Header saved;
        saved.shots = c.shots;
        saved.level = c.level;
        const std::string bytes = saved.Bytes();
        const auto file = app.roots.user.Write("userdata/stage1.sav", bytes);
        EXPECT_EQ(app.AskContinueSavedGame(c.offerRestart), !c.calls.empty()) << c.offerRestart << c.shots;
        const std::string restored = "restore " + std::to_string(bytes.size()) + " ";
        std::string want = c.calls;
        if (want.find("restore ") != std::string::npos) want.replace(want.find("restore "), 8, restored);
        EXPECT_EQ(app.calls, want) << c.offerRestart << c.shots;
        if (c.calls == "offer ") {
            EXPECT_EQ(app.offered,
                      "Do you want to ^00FF00^continue^oldclr^ the level in progress or "
                      "^00FF00^restart^oldclr^ the "
                      "level?\n\n^44DAFB^Score: 12,345\nBalls Left: 9\n");
        }
        // Resumed, the file is used up; offered or refused, it stays until the player chooses.
        EXPECT_EQ(std::filesystem::exists(file), app.calls.find("restore") == std::string::npos);
    }
}

// A saved game the board cannot restore leads to the main menu and the error message; turned
// down, it is erased.
TEST(GlintmoorAppSavedGame, ResumingAGameThatCannotBeRestoredShowsTheError) {
    SavedGameApp app;
    app.restores = false;
    app.mGameMode = 2;
    const auto file = app.roots.user.Write("userdata/arcade1.sav", Header().Bytes());
    app.ResumeSavedGame(true);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NE(app.mMainMenu, nullptr);
    Dialog* error = app.GetDialog(GlintmoorApp::kSaveGameErrorDialogId);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mHeader, "Save Game Error");
    // It drops in as the game's messages do.
    auto* glint = dynamic_cast<GlintDialog*>(error);
    ASSERT_NE(glint, nullptr);
    EXPECT_TRUE(glint->IsSliding());

    const auto again = app.roots.user.Write("userdata/arcade1.sav", Header().Bytes());
    app.ResumeSavedGame(false);
    EXPECT_FALSE(std::filesystem::exists(again));
}

// A game in progress is saved when its board goes, and a new board takes it back; a game given
// up is not kept.
TEST(GlintmoorAppSavedGame, TheBoardsGameIsSavedOnLeavingAndRestored) {
    GetPlayFieldState().Reset();
    ZuboTest::ScopedRoots roots;
    GlintmoorApp app;
    PlayerInfo player;
    player.mFileNumber = 2;
    app.mCurrentPlayer = &player;
    app.mGameMode = 2;
    const auto file = roots.user / "userdata/arcade2.sav";

    app.mBoard = new Board(&app);
    app.mBoard->gameMode = 2;
    app.mBoard->logicMgr->score[0] = 4200;
    app.CloseAllScreens(true);
    EXPECT_EQ(app.mBoard, nullptr);
    ASSERT_TRUE(std::filesystem::exists(file));

    Buffer saved;
    ASSERT_TRUE(app.ReadBufferFromFile("userdata/arcade2.sav", saved));
    GetPlayFieldState().Reset();
    app.mBoard = new Board(&app);
    ASSERT_TRUE(app.RestoreSavedGame(saved));
    EXPECT_EQ(app.mBoard->logicMgr->score[0], 4200);
    EXPECT_TRUE(app.BoardHasGameToSave());

    // Given up: the board goes without a save (the old file stays as it was).
    std::filesystem::remove(file);
    app.AbandonBoardGame();
    app.CloseAllScreens(true);
    EXPECT_FALSE(std::filesystem::exists(file));
    app.mCurrentPlayer = nullptr;
    GetPlayFieldState().Reset();
}

}  // namespace
