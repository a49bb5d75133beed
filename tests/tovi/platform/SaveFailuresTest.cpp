/*
 * Both tests follow the process-wide register of failed saves, where a failure is filed under its
 * path and stays until a success for that path. Each one clears the register first and last and
 * replaces the log sink, so nothing carries over between tests.
 */
#include <gtest/gtest.h>

#include "tovi/platform/Log.h"
#include "tovi/platform/SaveFailures.h"

using Tovi::Platform::Log;
using Tovi::Platform::SaveFailures;

TEST(SaveFailuresTest, EachFailureIsSaidOnceAndTheExitCodeFollowsWhatIsLeft) {
    SaveFailures::Clear();
    std::string said;
    Log::SetSink([&](std::string_view text) { said += text; });
    EXPECT_EQ(SaveFailures::ExitCode(), 0);
    EXPECT_TRUE(SaveFailures::Failed("/a", "Unable to lock /a: Read-only file system"));
    // Same path and same reason: the call returns false, and the text collected below shows no
    // second line.
    EXPECT_FALSE(SaveFailures::Failed("/a", "Unable to lock /a: Read-only file system"));
    EXPECT_TRUE(SaveFailures::Failed("/b", "Unable to write '/b': No space left on device"));
    EXPECT_TRUE(SaveFailures::Failed("/a", "Unable to replace '/a': Permission denied")) << "a new reason";
    EXPECT_EQ(said,
              "Not saved: Unable to lock /a: Read-only file system\n"
              "Not saved: Unable to write '/b': No space left on device\n"
              "Not saved: Unable to replace '/a': Permission denied\n");
    EXPECT_EQ(SaveFailures::ExitCode(), SaveFailures::kExitCode);
    // One success settles the path, although two different reasons were reported for it.
    SaveFailures::Succeeded("/a");
    EXPECT_EQ(SaveFailures::ExitCode(), SaveFailures::kExitCode) << "/b is still unsaved";
    SaveFailures::Succeeded("/b");
    EXPECT_EQ(SaveFailures::ExitCode(), 0);
    // After a success the same failure is news again.
    EXPECT_TRUE(SaveFailures::Failed("/b", "Unable to write '/b': No space left on device"));
    Log::SetSink(nullptr);
    SaveFailures::Clear();
}

// What a program tells its user: the earliest failure since its mark that is still outstanding.
TEST(SaveFailuresTest, OutstandingNamesTheEarliestUnsettledFailureSinceTheMark) {
    SaveFailures::Clear();
    // The failures below are still logged, so a sink that drops the text takes them.
    Log::SetSink([](std::string_view) {});
    SaveFailures::Failed("/before", "before the mark");
    // The mark is a point in the sequence of reported failures; only those reported after it count
    // for Outstanding.
    const uint64_t mark = SaveFailures::Said();
    std::string reason;
    EXPECT_FALSE(SaveFailures::Outstanding(mark, reason));
    SaveFailures::Failed("/a", "first");
    SaveFailures::Failed("/b", "second");
    ASSERT_TRUE(SaveFailures::Outstanding(mark, reason));
    EXPECT_EQ(reason, "first");
    // With the first failure settled, the next in order takes its place, so the reason moves from
    // "first" to "second".
    SaveFailures::Succeeded("/a");
    ASSERT_TRUE(SaveFailures::Outstanding(mark, reason));
    EXPECT_EQ(reason, "second");
    SaveFailures::Succeeded("/b");
    EXPECT_FALSE(SaveFailures::Outstanding(mark, reason));
    EXPECT_TRUE(SaveFailures::Any()) << "the failure before the mark is still there";
    Log::SetSink(nullptr);
    SaveFailures::Clear();
}
