// The shipped levels read back through the game's reader and pass the builder's checks; the base
// level holds what the rules look up; the checks find the faults they are for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "support/SanitizerShare.h"
#include "support/TempDir.h"
#include "tools/levels/AuditShare.h"
#include "tools/levels/BaseLevel.h"
#include "tools/levels/pieces/BlockOutlines.h"
#include "tools/levels/FieldLimits.h"
#include "tools/levels/Footprint.h"
#include "tools/levels/LevelBuilder.h"
#include "tools/levels/LevelCheck.h"
#include "tools/levels/LevelSet.h"
#include "tools/levels/Likeness.h"
#include "tools/levels/ShotAudit.h"
#include "tools/levels/StagePowers.h"
#include "tools/levels/Workers.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/Paths.h"

using namespace Tovi;
using Levels::LevelBuilder;

namespace {

using Objects = std::vector<CountedRef<PhysObj>>;

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;
// The figures of the build's share of the shot audit, as the level builder wrote them.
const std::filesystem::path kBuildShare = ZUBO_AUDIT_SHARE;

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

Objects ReadLevel(const std::filesystem::path& path) {
    Objects objects;
    LevelFile::Read(FileBytes(path), objects);
    return objects;
}

class LevelsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        PhysObj::SetNoImageLoad(true);
    }
    void TearDown() override { Platform::Paths::SetContentDir({}); }
};

TEST_F(LevelsTest, EveryShippedLevelReadsBackAndPassesTheChecks) {
    std::string error;
    const std::vector<Levels::LevelEntry> entries = Levels::ListLevels(kContent.string(), error);
    ASSERT_EQ(error, "");
    ASSERT_GE(entries.size(), 59u);
    int hidden = 0;
    const Objects base = ReadLevel(kContent / "levels/_base.dat");
    const std::vector<int> powers = Levels::CharacterPowers(error);
    ASSERT_EQ(error, "");
    const std::map<std::string, Levels::AuditShare> shares = Levels::ReadAuditShares(kBuildShare.string(), error);
    ASSERT_EQ(error, "");
    // The checks side by side on the builder's workers, each level on its own (under the
    // sanitizers, a quarter of the levels: see SanitizerShare.h).
    const std::vector<std::string> problems =
        Levels::RunOnWorkers(int(entries.size()), Levels::UsableProcessors(), [&](int i) {
            if (!ZuboTest::InSanitizerShare(size_t(i), 4)) return std::string();
            const Objects level = ReadLevel(kContent / "levels" / (entries[size_t(i)].name + ".dat"));
            // The shots are the audit's test's, below. The content is held to the layout checks by
            // the normal build; the sanitizers run their code on the small levels.
            if (ZuboTest::kUnderSanitizers) return Levels::CheckDeal(level);
            return Levels::CheckDeal(level) + Levels::CheckLevel(level, base, Levels::NoShots());
        });
    // Each level with its likeness.
    std::vector<std::pair<std::string, Levels::Likeness>> likeness;
    for (size_t i = 0; i < entries.size(); ++i) {
        const Levels::LevelEntry& entry = entries[i];
        SCOPED_TRACE(entry.name);
        const std::filesystem::path file = kContent / "levels" / (entry.name + ".dat");
        const Objects level = ReadLevel(file);
        EXPECT_EQ(problems[i], "");
        // The build fired its share of the shot audit at the level as it is.
        EXPECT_EQ(Levels::CheckBuildShare(shares, entry.name, FileBytes(file), Levels::StagePowers(entry, powers)), "");
        likeness.emplace_back(entry.name, Levels::Likeness::Of(level));
        // What the game reads, it writes back the same (as the editor saves a level).
        EXPECT_EQ(LevelFile::Write(level), FileBytes(file));
        // The game loads "levels/<name>" with the image loader picking the type; hidden levels get
        // the game's own gradient.
        EXPECT_EQ(std::filesystem::exists(kContent / "levels" / (entry.name + ".jpg")), entry.theme >= 0);
        hidden += entry.theme < 0;
    }
    EXPECT_EQ(hidden, 4);
    EXPECT_TRUE(std::filesystem::exists(kContent / "images/levels/bumper.png"));
    for (size_t i = 0; i < likeness.size(); ++i) {
        for (size_t j = i + 1; j < likeness.size(); ++j) {
            const Levels::Likeness::Share share = likeness[i].second.With(likeness[j].second);
            EXPECT_FALSE(share.TooMuch()) << likeness[i].first << " and " << likeness[j].first << " share "
                                          << share.shared << " of " << share.smaller << " objects";
        }
    }
}

