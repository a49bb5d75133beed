/*
 * Passes Windows-1252 text through the clipboard with handlers standing in for the system's, then
 * checks the refusal when neither handlers nor SDL video are there.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "tovi/platform/Clipboard.h"

using Tovi::Platform::Clipboard;

namespace {

TEST(ClipboardTest, TextCrossesAsUtf8BothWays) {
    std::string held;
    Clipboard::SetHandlers(
        [&](const std::string& utf8) {
            held = utf8;
            return true;
        },
        [&] { return held; });
    EXPECT_TRUE(Clipboard::SetText("caf\xE9 \x80"));
    EXPECT_EQ(held, "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Clipboard::GetText(), "caf\xE9 \x80");
    // Characters without a Windows-1252 byte, and broken sequences, are dropped.
    held = "a\xE2\x98\x83" "b\xC3" "c";
    // 0xC3 lacks its continuation byte, so it alone is dropped and the "c" after it stays.
    EXPECT_EQ(Clipboard::GetText(), "abc");
    // The handlers refer to the local string and mustn't outlive it.
    Clipboard::SetHandlers(nullptr, nullptr);
}

TEST(ClipboardTest, WithoutVideoNothingIsPutOrRead) {
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_FALSE(Clipboard::SetText("lost"));
    EXPECT_EQ(Clipboard::GetText(), "");
}

} // namespace
