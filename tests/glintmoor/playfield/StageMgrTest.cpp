/*
 * Writes small stage tables and level files into a temporary content folder, loads them with
 * StageMgr and checks the result. Loading is covered from both ends: one table uses the keys
 * together, and a list of bad tables must each leave the manager empty. The remaining tests look
 * at level file lookup, tips, powerup names and random level picks. Picks depend on stamps and a
 * counter kept in the manager, so the order of calls within those tests matters.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/ParserException.h"

using namespace Tovi;

namespace {

class StageMgrTest : public ::testing::Test {
protected:
    // A fixed seed makes the random picks the same on every run.
    void SetUp() override { SeedRandom(1234); }
    // Writes the table and an empty level file for each name.
    void Write(const std::string& text, std::initializer_list<const char*> levels) {
        roots.content.Write("levels/stages.cfg", text);
        // The level files can be empty because loading the table needs them only to exist.
        for (const char* name : levels) roots.content.Write(std::string("levels/") + name + ".dat", "");
    }
    // Two stages of three levels: s1_1..s1_3, s2_1..s2_3.
    void LoadTwoStages(const std::string& extra = "") {
        // The extra text comes after both stages because the keys it holds refer to stages and
        // levels that must already have been read.
        Write(
            "Stage {\nLevel: s1_1\nLevel: s1_2\nLevel: s1_3\n}\nStage {\nLevel: s2_1\nLevel: s2_2\nLevel: "
            "s2_3\n}\n" +
                extra,
            {"s1_1", "s1_2", "s1_3", "s2_1", "s2_2", "s2_3"});
        ASSERT_TRUE(mgr.Load()) << mgr.GetError();
    }
    // Declared before the manager, so the folders exist before it is built and until after it is
    // destroyed.
    ZuboTest::ScopedRoots roots;
    StageMgr mgr;
};

TEST_F(StageMgrTest, ReadsEveryKey) {
    // The mixed spelling is deliberate: group and key names are matched without regard to case.
    // Quotes keep a comma inside a value, whereas the unquoted first tip ends at its comma.
    // Numbers in Dialog, StageDialog and ExcludeRandStages count from 1, while the accessors count
    // from 0.
    Write(
        "// The first stage\n"
        "stage \"one\" {\n"
        "  Level: a1, \"First One\"\n"
        "  level: A2\n"
        "  Dialog: 1, \"Hello, there\", Hi\n"
        "  Dialog: 2, Free text   runs on. And on\n"
        "  StageDialog: 1, Story one\n"
        "  StageDialog: 2, \"Story, two\"\n"
        "  StageDialog: 1, Story three\n"
        "}\n"
        "IncludeFile: more.cfg\n"
        "ExcludeRandStages: 1\n"
        "IncludeRandLevels: a2\n"
        "/* tips */ Tip:   Hint one  , not this\n"
        "TIP: \"Hint, two\"\n",
        {"a1", "A2", "b1"});
    roots.content.Write("levels/more.cfg", "Stage {\n Level: b1\n Level: a1, Again\n}\n");
    ASSERT_TRUE(mgr.Load()) << mgr.GetError();

    ASSERT_EQ(mgr.GetStageCount(), 2);
    StageInfo* one = mgr.GetStage(0);
    ASSERT_EQ(one->GetLevelCount(), 2);
    LevelInfo* a1 = one->GetLevel(0);
    LevelInfo* a2 = one->GetLevel(1);
    EXPECT_EQ(a1->mTitle, "First One");
    EXPECT_EQ(a1->mIntroText, "Hello, there");
    EXPECT_EQ(a1->GetIntroTitle(), "Hi");
    EXPECT_EQ(a2->mName, "A2");
    // Without a title of its own, a level is shown under its name.
    EXPECT_EQ(a2->mTitle, "A2");
    // Unquoted text has its runs of blanks collapsed, and a full stop is followed by two spaces.
    EXPECT_EQ(a2->mIntroText, "Free text runs on.  And on");
    EXPECT_EQ(a2->GetIntroTitle(), "Zubo Wisdom");
    // The number picks the text slot, and a repeated number adds to that slot instead of replacing
    // it.
    EXPECT_EQ(one->mStoryTexts[0], (std::vector<std::string>{"Story one", "Story three"}));
    EXPECT_EQ(one->mStoryTexts[1], (std::vector<std::string>{"Story, two"}));
    EXPECT_EQ(a2->mStageNum, 0);
    EXPECT_EQ(a2->mLevelNum, 1);
    // Stage 1 is excluded, then a2 taken back; the included stage's levels stay eligible.
    EXPECT_TRUE(a1->mExcluded);
    EXPECT_FALSE(a2->mExcluded);

    StageInfo* two = mgr.GetStage(1);
    EXPECT_FALSE(two->GetLevel(0)->mExcluded);
    EXPECT_EQ(two->GetLevel(1)->mTitle, "Again");
    // The later "a1" owns the name; the stage keeps its own record.
    EXPECT_EQ(mgr.FindLevel("A1"), two->GetLevel(1));
    EXPECT_EQ(mgr.FindLevel("a1")->mStageNum, 1);
    EXPECT_EQ(mgr.FindLevel("a1")->mLevelNum, 1);
    EXPECT_EQ(mgr.FindLevel("a2"), a2);
    EXPECT_EQ(mgr.FindLevel("c9"), nullptr);
    // Counts distinct names, not records: the two stages hold four levels, but a1 appears in both.
    EXPECT_EQ(mgr.GetLevelTotal(), 3);

    EXPECT_EQ(mgr.GetTipCount(), 2);
    EXPECT_EQ(mgr.GetTip(0), "Hint one");
    EXPECT_EQ(mgr.GetTip(1), "Hint, two");
    EXPECT_EQ(mgr.GetStage(2), nullptr);
    EXPECT_EQ(mgr.GetStage(-1), nullptr);
    EXPECT_EQ(one->GetLevel(2), nullptr);
    EXPECT_EQ(one->GetLevel(-1), nullptr);
}

