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
    EXPECT_FALSE(SaveFailures::Failed("/a", "Unable to lock /a: Read-only file system"));
    EXPECT_TRUE(SaveFailures::Failed("/b", "Unable to write '/b': No space left on device"));
    EXPECT_TRUE(SaveFailures::Failed("/a", "Unable to replace '/a': Permission denied")) << "a new reason";
    EXPECT_EQ(said,
              "Not saved: Unable to lock /a: Read-only file system\n"
              "Not saved: Unable to write '/b': No space left on device\n"
              "Not saved: Unable to replace '/a': Permission denied\n");
    EXPECT_EQ(SaveFailures::ExitCode(), SaveFailures::kExitCode);
    SaveFailures::Succeeded("/a");
    EXPECT_EQ(SaveFailures::ExitCode(), SaveFailures::kExitCode) << "/b is still unsaved";
    SaveFailures::Succeeded("/b");
    EXPECT_EQ(SaveFailures::ExitCode(), 0);
    // After a success the same failure is news again.
    EXPECT_TRUE(SaveFailures::Failed("/b", "Unable to write '/b': No space left on device"));
    Log::SetSink(nullptr);
    SaveFailures::Clear();
}
