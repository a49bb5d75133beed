#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>

#include "support/TempDir.h"
#include "tovi/platform/SingleInstance.h"

using Tovi::Platform::SingleInstance;

namespace {

// A raw connection to the running copy's socket.
int Connect(const std::filesystem::path& socketPath) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The running copy's messages once count of them have arrived (a few seconds at most).
std::vector<std::string> Collect(SingleInstance& copy, size_t count) {
    std::vector<std::string> all;
    for (int i = 0; i < 50 && all.size() < count; ++i) {
        copy.Wait(std::chrono::milliseconds(100));
        for (std::string& m : copy.Poll()) all.push_back(std::move(m));
    }
    return all;
}

}  // namespace

TEST(SingleInstanceTest, SecondCopyHandsItsFileToTheFirst) {
    ZuboTest::TempDir dir;
    SingleInstance first("zubo", dir.Path(), dir / "zubo.sock");
    SingleInstance second("zubo", dir.Path(), dir / "zubo2.sock");
    ASSERT_TRUE(first.Acquire()) << first.Error();
    EXPECT_TRUE(first.IsRunningCopy());
    EXPECT_TRUE(first.Poll().empty());

    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsRunningCopy());
    EXPECT_TRUE(second.Send("replays/My Game.rpl")) << second.Error();
    EXPECT_TRUE(second.Send(""));  // just bring the first copy forward
    EXPECT_EQ(Collect(first, 2), (std::vector<std::string>{"replays/My Game.rpl", ""}));
    EXPECT_TRUE(first.Poll().empty());
    EXPECT_FALSE(first.Wait(std::chrono::milliseconds(20))) << "nothing more came";

    // When the first copy ends, the next one takes over.
    first.Release();
    EXPECT_FALSE(second.Send("x")) << "nobody listens";
    ASSERT_TRUE(second.Acquire()) << second.Error();
    SingleInstance third("zubo", dir.Path(), dir / "zubo3.sock");
    EXPECT_FALSE(third.Acquire());
    EXPECT_TRUE(third.Send("level.dat"));
    EXPECT_EQ(Collect(second, 1), std::vector<std::string>{"level.dat"});
}

// The lock lives with the player's files: copies that share them are one copy whatever their
// runtime folders (the later one finds the running copy's socket through the lock file), and
// copies of different players' folders run side by side.
TEST(SingleInstanceTest, OneCopyForEachPlayersFolderWhateverTheRuntimeFolder) {
    ZuboTest::TempDir players, otherPlayers, runA, runB;
    SingleInstance first("zubo", players / "new/zubo", runA / "zubo.sock");
    ASSERT_TRUE(first.Acquire()) << first.Error();
    EXPECT_TRUE(std::filesystem::exists(players / "new/zubo/zubo.lock"));
    SingleInstance second("zubo", players / "new/zubo", runB / "zubo.sock");
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AnotherCopyRunning());
    EXPECT_TRUE(second.Send("game.zubo")) << second.Error();
    EXPECT_EQ(Collect(first, 1), std::vector<std::string>{"game.zubo"});
    SingleInstance elsewhere("zubo", otherPlayers.Path(), runA / "other.sock");
    EXPECT_TRUE(elsewhere.Acquire()) << elsewhere.Error();

    // A lock that cannot be taken at all is no running copy.
    otherPlayers.Write("blocked", "a file where the folder should be");
    SingleInstance blocked("zubo", otherPlayers / "blocked", runB / "blocked.sock");
    EXPECT_FALSE(blocked.Acquire());
    EXPECT_FALSE(blocked.AnotherCopyRunning());
    EXPECT_NE(blocked.Error().find("Not a directory"), std::string::npos) << blocked.Error();
}

TEST(SingleInstanceTest, StaleSocketIsReplaced) {
    ZuboTest::TempDir dir;
    std::ofstream(dir / "zubo.sock") << "left behind";
    SingleInstance first("zubo", dir.Path(), dir / "zubo.sock");
    ASSERT_TRUE(first.Acquire());
    SingleInstance second("zubo", dir.Path(), dir / "zubo2.sock");
    EXPECT_TRUE(second.Send("a"));
    EXPECT_EQ(Collect(first, 1), std::vector<std::string>{"a"});
}

TEST(SingleInstanceTest, SlowOrOversizedSendersNeverBlockPolling) {
    ZuboTest::TempDir dir;
    SingleInstance first("zubo", dir.Path(), dir / "zubo.sock");
    ASSERT_TRUE(first.Acquire());

    // A peer that sends half a name and waits: Poll returns at once and
    // the message is complete when the peer finishes.
    int slow = Connect(dir / "zubo.sock");
    ASSERT_GE(slow, 0);
    ASSERT_EQ(write(slow, "half", 4), 4);
    EXPECT_FALSE(first.Wait(std::chrono::milliseconds(50)));
    EXPECT_TRUE(first.Poll().empty());
    ASSERT_EQ(write(slow, "-done", 5), 5);
    close(slow);

    // A message above the limit is dropped; the next one still arrives.
    int big = Connect(dir / "zubo.sock");
    ASSERT_GE(big, 0);
    std::string tooLong(SingleInstance::kMaxMessage + 1, 'x');
    ASSERT_EQ(write(big, tooLong.data(), tooLong.size()), ssize_t(tooLong.size()));
    close(big);
    SingleInstance second("zubo", dir.Path(), dir / "zubo2.sock");
    EXPECT_FALSE(second.Send(tooLong));
    EXPECT_TRUE(second.Send("after"));

    EXPECT_EQ(Collect(first, 2), (std::vector<std::string>{"half-done", "after"}));
}