TEST_F(StageMgrTest, EveryErrorLeavesTheTableEmpty) {
    std::string elevenStages;
    // Eleven stages have the indexes 0 to 10. The errors name the index and not the number in the
    // file, so ExcludeRandStages: 12 reports stage 11.
    for (int i = 0; i < 11; ++i) elevenStages += "Stage {\nLevel: a\n}\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"Tip: kept until the error\nStage {\nLevel: a\nDialog: 0, x\n}\n",
         "Invalid level num. (stages.cfg:4)"},
        {"Stage {\nLevel: a\nDialog: 2, x\n}\n", "Invalid level num. (stages.cfg:3)"},
        {"Stage {\nLevel: a\nStageDialog: 3, x\n}\n", "Invalid text num."},
        {elevenStages + "ExcludeRandStages: 1, 12\n", "Stage not found: 11"},
        {"ExcludeRandStages: 1\n", "Stage not found: 0"},
        {"Stage {\nLevel: a\nLevel: missing\n}\n", "Level file not found: missing (stages.cfg:3)"},
        {"Stage {\nLevel: ../secret\n}\n", "Level file not found: ../secret"},
        {"Stage {\nLevel: a\n}\nExcludeRandLevels: a, nope\n", "Level not found: nope"},
        {"IncludeRandLevels: a\nStage {\nLevel: a\n}\n", "Level not found: a"},
        {"Foo: 1\n", "Unexpected Key - Foo"},
        {"Stage {\nTip: x\n}\n", "Unexpected Key - Tip"},
        {"Stage {\nInner {\n}\n}\n", "Unexpected Group - Inner"},
        {"Page {\n}\n", "Unexpected Group - Page"},
        {"Stage {\nLevel: a\n", "Unexpected end of file - Stage"},
        {"Stage {\nLevel: a\nDialog: x, y\n}\n", "(stages.cfg:3)"},
    };
    // This file really exists one folder above the levels, so ../secret is refused for leaving the
    // folder and not for being absent.
    roots.content.Write("secret.dat", "");
    for (const auto& c : cases) {
        Write(c.text, {"a"});
        // One manager runs through all the cases. The first table reads a tip before its error, so
        // the empty counts below show that a failed load also discards what it had already read.
        EXPECT_FALSE(mgr.Load()) << c.text;
        // A result of 0 from rfind with start position 0 means that the text begins with this
        // prefix.
        EXPECT_EQ(mgr.GetError().rfind("Stage error: ", 0), 0u) << mgr.GetError();
        EXPECT_NE(mgr.GetError().find(c.error), std::string::npos) << mgr.GetError();
        EXPECT_EQ(mgr.GetStageCount(), 0);
        EXPECT_EQ(mgr.GetLevelTotal(), 0);
        EXPECT_EQ(mgr.GetTipCount(), 0);
        // With no tips there is no count to wrap around, so an empty text comes back.
        EXPECT_EQ(mgr.GetTip(3), "");
    }
    EXPECT_FALSE(mgr.Load("levels/none.cfg"));
    EXPECT_NE(mgr.GetError().find("Unable to open file: levels/none.cfg"), std::string::npos)
        << mgr.GetError();
}

