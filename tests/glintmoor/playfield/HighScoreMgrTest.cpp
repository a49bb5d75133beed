/*
 * Checks the high-score lists: how they are filled with computer entries, how a score gets in, and
 * how they are saved and read back. Asking HighScoreMgr for a key's list creates and fills it,
 * SubmitScore ranks a score and saves when it inserts one, and Load replaces what is in memory.
 * Each test works in its own temporary user folder, and several write the file byte by byte to pin
 * its layout. Fault hook and save-failure record are global, so they are cleared after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "LittleEndianBytes.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "support/TempDir.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/SaveFailures.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

// Keeps the list's order, so comparing two results checks the ranking as well as the values.
std::vector<int32_t> Scores(const HighScoreMgr::List& list) {
    std::vector<int32_t> scores;
    for (const HighScoreEntry& e : list) scores.push_back(e.mScore);
    return scores;
}

class HighScoreMgrTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A hook left in place would make saves in later tests fail.
        Platform::Files::SetFaultHook({});
        Platform::SaveFailures::Clear();
    }
    std::string File() { return ZuboTest::ReadBytes(roots.user / "userdata/highscores.dat"); }
    ZuboTest::ScopedRoots roots;
    HighScoreMgr mgr;
};

TEST_F(HighScoreMgrTest, NewListsHoldTenComputerEntries) {
    // An empty key has no list.
    EXPECT_EQ(mgr.GetScores(""), nullptr);
    HighScoreMgr::List* level = mgr.GetScores("Level1");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(Scores(*level), (std::vector<int32_t>{150000, 140000, 135000, 130000, 125000, 120000, 115000,
                                                    110000, 105000, 100000}));
    HighScoreMgr::List* adventure = mgr.GetScores("_adventure");
    EXPECT_EQ(adventure->front().mScore, 20000000);
    EXPECT_EQ((*adventure)[1].mScore, 18000000);
    EXPECT_EQ(adventure->back().mScore, 10000000);
    // Only the exact key is the adventure's; other letter cases share its list all the same.
    EXPECT_EQ(mgr.GetScores("_ADVENTURE"), adventure);
    EXPECT_EQ(mgr.GetScores("LEVEL1"), level);
    // Needs a new manager: in the first one this key would find the adventure list that already
    // exists. Which entries a list gets is decided when it is filled.
    HighScoreMgr other;
    EXPECT_EQ(other.GetScores("_Adventure")->front().mScore, 150000);
    for (const HighScoreEntry& e : *level) {
        EXPECT_FALSE(e.mIsPlayer);
        EXPECT_FALSE(e.mName.empty());
        EXPECT_LE(e.mName.size(), 12u);
    }
    // With true a list is returned only once it holds a player's score, which the submission below
    // adds.
    EXPECT_EQ(mgr.GetScores("Level1", true), nullptr);
    EXPECT_TRUE(mgr.SubmitScore("level1", "Me", 100001, true, false));
    EXPECT_EQ(mgr.GetScores("Level1", true), level);
}

// A key's computer entries get the same names each time its list is filled: after a reload that
// empties the lists, in another run, under another letter case; another key draws its own.
TEST_F(HighScoreMgrTest, AKeysComputerNamesAreTheSameEachTimeItsListIsFilled) {
    // Copies the names, because Load empties the lists they come from.
    const auto names = [](const HighScoreMgr::List& list) {
        std::vector<std::string> all;
        for (const HighScoreEntry& e : list) all.push_back(e.mName);
        return all;
    };
    const std::vector<std::string> first = names(*mgr.GetScores("snow_1"));
    // Filling another list in between shows that the names do not depend on the order in which
    // lists are asked for.
    mgr.GetScores("snow_2");
    EXPECT_FALSE(mgr.Load());  // no file: every list emptied
    EXPECT_EQ(names(*mgr.GetScores("snow_1")), first);
    HighScoreMgr other;
    EXPECT_EQ(names(*other.GetScores("SNOW_1")), first);
    EXPECT_NE(names(*other.GetScores("snow_2")), first);
}

TEST_F(HighScoreMgrTest, SubmittingToAFullList) {
    const struct {
        // A tie ranks below the entry already there, so 150000 comes second and 100000, equal to
        // the tenth, does not get in. Asking without inserting still answers true, but the
        // position stays -1 and nothing is saved.
        const char* what;
        int32_t score;
        bool insert;
        bool makesIt;
        int position;
    } cases[] = {
        {"equal to the tenth", 100000, true, false, -1},
        {"one more than the tenth", 100001, true, true, 9},
        {"equal to the top stays below it", 150000, true, true, 1},
        {"above the top", 150001, true, true, 0},
        {"zero", 0, true, false, -1},
        {"negative", -5, true, false, -1},
        {"asked only", 200000, false, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that the file's existence shows whether this case saved.
        ZuboTest::ScopedRoots fresh;
        HighScoreMgr m;
        std::vector<int32_t> before = Scores(*m.GetScores("L"));
        // No case expects -2, so SubmitScore has to write the position itself, even for a score
        // that fails.
        int position = -2;
        EXPECT_EQ(m.SubmitScore("L", "Me", c.score, c.insert, false, &position), c.makesIt);
        EXPECT_EQ(position, c.position);
        std::vector<int32_t> after = Scores(*m.GetScores("L"));
        ASSERT_EQ(after.size(), 10u);
        bool inserted = c.position >= 0;
        EXPECT_EQ(std::filesystem::exists(fresh.user / "userdata/highscores.dat"), inserted);
        if (!inserted) {
            EXPECT_EQ(after, before);
            continue;
        }
        EXPECT_EQ(after[size_t(c.position)], c.score);
        EXPECT_TRUE((*m.GetScores("L"))[size_t(c.position)].mIsPlayer);
        // Inserting pushes out the tenth entry, 100000. The last is then the former ninth, 105000,
        // unless the new score took that place itself.
        EXPECT_EQ(after.back(), c.position == 9 ? 100001 : 105000);
    }
}

TEST_F(HighScoreMgrTest, ReloadFirstDecidesOnWhatTheFileHolds) {
    HighScoreMgr::List* list = mgr.GetScores("L");
    (*list)[9].mScore = 50;  // in memory only
    // The file holds a full list whose lowest is 500.
    LittleEndianBytes b;
    b.I32(2).I32(1).Str("l").I32(10);
    // The tenth score is 1000 - 50 * 9 = 550.
    for (int i = 0; i < 10; ++i) b.Str("cpu").I32(1000 - 50 * i);
    roots.user.Write("userdata/highscores.dat", b.Bytes());
    // Without inserting, the answer comes from memory, where 100 beats the 50 set above. The next
    // call inserts, so it reloads first and 100 loses to 550. The order matters, since that reload
    // replaces the 50.
    EXPECT_TRUE(mgr.SubmitScore("L", "Me", 100, false, true));
    EXPECT_FALSE(mgr.SubmitScore("L", "Me", 100, true, true));
    EXPECT_EQ(mgr.GetScores("L")->back().mScore, 550);
    // 600 ties with the ninth entry, goes in below it and pushes out 550.
    EXPECT_TRUE(mgr.SubmitScore("L", "Me", 600, true, true));
    EXPECT_EQ(mgr.GetScores("L")->back().mScore, 600);
}

TEST_F(HighScoreMgrTest, SavesTheLayoutAndReadsItBack) {
    mgr.SubmitScore("b", "Me", 120000, true, false);
    mgr.GetScores("A");
    ASSERT_TRUE(mgr.Save());
    std::string file = File();
    LittleEndianBytes head;
    // Version, number of lists, then each list's key and entry count. "A" comes first although "b"
    // was created first, so lists are written in key order.
    head.I32(2).I32(2).Str("A").I32(10);
    ASSERT_EQ(file.substr(0, head.Bytes().size()), head.Bytes());
    size_t at = head.Bytes().size();
    for (const HighScoreEntry& e : *mgr.GetScores("A")) {
        std::string entry = LittleEndianBytes().Str(e.mName).I32(e.mScore).Bytes();
        EXPECT_EQ(file.substr(at, entry.size()), entry);
        at += entry.size();
    }
    // Seven bytes: a two-byte length, the letter and a four-byte count.
    EXPECT_EQ(file.substr(at, 7), LittleEndianBytes().Str("b").I32(10).Bytes());

    HighScoreMgr back;
    EXPECT_TRUE(back.Load());
    EXPECT_EQ(Scores(*back.GetScores("B")), Scores(*mgr.GetScores("b")));
    // An entry is stored as name and score alone, so after loading nothing marks "Me" as a player.
    EXPECT_EQ(back.GetScores("b", true), nullptr);
}

TEST_F(HighScoreMgrTest, ReadsOldDamagedAndOverlongFiles) {
    LittleEndianBytes overlong;
    overlong.I32(3).I32(1).Str("L").I32(12);
    for (int i = 0; i < 12; ++i) overlong.Str("n").I32(1000 - i);
    LittleEndianBytes partial;
    // The second list promises five entries but breaks off after the second name, so one complete
    // entry, 9, is left.
    partial.I32(2).I32(2).Str("K").I32(1).Str("k").I32(7).Str("L").I32(5).Str("n").I32(9).Str("n");
    const struct {
        const char* what;
        std::string bytes;
        bool read;
        std::vector<int32_t> listL;
    } cases[] = {
        {"version 1 holds no lists", LittleEndianBytes().I32(1).I32(1).Str("L").Bytes(), true, {}},
        {"a newer version reads as 2, the first ten kept",
         overlong.Bytes(),
         true,
         {1000, 999, 998, 997, 996, 995, 994, 993, 992, 991}},
        {"a fault keeps what was read", partial.Bytes(), false, {9}},
        {"counts past the end",
         LittleEndianBytes().I32(2).I32(0x7FFFFFFF).Str("L").I32(0x7FFFFFFF).Bytes(),
         false,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        roots.user.Write("userdata/highscores.dat", c.bytes);
        HighScoreMgr m;
        m.GetScores("Other");
        EXPECT_EQ(m.Load(), c.read);
        // A damaged file is kept from the next save.
        EXPECT_EQ(File(), c.read ? c.bytes : "");
        if (!c.read) {
            EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/highscores.dat.unreadable"), c.bytes);
            // Otherwise the copy from this case could satisfy the check in the next one.
            std::filesystem::remove(roots.user / "userdata/highscores.dat.unreadable");
        }
        // An empty list is filled with computer entries when asked for, hence 150000 at the top. A
        // list that was read with fewer than ten entries is not topped up.
        if (c.listL.empty()) {
            EXPECT_EQ(m.GetScores("L")->front().mScore, 150000);
        } else {
            EXPECT_EQ(Scores(*m.GetScores("L")), c.listL);
        }
    }
    EXPECT_FALSE(HighScoreMgr().Load());
    std::filesystem::remove(roots.user / "userdata/highscores.dat");
    EXPECT_FALSE(mgr.Load());
}

TEST_F(HighScoreMgrTest, AFailedSaveIsReportedAndKeepsTheOldFile) {
    mgr.SubmitScore("L", "Me", 200000, true, false);
    std::string old = File();
    // Returning true makes that step of the write fail.
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "flush"; });
    // The result says whether the score made the list, not whether the save worked.
    EXPECT_TRUE(mgr.SubmitScore("L", "Me", 300000, true, false));
    EXPECT_TRUE(Platform::SaveFailures::Any());
    EXPECT_EQ(File(), old);
    Platform::Files::SetFaultHook({});
    // A save that succeeds also clears the recorded failure.
    EXPECT_TRUE(mgr.Save());
    EXPECT_FALSE(Platform::SaveFailures::Any());
}

}  // namespace
