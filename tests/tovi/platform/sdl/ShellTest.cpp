/*
 * Checks what Shell hands to the desktop's opener and how MessageBox behaves when no box can be
 * shown. A launcher and a log sink set by the tests record the calls and the text, so no browser
 * starts and the log can be compared. Both refer to local variables and are removed at the end of
 * their test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Shell.h"

using Tovi::Platform::Log;
using Tovi::Platform::MessageBox;
using Tovi::Platform::Shell;

TEST(Shell, OnlyWebAddressesReachTheBrowserAsOneArgument) {
    struct Case {
        std::string url;
        bool opened;
    };
    const Case cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/?q=a&b=$(rm -rf ~)", true},
        {"https://", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {" http://example.com", false},
        {"httpx://example.com", false},
        {std::string("http://a\0b", 10), false},
        {"", false},
    };
    std::vector<std::vector<std::string>> launched;
    Shell::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    for (const Case& c : cases) {
        launched.clear();
        EXPECT_EQ(Shell::OpenUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            // Shell characters such as $( ) and & must arrive unchanged within the single argument
            // after the command.
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        } else {
            EXPECT_TRUE(launched.empty());
        }
    }
    Shell::SetLauncher(nullptr);
}

TEST(MessageBox, BoxesNobodyCanSeeGetTheirSafeAnswerAndAreLogged) {
    struct Case {
        MessageBox::Buttons buttons;
        int answer;
        const char* logged;
    };
    // The answer is the one that declines: No, or Cancel where there is one, even beside No. A box
    // with just OK leaves nothing to choose, so its log line names no answer.
    const Case cases[] = {{MessageBox::Buttons::Ok, MessageBox::kOk, "Clear Level?: text\n"},
                          {MessageBox::Buttons::YesNo, MessageBox::kNo, "Clear Level?: text [answered No]\n"},
                          {MessageBox::Buttons::OkCancel, MessageBox::kCancel, "Clear Level?: text [answered Cancel]\n"},
                          {MessageBox::Buttons::YesNoCancel, MessageBox::kCancel,
                           "Clear Level?: text [answered Cancel]\n"},
                          {MessageBox::Buttons::RetryCancel, MessageBox::kCancel,
                           "Clear Level?: text [answered Cancel]\n"}};
    std::string log;
    Log::SetSink([&](std::string_view text) { log += text; });
    for (const Case& c : cases) {
        log.clear();
        // The text comes before the caption here, but the log line starts with the caption.
        EXPECT_EQ(MessageBox::Show("text", "Clear Level?", MessageBox::Icon::Question, c.buttons), c.answer);
        EXPECT_EQ(MessageBox::SafeAnswer(c.buttons), c.answer);
        EXPECT_EQ(log, c.logged);
    }
    Log::SetSink(nullptr);
}

// A box is as wide as its longest line: its text is broken at blanks to fit the screen, a word
// longer than a line (a path) where it reaches the end, and its own line breaks stay.
TEST(MessageBox, TextIsWrappedToTheScreen) {
    // A line may fill the width exactly: "could not be" is 12 characters. The 27-character path is
    // cut into 10, 10 and 7, and "full" no longer fits behind the rest.
    const struct {
        const char* text;
        size_t columns;
        const char* wrapped;
    } cases[] = {
        {"Your progress could not be saved", 12, "Your\nprogress\ncould not be\nsaved"},
        {"one two\n\nthree", 20, "one two\n\nthree"},
        {"at /a/very/long/path/name.dat: full", 10, "at\n/a/very/lo\nng/path/na\nme.dat:\nfull"},
        {"", 10, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MessageBox::Wrap(c.text, c.columns), c.wrapped) << c.text;
    // Columns do not simply follow the width: in proportion to 1024, the other two would give 20
    // and 240 instead of 30 and 72.
    EXPECT_EQ(MessageBox::ColumnsFor(1024), 64u);
    EXPECT_EQ(MessageBox::ColumnsFor(320), 30u);
    EXPECT_EQ(MessageBox::ColumnsFor(3840), 72u);
}