TEST_F(StageMgrTest, LevelFilesAreFoundWithoutRegardToCaseAndOnlyInTheirFolder) {
    roots.content.Write("levels/Meadow_1.dat", "");
    // Gives both outward paths below a real target: levels/../other and levels/sub/../../other
    // lead to this file, yet neither is accepted.
    roots.content.Write("other.dat", "");
    EXPECT_TRUE(LevelFileExists("meadow_1"));
    EXPECT_FALSE(LevelFileExists("meadow_2"));
    EXPECT_FALSE(LevelFileExists("../other"));
    EXPECT_FALSE(LevelFileExists("sub/../../other"));
    EXPECT_EQ(LevelFilePath("x"), "levels/x.dat");
}

TEST_F(StageMgrTest, TipsWrapAroundTheirCount) {
    Write("Tip: zero\nTip: one\nTip: two\n", {});
    ASSERT_TRUE(mgr.Load()) << mgr.GetError();
    // 7 modulo 3 is 1, the second tip.
    EXPECT_EQ(mgr.GetTip(7), "one");
    // Taken as unsigned: 2^32 - 1 is a multiple of three.
    EXPECT_EQ(mgr.GetTip(-1), "zero");
}

TEST_F(StageMgrTest, PowerNames) {
    // The flag decides how an error surfaces: true makes the parser throw, and false makes it only
    // record the text.
    DataFileParser parser(true);
    const std::pair<const char*, int> names[] = {{"none", 0},        {"Guide", 1},     {"FLIPPERS", 2},
                                                 {"spookyball", 6},  {"ZenShot", 7},   {"shotextender", 8},
                                                 {"FlowerPower", 9}, {"LuckySpin", 13}};
    for (const auto& [name, kind] : names) EXPECT_EQ(ParsePowerupType(parser, name), kind) << name;
    EXPECT_THROW(ParsePowerupType(parser, "Super"), ParserException);
    EXPECT_NE(parser.ErrorText().find("Unknown powerup type"), std::string::npos);
    DataFileParser quiet(false);
    // 0 is also the value of "none", so with a quiet parser only the error text tells an unknown
    // name apart.
    EXPECT_EQ(ParsePowerupType(quiet, "Super"), 0);
    EXPECT_NE(quiet.ErrorText().find("Unknown powerup type"), std::string::npos);
}

