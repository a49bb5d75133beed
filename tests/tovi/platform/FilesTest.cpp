/*
 * File access is checked here on real temporary folders: a content folder that is only read and a
 * player's folder that takes precedence and receives the writes. The fixture sets up both roots,
 * and most tests place files in them directly, call Files with a game-style path, then look at the
 * disk itself. Failures are provoked through the fault hook, which is asked at each named step of
 * a save, or through real obstacles such as links, locks and folder rights. Tests that need a
 * killed process or another user fork a child, and the parent judges by its exit status and by
 * what it leaves. The hook and the player's folder are process-wide, so whoever changes them must
 * put them back.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

using Tovi::Platform::Files;
using Tovi::Platform::Paths;
using ZuboTest::ReadBytes;

namespace {

class FilesTest : public ::testing::Test {
protected:
    // The hook is static and may capture locals of the test, so it must not outlast the test that
    // set it.
    void TearDown() override { Files::SetFaultHook(nullptr); }
    ZuboTest::ScopedRoots roots;
};

}  // namespace

TEST_F(FilesTest, ReadsPlayerCopyFirstThenContentWithAnyCaseAndSeparator) {
    roots.content.Write("Levels/Stage1.DAT", "content");
    std::string data;
    ASSERT_TRUE(Files::ReadFile("levels\\stage1.dat", data));
    EXPECT_EQ(data, "content");

    roots.user.Write("Levels/Stage1.DAT", "player");
    ASSERT_TRUE(Files::ReadFile("levels/stage1.dat", data));
    EXPECT_EQ(data, "player");
    EXPECT_FALSE(Files::ReadFile("levels/missing.dat", data));
}

TEST_F(FilesTest, OnlyRegularFilesAreReadAndNoneWaitedOnOrReadPastItsLimit) {
    constexpr size_t kLimit = 100;
    std::string data, error;
    for (const ZuboTest::SpecialFileCase& c : ZuboTest::SpecialFileCases()) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = roots.user / "levels/special.dat";
        // One byte over the limit, for the kinds where size matters, so that 101 bytes are refused
        // where 100 are read below.
        ZuboTest::MakeSpecialFile(c.kind, path, kLimit + 1);
        // Filled beforehand so that the emptiness check proves a failed read clears its output and
        // does not merely leave it alone.
        data = "left over";
        EXPECT_FALSE(Files::ReadFile("levels\\special.dat", data, false, kLimit, &error));
        EXPECT_TRUE(data.empty());
        EXPECT_NE(error.find("'" + path.string() + "' " + c.expected), std::string::npos) << error;
        std::filesystem::remove_all(path);
    }
    // A file of the limit's size is read; one that says it is empty but goes on is cut off.
    roots.user.Write("exact.dat", std::string(kLimit, 'x'));
    EXPECT_TRUE(Files::ReadFile("exact.dat", data, false, kLimit, &error));
    EXPECT_EQ(data.size(), kLimit);
    // Files under /proc report a size of 0 yet deliver text, so a check of the reported size alone
    // would pass. The limit has to hold while bytes are being read.
    EXPECT_FALSE(Files::ReadFile("/proc/self/status", data, false, 10, &error));
    EXPECT_NE(error.find("is too large: more than 10 bytes is not read"), std::string::npos) << error;
    EXPECT_FALSE(Files::ReadFile("missing.dat", data, false, kLimit, &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    // 16 << 20 is 16777216 bytes, a whole number of megabytes, and is shown in MB; 8000 is not and
    // is shown in bytes.
    EXPECT_EQ(Files::SizeText(16 << 20), "16 MB");
    EXPECT_EQ(Files::SizeText(8000), "8000 bytes");
}

TEST_F(FilesTest, WritesNeverReachTheContentFolder) {
    roots.content.Write("properties/settings.xml", "original");
    ASSERT_TRUE(Files::MakeDirectory("properties"));
    ASSERT_TRUE(Files::WriteFile("properties\\settings.xml", "changed"));
    // An absolute path inside the content folder is moved to the player's folder too.
    ASSERT_TRUE(Files::WriteFile((roots.content.Path() / "properties/settings.xml").string(), "again"));
    // The path is redirected to the player's folder, where other.xml was never written, so there
    // is nothing to erase.
    EXPECT_FALSE(Files::Erase((roots.content.Path() / "properties/other.xml").string()));

    EXPECT_EQ(ReadBytes(roots.content / "properties/settings.xml"), "original");
    EXPECT_EQ(ReadBytes(roots.user / "properties/settings.xml"), "again");
}

TEST_F(FilesTest, TextReadDropsOnlyTheCrOfCrlf) {
    // The lone CR between "two" and "three" separates dropping the CR of a line end from dropping
    // every CR.
    roots.user.Write("a.txt", "one\r\ntwo\rthree\r\n");
    std::string data;
    ASSERT_TRUE(Files::ReadFile("a.txt", data, true));
    EXPECT_EQ(data, "one\ntwo\rthree\n");
    ASSERT_TRUE(Files::ReadFile("a.txt", data, false));
    EXPECT_EQ(data, "one\r\ntwo\rthree\r\n");
}

TEST_F(FilesTest, FailedSafeWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(Files::WriteFile("profile.dat", "old"));
    for (const char* step : {"open", "write", "flush", "rename"}) {
        SCOPED_TRACE(step);
        // Returning true makes the step fail. One step fails in each round and the others go
        // through, so the save is stopped at four different depths.
        Files::SetFaultHook([&](std::string_view s) { return s == step; });
        std::string error;
        EXPECT_FALSE(Files::WriteFile("profile.dat", "new data", &error));
        EXPECT_NE(error.find("profile.dat"), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(roots.user / "profile.dat"), "old");
    }
    // No temporary file is left behind.
    auto entries = Files::List("*");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "profile.dat");
}

TEST_F(FilesTest, EraseTreeRemovesLinksWithoutFollowingThem) {
    ZuboTest::TempDir outside;
    outside.Write("keep/precious.txt", "mine");
    roots.user.Write("_dump/a/b.txt", "x");
    // One link leads to a folder and one to a file, at different depths, since following either
    // would destroy something outside the tree.
    ASSERT_EQ(symlink((outside.Path() / "keep").c_str(), (roots.user / "_dump/a/link").c_str()), 0);
    ASSERT_EQ(symlink((outside.Path() / "keep/precious.txt").c_str(), (roots.user / "_dump/f").c_str()), 0);

    EXPECT_TRUE(Files::EraseTree("_dump"));
    EXPECT_FALSE(std::filesystem::exists(roots.user / "_dump"));
    EXPECT_EQ(ReadBytes(outside / "keep/precious.txt"), "mine");
}

TEST_F(FilesTest, ListMergesBothRootsWithWildcards) {
    roots.content.Write("levels/a.dat", "");
    roots.content.Write("levels/B.DAT", "");
    roots.content.Write("levels/readme", "");
    // This name is in both roots and must be listed once, not twice.
    roots.user.Write("levels/a.dat", "");
    roots.user.Write("levels/c.dat", "");
    std::vector<std::string> names;
    for (const auto& e : Files::List("Levels\\*.dat")) names.push_back(e.name);
    // Sorted because the order of the listing is not part of what is promised here. Capitals sort
    // before small letters, which puts "B.DAT" first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B.DAT", "a.dat", "c.dat"}));
    // The four are a.dat, B.DAT, readme and c.dat.
    EXPECT_EQ(Files::List("levels/*.*").size(), 4u);  // "*.*" also matches "readme"
}

TEST(Wildcard, Table) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "abc", true},
        {"*.*", "abc", true},
        {"*.*", "a.b", true},
        {"a?c", "ABC", true},
        {"a?c", "ac", false},
        {"*.png", "x.png.bak", false},
        {"auto*.dat", "autosave12.dat", true},
        {"*b*", "aaa", false},
        {"", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Files::MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(PathsTest, SimpleNames) {
    // "x..y" is good because two dots are refused only as the whole name or as a path step, not
    // inside a name.
    for (const char* good : {"a.dat", "My Level", "x..y"}) EXPECT_TRUE(Paths::IsSimpleName(good)) << good;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "c:x", "../x"})
        EXPECT_FALSE(Paths::IsSimpleName(bad)) << bad;
}

TEST_F(FilesTest, FirstSaveMakesTheMissingFoldersAndAFailedOneSaysWhy) {
    ZuboTest::TempDir fresh;
    Paths::SetUserDir(fresh / "share/zubo");  // a fresh install: not made yet
    std::string error;
    EXPECT_TRUE(Files::WriteFile("saves/slot.dat", "one", &error)) << error;
    EXPECT_EQ(ReadBytes(fresh / "share/zubo/saves/slot.dat"), "one");
    EXPECT_TRUE(Files::AppendFile("logs/a.txt", "x", &error)) << error;
    EXPECT_TRUE(Files::AppendFile("logs/a.txt", "y", &error)) << error;
    EXPECT_EQ(ReadBytes(fresh / "share/zubo/logs/a.txt"), "xy");

    // With a regular file as a parent, no folder can be made beneath it. This fails for root as
    // well, which a test based on folder rights would not.
    fresh.Write("blocked", "a file where a folder should be");
    Paths::SetUserDir(fresh / "blocked/zubo");
    EXPECT_FALSE(Files::WriteFile("slot.dat", "two", &error));
    EXPECT_NE(error.find("blocked/zubo/slot.dat': Not a directory"), std::string::npos) << error;
    EXPECT_FALSE(Files::AppendFile("a.txt", "z", &error));
    EXPECT_NE(error.find("Not a directory"), std::string::npos) << error;
    // The setting is process-wide, so the fixture's folder is put back before fresh is destroyed.
    Paths::SetUserDir(roots.user.Path());
}

TEST_F(FilesTest, StaleTemporariesOfKilledSavesAreRemoved) {
    // Saves killed between the temporary file and its rename, at two depths.
    for (const char* name : {"profile.dat", "users/a/b/c.dat"}) {
        // The save runs in a child because it has to die halfway. The hook and the lost state stay
        // in that process, while the files it made remain for the parent to find.
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Files::SetFaultHook([](std::string_view step) {
                // At this step the temporary file exists but has not taken the final name. _exit
                // ends the child without running destructors or exit handlers inherited from the
                // parent, as a kill would.
                if (step == "rename") _exit(0);
                return false;
            });
            Files::WriteFile(name, "lost");
            // Reached only if the save never came to the rename step; the status 1 then fails the
            // parent's check.
            _exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<std::filesystem::path> killed;
    for (auto& e : std::filesystem::recursive_directory_iterator(roots.user.Path()))
        if (e.is_regular_file()) killed.push_back(e.path());
    ASSERT_EQ(killed.size(), 2u);
    for (const auto& p : killed) EXPECT_TRUE(Files::IsTemporaryName(p.filename().string())) << p;

    // Two minutes back makes a file old enough to count as abandoned, so the test need not wait.
    auto age = [](const std::filesystem::path& p) {
        std::filesystem::last_write_time(
            p, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2));
    };
    for (const auto& p : killed) age(p);
    // Left alone: a temporary file of a save still going on (young, or held
    // by its writer), names of other programs, and what a link points to.
    roots.user.Write(".young.dat.zubo-tmp-Ab12Cd", "");
    std::filesystem::path held = roots.user.Write(".held.dat.zubo-tmp-Ab12Cd", "");
    age(held);
    // A flock lock belongs to the open file and not to the process, so another open of the same
    // file in this very process still finds it held.
    int fd = open(held.c_str(), O_RDONLY);
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    ZuboTest::TempDir outside;
    std::filesystem::path target = outside.Write(".x.zubo-tmp-Ab12Cd", "");
    age(target);
    // The link sits inside the searched folder, and its target holds an old file with a matching
    // name. Only not following the link keeps that file.
    std::filesystem::create_directory_symlink(outside.Path(), roots.user / "link");
    // Near misses of the temporary name: a tail one character short, one with an extra character,
    // no leading dot, and no marker at all. They are aged too, so that it is the name and not
    // their youth that spares them.
    for (const char* other :
         {".bashrc", ".x.zubo-tmp-Ab12C", ".x.zubo-tmp-Ab12Cd~", "x.zubo-tmp-Ab12Cd", ".x.backup"})
        age(roots.user.Write(other, ""));

    EXPECT_EQ(Files::RemoveStaleTemporaries(roots.user.Path()), 2);
    for (const auto& p : killed) EXPECT_FALSE(std::filesystem::exists(p)) << p;
    EXPECT_TRUE(std::filesystem::exists(held));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::exists(roots.user / ".young.dat.zubo-tmp-Ab12Cd"));
    EXPECT_TRUE(std::filesystem::exists(roots.user / ".x.backup"));
    // Closing the descriptor releases the lock, so the aged .held file may now be removed.
    close(fd);
    // Not below the depth asked for.
    age(roots.user.Write("a/b/.deep.dat.zubo-tmp-Ab12Cd", ""));
    // The count of 1 is the .held file at the top; the aged file in a/b lies deeper than 1 and
    // stays.
    EXPECT_EQ(Files::RemoveStaleTemporaries(roots.user.Path(), 1), 1) << "only the released one";
    EXPECT_TRUE(std::filesystem::exists(roots.user / "a/b/.deep.dat.zubo-tmp-Ab12Cd"));
}

// The start-up check of the player's folder answers as a save there would: no, with the reason,
// on a full disk (a file-size limit of 0 bytes), with a file in the folder's place, in a read-only
// folder and in a folder of another owner. Each check runs in a process of its own, so that the
// limit and the user bind only the check; as root, whose writes no folder's rights stop, it runs
// as the user 65534, and the folders it may write in are made that user's.
TEST_F(FilesTest, TheWriteCheckSaysNoWhereASaveWouldFail) {
    const bool root = geteuid() == 0;
    constexpr uid_t kOther = 65534;
    const std::filesystem::path folder = roots.user / "saves";
    // Makes the folder and, as root, gives it to the user the check will run as. A failed ASSERT
    // leaves only this lambda, so the test itself goes on.
    const auto ours = [&](const std::filesystem::path& path) {
        std::filesystem::create_directories(path);
        if (root) {
            ASSERT_EQ(chown(path.c_str(), kOther, kOther), 0);
        }
    };
    struct Case {
        const char* what;
        std::function<std::string()> make;  // the folder to check
        bool fullDisk;
        const char* reason;  // empty: the check says yes
    };
    const Case cases[] = {
        {"a folder that can be written in", [&] { ours(folder); return std::string("saves"); }, false, ""},
        {"a full disk", [&] { ours(folder); return std::string("saves"); }, true, "File too large"},
        {"a file in the folder's place", [&] { roots.user.Write("saves", "x"); return std::string("saves"); }, false,
         "Not a directory"},
        {"a read-only folder",
         [&] {
             // The folder belongs to the checking user, so the refusal comes from the missing
             // write right and not from the owner.
             ours(folder);
             std::filesystem::permissions(folder, std::filesystem::perms(0555));
             return std::string("saves");
         },
         false, "Permission denied"},
        // Without root no folder of another owner can be made: the root folder is one.
        {"a folder of another owner",
         [&] {
             // Not handed over with ours: as root the folder stays root's, and the child runs as a
             // different user.
             std::filesystem::create_directories(folder);
             return root ? std::string("saves") : std::string("/");
         },
         false, "Permission denied"},
    };
    // The checking user must be able to pass through this folder to reach saves, but has no right
    // to write in it when it is root's.
    std::filesystem::permissions(roots.user.Path(), std::filesystem::perms(0755));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is prepared in the parent, before the fork, while the process still has the
        // rights to change owners and modes.
        const std::string checked = c.make();
        // The child's answer comes back through a pipe, because its memory is its own once it has
        // been forked.
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(out[0]);
            if (c.fullDisk) {
                // Going over the size limit raises SIGXFSZ, which ends a process by default.
                // Ignored, it lets the write fail with EFBIG, whose text is "File too large".
                signal(SIGXFSZ, SIG_IGN);
                const rlimit none{0, 0};
                // The limit covers regular files, so the answer below can still be written to the
                // pipe.
                setrlimit(RLIMIT_FSIZE, &none);
            }
            // The group goes first: once the user is given up, the process no longer has the right
            // to change its group.
            if (root && (setgid(kOther) != 0 || setuid(kOther) != 0)) _exit(2);
            std::string error;
            const std::string said = (Files::CanWriteIn(checked, &error) ? "yes " : "no ") + error;
            // The exit status tells the failures of the harness apart: 2 when the user could not
            // be changed, 3 when the answer was not written whole. A "no" from the check is still
            // a 0.
            _exit(write(out[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 3);
        }
        // The parent's copy of the write end has to be closed, or the read loop would never see
        // the end of the data.
        close(out[1]);
        std::string said;
        char buffer[512];
        // Read to the end before waiting for the child, so that the child cannot block on a full
        // pipe while the parent waits for it to exit.
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) said.append(buffer, size_t(n));
        close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check's process failed: " << status;
        if (*c.reason == 0) {
            // The bare "yes " also proves that the error text stays empty on success.
            EXPECT_EQ(said, "yes ");
        } else {
            EXPECT_EQ(said.rfind("no Unable to write in '", 0), 0u) << said;
            EXPECT_NE(said.find(std::string("': ") + c.reason), std::string::npos) << said;
        }
        std::filesystem::permissions(roots.user.Path(), std::filesystem::perms(0755));
        // Write rights return before the removal, since without root a read-only folder's entries
        // cannot be deleted. In the case with a file in the folder's place there is no folder to
        // change.
        if (std::filesystem::is_directory(folder)) std::filesystem::permissions(folder, std::filesystem::perms(0755));
        std::filesystem::remove_all(folder);
        // Nothing of the check is left behind.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(roots.user.Path()),
                                std::filesystem::directory_iterator()),
                  0);
    }
}
