#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/LittleEndianBytes.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/SavedGameHeader.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "support/TempDir.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/SyncStream.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

constexpr float kDown = 1.5f * 3.14159265f;

class StateHost : public ZuboTest::FakeBoardHost {
public:
    int GameMode() override { return mode; }
    PlayerInfo* CurrentPlayer() override { return profile; }
    TrophyMgr* Trophies() override { return &trophies; }
    void ClearUpdateBacklog() override { ++backlogResets; }

    int mode = 2;
    PlayerInfo* profile = nullptr;
    TrophyMgr trophies{[](const std::string&) { return 1; }};
    int backlogResets = 0;
};

std::string Bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

std::filesystem::path FixturePath() {
    return std::filesystem::path(__FILE__).parent_path() / "fixtures" / "board_state_v53.bin";
}

class BoardStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        roots.content.Write("levels/a1.dat", "");
        roots.content.Write("levels/trophy.cfg",
                            "Page \"P\" {\n Trophy \"T\" {\n  Id: 7\n  Levels: a1, a1\n  Balls: 3\n }\n}\n");
        ASSERT_TRUE(host.trophies.Load()) << host.trophies.GetError();
        profile.mName = "Tester";
        host.profile = &profile;
        board = NewBoard();
    }
    void TearDown() override {
        board.reset();
        GetPlayFieldState().Reset();
    }
    std::unique_ptr<Board> NewBoard() {
        board.reset();
        GetPlayFieldState().Reset();
        SeedRandom(1234);
        auto b = std::make_unique<Board>(&host);
        b->gameMode = host.mode;
        return b;
    }
    // A level of three pegs with the launcher aiming down; player 1 has three balls.
    void Populate(Board& b) {
        const struct {
            float x, y;
            int type;
        } pegs[] = {{328, 260, PegInfo::kNormal}, {100, 400, PegInfo::kGoal}, {550, 400, PegInfo::kNormal}};
        for (const auto& p : pegs) {
            Ball* peg = ZuboTest::NewPeg(p.x, p.y, p.type);
            b.AddObject(peg);
            b.logicMgr->AddPeg(peg);
        }
        b.levelPath = "levels/a1.dat";
        b.logicMgr->balls[0] = 3;
        b.logicMgr->score[0] = 1500;
        b.logicMgr->playerName[0] = "Tester";
        b.logicMgr->aimAngle = kDown;
        b.gun->SetAimAngle(kDown, true);
        b.logicMgr->BeginAim();
    }
    bool Read(Board& b, const std::string& bytes, std::string* error = nullptr) {
        return b.ReadState(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error);
    }
    std::string WriteAt(Board& b, int32_t version) {
        SyncStream stream;
        DataWriter& writer = stream.WriteToMemory(32);
        b.Sync(stream, version);
        return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    }

    ZuboTest::ScopedRoots roots;
    StateHost host;
    PlayerInfo profile;
    std::unique_ptr<Board> board;
};