TEST_F(StageMgrTest, RandomPicksAvoidRecentLevelsAndStartOverWhenAllAreRecent) {
    LoadTwoStages();
    std::set<std::pair<int, int>> picked;
    for (int i = 0; i < 5; ++i) {
        int s = 0, l = 0;
        // The first two numbers are the furthest stage and level reached. s and l carry the
        // current level in and the pick out. Then come the flag that honours exclusions, the
        // number of picks for which a level counts as recent, and whether to start over when
        // nothing qualifies.
        mgr.PickRandomLevel(1, 2, s, l, false, 10, true);
        EXPECT_FALSE(s == 0 && l == 0);
        picked.insert({s, l});
    }
    // Five picks, five different levels: every level but the current one is now recent.
    EXPECT_EQ(picked.size(), 5u);
    EXPECT_EQ(mgr.GetPickCounter(), 5);
    int s = 0, l = 0;
    mgr.PickRandomLevel(1, 2, s, l, false, 10, true);
    EXPECT_FALSE(s == 0 && l == 0);
    // All five other levels were recent, so the stamps were cleared before this pick, which then
    // became number 1.
    EXPECT_EQ(mgr.GetPickCounter(), 1);
    EXPECT_EQ(mgr.GetStage(s)->GetLevel(l)->mPickStamp, 1);
    // Without retry nothing is picked when nothing qualifies.
    mgr.ResetLevelPicks();
    // n / 3 and n % 3 turn 1 to 5 into (0, 1), (0, 2), (1, 0), (1, 1) and (1, 2), which is every
    // level except the current (0, 0).
    for (int n = 1; n < 6; ++n) mgr.StampLevelPicked(*mgr.GetStage(n / 3)->GetLevel(n % 3));
    s = 0, l = 0;
    mgr.PickRandomLevel(1, 2, s, l, false, 10, false);
    EXPECT_EQ(std::make_pair(s, l), std::make_pair(0, 0));
    // The counter still shows the five stamps made by hand, since the failed pick added none.
    EXPECT_EQ(mgr.GetPickCounter(), 5);
}

TEST_F(StageMgrTest, RandomPicksKeepToReachedAndIncludedLevels) {
    LoadTwoStages("ExcludeRandStages: 2\nIncludeRandLevels: s2_3\n");
    // Only the current level is reached: nothing changes, even with a retry.
    int s = 0, l = 0;
    mgr.PickRandomLevel(0, 0, s, l, false, 10, true);
    EXPECT_EQ(std::make_pair(s, l), std::make_pair(0, 0));

    std::set<std::pair<int, int>> reached, included;
    // Sixty draws from at most four candidates let each one turn up, so the sets can be compared
    // exactly.
    for (int i = 0; i < 60; ++i) {
        int rs = 0, rl = 0;
        // Exclusions are off here, so s2_1 can be picked although its stage is excluded. Reach
        // ends at stage 1, level 0, which leaves three candidates besides the current level.
        mgr.PickRandomLevel(1, 0, rs, rl, false, 0, false);
        reached.insert({rs, rl});
        // -1 stands for no current level, so (0, 0) may be picked as well. With exclusions on,
        // stage 2 offers only s2_3, which was taken back in.
        int is = -1, il = -1;
        mgr.PickRandomLevel(1, 2, is, il, true, 0, false);
        included.insert({is, il});
    }
    EXPECT_EQ(reached, (std::set<std::pair<int, int>>{{0, 1}, {0, 2}, {1, 0}}));
    EXPECT_EQ(included, (std::set<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}, {1, 2}}));
    // A gap of 0 stamps nothing.
    EXPECT_EQ(mgr.GetPickCounter(), 0);

    PlayerInfo profile;
    profile.mFurthestStage = 0;
    profile.mFurthestLevel = 0;
    // Unlike the first call in this test, this one has no current level to avoid, so the only
    // reached level is a valid pick.
    LevelInfo* only = mgr.PickRandomLevelInfo(profile, true, 10);
    EXPECT_EQ(only, mgr.GetStage(0)->GetLevel(0));
    mgr.Clear();
    EXPECT_EQ(mgr.PickRandomLevelInfo(profile, true, 10), nullptr);
}

}  // namespace
