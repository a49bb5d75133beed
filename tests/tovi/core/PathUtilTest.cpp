/*
 * Exercises the path helpers in two groups. The string functions are checked through tables and
 * need no files, while the directory functions run under temporary roots that last as long as the
 * test. Relative names given to the directory functions land under the user root, which is where
 * the tests place their files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "tovi/core/PathUtil.h"

using namespace Tovi;

TEST(PathUtil, SplittingTable) {
    EXPECT_EQ(PathFileName("a\\b/c.png"), "c.png");
    // The dot belongs to a folder, so it does not count as an extension. Below, only the last
    // extension is dropped.
    EXPECT_EQ(PathFileName("a/b.c/name", true), "name");
    EXPECT_EQ(PathFileName("dir/file.tar.gz", true), "file.tar");
    EXPECT_EQ(PathFileName("plain"), "plain");
    EXPECT_EQ(PathDirectory("a/b\\c.png"), "a/b");
    EXPECT_EQ(PathDirectory("a/b\\c.png", true), "a/b\\");
    EXPECT_EQ(PathDirectory("c.png"), "");
    EXPECT_EQ(StripTrailingSlash("a/b/"), "a/b");
    EXPECT_EQ(StripTrailingSlash("a/b"), "a/b");
    EXPECT_EQ(EnsureTrailingSlash("", true), "");
    EXPECT_EQ(EnsureTrailingSlash("a", true), "a\\");
    EXPECT_EQ(EnsureTrailingSlash("a", false), "a/");
    // A slash of either kind is enough; it is neither doubled nor replaced.
    EXPECT_EQ(EnsureTrailingSlash("a/", true), "a/");
}

TEST(PathUtil, ResolvePathFromTable) {
    // The separator of the result follows the base, and an empty base gives backslashes. A path
    // with a drive or a leading "/" ignores a "/" style base, while a leading backslash keeps the
    // base's drive.
    struct Case {
        const char* path;
        const char* base;
        const char* result;
    } cases[] = {
        {"images\\a.png", "d:\\game\\fonts", "d:\\game\\fonts\\images\\a.png"},
        {"..\\x.png", "d:\\game\\fonts", "d:\\game\\x.png"},
        {"\\x\\y.png", "d:\\game\\fonts", "d:\\x\\y.png"},
        {"e:\\other.png", "d:\\game", "e:\\other.png"},
        {"a/b\\c", "", "a\\b\\c"},
        {"./fonts/a.txt", "/opt/zubo", "/opt/zubo/fonts/a.txt"},
        {"../../up.txt", "/opt/zubo/data", "/opt/up.txt"},
        {"/abs/file", "/opt/zubo", "/abs/file"},
        {"../x", "../y", "../x"},
        {"../x", "..", "../../x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePathFrom(c.path, c.base), c.result) << c.path << " " << c.base;
}

TEST(PathUtil, CollapseParentDirs) {
    std::string p = "levels/../x";
    // Going up from the first component is refused, and the string stays untouched.
    EXPECT_FALSE(CollapseParentDirs(p));
    EXPECT_EQ(p, "levels/../x");
    p = "a/b/../d";
    EXPECT_TRUE(CollapseParentDirs(p));
    EXPECT_EQ(p, "a/d");
    // The inner pairs go first: r/a/b/../../c/../d becomes r/c/../d and then r/d.
    p = "r/a/b/../../c/../d";
    EXPECT_TRUE(CollapseParentDirs(p));
    EXPECT_EQ(p, "r/d");
}

TEST(PathUtil, TrimNumberedFilesKeepsTheLimit) {
    ZuboTest::ScopedRoots roots;
    MakeDirectories("LevelEditor");
    for (int i = 1; i <= 25; ++i) roots.user.Write("LevelEditor/autosave" + std::to_string(i) + ".dat", "x");
    roots.user.Write("LevelEditor/autosaveX.dat", "not numbered");
    // This file and the one above resemble the numbered set but must be neither counted nor
    // deleted.
    roots.user.Write("LevelEditor/autosave9.bak", "other suffix");

    std::set<int> numbers;
    ASSERT_TRUE(ListNumberedFiles("LevelEditor/autosave", ".dat", &numbers));
    EXPECT_EQ(numbers.size(), 25u);
    // With 25 files and a limit of 25 the lowest number goes, which makes room for one more. The
    // result is the highest number, 25, and not the count of files.
    EXPECT_EQ(TrimNumberedFiles("LevelEditor/autosave", ".dat", 25, true), 25);
    EXPECT_FALSE(PathExists("LevelEditor/autosave1.dat"));
    EXPECT_TRUE(PathExists("LevelEditor/autosave2.dat"));
    // Below the limit nothing more is deleted.
    EXPECT_EQ(TrimNumberedFiles("LevelEditor/autosave", ".dat", 25, true), 25);
    EXPECT_TRUE(PathExists("LevelEditor/autosave2.dat"));
    // No match gives 0.
    EXPECT_EQ(TrimNumberedFiles("LevelEditor/none", ".dat", 25, true), 0);
    // A '%' in a name is taken literally.
    roots.user.Write("LevelEditor/50%off7.dat", "x");
    EXPECT_EQ(TrimNumberedFiles("LevelEditor/50%off", ".dat", 25, false), 7);
}

TEST(PathUtil, DeleteDirectoryTreeAndMakeDirectories) {
    ZuboTest::ScopedRoots roots;
    MakeDirectories("_dump/a/b");
    EXPECT_TRUE(PathExists("_dump/a/b"));
    roots.user.Write("_dump/a/b/f.png", "x");
    // A one-character name is refused outright.
    EXPECT_FALSE(DeleteDirectoryTree("_"));  // too short
    EXPECT_TRUE(DeleteDirectoryTree("_dump"));
    EXPECT_FALSE(PathExists("_dump"));
    EXPECT_FALSE(DeleteDirectoryTree("_dump"));  // nothing there
}