// Every shipped level, started again and again on a real board as the game starts it, gets its
// oranges dealt anew by the rules: 25 each time, among at least 25 variable pegs, and two tries in
// a row keep at most 60 % of them, as the builder's figure for the level says.
TEST_F(LevelsTest, TheRulesDealEveryShippedLevelAnewOnEachTry) {
    std::string error;
    const std::vector<Levels::LevelEntry> entries = Levels::ListLevels(kContent.string(), error);
    ASSERT_EQ(error, "");
    SeedRandom(3);
    for (const Levels::LevelEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        Tovi::QuietBoardHost host;
        Board board(&host);
        board.gameMode = 1;
        for (auto& object : ReadLevel(kContent / "levels/_base.dat")) {
            object->baseObj = true;
            board.AddObject(object.Get());
        }
        int variable = 0;
        const Objects level = ReadLevel(kContent / "levels" / (entry.name + ".dat"));
        for (auto& object : level) {
            variable += object->pegInfo && object->pegInfo->variable;
            board.AddObject(object.Get());
        }
        EXPECT_GE(variable, Levels::kMinVariablePegs);
        const double figure = Levels::KeptBetweenDeals(level);
        EXPECT_LE(figure, Levels::kMostKeptPercent);
        // The share two tries in a row keep, over many tries, is the figure's.
        constexpr int kTries = 200;
        std::set<std::pair<float, float>> last;
        int kept = 0;
        for (int t = 0; t <= kTries; ++t) {
            board.logicMgr->StartLevel(true, false, false);
            std::set<std::pair<float, float>> oranges;
            for (const auto& peg : board.logicMgr->orangePegs) oranges.insert({peg->X(), peg->Y()});
            ASSERT_EQ(oranges.size(), size_t(Levels::kOrangesDealt));
            if (t > 0)
                for (const auto& place : oranges) kept += int(last.count(place));
            last = std::move(oranges);
        }
        const double measured = 100.0 * kept / (kTries * Levels::kOrangesDealt);
        EXPECT_NEAR(measured, figure, 4.0);
        EXPECT_LE(measured, Levels::kMostKeptPercent + 4.0);
    }
}

TEST_F(LevelsTest, TheBaseLevelHoldsWhatTheRulesLookUp) {
    const Objects base = ReadLevel(kContent / "levels/_base.dat");
    std::map<std::string, std::vector<PhysObj*>> byId;
    for (const auto& object : base) {
        EXPECT_TRUE(object->baseObj);
        byId[object->id].push_back(object.Get());
    }
    // The bucket: one catching hole, with shown and solid parts, all on the same path.
    int holes = 0, shown = 0, solid = 0;
    for (PhysObj* part : byId["freeball"]) {
        ASSERT_TRUE(part->mover);
        EXPECT_EQ(part->mover->radius, Levels::kBucketRadius);
        EXPECT_GT(part->mover->period, 0);
        holes += part->shapeKind == PhysObj::kShapeHole;
        shown += part->shapeKind != PhysObj::kShapeHole && part->foreground;
        solid += part->shapeKind != PhysObj::kShapeHole && !part->foreground;
    }
    EXPECT_EQ(holes, 1);
    EXPECT_GE(shown, 1);
    EXPECT_GE(solid, 2);
    // Covers and pyramid start off and ride the bucket's path; the pyramid has a shown (sub-id 1)
    // and a solid part.
    ASSERT_FALSE(byId["freeballcover"].empty());
    ASSERT_FALSE(byId["bumperhole"].empty());
    bool pyramidShown = false, pyramidSolid = false;
    for (const char* id : {"freeballcover", "bumperhole"}) {
        for (PhysObj* part : byId[id]) {
            EXPECT_FALSE(part->collidable || part->visible) << id;
            ASSERT_TRUE(part->mover) << id;
            EXPECT_EQ(part->mover->radius, Levels::kBucketRadius) << id;
            if (std::string(id) == "bumperhole") (part->subId == 1 ? pyramidShown : pyramidSolid) = true;
        }
    }
    EXPECT_TRUE(pyramidShown && pyramidSolid);
    // The bucket and what rides on it stay below the levels' own objects all along their path.
    for (const char* id : {"freeball", "freeballcover", "bumperhole"}) {
        for (PhysObj* part : byId[id]) {
            for (const auto& frame : Levels::Footprint::Of(*part).frames)
                EXPECT_GE(frame.minY, Levels::kFieldBottom) << id;
        }
    }
    // Five fever holes with their scores, off, below the field until phase 0.5 brings them in,
    // drawn with their picture. They stand where the rules (or the developer's fever layout)
    // put them: a hole left running would slide on out of the field.
    ASSERT_EQ(byId["fever"].size(), 5u);
    EXPECT_TRUE(std::filesystem::is_regular_file(kContent / "images/levels" /
                                                 (std::string(Levels::kBonusHoleImage) + ".png")));
    for (PhysObj* object : byId["fever"]) {
        auto* hole = dynamic_cast<Hole*>(object);
        ASSERT_NE(hole, nullptr);
        EXPECT_GT(hole->score, 0);
        EXPECT_EQ(hole->imageName, Levels::kBonusHoleImage);
        EXPECT_FALSE(hole->collidable || hole->visible);
        hole->SetMoverTick(0);
        EXPECT_GT(hole->Y() - float(hole->height) / 2, 560);
        hole->RunMoverToPhase(0.5f, true);
        EXPECT_LT(hole->Y() + float(hole->height) / 2, 560);
        const float shown = hole->Y();
        for (int i = 0; i < hole->mover->period / 4; ++i) hole->Update();
        EXPECT_EQ(hole->Y(), shown);
    }
    // Two flippers in the bottom corners that rise at phase 0.5.
    ASSERT_EQ(byId["flipper"].size(), 2u);
    for (PhysObj* flipper : byId["flipper"]) {
        ASSERT_TRUE(flipper->mover);
        EXPECT_GE(flipper->Y(), 400);
        EXPECT_TRUE(flipper->X() < 150 || flipper->X() > 500);
        const float down = flipper->Y();
        for (int i = 0; i < flipper->mover->period / 4; ++i) flipper->Update();
        EXPECT_EQ(flipper->Y(), down);
        flipper->RunMoverToPhase(0.5f, true);
        EXPECT_LT(flipper->Y(), down);
    }
}