TEST_F(BoardStateTest, TheStateOfAPopulatedBoardMatchesItsFixture) {
    Populate(*board);
    // One step while aiming: the launcher's guide is simulated, as in every aiming step.
    board->Update();
    board->slowMotionOn = true;
    board->slowMotionRate = 400;
    board->closeUpAmount = 0.5f;
    board->closeUpCentreX = 120;
    board->closeUpCentreY = 80;
    board->closeUpFrameSteps = 9;
    board->stepCount = 321;
    const std::string bytes = Bytes(board->WriteState());

    // The header, by hand: version, the flag, challenge index, shots, score, balls, challenge id,
    // the level name, the duel bit; then the three pegs of the object list.
    LittleEndianBytes header;
    header.I32(53).U8(1);
    header.I32(0).I32(0).I32(1500).I32(3).I32(0).Str("a1");
    header.U8(0).I32(3);
    EXPECT_EQ(bytes.substr(0, header.Bytes().size()), header.Bytes());
    SavedGameHeader offer;
    ASSERT_TRUE(offer.Read(bytes));
    EXPECT_EQ(offer.levelName, "a1");
    EXPECT_EQ(offer.ballsLeft, 3);
    // The close-up: the request bit clear, the present bit set, then its four values; the tail is
    // the board's last rows.
    const std::string tail = LittleEndianBytes().U8(0x00).U8(0x02).F32(0.5f).F32(120).F32(80).I32(9).Bytes();
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    if (std::getenv("ZUBO_WRITE_FIXTURES")) std::ofstream(FixturePath(), std::ios::binary) << bytes;
    EXPECT_EQ(bytes, ZuboTest::ReadBytes(FixturePath()))
        << "the board state changed; when a new block is meant, rewrite the fixture with "
           "ZUBO_WRITE_FIXTURES=1 and check its bytes";

    // Read back into a new board and written again: the same bytes, with the guide and the objects
    // in place.
    board = NewBoard();
    host.backlogResets = 0;
    ASSERT_TRUE(Read(*board, bytes));
    EXPECT_EQ(host.backlogResets, 1);
    EXPECT_EQ(board->levelPath, "levels/a1.dat");
    EXPECT_EQ(board->objects.size(), 3u);
    EXPECT_EQ(board->logicMgr->orangePegs.size(), 1u);
    EXPECT_EQ(Bytes(board->WriteState()), bytes);
}

TEST_F(BoardStateTest, AGameSavedMidShotRunsOnExactlyAsTheLiveOne) {
    Populate(*board);
    for (int i = 0; i < 28; ++i) board->Update();
    ASSERT_TRUE(board->logicMgr->OnClick(400, 300, 1, false, false));
    board->Update();
    ASSERT_EQ(board->logicMgr->state, LogicMgr::kStateBallInPlay);
    for (int i = 0; i < 60; ++i) board->Update();
    ASSERT_EQ(board->balls.size(), 1u);
    const std::string saved = Bytes(board->WriteState());
    const int32_t objectsMade = GetPlayFieldState().objectCounter;

    // Both boards run on the same number of updates from the same generator.
    const auto runOn = [&](Board& b) {
        SeedRandom(99);
        std::vector<std::pair<float, float>> path;
        for (int i = 0; i < 400; ++i) {
            b.Update();
            if (!b.balls.empty()) path.emplace_back(b.balls[0]->x, b.balls[0]->y);
        }
        return std::make_pair(path, Bytes(b.WriteState()));
    };
    const auto live = runOn(*board);
    board = NewBoard();
    ASSERT_TRUE(Read(*board, saved));
    // Object numbers are not part of the state (a loaded ball shows its own until it is fired);
    // the resumed game numbers its next objects on from where the live one was.
    GetPlayFieldState().objectCounter = objectsMade;
    ASSERT_EQ(board->balls.size(), 1u);
    const auto resumed = runOn(*board);
    EXPECT_EQ(resumed.first, live.first);
    EXPECT_EQ(resumed.second, live.second);
    EXPECT_NE(board->logicMgr->state, LogicMgr::kStateBallInPlay);
}

TEST_F(BoardStateTest, DamagedAndHostileStatesAreRefused) {
    Populate(*board);
    const std::string good = Bytes(board->WriteState());
    // The level name's offset: after version, flag and five ints.
    const size_t nameAt = 4 + 1 + 5 * 4;
    const auto withName = [&](const std::string& name) {
        return good.substr(0, nameAt) + LittleEndianBytes().Str(name).Bytes() + good.substr(nameAt + 2 + 2);
    };
    // The object list follows the level name ("a1") and the byte of the duel bit; its first entry
    // made none.
    const size_t firstObjectAt = nameAt + 2 + 2 + 1 + 4;
    ASSERT_EQ(good.substr(firstObjectAt, 4), LittleEndianBytes().I32(1).Bytes());
    const std::string objectOfNone =
        good.substr(0, firstObjectAt) + LittleEndianBytes().I32(0).Bytes() + good.substr(firstObjectAt + 4);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a newer version", LittleEndianBytes().I32(54).Bytes() + good.substr(4)},
        {"an object of none", objectOfNone},
        {"a version before 5", LittleEndianBytes().I32(4).Bytes() + good.substr(4)},
        {"a level name with a folder", withName("../x")},
        {"a level name with a slash", withName("a/b")},
        {"a level name with a backslash", withName("a\\b")},
        {"a level name of dots", withName("..")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        board = NewBoard();
        EXPECT_FALSE(Read(*board, c.bytes));
    }
    // Every cut of the state fails cleanly.
    for (size_t n = 0; n < good.size(); n += 1) {
        board = NewBoard();
        EXPECT_FALSE(Read(*board, good.substr(0, n))) << n;
    }
}

