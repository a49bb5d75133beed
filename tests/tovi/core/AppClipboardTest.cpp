#include <gtest/gtest.h>

#include "TestApp.h"
#include "tovi/platform/Clipboard.h"

using Tovi::Platform::Clipboard;
using Tovi::Platform::ManualClock;
using ZuboTest::TestApp;

namespace {

// A recorded run pastes what the user had on the clipboard; its replay
// pastes the same, whatever the clipboard holds then, and copies nothing.
TEST(AppClipboardTest, DemosRecordPastesAndReplayThemWithoutTouchingTheClipboard) {
    std::string held = "recorded \xC3\xA9";
    Clipboard::SetHandlers(
        [&](const std::string& utf8) {
            held = utf8;
            return true;
        },
        [&] { return held; });
    std::string bytes;
    {
        ManualClock clock(1000);
        TestApp rec(clock);
        rec.mRecordingDemo = true;
        EXPECT_EQ(rec.ReadClipboard(), "recorded \xE9");
        rec.CopyToClipboard("copied");
        EXPECT_EQ(held, "copied");
        bytes = rec.DemoFileBytes();
    }
    held = "now";
    ManualClock clock(1000);
    TestApp play(clock);
    std::string error;
    ASSERT_TRUE(play.ReadDemoBytes(bytes, error)) << error;
    play.mPlayingDemo = true;
    EXPECT_EQ(play.ReadClipboard(), "recorded \xE9");
    play.CopyToClipboard("ignored");
    EXPECT_EQ(held, "now");
    Clipboard::SetHandlers(nullptr, nullptr);
}

} // namespace
