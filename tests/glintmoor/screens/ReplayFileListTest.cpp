/*
 * Runs the list of saved replays against real files in temporary folders. Put writes files, Scan
 * collects them, and Names shows the order that Sort leaves, while renames and paths are checked
 * by reading the bytes back. A second test covers the filter for typed characters.
 */
#include "glintmoor/screens/ReplayFileList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/platform/Files.h"

using Tovi::ReplayFileList;

namespace {

std::vector<std::string> Names(const ReplayFileList& list) {
    std::vector<std::string> names;
    for (const auto& entry : list.entries) names.push_back(entry.name);
    return names;
}

// ASSERT_TRUE returns from the function on failure and therefore needs one that returns void.
void Put(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(Tovi::Platform::Files::WriteFile("userdata/replays/" + name + ".zubo", bytes));
}

TEST(ReplayFileListTest, ScanSortRenameAndDeleteInTheReplaysFolder) {
    ZuboTest::ScopedRoots roots;
    Put("Replay1", "one");
    Put("Replay7", "seven");
    Put("replay3", "three");
    Put("my best (2)", "best");
    Put("\xc3\xa9t\xc3\xa9", "summer");

    ReplayFileList list;
    list.Scan();
    // The highest number in use is 7, so 8 is proposed; the gaps at 2 and 4 are not filled.
    EXPECT_EQ(list.ProposedName(), "Replay8");
    list.Sort(false);
    // Names are shown with a capital first letter whatever the file is called, so replay3 appears
    // as Replay3. The name starting outside ASCII is left as it is and sorts last.
    const std::vector<std::string> byName = {"My best (2)", "Replay1", "Replay3", "Replay7",
                                             "\xc3\xa9t\xc3\xa9"};
    EXPECT_EQ(Names(list), byName);
    // Files written one after another may share a time stamp. Distinct made-up times, rising in
    // name order, make the newest-first order exactly the reverse.
    for (size_t i = 0; i < list.entries.size(); ++i) list.entries[i].lastWrite = int64_t(i);
    list.Sort(true);
    EXPECT_EQ(Names(list).front(), "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(Names(list).back(), "My best (2)");

    // The lower-case file is still reached by its shown name.
    ASSERT_TRUE(list.FileExists("Replay3"));
    std::string bytes;
    ASSERT_TRUE(Tovi::Platform::Files::ReadFile(list.PathOf("Replay3"), bytes));
    EXPECT_EQ(bytes, "three");

    using R = ReplayFileList::RenameResult;
    // A new name differing only in case counts as no change, not as a clash with the file itself.
    EXPECT_EQ(list.Rename("Replay3", "replay3"), R::kUnchanged);
    EXPECT_EQ(list.Rename("Replay3", "Replay7"), R::kTargetExists);
    EXPECT_EQ(list.Rename("Replay3", "old shot"), R::kRenamed);
    EXPECT_FALSE(list.FileExists("Replay3"));
    ASSERT_TRUE(Tovi::Platform::Files::ReadFile("userdata/replays/Old shot.zubo", bytes));
    EXPECT_EQ(bytes, "three");
    EXPECT_EQ(list.Rename("Nothing", "Else"), R::kFailed);

    // A name that would lead out of the replays folder gets an empty path.
    EXPECT_EQ(list.PathOf("../escape"), "");
}

// The first character is held to a stricter rule: a bracket or space is refused there but accepted
// later. Dots, slashes and colons are refused in later places.
TEST(ReplayFileListTest, TheNameFieldTakesSimpleNamesOnly) {
    const struct {
        char ch;
        bool first, allowed;
    } cases[] = {
        {'a', true, true},   {'7', true, true},   {'(', true, false},   {' ', true, false},
        {'(', false, true},  {' ', false, true},  {'-', false, true},   {'_', false, true},
        {'.', false, false}, {'/', false, false}, {'\\', false, false}, {':', false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplayFileList::AllowChar(c.ch, c.first), c.allowed) << c.ch << c.first;
}

}  // namespace