TEST_F(BoardStateTest, TheLevelEndOutcomeAndTheChallenge) {
    Populate(*board);
    host.mode = board->gameMode = 4;
    board->challenge = host.trophies.FindTrophy(7);
    board->logicMgr->state = LogicMgr::kStateLevelOver;
    board->endLevelDialog->resultKind = 3;
    const std::string v53 = Bytes(board->WriteState());
    EXPECT_EQ(v53.substr(v53.size() - 5), LittleEndianBytes().I32(3).U8(0).Bytes());
    // The dialog is shown on the board's widget manager.
    Tovi::WidgetManager manager(nullptr);
    board = NewBoard();
    manager.AttachChild(board.get());
    ASSERT_TRUE(Read(*board, v53));
    EXPECT_EQ(board->endLevelDialog->ResultKind(), 3);
    EXPECT_FALSE(board->endLevelDialog->IsShown());  // it was not shown
    EXPECT_EQ(board->challenge, host.trophies.FindTrophy(7));
    manager.DetachChild(board.get());

    // A state of version 52 has no shown bit: the dialog is shown again.
    board->endLevelDialog->resultKind = 3;
    const std::string v52 = WriteAt(*board, 52);
    board = NewBoard();
    manager.AttachChild(board.get());
    ASSERT_TRUE(Read(*board, v52));
    EXPECT_TRUE(board->endLevelDialog->IsShown());
    manager.DetachChild(board->endLevelDialog);
    manager.DetachChild(board.get());

    // An outcome outside the level-end texts, and a challenge that does not exist.
    std::string badOutcome = v53;
    badOutcome.replace(v53.size() - 5, 4, LittleEndianBytes().I32(7).Bytes());
    board = NewBoard();
    EXPECT_FALSE(Read(*board, badOutcome));
    std::string error;
    board->challenge = nullptr;
    // The challenge id comes before the ribbon's and the close-up's bytes and the outcome's five.
    const size_t idAt = v53.size() - 5 - 2 - 4;
    EXPECT_EQ(v53.substr(idAt, 4), LittleEndianBytes().I32(7).Bytes());
    const std::string unknown =
        v53.substr(0, idAt) + LittleEndianBytes().I32(99).Bytes() + v53.substr(idAt + 4);
    board = NewBoard();
    EXPECT_FALSE(Read(*board, unknown, &error));
    EXPECT_EQ(error, "Trophy not found: 99");

    // The screen saver's game has no shown bit.
    board = NewBoard();
    Populate(*board);
    board->gameMode = 6;
    board->logicMgr->state = LogicMgr::kStateLevelOver;
    board->endLevelDialog->resultKind = 2;
    const std::string saver = Bytes(board->WriteState());
    EXPECT_EQ(saver.substr(saver.size() - 4), LittleEndianBytes().I32(2).Bytes());
}

