/*
 * These tests drive a FileWriteQueue against an in-memory writer that records each attempt, so
 * order, repeats and final contents can be compared exactly. A test asks for saves with Write,
 * uses Wait to let the queue catch up, and only then reads the record or changes which names fail.
 * Leaving the inner scope destroys the queue, which is itself part of what is checked, while the
 * record outlives it.
 */
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tovi/platform/FileWriteQueue.h"

using Tovi::Platform::FileWriteQueue;

namespace {

// A writer that records the saves it makes, in order, and fails the names it is told to.
struct Disk {
    // The attempt is recorded before the failure check, so made lists failed tries too, while
    // files holds only what succeeded.
    bool Save(const std::string& name, const std::string& bytes) {
        std::lock_guard<std::mutex> guard(lock);
        made.emplace_back(name, bytes);
        if (failing.count(name)) return false;
        files[name] = bytes;
        return true;
    }
    void Fail(const std::string& name, bool fail) {
        std::lock_guard<std::mutex> guard(lock);
        if (fail)
            failing.insert(name);
        else
            failing.erase(name);
    }
    std::mutex lock;
    std::vector<std::pair<std::string, std::string>> made;
    std::map<std::string, std::string> files;
    std::set<std::string> failing;
};

// The writer keeps a reference, so the Disk must be declared before its queue and thus be
// destroyed after it.
FileWriteQueue::Writer To(Disk& disk) {
    return [&disk](const std::string& name, const std::string& bytes) { return disk.Save(name, bytes); };
}

using Saves = std::vector<std::pair<std::string, std::string>>;

TEST(FileWriteQueue, SavesAreMadeInTheOrderAskedAndTheLastOfAFileStays) {
    Disk disk;
    {
        FileWriteQueue queue(To(disk));
        for (int round = 0; round < 50; ++round) {
            queue.Write("a", "a" + std::to_string(round));
            queue.Write("b", "b" + std::to_string(round));
        }
        queue.Wait();
        // Two saves a round for 50 rounds give 100; round 3, for example, must sit at indexes 6
        // and 7.
        ASSERT_EQ(disk.made.size(), 100u);
        for (int round = 0; round < 50; ++round) {
            EXPECT_EQ(disk.made[size_t(round) * 2], std::make_pair(std::string("a"), "a" + std::to_string(round)));
            EXPECT_EQ(disk.made[size_t(round) * 2 + 1], std::make_pair(std::string("b"), "b" + std::to_string(round)));
        }
        queue.Write("c", "last");
    }
    // Gone, the queue has made what it was asked for.
    EXPECT_EQ(disk.files["c"], "last");
    EXPECT_EQ(disk.files["a"], "a49");
}

TEST(FileWriteQueue, AFailedSaveIsMadeAgainBeforeTheNextOrAtTheEndUnlessOutdated) {
    Disk disk;
    {
        FileWriteQueue queue(To(disk));
        disk.Fail("a", true);
        queue.Write("a", "1");
        // Waiting here makes sure the first try meets the failure. Without it the name could be
        // allowed again before the save was tried, and there would be nothing to repeat.
        queue.Wait();
        disk.Fail("a", false);
        queue.Write("b", "1");
        queue.Wait();
        EXPECT_EQ(disk.made, (Saves{{"a", "1"}, {"a", "1"}, {"b", "1"}}));

        // A save outdated by a newer one of the same file is not made again.
        disk.made.clear();
        disk.Fail("b", true);
        queue.Write("b", "2");
        queue.Wait();
        disk.Fail("b", false);
        queue.Write("b", "3");
        queue.Wait();
        EXPECT_EQ(disk.made, (Saves{{"b", "2"}, {"b", "3"}}));
        EXPECT_EQ(disk.files["b"], "3");

        // One still failing at the end is tried once more there.
        disk.made.clear();
        disk.Fail("c", true);
        queue.Write("c", "1");
        queue.Wait();
        disk.Fail("c", false);
    }
    EXPECT_EQ(disk.made, (Saves{{"c", "1"}, {"c", "1"}}));
    EXPECT_EQ(disk.files["c"], "1");
}

TEST(FileWriteQueue, FinishAllMakesTheSavesOfEveryQueue) {
    Disk first, second;
    FileWriteQueue one(To(first)), two(To(second));
    // Only this queue holds a failed save when FinishAll runs, so the call has to cover both
    // waiting saves and ones to be tried again.
    second.Fail("x", true);
    one.Write("x", "1");
    two.Write("x", "2");
    two.Wait();
    second.Fail("x", false);
    FileWriteQueue::FinishAll();
    EXPECT_EQ(first.files["x"], "1");
    EXPECT_EQ(second.files["x"], "2");
}

}  // namespace
