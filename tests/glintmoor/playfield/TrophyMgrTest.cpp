/*
 * Loads trophy tables from a temporary content folder and checks the pages and trophies that
 * TrophyMgr builds from them. The manager is given a lookup function for character names, so
 * opponents can be resolved without the game's real characters. One table shows how keys inherit,
 * accumulate or replace each other, and a list of bad tables must each fail with its message and
 * leave nothing loaded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glintmoor/playfield/TrophyMgr.h"
#include "support/TempDir.h"
#include "tovi/core/TextUtil.h"

using namespace Tovi;

namespace {

// Stands in for the character list, ignoring case. -1 means unknown, which the manager reports as
// "Character not found".
int FindTestCharacter(const std::string& name) {
    const std::string lower = ToLowerCase(name);
    return lower == "pim" ? 0 : lower == "bobble" ? 1 : -1;
}

class TrophyMgrTest : public ::testing::Test {
protected:
    void Write(const std::string& text) {
        roots.content.Write("levels/trophy.cfg", text);
        // a1 is the one level file that exists, so any other named level in a table is an error.
        roots.content.Write("levels/a1.dat", "");
    }
    ZuboTest::ScopedRoots roots;
    TrophyMgr mgr{FindTestCharacter};
};

TEST_F(TrophyMgrTest, ReadsEveryKey) {
    Write(
        "// Challenges\n"
        "Page \"P1\" {\n"
        "  Desc: Page one, not this\n"
        "  Trophy \"Early\" {\n    Id: 1\n  }\n"
        "  SmallDesc: \"Short, page\"\n"
        "  trophy \"T2\" {\n"
        "    ID: 2\n"
        "    Desc: \"Long, text\"\n"
        "    Levels: a1, Rand2, PICK, \"random\"\n"
        "    Opponents: pim, None\n"
        "    Opponents: RAND\n"
        "    OpponentDifficulty: 1, 2, 0\n"
        "    Balls: 7\n    NumOrange: 12\n    Lives: 3\n"
        "    ScoreReq: 50000\n"
        "    ClearLevel: y\n"
        "  }\n"
        "  Trophy \"T3\" {\n    Id: 3\n    SmallDesc: Own\n    ScoreReq: 50000\n    ScoreReset: true\n"
        "    Levels: a1\n    Levels: pick\n  }\n"
        "}\n"
        "IncludeFile: page2.cfg\n");
    // The included page has no label and its trophy has a negative id; both are accepted.
    roots.content.Write("levels/page2.cfg", "Page {\n Trophy {\n Id: -4\n }\n}\n");
    ASSERT_TRUE(mgr.Load()) << mgr.GetError();

    ASSERT_EQ(mgr.GetPageCount(), 2);
    TrophyPage* one = mgr.GetPage(0);
    EXPECT_EQ(one->mLabel, "P1");
    EXPECT_EQ(one->mDesc, "Page one");
    EXPECT_EQ(one->mSmallDesc, "Short, page");
    ASSERT_EQ(one->mTrophies.size(), 3u);
    // The page's short description is inherited only once read.
    const TrophyInfo& early = *one->mTrophies[0];
    EXPECT_EQ(early.mLabel, "Early");
    // The trophy comes before the page's SmallDesc line, so there was nothing to inherit yet. T2
    // comes after it and gets the text.
    EXPECT_EQ(early.mSmallDesc, "");
    // Score reset is on by default. ScoreReq turns it off, as in T2, and the ScoreReset line that
    // follows it in T3 turns it on again.
    EXPECT_TRUE(early.mScoreReset);
    EXPECT_EQ(early.GetOpponent(0), nullptr);

    const TrophyInfo& t2 = *one->mTrophies[1];
    EXPECT_EQ(mgr.FindTrophy(2), &t2);
    EXPECT_EQ(t2.mDesc, "Long, text");
    EXPECT_EQ(t2.mSmallDesc, "Short, page");
    // Entries keep the spelling of the file, including the words that ask for a random or chosen
    // level.
    EXPECT_EQ(t2.mLevels, (std::vector<std::string>{"a1", "Rand2", "PICK", "random"}));
    // The two Opponents lines add up to three entries. Levels behaves differently: in T3 the
    // second line replaces the first.
    ASSERT_EQ(t2.mOpponents.size(), 3u);
    EXPECT_EQ(t2.mOpponents[0].character, 0);
    EXPECT_EQ(t2.mOpponents[0].skill, 1);
    EXPECT_EQ(t2.mOpponents[1].character, TrophyInfo::kNoOpponent);
    // Difficulties go to opponents by position, so the empty seat takes the second value too.
    EXPECT_EQ(t2.mOpponents[1].skill, 2);
    EXPECT_EQ(t2.mOpponents[2].character, TrophyInfo::kRandomOpponent);
    // An index past the end still gives an opponent, here the third of three, whereas a negative
    // one gives null.
    EXPECT_EQ(t2.GetOpponent(5), &t2.mOpponents[2]);
    EXPECT_EQ(t2.GetOpponent(-1), nullptr);
    EXPECT_EQ(t2.mBalls, 7);
    EXPECT_EQ(t2.mNumOrange, 12);
    EXPECT_EQ(t2.mLives, 3);
    EXPECT_EQ(t2.mScoreReq, 50000);
    EXPECT_FALSE(t2.mScoreReset);
    EXPECT_TRUE(t2.mClearLevel);
    EXPECT_FALSE(t2.mWon);

    const TrophyInfo& t3 = *one->mTrophies[2];
    EXPECT_EQ(t3.mSmallDesc, "Own");
    EXPECT_TRUE(t3.mScoreReset);
    EXPECT_EQ(t3.mLevels, (std::vector<std::string>{"pick"}));

    EXPECT_EQ(mgr.GetPage(1)->mLabel, "");
    EXPECT_EQ(mgr.FindTrophy(-4), mgr.GetPage(1)->mTrophies[0].Get());
    EXPECT_EQ(mgr.GetTrophyCount(), 4);
    EXPECT_EQ(mgr.FindTrophy(9), nullptr);
    EXPECT_EQ(mgr.GetPage(2), nullptr);
    EXPECT_EQ(mgr.GetPage(-1), nullptr);
}

TEST_F(TrophyMgrTest, EveryErrorLeavesTheTableEmpty) {
    const std::string good = "Page {\nTrophy {\nId: 1\n}\n}\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {good + "Page {\nTrophy {\nLevels: a1\n}\n}\n", "Must specifty trophy id. (trophy.cfg:9)"},
        {good + "Page {\nTrophy {\nId: 1\n}\n}\n", "Id already exists: 1"},
        {"Page {\nTrophy {\nId: 1\nOpponents: Pim, Bobble, Rand\nOpponentDifficulty: 1, 2\n}\n}\n",
         "OpponentDifficulty must have same number of entries as the number of opponents.  And be specified "
         "second. (trophy.cfg:5)"},
        {"Page {\nTrophy {\nId: 1\nOpponentDifficulty: 1\nOpponents: Pim\n}\n}\n",
         "OpponentDifficulty must have same number"},
        {"Page {\nTrophy {\nId: 1\nOpponents: Pim, Bob\n}\n}\n", "Character not found: Bob (trophy.cfg:4)"},
        {"Page {\nTrophy {\nId: 1\nLevels: rand, a1, zz\n}\n}\n", "Level file not found: zz"},
        {"Page {\nTrophy {\nId: 1\nLevels: ../levels/a1\n}\n}\n", "Level file not found: ../levels/a1"},
        {"Id: 1\n", "Unexpected stuff"},
        {"Page {\nTrophy {\nId: 1\nFoo: 2\n}\n}\n", "Unexpected Key - Foo"},
        {"Page {\nId: 1\n}\n", "Unexpected Key - Id"},
        {"Page {\nTrophy {\nTrophy {\n}\n}\n}\n", "Unexpected Group - Trophy"},
        {"Page {\nPage {\n}\n}\n", "Unexpected Group - Page"},
        {"Trophy {\nId: 1\n}\n", "Unexpected Group - Trophy"},
        {"Page {\nTrophy {\nId: x\n}\n}\n", "(trophy.cfg:3)"},
    };
    for (const auto& c : cases) {
        Write(c.text);
        // In the first two cases trophy 1 has been read correctly before the error, so the lookup
        // of id 1 below shows that it is dropped as well. The path ../levels/a1 is refused even
        // though it leads to an existing file.
        EXPECT_FALSE(mgr.Load()) << c.text;
        EXPECT_EQ(mgr.GetError().rfind("Trophy error: ", 0), 0u) << mgr.GetError();
        EXPECT_NE(mgr.GetError().find(c.error), std::string::npos) << mgr.GetError();
        EXPECT_EQ(mgr.GetPageCount(), 0);
        EXPECT_EQ(mgr.GetTrophyCount(), 0);
        EXPECT_EQ(mgr.FindTrophy(1), nullptr);
    }
    EXPECT_FALSE(mgr.Load("levels/none.cfg"));
    EXPECT_NE(mgr.GetError().find("Unable to open file: levels/none.cfg"), std::string::npos)
        << mgr.GetError();
}

TEST_F(TrophyMgrTest, OnlyNamedLevelsNeedFiles) {
    // These words, in any case and with a number after rand, ask for a level to be chosen, so no
    // file is looked up for them.
    for (const char* entry : {"rand", "Rand2", "RANDOM", "pick", "PICK"})
        EXPECT_FALSE(TrophyMgr::NamesLevelFile(entry)) << entry;
    // The match covers the whole word: a shortened "ran" or a longer "picks" counts as a file
    // name, and so does an empty entry.
    for (const char* entry : {"ran", "picks", "a1", ""})
        EXPECT_TRUE(TrophyMgr::NamesLevelFile(entry)) << entry;
}

}  // namespace