TEST_F(BoardStateTest, OldVersionsTakeTheirDefaults) {
    Populate(*board);
    board->slowMotionRate = 400;
    board->partialStep = true;
    board->slowMotionCountdown = 12;
    board->gameMode = 3;
    host.mode = 2;
    // Version 13 resets the slow motion after reading it; version 18 takes the game mode from the
    // application.
    for (int32_t version : {13, 18}) {
        SCOPED_TRACE(version);
        const std::string bytes = WriteAt(*board, version);
        Board other(&host);
        ASSERT_TRUE(Read(other, bytes));
        EXPECT_EQ(other.slowMotionRate, version == 13 ? 250 : 400);
        EXPECT_EQ(other.partialStep, version != 13);
        EXPECT_EQ(other.gameMode, 2);
        EXPECT_EQ(other.levelPath, "");  // no header before version 21
    }
}

TEST_F(BoardStateTest, WhetherLeavingKeepsASavedGame) {
    struct Case {
        int mode;
        int state;
        int score1, score2;
        int furthestStage;
        int challengeIndex;
        int outcome;
        bool challenge;
        bool expected;
    } cases[] = {
        {1, 1, 0, 0, 0, 0, 0, false, false},  {1, 1, 0, 0, 2, 0, 0, false, true},
        {1, 1, 10, 0, 0, 0, 0, false, true},  {2, 1, 0, 0, 5, 0, 0, false, false},
        {2, 1, 10, 0, 0, 0, 0, false, true},  {3, 1, 0, 10, 0, 0, 0, false, true},
        {4, 1, 0, 0, 0, 1, 0, false, true},   {4, 1, 0, 0, 0, 0, 0, false, false},
        {6, 1, 10, 0, 0, 0, 0, false, false}, {4, 5, 10, 0, 0, 1, 3, true, true},
        {4, 5, 10, 0, 0, 1, 1, true, false},  {4, 5, 10, 0, 0, 1, 0, false, false},
        {2, 5, 10, 0, 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << " state " << c.state << " outcome " << c.outcome);
        board->gameMode = c.mode;
        board->logicMgr->state = c.state;
        board->logicMgr->score[0] = c.score1;
        board->logicMgr->score[1] = c.score2;
        profile.mFurthestStage = c.furthestStage;
        board->challengeLevelIndex = c.challengeIndex;
        board->endLevelDialog->resultKind = c.outcome;
        board->challenge = c.challenge ? host.trophies.FindTrophy(7) : nullptr;
        EXPECT_EQ(board->HasGameToSave(), c.expected);
    }
    board->saveAllowed = false;
    EXPECT_FALSE(board->HasGameToSave());
    board->saveAllowed = true;
    host.profile = nullptr;
    board->logicMgr->state = 1;
    EXPECT_FALSE(board->HasGameToSave());
}

TEST_F(BoardStateTest, ASavedGameIsWrittenWholeAndResumed) {
    Populate(*board);
    profile.mFileNumber = 4;
    board->SaveGame();
    const std::string saved = ZuboTest::ReadBytes(roots.user / "userdata/arcade4.sav");
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(saved, Bytes(board->WriteState()));

    board = NewBoard();
    ASSERT_TRUE(board->LoadSavedGame(reinterpret_cast<const uint8_t*>(saved.data()), saved.size()));
    EXPECT_EQ(board->logicMgr->score[0], 1500);
    // A damaged file loads nothing and the file stays as it was.
    board = NewBoard();
    EXPECT_FALSE(board->LoadSavedGame(reinterpret_cast<const uint8_t*>(saved.data()), saved.size() / 2));
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/arcade4.sav"), saved);

    // A save cut short (the program killed while writing) leaves the old file whole: the save goes
    // only through the progress files' safe write, here one that stops half-way.
    struct CutShort : ProgressFiles {
        bool Write(const std::string& name, const std::string& bytes) override {
            names.push_back(name);
            ProgressFiles::Write(name + ".partial", bytes.substr(0, bytes.size() / 2));
            return false;
        }
        std::vector<std::string> names;
    } cut;
    SetProgressFiles(&cut);
    board->logicMgr->score[0] = 9999;
    board->SaveGame();
    SetProgressFiles(nullptr);
    EXPECT_EQ(cut.names, std::vector<std::string>{"userdata/arcade4.sav"});
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/arcade4.sav"), saved);
}

}  // namespace
