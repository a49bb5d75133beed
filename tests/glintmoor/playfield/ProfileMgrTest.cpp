/*
 * Checks how the list of players is saved, loaded, repaired and kept within its limit, and how it
 * relates to the numbered file each player owns. Names are matched without regard to case, while
 * use stamps order the players by how recently they were selected or made. Tests write list bytes
 * or player files under temporary roots, run the manager and then compare both its state and the
 * files left on disk. Save failures are produced through a hook that makes a named file step fail.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "LittleEndianBytes.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "support/TempDir.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/SaveFailures.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

// The roots are declared before the manager, so they are set up first and outlast it.
class ProfileMgrTest : public ::testing::Test {
protected:
    // The fault hook and the recorded save failures are shared beyond one test object, so both are
    // reset to keep a failing step from reaching the next test.
    void TearDown() override {
        Platform::Files::SetFaultHook({});
        Platform::SaveFailures::Clear();
    }
    bool UserFileExists(const std::string& name) { return std::filesystem::exists(roots.user / name); }
    ZuboTest::ScopedRoots roots;
    ProfileMgr mgr;
};

TEST_F(ProfileMgrTest, SavesTheListLayoutInNameOrderAndReadsItBack) {
    ASSERT_NE(mgr.CreateProfile("bob"), nullptr);
    ASSERT_NE(mgr.CreateProfile("Al"), nullptr);
    EXPECT_EQ(mgr.CreateProfile("BOB"), nullptr);
    ASSERT_TRUE(mgr.Save());
    std::string expected =
        LittleEndianBytes().I32(1).U16(2).Str("Al").I32(2).I32(2).Str("bob").I32(1).I32(1).Bytes();
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/users.dat"), expected);

    ProfileMgr back;
    back.Load();
    ASSERT_EQ(back.Profiles().size(), 2u);
    EXPECT_EQ(back.Find("AL")->mName, "Al");
    EXPECT_EQ(back.Find("bob")->mFileNumber, 1);
    // Both counters are worked out from the loaded list, one past the highest value found.
    EXPECT_EQ(back.NextFileNumber(), 3);
    EXPECT_EQ(back.NextStamp(), 3u);
}

TEST_F(ProfileMgrTest, ReadsDuplicateNamesNewerVersionsAndDamagedLists) {
    const struct {
        const char* what;
        std::string bytes;
        int profiles;
        int nextFileNumber;
        const char* keptAs;  // null: the list file stays where it is
    } cases[] = {
        {"same name twice keeps the later",
         LittleEndianBytes().I32(1).U16(2).Str("Ann").I32(5).I32(9).Str("ANN").I32(3).I32(4).Bytes(), 1, 10,
         nullptr},
        {"stamps and numbers compare unsigned",
         LittleEndianBytes().I32(1).U16(1).Str("Z").I32(-1).I32(-2).Bytes(), 1, -1, nullptr},
        {"version 2 is left alone", LittleEndianBytes().I32(2).U16(0).Bytes(), 1, 8, ".newer"},
        {"truncated empties the list", LittleEndianBytes().I32(1).U16(3).Str("A").I32(1).Bytes(), 0, 1,
         ".unreadable"},
        {"empty file empties the list", "", 0, 1, ".unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProfileMgr m;
        m.CreateProfile("Old");
        // Uses up numbers 2 to 7 after "Old" took 1, so 8 is next. That tells a manager left
        // untouched (still 8) from one that was emptied (back to 1).
        for (int i = 0; i < 6; ++i)
            m.CreateProfile("x" + std::to_string(i)), m.DeleteProfile("x" + std::to_string(i));
        roots.user.Write("userdata/users.dat", c.bytes);
        m.Load();
        EXPECT_EQ(int(m.Profiles().size()), c.profiles);
        EXPECT_EQ(m.NextFileNumber(), c.nextFileNumber);
        // A list that cannot be used is moved aside under a new suffix with its bytes intact, so a
        // later save cannot overwrite it. Removing it afterwards gives the next case a clean
        // start.
        const std::string kept = std::string("userdata/users.dat") + (c.keptAs ? c.keptAs : "");
        EXPECT_EQ(ZuboTest::ReadBytes(roots.user / kept), c.bytes);
        EXPECT_EQ(UserFileExists("userdata/users.dat"), c.keptAs == nullptr);
        std::filesystem::remove(roots.user / kept);
    }
    ProfileMgr dup;
    roots.user.Write("userdata/users.dat", cases[0].bytes);
    dup.Load();
    EXPECT_EQ(dup.Find("ann")->mName, "ANN");
    EXPECT_EQ(dup.Find("ann")->mFileNumber, 4);
    // The next stamp also counts the dropped entry: its 5 is higher than the surviving 3, giving
    // 6.
    EXPECT_EQ(dup.NextStamp(), 6u);
}

// After a list that could not be read, the players' files are still there: a new player takes
// the first number that none of them (profile or saved game) holds.
TEST_F(ProfileMgrTest, NewFileNumbersSkipTheFilesOfPlayersTheListNoLongerNames) {
    // The count promises two players, but the data ends after the first name, so the whole list is
    // rejected.
    roots.user.Write("userdata/users.dat", LittleEndianBytes().I32(1).U16(2).Str("Ann").Bytes());
    roots.user.Write("userdata/user1.dat", "Ann's");
    roots.user.Write("userdata/user2.dat", "Bea's");
    roots.user.Write("userdata/trophy3.sav", "Cy's challenge");
    mgr.Load();
    PlayerInfo* dee = mgr.CreateProfile("Dee");
    ASSERT_NE(dee, nullptr);
    // Numbers 1 and 2 are held by profiles and 3 by a saved game alone, which leaves 4.
    EXPECT_EQ(dee->mFileNumber, 4);
    ASSERT_TRUE(dee->Save());
    ASSERT_TRUE(mgr.Save());
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/user1.dat"), "Ann's");
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/user2.dat"), "Bea's");
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/users.dat.unreadable"),
              LittleEndianBytes().I32(1).U16(2).Str("Ann").Bytes());
}

// A list naming more than 200 players keeps the 200 used most recently; the files of the others
// stay where they are.
TEST_F(ProfileMgrTest, AListOfMoreThan200PlayersKeepsTheMostRecentlyUsed) {
    LittleEndianBytes list;
    list.I32(1).U16(250);
    for (int i = 0; i < 250; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "p%03d", i);
        // Stamps rise with the number, except that the first player was used last of all.
        list.Str(name).I32(i == 0 ? 1000 : i).I32(i + 1);
    }
    roots.user.Write("userdata/users.dat", list.Bytes());
    roots.user.Write("userdata/user2.dat", "p001's");
    mgr.Load();
    ASSERT_EQ(mgr.Profiles().size(), 200u);
    // Fifty of the 250 must go, and the lowest stamps are 1 to 50: p001 to p050. p000 stays thanks
    // to its stamp of 1000, which shows that the choice goes by stamp and not by position.
    EXPECT_NE(mgr.Find("p000"), nullptr);
    EXPECT_EQ(mgr.Find("p001"), nullptr);
    EXPECT_EQ(mgr.Find("p050"), nullptr);
    EXPECT_NE(mgr.Find("p051"), nullptr);
    EXPECT_NE(mgr.Find("p249"), nullptr);
    EXPECT_EQ(mgr.NextFileNumber(), 251);
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/user2.dat"), "p001's");
    EXPECT_TRUE(UserFileExists("userdata/users.dat")) << "nothing was wrong with the file itself";
}

TEST_F(ProfileMgrTest, SelectingReadsAProfileOnceAndStampsIt) {
    EXPECT_EQ(mgr.SelectFirst(), nullptr);
    roots.user.Write("userdata/users.dat",
                     LittleEndianBytes().I32(1).U16(2).Str("b").I32(4).I32(2).Str("a").I32(7).I32(1).Bytes());
    // Gives file number 1 a known total. Loading the list supplies only name, stamp and number;
    // the total appears once the profile is selected.
    PlayerInfo saved;
    saved.mFileNumber = 1;
    saved.mAdventureTotal = 77;
    ASSERT_TRUE(saved.Save());
    mgr.Load();
    PlayerInfo* a = mgr.SelectFirst();
    ASSERT_EQ(a, mgr.Find("A"));
    EXPECT_EQ(a->mAdventureTotal, 77);
    // The highest stamp in the list is 7, so the first selection gets 8 and the next 9. The failed
    // selection of "c" takes none, which is why choosing "a" again below gives 10.
    EXPECT_EQ(a->mLastUseStamp, 8u);
    PlayerInfo* b = mgr.SelectByName("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mLastUseStamp, 9u);
    EXPECT_EQ(mgr.SelectByName("c"), nullptr);

    // Progress whose save failed survives choosing the same player again.
    a->mAdventureTotal = 90;
    // Failing the rename step leaves 77 on disk and 90 in memory. Reading the file again on
    // selection would lose the 90.
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    EXPECT_FALSE(a->SaveIfChanged());
    Platform::Files::SetFaultHook({});
    EXPECT_EQ(mgr.SelectByName("a"), a);
    EXPECT_EQ(a->mAdventureTotal, 90);
    EXPECT_TRUE(a->mChanged);
    EXPECT_EQ(a->mLastUseStamp, 10u);

    // A new profile is not read from a file: it starts with the start values.
    PlayerInfo* c = mgr.CreateProfile("c");
    ASSERT_EQ(c->mFileNumber, 3);
    // Puts another player's data where the new profile's file would be; a total of 77 instead of 0
    // would show that selecting had read it.
    roots.user.Write("userdata/user3.dat", ZuboTest::ReadBytes(roots.user / "userdata/user1.dat"));
    EXPECT_EQ(mgr.SelectByName("c"), c);
    EXPECT_EQ(c->mAdventureTotal, 0);
}

TEST_F(ProfileMgrTest, RenameMovesTheSameProfileAndKeepsItsFile) {
    PlayerInfo* p = mgr.CreateProfile("Ann");
    mgr.CreateProfile("Bea");
    p->mAdventureTotal = 500;  // not saved yet
    ASSERT_TRUE(p->Save());

    // Refused when another player holds the new name in any case, or when the old name is unknown;
    // nothing changes then.
    EXPECT_FALSE(mgr.RenameProfile("Ann", "bea"));
    EXPECT_FALSE(mgr.RenameProfile("Cy", "Dee"));
    EXPECT_EQ(mgr.Find("Ann"), p);

    // A change of case alone matches the profile's own entry and must not be refused as a
    // duplicate.
    EXPECT_TRUE(mgr.RenameProfile("ann", "ANN"));
    EXPECT_EQ(mgr.Find("Ann"), p);
    EXPECT_EQ(p->mName, "ANN");
    EXPECT_EQ(p->mFileNumber, 1);

    // Set without saving, so the value survives only if the rename keeps the same object instead
    // of loading a new one.
    p->mRetries = 3;
    EXPECT_TRUE(mgr.RenameProfile("Ann", "Zed"));
    EXPECT_EQ(mgr.Find("Ann"), nullptr);
    EXPECT_EQ(mgr.Find("zed"), p);
    EXPECT_EQ(p->mName, "Zed");
    EXPECT_EQ(p->mRetries, 3);
    EXPECT_EQ(mgr.Profiles().size(), 2u);
    EXPECT_TRUE(UserFileExists("userdata/user1.dat"));
    // The entry moves to its new place in name order: "Zed" now follows "Bea".
    EXPECT_EQ(std::prev(mgr.Profiles().end())->second.get(), p);
}

TEST_F(ProfileMgrTest, DeleteAndTheLimitEraseFilesOfTheProfileThatGoes) {
    PlayerInfo* first = mgr.CreateProfile("first");
    first->Save();
    roots.user.Write("userdata/stage1.sav", "x");
    PlayerInfo* second = mgr.CreateProfile("second");
    second->Save();
    EXPECT_FALSE(mgr.DeleteProfile("nobody"));
    EXPECT_TRUE(mgr.DeleteProfile("SECOND"));
    EXPECT_FALSE(UserFileExists("userdata/user2.dat"));
    EXPECT_TRUE(UserFileExists("userdata/user1.dat"));

    // "first" is selected later than the rest, so the least recent is the next one made.
    for (int i = 0; i < 198; ++i) mgr.CreateProfile("p" + std::to_string(i));
    mgr.SelectByName("first");
    mgr.CreateProfile("p198");
    EXPECT_EQ(mgr.Profiles().size(), 200u);
    // Writes a file for "p0", so that its removal can be seen. Neither looking a player up nor
    // saving it counts as use, and "p0" stays the least recent.
    mgr.Find("p0")->Save();
    ASSERT_TRUE(UserFileExists("userdata/user3.dat"));
    mgr.CreateProfile("new");
    EXPECT_EQ(mgr.Profiles().size(), 200u);
    EXPECT_EQ(mgr.Find("p0"), nullptr);
    EXPECT_FALSE(UserFileExists("userdata/user3.dat"));
    EXPECT_NE(mgr.Find("first"), nullptr);
    // The saved game belongs to number 1, "first", and outlives both the deletion and the eviction
    // of other players.
    EXPECT_TRUE(UserFileExists("userdata/stage1.sav"));
}

TEST_F(ProfileMgrTest, AFailedListSaveKeepsTheOldFile) {
    mgr.CreateProfile("Ann");
    ASSERT_TRUE(mgr.Save());
    std::string old = ZuboTest::ReadBytes(roots.user / "userdata/users.dat");
    mgr.CreateProfile("Bea");
    // The failure comes while the new list is being written. The old file must still hold its
    // exact bytes, and the failure must be both returned and recorded.
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "write"; });
    EXPECT_FALSE(mgr.Save());
    EXPECT_TRUE(Platform::SaveFailures::Any());
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "userdata/users.dat"), old);
}

}  // namespace