// Balls dropped into the opening of the moving bucket, at several places across it and at several
// points of its path, fall through its body into the hole, which reports the catch.
TEST_F(LevelsTest, TheBucketCatchesBallsDroppedIntoIt) {
    const Objects base = ReadLevel(kContent / "levels/_base.dat");
    CollisionMgr mgr;
    std::vector<PhysObj*> bucket;
    Hole* hole = nullptr;
    for (const auto& object : base) {
        if (object->id != "freeball") continue;
        bucket.push_back(object.Get());
        if (object->collidable) mgr.AddObject(object.Get());
        if (object->shapeKind == PhysObj::kShapeHole) hole = static_cast<Hole*>(object.Get());
    }
    ASSERT_NE(hole, nullptr);
    int drops = 0, caught = 0;
    for (int32_t tick : {0, 130, 225, 450, 700}) {
        for (float offset : {-12.0f, 0.0f, 12.0f}) {
            for (PhysObj* part : bucket) part->SetMoverTick(tick);
            CountedRef<Ball> ball(TOVI_NEW Ball(0));
            ball->PlaceAt(hole->X() + offset, Levels::kBucketY - 20);
            ball->SetVelocity(hole->vx, 1);
            mgr.AddObject(ball.Get());
            bool in = false;
            for (int step = 0; step < 100 && !in && ball->y < 600; ++step) {
                for (PhysObj* part : bucket) part->Update();
                ball->Update();
                mgr.Update(true);
                if (!ball->movedThisStep) ball->ApplyVelocity();
                for (const auto& contact : mgr.Contacts()) in |= contact.second.Get() == hole;
            }
            mgr.RemoveObject(ball.Get());
            ++drops;
            caught += in;
        }
    }
    EXPECT_EQ(caught, drops);
}

// What the audit of the shipped levels takes: their names, the characters' powers, the base level.
struct Shipped {
    std::vector<Levels::LevelEntry> entries;
    std::vector<int> powers;
    Objects base;

    void Read() {
        std::string error;
        entries = Levels::ListLevels(kContent.string(), error);
        ASSERT_EQ(error, "");
        powers = Levels::CharacterPowers(error);
        ASSERT_EQ(error, "");
        base = ReadLevel(kContent / "levels/_base.dat");
    }
};

// The workers the full shot audit starts: as many as ctest was told it takes (ZUBO_AUDIT_WORKERS,
// set beside its PROCESSORS), else one a usable processor.
int AuditWorkers() {
    const char* told = std::getenv("ZUBO_AUDIT_WORKERS");
    const int workers = told ? std::atoi(told) : 0;
    return workers > 0 ? workers : Levels::UsableProcessors();
}

// The shot audit in its full form at every shipped level as written, fired through the game's board
// and rules: 2000 first shots spread over the launcher's range, every game played to its end with
// the stage's power (the last stage and the other levels: each power in turn), the games spread over
// five seeds. No shot may hold the ball in one place until the rules' stuck timer takes it (a nest),
// sink into a peg or pass one untouched, gain speed while wedged or never end; at most 1 shot in
// 10,000 of a level's reaches the stuck timer at all; the bucket catches; at most 15 % of the first
// shots come to rest and at most 10 % last over 10 s. The build fires every first shot and plays one
// game in ten on, makes no level that fails that share but for the stuck-timer shots' rate, and
// writes its figures; this test plays on the other nine games in ten (each game plays the same
// wherever it is played) and holds the two shares together to the limits, the rate over all their
// shots. A level whose share the build did not fire whole (--only, --audit 0) fails. The two shares
// together are the full audit, `levels DIR --audit 2000`, each game played on once.
TEST_F(LevelsTest, TheFullShotAuditPassesEveryShippedLevel) {
    Shipped shipped;
    ASSERT_NO_FATAL_FAILURE(shipped.Read());
    const std::vector<Levels::LevelEntry>& entries = shipped.entries;
    const std::vector<int>& powers = shipped.powers;
    const Objects& base = shipped.base;
    std::string error;
    const std::map<std::string, Levels::AuditShare> shares = Levels::ReadAuditShares(kBuildShare.string(), error);
    ASSERT_EQ(error, "");
    Levels::ShotAuditOptions options = Levels::FullAudit({});
    options.wholeBefore = Levels::kBuildWholeGames;
    // The sanitizers look for faults of the code: a quarter of the levels, and of their games one
    // aim in 40. They are the same games, which every compiler plays alike: the limits hold there,
    // but the rate of stuck-timer shots, which only all the games can judge.
    Levels::AuditPart judged = Levels::AuditPart::kWhole;
    if (ZuboTest::kUnderSanitizers) {
        options.gameStride = 40;
        judged = Levels::AuditPart::kShare;
    }
    int games = 0;
    for (int i = 0; i < options.aims; i += options.gameStride)
        games += !Levels::PlayedWhole(i, options.wholeBefore, options.aims);
    // Side by side on the builder's workers, each level on its own.
    const std::vector<std::string> results = Levels::RunOnWorkers(int(entries.size()), AuditWorkers(), [&](int i) {
        if (!ZuboTest::InSanitizerShare(size_t(i), 4)) return std::string();
        Levels::ShotAuditOptions own = options;
        own.powers = Levels::StagePowers(entries[size_t(i)], powers);
        return Levels::AuditShots(ReadLevel(kContent / "levels" / (entries[size_t(i)].name + ".dat")), base, own)
            .Bytes();
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!ZuboTest::InSanitizerShare(i, 4)) continue;
        const Levels::LevelEntry& entry = entries[i];
        SCOPED_TRACE(entry.name);
        const Levels::ShotAuditResult later = Levels::ShotAuditResult::FromBytes(results[i]);
        EXPECT_EQ(later.games, games);
        EXPECT_GT(later.shots, later.games * 5) << "the games end too soon";
        const std::string bytes = FileBytes(kContent / "levels" / (entry.name + ".dat"));
        const std::string missing = Levels::CheckBuildShare(shares, entry.name, bytes, Levels::StagePowers(entry, powers));
        EXPECT_EQ(missing, "");
        if (!missing.empty()) continue;
        Levels::ShotAuditResult whole = shares.at(entry.name).result;
        whole.Add(later);
        EXPECT_EQ(Levels::CheckAudit(whole, judged), "");
    }
}

