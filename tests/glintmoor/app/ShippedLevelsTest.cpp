/*
 * Starts the game's built levels on real boards and checks that they load, reach the first aim and
 * follow the rules of characters and the free ball. A fake host answers the board's questions from
 * plain fields, so a test chooses mode, level, challenge or character by setting those fields
 * before StartLevel. The fixture directs content and user paths, loads the stage and trophy tables
 * and resets the process-wide state around each test. After StartLevel, time passes only through
 * Board::Update, which tests call in bounded loops until the logic reaches the wanted state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/BoardFakes.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/Paths.h"

using namespace Tovi;

namespace {

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

// Stands between a test and the board: tests write the public fields, the overrides hand them out.
// The board can write back too, through SetGameMode and ShowLoadError, so mode and errors also
// serve as results to check.
class ShippedHost : public ZuboTest::FakeBoardHost {
public:
    int GameMode() override { return mode; }
    void SetGameMode(int m) override { mode = m; }
    PlayerInfo* CurrentPlayer() override { return &profile; }
    LevelInfo* CurrentLevelInfo() override { return level; }
    int CurrentChallengeId() override { return challengeId; }
    StageMgr& Stages() override { return stages; }
    TrophyMgr* Trophies() override { return &trophies; }
    // The same stage and level that SetUp records as the profile's furthest; both count from 0.
    int ScreenSaverStage() override { return 10; }
    int ScreenSaverLevel() override { return 4; }
    // Collects load errors, so a test clears the list before a start and expects it to be empty
    // after.
    void ShowLoadError(const std::string& text) override { errors.push_back(text); }
    CharacterMgr* Characters() override { return characters; }
    int CurrentStage() override { return stage; }

    int mode = 1;
    // Null unless a test lends a table; the host does not own it.
    CharacterMgr* characters = nullptr;
    int stage = 0;
    PlayerInfo profile;
    LevelInfo* level = nullptr;
    int challengeId = 0;
    StageMgr stages;
    TrophyMgr trophies{[](const std::string&) { return 1; }};
    std::vector<std::string> errors;
};

// The game's own levels, started on a board the way each game mode starts them.
class ShippedLevels : public ::testing::Test {
protected:
    // The paths come first because the stage and trophy tables are loaded through them. A fatal
    // failure here makes the test framework skip the test body, so no test runs on half-loaded
    // tables.
    void SetUp() override {
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(kContent);
        PhysObj::SetNoImageLoad(true);
        GetPlayFieldState().Reset();
        // A fixed seed makes random choices the same on each run of a test.
        SeedRandom(5);
        host.profile.mName = "Tester";
        host.profile.mFurthestStage = 10;
        host.profile.mFurthestLevel = 4;
        ASSERT_TRUE(host.stages.Load()) << host.stages.GetError();
        ASSERT_TRUE(host.trophies.Load()) << host.trophies.GetError();
    }
    // The paths, the image switch and the playfield state outlive the fixture, so they are put
    // back before the next test.
    void TearDown() override {
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
        PhysObj::SetNoImageLoad(false);
        GetPlayFieldState().Reset();
    }
    // Starts the level of the host's mode on a new board and plays up to the first aim.
    void StartAndCheck(const std::string& expectedPath) {
        // A new board for each call, so no objects or logic state carry over from the level
        // before.
        Board board(&host);
        host.errors.clear();
        board.StartLevel();
        // An empty path means the caller cannot know which level the board will pick, as in
        // screen-saver mode.
        if (!expectedPath.empty()) {
            EXPECT_EQ(board.levelPath, expectedPath);
        }
        // A fatal failure leaves only this helper; the caller's loop goes on with its next level.
        ASSERT_FALSE(board.levelPath.empty());
        // The message is evaluated only when the check fails, and then the list has a front
        // element.
        EXPECT_TRUE(host.errors.empty()) << host.errors.front();
        EXPECT_GE(board.logicMgr->pegs.size(), 25u) << board.levelPath;
        // The bucket is made of several objects with the same id, so the count is a lower bound.
        int buckets = 0;
        for (const auto& object : board.objects) buckets += object->id == "freeball" ? 1 : 0;
        EXPECT_GE(buckets, 1) << board.levelPath;
        // The cap ends the loop for a level that never gets to aiming; the check after it then
        // reports the state it stuck in.
        for (int i = 0; i < 2000 && board.logicMgr->state != LogicMgr::kStateAiming; ++i) board.Update();
        EXPECT_EQ(board.logicMgr->state, LogicMgr::kStateAiming) << board.levelPath;
        // The level's thumbnail came with the game: the board finds it and writes none.
        const std::string thumbnail =
            Board::ThumbnailPathFor(std::filesystem::path(board.levelPath).stem().string());
        EXPECT_TRUE(std::filesystem::exists(kContent / thumbnail)) << thumbnail;
        EXPECT_FALSE(std::filesystem::exists(user.Path() / thumbnail)) << thumbnail;
    }

    ZuboTest::TempDir user;
    ShippedHost host;
};

TEST_F(ShippedLevels, EveryStageLevelStartsInAdventureQuickPlayAndDuel) {
    int levels = 0;
    for (int s = 0; s < host.stages.GetStageCount(); ++s) {
        StageInfo* stage = host.stages.GetStage(s);
        for (int l = 0; l < stage->GetLevelCount(); ++l) {
            host.level = stage->GetLevel(l);
            ++levels;
            // Adventure, quick play and duel, in the order of the test's name.
            for (int mode : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << host.level->mName << " mode " << mode);
                host.mode = mode;
                StartAndCheck("levels/" + host.level->mName + ".dat");
            }
        }
    }
    // Guards the loops themselves: a short or empty stage table would otherwise pass with little
    // checked.
    EXPECT_EQ(levels, 55);
}

TEST_F(ShippedLevels, EveryChallengeLevelAndTheScreenSaversPicksStart) {
    StageInfo* first = host.stages.GetStage(0);
    host.level = first->GetLevel(0);
    int entries = 0;
    // Ids may have gaps, so the range is probed and ids without a trophy are skipped.
    for (int id = 0; id < 1000; ++id) {
        TrophyInfo* trophy = host.trophies.FindTrophy(id);
        if (!trophy) continue;
        for (size_t i = 0; i < trophy->mLevels.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "challenge " << id << " entry " << trophy->mLevels[i]);
            host.mode = 4;
            host.challengeId = id;
            Board board(&host);
            board.challengeLevelIndex = int(i);
            board.challengeLevelNumber = int(i);
            host.errors.clear();
            board.StartLevel();
            // The board is able to change the host's mode, so this shows that it started the
            // challenge and did not switch to another mode.
            EXPECT_EQ(host.mode, 4);
            ASSERT_FALSE(board.levelPath.empty());
            EXPECT_TRUE(host.errors.empty());
            EXPECT_GE(board.logicMgr->pegs.size(), 25u);
            ++entries;
        }
    }
    EXPECT_GT(entries, 0);
    host.mode = 6;
    // The random sequence runs on between passes, so repeated starts can pick different levels.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        StartAndCheck("");
    }
}

TEST_F(ShippedLevels, TheHiddenLevelsLoad) {
    for (const char* name : {"gramble", "horvicmallet", "quandor", "tufek"}) {
        SCOPED_TRACE(name);
        Board board(&host);
        // Set before loading, so that the flag is already there when LoadLevel runs. These levels
        // are loaded by path and not started.
        board.hiddenLevel = true;
        host.errors.clear();
        ASSERT_TRUE(board.LoadLevel(std::string("levels/") + name + ".dat"));
        EXPECT_TRUE(host.errors.empty());
        EXPECT_GE(board.logicMgr->pegs.size(), 25u);
    }
}

}  // namespace

// Each player plays with its character's power; before the last stage the adventure's character
// is the stage's own.
TEST_F(ShippedLevels, EachPlayerTakesItsCharactersPower) {
    CharacterMgr table;
    table.LoadCharacters();
    ASSERT_GE(table.Count(), 10);
    host.characters = &table;
    host.level = host.stages.GetStage(0)->GetLevel(0);
    struct Case {
        int mode, furthestStage, stage, chosen, expected;
    } cases[] = {
        {2, 10, 0, 3, 3},  // quick play: the chosen character
        {1, 2, 2, 7, 2},   // adventure before the last stage: the stage's character
        {1, 10, 4, 5, 5},  // adventure from the last stage on: the chosen one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " stage " << c.stage);
        // The host's fields are all set before StartLevel, which settles character and power. For
        // the second case the profile has reached stage 2 and chose 7, yet 2 must be played.
        host.mode = c.mode;
        host.stage = c.stage;
        host.profile.mFurthestStage = c.furthestStage;
        host.profile.mCharacter = c.chosen;
        Board board(&host);
        board.StartLevel();
        EXPECT_EQ(board.logicMgr->character[0], c.expected);
        EXPECT_EQ(board.logicMgr->powerKind[0], table.GetRecord(c.expected)->power);
    }
    // The table is local and the host lives on into TearDown, so the pointer must not outlast it.
    host.characters = nullptr;
}

// A shot that falls into the moving bucket wins a free ball: fired straight down past the level's
// pegs (switched off for the shot) when the bucket will be under it.
TEST_F(ShippedLevels, AShotIntoTheBucketWinsAFreeBall) {
    host.mode = 2;
    host.level = host.stages.GetStage(0)->GetLevel(0);
    Board board(&host);
    board.StartLevel();
    LogicMgr& rules = *board.logicMgr;
    for (int i = 0; i < 2000 && rules.state != LogicMgr::kStateAiming; ++i) board.Update();
    ASSERT_EQ(rules.state, LogicMgr::kStateAiming);
    std::vector<PhysObj*> bucket;
    PhysObj* hole = nullptr;
    for (const auto& object : board.objects) {
        if (!object->baseObj) object->collidable = false;
        // All parts of the bucket are collected so they can be shifted together; the hole among
        // them is the target the fall is measured to.
        if (object->id != "freeball") continue;
        bucket.push_back(object.Get());
        if (object->shapeKind == PhysObj::kShapeHole) hole = object.Get();
    }
    ASSERT_NE(hole, nullptr);
    // Three quarters of a turn, about 4.712 radians. The gun and the rules each hold an aim angle,
    // so both are set.
    const float down = 1.5f * 3.14159265f;
    board.gun->SetAimAngle(down, true);
    rules.aimAngle = down;
    // The updates the ball takes from the muzzle to the hole, and the bucket's path tick that brings
    // the hole under the muzzle then (a quarter of its period: the middle of the field).
    Ball flight(0);
    flight.MoveTo(board.gun->muzzleX, board.gun->muzzleY);
    flight.SetVelocity(0, board.gun->launchSpeed);
    int fall = 0;
    // Rehearses the shot with a ball that is not on the board, counting steps until its y reaches
    // the hole's.
    for (; flight.y < hole->Y(); ++fall) {
        flight.Update();
        flight.ApplyVelocity();
    }
    const int32_t period = hole->mover->period;
    // The start tick is set back by the fall and two more. With a period of 400 and a fall of 60,
    // the parts start at 38 and reach 100, the quarter, 62 ticks later. Equal ticks keep the parts
    // in step.
    for (PhysObj* part : bucket) part->SetMoverTick(period / 4 - fall - 2);
    const int balls = rules.balls[0];
    rules.fireRequest = true;
    int updates = 0;
    // The first five updates run whatever the state, because the request has not yet put a ball in
    // play and the loop would end at once. The cap of 3000 stops a shot that never finishes.
    while (updates < 3000 && (updates < 5 || rules.state == LogicMgr::kStateBallInPlay)) {
        board.Update();
        ++updates;
    }
    EXPECT_EQ(rules.shotStats[0].mFreeBalls[0], 1);
    // The ball fired came back.
    EXPECT_EQ(rules.balls[0], balls);
}
