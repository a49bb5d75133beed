#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Shell.h"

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
            EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", c.url}}));
        } else {
            EXPECT_TRUE(launched.empty());
        }
    }
    Shell::SetLauncher(nullptr);
}

TEST(MessageBox, HeadlessBoxesAnswerTheirFirstButton) {
    struct Case {
        MessageBox::Buttons buttons;
        int answer;
    };
    const Case cases[] = {{MessageBox::Buttons::Ok, MessageBox::kOk},
                          {MessageBox::Buttons::YesNo, MessageBox::kYes},
                          {MessageBox::Buttons::OkCancel, MessageBox::kOk},
                          {MessageBox::Buttons::YesNoCancel, MessageBox::kYes},
                          {MessageBox::Buttons::RetryCancel, MessageBox::kRetry}};
    for (const Case& c : cases)
        EXPECT_EQ(MessageBox::Show("text", "caption", MessageBox::Icon::None, c.buttons), c.answer);
}