// Each game of the audit plays the same wherever it is played: the build's share (every first shot,
// one game in ten played on) and the rest of the games played on after it add up to the full
// audit, at a shipped level whose objects on paths stand where each game's own clock puts them,
// the games spread over the audit's seeds.
TEST_F(LevelsTest, TheBuildsShareAndTheRestOfTheGamesAreTheFullAudit) {
    Shipped shipped;
    ASSERT_NO_FATAL_FAILURE(shipped.Read());
    const std::vector<Levels::LevelEntry>& entries = shipped.entries;
    const std::vector<int>& powers = shipped.powers;
    const Objects& base = shipped.base;
    const Levels::LevelEntry* moving = nullptr;
    Objects level;
    for (const Levels::LevelEntry& entry : entries) {
        level = ReadLevel(kContent / "levels" / (entry.name + ".dat"));
        if (std::any_of(level.begin(), level.end(), [](const auto& o) { return o->mover != nullptr; })) {
            moving = &entry;
            break;
        }
    }
    ASSERT_NE(moving, nullptr);
    SCOPED_TRACE(moving->name);
    Levels::ShotAuditOptions full;
    full.aims = 30;
    full.wholeGames = 30;
    full.powers = Levels::StagePowers(*moving, powers);
    full.seeds = Levels::kAuditSeeds;
    Levels::ShotAuditOptions share = full;
    share.wholeGames = 3;
    Levels::ShotAuditOptions rest = full;
    rest.wholeBefore = share.wholeGames;
    const Levels::ShotAuditResult whole = Levels::AuditShots(level, base, full);
    Levels::ShotAuditResult both = Levels::AuditShots(level, base, share);
    const Levels::ShotAuditResult later = Levels::AuditShots(level, base, rest);
    EXPECT_EQ(later.games, 27);
    EXPECT_EQ(later.firstShots, 0);
    both.Add(later);
    EXPECT_GT(whole.shots, whole.firstShots * 5);
    EXPECT_EQ(both.shots, whole.shots);
    EXPECT_EQ(both.steps, whole.steps);
    EXPECT_EQ(both.firstShots, whole.firstShots);
    EXPECT_EQ(both.firstRested, whole.firstRested);
    EXPECT_EQ(both.firstLong, whole.firstLong);
    EXPECT_EQ(both.caught, whole.caught);
    EXPECT_EQ(both.rested, whole.rested);
    EXPECT_EQ(both.longestSteps, whole.longestSteps);
    EXPECT_EQ(both.timerEnded, whole.timerEnded);
    EXPECT_EQ(both.nests, whole.nests);
}

// The builder keeps two still round things apart where a ball could rest between them, and lets
// them stand close where it could not.
TEST_F(LevelsTest, TheBuilderLeavesNoNestForABall) {
    struct Case {
        float dx, dy;
        bool placed;
    } cases[] = {
        {31, 0, false},   // side by side, a gap of 11: the ball sits in it
        {30, 10, false},  // a gentle slope still holds it
        {34, 0, true},    // a gap wider than the ball: it falls through
        {12, 20, true},   // the second well below the first: it rolls off
    };
    for (const Case& c : cases) {
        LevelBuilder builder(1);
        ASSERT_TRUE(builder.Peg(300, 300));
        EXPECT_EQ(builder.Peg(300 + c.dx, 300 + c.dy), c.placed) << c.dx << "," << c.dy;
    }
}

// Two levels, the second repeating some of the first's 30 pegs and 35 objects in all: the share is
// of the smaller level's objects, an object's twin is of its kind and shape with its centre within
// 3 px, and the limit lets a fifth pass and no more.
TEST_F(LevelsTest, TwoLevelsShareAtMostAFifthOfTheirObjects) {
    auto first = [](LevelBuilder& b, int from, int count, float dx, bool bumpers) {
        for (int i = from; i < from + count; ++i) {
            const float x = 45 + 40.0f * float(i % 15) + dx, y = 200 + 100.0f * float(i / 15);
            ASSERT_TRUE(bumpers ? b.Bumper(x, y, Levels::kPegRadius) : b.Peg(x, y));
        }
    };
    LevelBuilder one(1);
    first(one, 0, 30, 0, false);
    const Levels::Likeness oneLikeness = Levels::Likeness::Of(one.Objects());
    struct Case {
        const char* what;
        int repeated;
        float dx;
        bool bumpers;
        int shared;
        bool tooMuch;
    } cases[] = {
        {"6 of the 30: a fifth", 6, 0, false, 6, false},
        {"7 of the 30", 7, 0, false, 7, true},
        {"7, moved by 2.5 px", 7, 2.5f, false, 7, true},
        {"7, moved by 3.5 px", 7, 3.5f, false, 0, false},
        {"7 bumpers of a peg's size", 7, 0, true, 0, false},
    };
    for (const Case& c : cases) {
        LevelBuilder two(2);
        first(two, 10, c.repeated, c.dx, c.bumpers);
        for (int i = 0; i < 35 - c.repeated; ++i) ASSERT_TRUE(two.Peg(45 + 40.0f * float(i % 15), 420 + 35.0f * float(i / 15)));
        const Levels::Likeness twoLikeness = Levels::Likeness::Of(two.Objects());
        for (const Levels::Likeness::Share& share : {oneLikeness.With(twoLikeness), twoLikeness.With(oneLikeness)}) {
            EXPECT_EQ(share.shared, c.shared) << c.what;
            EXPECT_EQ(share.smaller, 30) << c.what;
            EXPECT_EQ(share.TooMuch(), c.tooMuch) << c.what;
        }
    }
}

// A block sliding on a path above a field of pegs crosses the launcher's lanes: the guide would
// show the first contact where the block stood at the aim. Under a wide roof that every shot
// meets first it passes.
TEST_F(LevelsTest, ObjectsOnPathsKeepOutOfTheLaunchersLanes) {
    const Objects base = Levels::MakeBaseLevel();
    struct Case {
        const char* where;
        float y;
        bool shielded, passes;
    } cases[] = {
        {"in the open", 200, false, false},
        {"under a wide roof", 450, true, true},
    };
    for (const Case& c : cases) {
        LevelBuilder b(1);
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(b.Peg(40 + 34.0f * float(i % 17), 300 + 60.0f * float(i / 17)));
        if (c.shielded) {
            ASSERT_TRUE(b.Block({{-150, 10}, {0, -25}, {150, 10}}, 0x808080, nullptr, 325, 415));
        }
        const Levels::Path slide{2, 40, 0, 400, 0, 0};
        ASSERT_TRUE(b.Block({{-12, -6}, {12, -6}, {12, 6}, {-12, 6}}, 0x808080, &slide, 325, c.y));
        const std::string problem = Levels::CheckLevel(b.Objects(), base);
        if (c.passes)
            EXPECT_EQ(problem, "") << c.where;
        else
            EXPECT_NE(problem.find("an object on a path, at (365, 200) at its start, crosses the launcher's lanes"),
                      std::string::npos)
                << c.where << ": " << problem;
    }
}

// A ball dropped onto a bar sloping down to a bumper rolls into it, is thrown back up the slope and
// rolls down again, long after the flight timer would have taken it; without the bumper it rolls
// off and leaves the field. The builder refuses the bumper at the slope's foot, and the slope once
// the bumper stands; it takes a bumper clear of the foot, or at the slope's top, which a rolling
// ball leaves behind.
TEST_F(LevelsTest, NoBumperAtTheFootOfASlope) {
    const float x0 = 220, y0 = 250, x1 = 400, y1 = 320;
    for (const bool withBumper : {true, false}) {
        LevelBuilder slope(1), bumper(1);
        ASSERT_TRUE(slope.Bar(x0, y0, x1, y1));
        ASSERT_TRUE(bumper.Bumper(420, 320, 14));
        CollisionMgr mgr;
        mgr.AddObject(slope.Objects()[0].Get());
        if (withBumper) mgr.AddObject(bumper.Objects()[0].Get());
        CountedRef<Ball> ball(TOVI_NEW Ball(0));
        ball->PlaceAt(300, 250);
        mgr.AddObject(ball.Get());
        int bumps = 0;
        for (int step = 0; step < 3000 && ball->y < 600; ++step) {
            ball->Update();
            mgr.Update(true);
            if (!ball->movedThisStep) ball->ApplyVelocity();
            for (const auto& contact : mgr.Contacts()) bumps += contact.second.Get() == bumper.Objects()[0].Get();
        }
        if (withBumper) {
            EXPECT_LT(ball->y, y1);
            EXPECT_GT(bumps, 5);
        } else {
            EXPECT_GT(ball->y, 560);
        }
    }
    struct Case {
        const char* where;
        float x, y;
        bool bumperFirst, placed;
    } cases[] = {
        {"at the slope's foot", 420, 320, false, false},
        {"at the foot, the slope laid after it", 420, 320, true, false},
        {"clear of the foot", 440, 330, false, true},
        {"at the slope's top", 200, 225, false, true},
    };
    for (const Case& c : cases) {
        LevelBuilder b(1);
        const bool first = c.bumperFirst ? b.Bumper(c.x, c.y, 14) : b.Bar(x0, y0, x1, y1);
        const bool second = c.bumperFirst ? b.Bar(x0, y0, x1, y1) : b.Bumper(c.x, c.y, 14);
        EXPECT_TRUE(first) << c.where;
        EXPECT_EQ(second, c.placed) << c.where;
    }
}

// The level checks run on forked workers: each item's text comes back in its place however many
// workers run, and a work that throws stops the run with its message.
TEST_F(LevelsTest, WorkersHandBackEveryResultInItsPlace) {
    auto square = [](int i) { return std::to_string(i * i); };
    for (int workers : {1, 3}) {
        const std::vector<std::string> results = Levels::RunOnWorkers(10, workers, square);
        ASSERT_EQ(results.size(), 10u);
        for (int i = 0; i < 10; ++i) EXPECT_EQ(results[size_t(i)], square(i)) << workers << " workers";
        try {
            Levels::RunOnWorkers(10, workers, [](int i) -> std::string {
                if (i == 4) throw std::runtime_error("item 4 is wrong");
                return {};
            });
            ADD_FAILURE() << "no error with " << workers << " workers";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "item 4 is wrong");
        }
    }
}

TEST_F(LevelsTest, TheSameLevelIsMadeWithTheSameBytes) {
    for (const Levels::LevelEntry& entry :
         {Levels::LevelEntry{"volcano_3", 6, 6, 2}, Levels::LevelEntry{"tufek"}}) {
        const std::string once = LevelFile::Write(Levels::MakeLevel(entry));
        EXPECT_EQ(LevelFile::Write(Levels::MakeLevel(entry)), once) << entry.name;
    }
}

// A level that the tables name but no stage or hidden level makes stops the build, naming it.
TEST_F(LevelsTest, ANameNoLevelIsMadeForIsAnError) {
    try {
        Levels::MakeLevel(Levels::LevelEntry{"ruins_9"});
        ADD_FAILURE() << "a level was made";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "no level is made for the name \"ruins_9\"");
    }
}

// Two deals of a level share its fixed oranges and, of the others, what the chance of a peg being
// dealt orange twice gives: the builder refuses a level whose deals share over 60 %, rows of pegs in
// the open that pass its other checks.
TEST_F(LevelsTest, TheBuilderRefusesALevelWhoseDealsShareTooMuch) {
    const Objects base = Levels::MakeBaseLevel();
    struct Case {
        int variable, fixed;
        double kept;
        bool refused;
    };
    const Case cases[] = {
        {30, 0, 83.3, true},   // 25 of 30: a retry moves a few oranges
        {41, 0, 61.0, true},
        {42, 0, 59.5, false},  // the least a level without fixed oranges needs
        {34, 5, 67.1, true},   // a figure of 5 fixed oranges needs more pegs beside it
        {40, 5, 60.0, false},
    };
    for (const Case& c : cases) {
        LevelBuilder builder(1);
        for (int i = 0; i < c.variable + c.fixed; ++i)
            ASSERT_TRUE(builder.Peg(40 + 34.0f * float(i % 17), 200 + 50.0f * float(i / 17)));
        Objects level = builder.Objects();
        for (int i = 0; i < c.fixed; ++i) {
            level[size_t(i)]->pegInfo->variable = false;
            level[size_t(i)]->SetPegType(PegInfo::kGoal);
        }
        EXPECT_NEAR(Levels::KeptBetweenDeals(level), c.kept, 0.05) << c.variable << " + " << c.fixed;
        // What the builder finds wrong with the level it made (its shots left out: the deal is the
        // matter here).
        const std::string problem = Levels::CheckBuiltLevel(level, base, Levels::NoShots());
        if (c.refused) {
            char share[64];
            std::snprintf(share, sizeof share, "two deals share %.1f %% of their oranges (at most 60 %%)", c.kept);
            EXPECT_EQ(problem.find(share), 0u) << c.variable << " + " << c.fixed << ": " << problem;
        } else {
            EXPECT_EQ(problem, "") << c.variable << " + " << c.fixed;
        }
    }
}

// The audit's limits: of the first shots at most 15 % coming to rest and at most 10 % over 10 s; no
// nest at all, and of all a level's shots at most 1 in 10,000 reaching the stuck timer, a rate that
// a share of the audit (the build's) leaves to the whole.
TEST_F(LevelsTest, TheShotAuditLimitsRestingLongAndStuckTimerShots) {
    using Levels::AuditPart;
    struct Case {
        int rested, longer, timer, nests;
        AuditPart part;
        const char* problem;
    };
    const Case cases[] = {
        {300, 200, 2, 0, AuditPart::kWhole, ""},
        {301, 0, 0, 0, AuditPart::kWhole, "301 of 2000 first shots come to rest (15.1 %; at most 15 %)"},
        {0, 201, 0, 0, AuditPart::kShare, "201 of 2000 first shots last over 10 s (10.1 %; at most 10 %)"},
        {0, 0, 3, 0, AuditPart::kWhole,
         "3 of 20000 shots run until the rules' stuck timer takes the ball (at most 1 in 10000)"},
        {0, 0, 3, 0, AuditPart::kShare, ""},
        {0, 0, 1, 1, AuditPart::kWhole,
         "1 of 20000 shots hold the ball in one place until the rules' stuck timer takes it"},
        {0, 0, 1, 1, AuditPart::kShare,
         "1 of 20000 shots hold the ball in one place until the rules' stuck timer takes it"},
    };
    for (const Case& c : cases) {
        Levels::ShotAuditResult r;
        r.shots = 20000;
        r.firstShots = 2000;
        r.caught = 1000;
        r.firstRested = c.rested;
        r.firstLong = c.longer;
        r.timerEnded = c.timer;
        r.nests = c.nests;
        const std::string problem = Levels::CheckAudit(r, c.part);
        EXPECT_EQ(problem.substr(0, std::string(c.problem).size()), c.problem) << problem;
        EXPECT_EQ(problem.empty(), *c.problem == 0) << problem;
    }
}

// A teleport whose way out drops the ball back into it, in a ring of bricks with an orange beside
// it: no first shot gets in, but once shots have broken the ring, a later shot of a game aimed at
// the orange falls in and goes round in one place until the rules' stuck timer takes it. The audit
// counts the nest, and the level fails.
TEST_F(LevelsTest, TheShotAuditFailsALevelWhoseLaterShotsReachTheStuckTimer) {
    const Objects base = Levels::MakeBaseLevel();
    LevelBuilder builder(1);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(builder.Peg(40 + 34.0f * float(i % 17), 220 + 50.0f * float(i / 17)));
    const float cx = 325, cy = 410;
    for (int k = 0; k < 6; ++k) ASSERT_TRUE(builder.Brick(cx, cy, 62, 30.0f + 60.0f * float(k), 55)) << k;
    ASSERT_TRUE(builder.Teleport(cx, cy + 28, cx, cy - 22, 30, 0x202040, 0xA0A0FF));
    ASSERT_TRUE(builder.Peg(cx + 36, cy - 8));
    Objects level = builder.Objects();
    level.back()->pegInfo->variable = false;
    level.back()->SetPegType(PegInfo::kGoal);

    Levels::ShotAuditOptions firstOnly;
    firstOnly.aims = 10;
    const Levels::ShotAuditResult first = Levels::AuditShots(level, base, firstOnly);
    EXPECT_EQ(first.timerEnded, 0) << "a first shot gets into the ring";
    Levels::ShotAuditOptions whole = firstOnly;
    whole.wholeGames = whole.aims;
    const Levels::ShotAuditResult r = Levels::AuditShots(level, base, whole);
    EXPECT_GT(r.nests, 0);
    EXPECT_GT(r.firstNest.shot, 1);
    const std::string problem = Levels::CheckAudit(r);
    EXPECT_NE(problem.find("hold the ball in one place until the rules' stuck timer takes it"), std::string::npos)
        << problem;
    EXPECT_NE(problem.find(", shot " + std::to_string(r.firstNest.shot) + " of its game"), std::string::npos) << problem;
}

// The build writes its share of the shot audit for every level it fires at, a line a level, and the
// full audit test completes a level's share only when the build fired it whole at the level's bytes
// as they are: a share missing (a build with --only or --audit 0, a line that is not one), fired at
// other bytes, or short of the build's audit is refused, saying which.
TEST_F(LevelsTest, TheFullAuditRefusesALevelWhoseBuildShareIsMissingOrShort) {
    const std::vector<int> powers{3};
    const std::string bytes = "the level's bytes";
    Levels::AuditShare built;
    built.level = "lake_2";
    built.fingerprint = Levels::Fingerprint(bytes);
    built.options = Levels::BuildAudit(powers);
    built.result.games = built.result.firstShots = Levels::kAuditAims;
    built.result.shots = 4567;
    built.result.timerEnded = 1;
    built.result.firstTimer = {17, 1234, 3, 3, -12.5f, 200.25f, 310.5f};
    enum Written { kLine, kNone, kCut };
    struct Case {
        const char* what;
        std::function<void(Levels::AuditShare&)> spoil;
        Written written;
        const char* problem;
    };
    auto keep = [](Levels::AuditShare&) {};
    const Case cases[] = {
        {"the build's share", keep, kLine, ""},
        {"no line", keep, kNone, "the build fired no share of the shot audit at the level"},
        {"half a line", keep, kCut, "the build fired no share of the shot audit at the level"},
        {"other bytes", [](Levels::AuditShare& s) { s.fingerprint = Levels::Fingerprint("other bytes"); }, kLine,
         "the build's share of the shot audit was fired at other bytes"},
        {"400 aims",
         [](Levels::AuditShare& s) { s.options.aims = s.result.games = s.result.firstShots = 400; }, kLine,
         "the build's share of the shot audit is short: 400 first shots of 400 aims"},
        {"no game played whole", [](Levels::AuditShare& s) { s.options.wholeGames = 0; }, kLine, "is short"},
        {"one seed", [](Levels::AuditShare& s) { s.options.seeds = {1}; }, kLine, "is short"},
        {"another power", [](Levels::AuditShare& s) { s.options.powers = {5}; }, kLine, "is short"},
        {"a game not started", [](Levels::AuditShare& s) { --s.result.firstShots; }, kLine, "is short"},
    };
    for (const Case& c : cases) {
        Levels::AuditShare share = built;
        c.spoil(share);
        const std::string line = share.Line();
        ZuboTest::TempDir dir;
        const std::string text = c.written == kNone ? "" : c.written == kCut ? line.substr(0, line.size() / 2) : line;
        const std::filesystem::path file = dir.Write("audit-share.txt", "not a share\n" + text + "\n");
        std::string error;
        const std::map<std::string, Levels::AuditShare> shares = Levels::ReadAuditShares(file.string(), error);
        EXPECT_EQ(error, "") << c.what;
        const std::string problem = Levels::CheckBuildShare(shares, "lake_2", bytes, powers);
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
        EXPECT_EQ(problem.empty(), *c.problem == 0) << c.what << ": " << problem;
        // What the test adds its games to is what the build wrote.
        if (problem.empty()) {
            EXPECT_EQ(shares.at("lake_2").Line(), line) << c.what;
        }
    }
}

// Teleports that carry the ball round and round until the rules' stuck timer takes it. A way out
// that drops the ball straight back into its hole holds the ball in one place (a nest): the audit
// fails, even the build's share of it. A way out across the field, over a ramp that rolls the ball
// back to its hole, keeps the ball travelling: the audit counts those shots against the rate of 1 in
// 10,000, which a whole audit of a few hundred shots cannot keep and a share leaves to the whole.
TEST_F(LevelsTest, TheShotAuditTellsANestFromABallStillTravelling) {
    const Objects base = Levels::MakeBaseLevel();
    struct Case {
        const char* what;
        float holeX, holeY, outX, outY;
        bool ramp, nest;
    } cases[] = {
        {"a way out over the hole", 325, 470, 325, 420, false, true},
        {"a way out across the field", 560, 475, 110, 150, true, false},
    };
    const std::string nest = "hold the ball in one place until the rules' stuck timer takes it";
    const std::string rate = "run until the rules' stuck timer takes the ball (at most 1 in 10000)";
    for (const Case& c : cases) {
        LevelBuilder builder(1);
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(builder.Peg(250 + 34.0f * float(i % 10), 160 + 40.0f * float(i / 10)));
        if (c.ramp) {
            ASSERT_TRUE(builder.Block(Levels::BeamOutline({80, 200}, {530, 420}, 10), 0x808080));
        }
        ASSERT_TRUE(builder.Teleport(c.holeX, c.holeY, c.outX, c.outY, 34, 0x202040, 0xA0A0FF)) << c.what;
        const Levels::ShotAuditResult r = Levels::AuditShots(builder.Objects(), base, Levels::QuickAudit());
        EXPECT_GT(r.timerEnded, 0) << c.what;
        const std::string whole = Levels::CheckAudit(r), share = Levels::CheckAudit(r, Levels::AuditPart::kShare);
        if (c.nest) {
            EXPECT_EQ(r.nests, r.timerEnded) << c.what;
            EXPECT_NE(whole.find(nest), std::string::npos) << c.what << ": " << whole;
            EXPECT_NE(share.find(nest), std::string::npos) << c.what << ": " << share;
        } else {
            EXPECT_EQ(r.nests, 0) << c.what;
            EXPECT_NE(whole.find(rate), std::string::npos) << c.what << ": " << whole;
            EXPECT_EQ(share.find("stuck timer"), std::string::npos) << c.what << ": " << share;
        }
    }
}

// A row of pegs in the open, which passes every check, and what each fault does to it.
TEST_F(LevelsTest, TheChecksNameWhatIsWrong) {
    const Objects base = Levels::MakeBaseLevel();
    auto row = [](int count) {
        Objects objects;
        for (int i = 0; i < count; ++i) {
            auto* peg = TOVI_NEW Ball(1);
            peg->SetRadius(10);
            peg->MoveTo(40 + 34.0f * float(i % 17), 300 + 60.0f * float(i / 17));
            peg->SetHasPegInfo(true);
            objects.emplace_back(peg);
        }
        return objects;
    };
    EXPECT_EQ(Levels::CheckLevel(row(30), base), "");
    // A level may keep a few oranges fixed beside the pegs the rules deal, never instead of them.
    Objects fixed = row(30);
    fixed[0]->pegInfo->variable = false;
    fixed[0]->SetPegType(Tovi::PegInfo::kGoal);
    EXPECT_EQ(Levels::CheckLevel(fixed, base), "");
    for (auto& peg : fixed) peg->pegInfo->variable = false;
    EXPECT_EQ(Levels::CheckLevel(fixed, base).find("only 0 pegs whose colour the rules deal"), 0u);

    struct Case {
        const char* fault;
        std::function<void(Objects&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"too few variable pegs",
         [](Objects& o) {
             o[0]->pegInfo->variable = false;
             o.resize(25);
         },
         "only 24 pegs"},
        {"overlap", [](Objects& o) { o[1]->MoveTo(45, 300); }, "overlap"},
        {"outside the field", [](Objects& o) { o[2]->MoveTo(640, 300); }, "leaves the field"},
        {"in the launcher's way", [](Objects& o) { o[3]->MoveTo(325, 120); }, "launcher"},
        {"pegs a ball rests between",
         [](Objects& o) {
             for (size_t i = 0; i < o.size(); ++i) o[i]->MoveTo(40 + 30.0f * float(i % 20), 300 + 60.0f * float(i / 20));
         },
         "come to rest"},
        {"a long flat ledge under the pegs",
         [](Objects& o) { o.emplace_back(Levels::MakeOutline({{-150, -8}, {150, -8}, {150, 8}, {-150, 8}}, 0x808080, 325, 415)); },
         "hold the ball in one place until the rules' stuck timer takes it"},
        {"a teleport whose way out drops the ball back into it",
         [](Objects& o) {
             o.resize(26);
             LevelBuilder builder(1);
             ASSERT_TRUE(builder.Teleport(325, 470, 325, 420, 34, 0x202040, 0xA0A0FF));
             for (auto& object : builder.Objects()) o.push_back(object);
         },
         "hold the ball in one place until the rules' stuck timer takes it"},
    };
    for (const Case& c : cases) {
        Objects level = row(30);
        c.spoil(level);
        EXPECT_NE(Levels::CheckLevel(level, base).find(c.message), std::string::npos) << c.fault;
    }

    // A peg sealed in a box of solid blocks is never hit.
    LevelBuilder builder(1);
    for (int i = 0; i < 30; ++i) builder.Peg(60 + 36.0f * float(i % 15), 200 + 40.0f * float(i / 15));
    const float bx = 500, by = 420;
    ASSERT_TRUE(builder.Block({{-40, -40}, {40, -40}, {40, -32}, {-40, -32}}, 0x808080, nullptr, bx, by));
    ASSERT_TRUE(builder.Block({{-40, 32}, {40, 32}, {40, 40}, {-40, 40}}, 0x808080, nullptr, bx, by));
    ASSERT_TRUE(builder.Block({{-40, -28}, {-32, -28}, {-32, 28}, {-40, 28}}, 0x808080, nullptr, bx, by));
    ASSERT_TRUE(builder.Block({{32, -28}, {40, -28}, {40, 28}, {32, 28}}, 0x808080, nullptr, bx, by));
    ASSERT_TRUE(builder.Peg(bx, by));
    const std::vector<PhysObj*> left = Levels::UnreachablePegs(builder.Objects(), base);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->X(), bx);
    EXPECT_NE(
        Levels::CheckLevel(builder.Objects(), base).find("1 pegs no shot reaches, the first at (500, 420)"),
        std::string::npos);
}

}  // namespace
