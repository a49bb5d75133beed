#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestApp.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Shell.h"
#include "tovi/widgets/Dialog.h"

using namespace Tovi::Platform;
using Tovi::Dialog;
using ZuboTest::TestApp;

namespace {

// A dialog that notes its deletion and asks for a fixed height.
class NotingDialog : public Dialog {
public:
    NotingDialog(int id, bool modal, int* deletions)
        : Dialog(nullptr, nullptr, id, modal, "", "", "", 1), mDeletions(deletions) {}
    ~NotingDialog() override {
        if (mDeletions) ++*mDeletions;
    }
    int HeightForWidth(int) override { return 77; }

private:
    int* mDeletions;
};

// A widget that counts the mouse-ups it hears.
class ButtonUpCounter : public Tovi::Widget {
public:
    void OnMouseUp(int x, int y, int clicks) override {
        ++ups;
        Widget::OnMouseUp(x, y, clicks);
    }
    int ups = 0;
};

// Builds noting dialogs, records the application's button events, modal
// hooks, screen-saver log lines and web-page outcomes.
class RegistryApp : public TestApp {
public:
    using TestApp::TestApp;
    Dialog* MakeDialog(int id, bool modal, const std::string&, const std::string&, const std::string&,
                       int) override {
        return new NotingDialog(id, modal, &deletions);
    }
    void OnButtonPress(int id) override { events.push_back("press " + std::to_string(id)); }
    void OnButtonRelease(int id) override { events.push_back("release " + std::to_string(id)); }
    void OnModalOpened() override { events.push_back("modal opened"); }
    void OnModalClosed() override { events.push_back("modal closed"); }
    void LogScreenSaverError(const std::string& text) override { saverLog.push_back(text); }
    void OnUrlOpened(const std::string& url) override {
        events.push_back("opened " + url);
        TestApp::OnUrlOpened(url);
    }
    void OnUrlOpenFailed(const std::string& url) override {
        events.push_back("failed " + url);
        TestApp::OnUrlOpenFailed(url);
    }
    int deletions = 0;
    std::vector<std::string> events, saverLog;
};

class DialogRegistryTest : public ::testing::Test {
protected:
    void TearDown() override {
        MessageBox::SetHandler(nullptr);
        Shell::SetLauncher(nullptr);
    }
    ManualClock clock{1000};
};

TEST_F(DialogRegistryTest, ShowAddReplaceKillAndLookup) {
    RegistryApp app(clock);
    Dialog* first = app.ShowDialog(5, true, "h", "b", "f", 1);
    EXPECT_EQ(app.GetDialog(5), first);
    EXPECT_EQ(app.widgets->mBaseModal, first);

    // Width 0 in 640 x 480: half the width, centred, a fifth down.
    EXPECT_EQ(first->mX, 160);
    EXPECT_EQ(first->mY, 96);
    EXPECT_EQ(first->mWidth, 320);
    EXPECT_EQ(first->mHeight, 77);

    // The same id again: the first goes (modal state dropped), deleted later.
    Dialog* second = app.ShowDialog(5, true, "h", "b", "f", 1);
    EXPECT_EQ(app.GetDialogCount(), 1);
    EXPECT_EQ(app.GetDialog(5), second);
    EXPECT_EQ(app.widgets->mBaseModal, second);
    EXPECT_EQ(app.deletions, 0);
    app.ProcessDeferredDeletes();
    EXPECT_EQ(app.deletions, 1);

    // The same dialog re-registered under its own id is neither killed nor
    // queued for deletion.
    app.AddDialog(second);
    app.ProcessDeferredDeletes();
    EXPECT_EQ(app.deletions, 1);
    EXPECT_EQ(app.GetDialog(5), second);
    EXPECT_EQ(app.GetDialogCount(), 1);

    // A placed dialog keeps its rectangle; a modeless one leaves the modal state.
    auto* placed = new NotingDialog(9, false, &app.deletions);
    placed->SetBounds(1, 2, 30, 40);
    app.AddDialog(placed);
    EXPECT_EQ(placed->mX, 1);
    EXPECT_EQ(placed->mWidth, 30);
    EXPECT_EQ(app.widgets->mBaseModal, second);
    EXPECT_EQ(app.GetDialogCount(), 2);

    // Kill without removing or deleting: unregistered, the object stays.
    placed->mResult = -1;
    EXPECT_TRUE(app.KillDialogEx(9, false, false));
    EXPECT_EQ(placed->mResult, 0);
    EXPECT_EQ(app.GetDialog(9), nullptr);
    EXPECT_FALSE(app.KillDialogById(9));
    app.ProcessDeferredDeletes();
    EXPECT_EQ(app.deletions, 1);
    EXPECT_EQ(placed->mParent, app.widgets);
    app.widgets->DetachChild(placed);
    delete placed;

    EXPECT_TRUE(app.KillDialog(second));
    EXPECT_EQ(app.widgets->mBaseModal, nullptr);
    EXPECT_EQ(app.GetDialogCount(), 0);
    std::vector<std::string> modal = {"modal opened", "modal closed", "modal opened", "modal closed"};
    EXPECT_EQ(app.events, modal);

    // What is still registered goes with the application.
    app.ShowDialog(1, false, "", "", "", 0);
}

TEST_F(DialogRegistryTest, NestedModalDialogsRestoreTheirBase) {
    RegistryApp app(clock);
    Dialog* outer = app.ShowDialog(1, true, "", "", "", 2);
    Dialog* inner = app.ShowDialog(2, true, "", "", "", 2);
    EXPECT_EQ(app.widgets->mBaseModal, inner);
    app.KillDialogById(2);
    EXPECT_EQ(app.widgets->mBaseModal, outer);
    // Killing the outer one first leaves the open inner one modal; closing
    // that one then unwinds the outer's state as well.
    Dialog* again = app.ShowDialog(2, true, "", "", "", 2);
    app.KillDialogById(1);
    EXPECT_EQ(app.widgets->mBaseModal, again);
    app.KillDialogById(2);
    EXPECT_EQ(app.widgets->mBaseModal, nullptr);
    EXPECT_TRUE(app.widgets->mModalStack.empty());
}

TEST_F(DialogRegistryTest, DialogButtonsBecomeApplicationButtons) {
    RegistryApp app(clock);
    Dialog* d = app.ShowDialog(7, false, "", "", "", 1);
    d->OnButtonPressClicks(Dialog::kYesButton, 1);
    d->OnButtonRelease(Dialog::kNoButton);
    d->OnButtonPress(5);
    d->OnButtonRelease(5);
    EXPECT_EQ(app.events, (std::vector<std::string>{"press 2007", "release 3007"}));
    EXPECT_EQ(d->mResult, Dialog::kNoButton);
}

TEST_F(DialogRegistryTest, DeferredDeletesWaitForTheirLoopDepth) {
    struct Case {
        int queuedAt, processedAt;
        bool deleted;
    };
    const Case cases[] = {{2, 3, false}, {2, 2, true}, {2, 1, true}};
    for (const Case& c : cases) {
        bool deleted = false;  // outlives the application, which may delete the widget last
        RegistryApp app(clock);
        app.mLoopDepth = c.queuedAt;
        app.SafeDeleteWidget(new ZuboTest::NotingWidget(deleted));
        app.mLoopDepth = c.processedAt;
        app.ProcessDeferredDeletes();
        EXPECT_EQ(deleted, c.deleted) << c.queuedAt << " at " << c.processedAt;
    }
}

TEST_F(DialogRegistryTest, MessageBoxesAnswerThroughTheDouble) {
    RegistryApp app(clock);
    std::vector<std::string> shown;
    MessageBox::SetHandler([&](const std::string& text, const std::string& caption, MessageBox::Icon icon,
                               MessageBox::Buttons buttons) {
        shown.push_back(caption + "|" + text + "|" + std::to_string(int(icon)) + "|" +
                        std::to_string(int(buttons)));
        return buttons == MessageBox::Buttons::YesNoCancel ? MessageBox::kCancel : MessageBox::kNo;
    });
    // A button went down on a widget and its release will go to the popup.
    ButtonUpCounter held;
    held.SetBounds(0, 0, 50, 50);
    app.widgets->AttachChild(&held);
    app.widgets->OnMouseDown(10, 10, 1);
    ASSERT_EQ(app.widgets->mCaptureWidget, &held);
    app.widgets->mKeyDown[65] = true;
    app.mCtrlHeld = true;
    app.mUpdateBacklog = 150;

    EXPECT_EQ(app.MessageBoxNarrow("Save?", "Zubo", MsgBoxFlag::YesNoCancel | MsgBoxFlag::IconQuestion),
              MessageBox::kCancel);
    EXPECT_EQ(app.MessageBoxWide(L"Quit?", L"Zubo", MsgBoxFlag::YesNo), MessageBox::kNo);
    std::vector<std::string> expected = {"Zubo|Save?|4|3", "Zubo|Quit?|0|1"};
    EXPECT_EQ(shown, expected);
    // The popup took the key-ups, button releases and the time: the capture
    // widget heard its release once and holds the mouse no longer.
    EXPECT_FALSE(app.widgets->mKeyDown[65]);
    EXPECT_EQ(held.ups, 1);
    EXPECT_FALSE(held.mIsDown);
    EXPECT_EQ(app.widgets->mCaptureWidget, nullptr);
    EXPECT_EQ(app.widgets->mDownButtons, 0);
    EXPECT_FALSE(app.mCtrlHeld);
    EXPECT_EQ(app.mUpdateBacklog, 0);
    EXPECT_FALSE(app.mPopupOpen);

    app.SetStringProperty("FATAL_ERROR", L"Oops");
    app.FatalErrorNarrow("Broken");
    EXPECT_EQ(shown.back(), "Oops|Broken|3|0");

    // While shutting down no box shows, but the input state is still reset.
    shown.clear();
    app.mQuit = true;
    app.widgets->mKeyDown[66] = true;
    app.FatalErrorWide(L"Late");
    EXPECT_TRUE(shown.empty());
    EXPECT_FALSE(app.widgets->mKeyDown[66]);
    EXPECT_TRUE(app.saverLog.empty());
    app.widgets->DetachChild(&held);
}

// Only a full-screen display holds its input while a system popup shows; a
// framed window goes on hearing it.
TEST_F(DialogRegistryTest, PopupsHoldInputOnlyInFullScreen) {
    RegistryApp app(clock);
    ASSERT_EQ(app.display->Init(nullptr, false), Tovi::RESULT_OK);
    std::vector<bool> held;
    MessageBox::SetHandler(
        [&](const std::string&, const std::string&, MessageBox::Icon, MessageBox::Buttons) {
            held.push_back(app.mPopupOpen);
            return MessageBox::kOk;
        });
    for (bool framed : {true, false}) {
        app.mWindowFramed = framed;
        app.mWindowed = framed;
        app.MessageBoxNarrow("Hello", "Zubo", 0);
        EXPECT_FALSE(app.mPopupOpen);
    }
    EXPECT_EQ(held, (std::vector<bool>{false, true}));
}

TEST_F(DialogRegistryTest, ScreenSaverPopupsGoToTheLog) {
    RegistryApp app(clock);
    bool shown = false;
    MessageBox::SetHandler(
        [&](const std::string&, const std::string&, MessageBox::Icon, MessageBox::Buttons) {
            shown = true;
            return MessageBox::kNo;
        });
    app.mScreenSaverMode = true;
    EXPECT_EQ(app.MessageBoxNarrow("Keep it?", "Zubo", MsgBoxFlag::YesNo), MessageBox::kOk);
    app.FatalErrorWide(L"Gone");
    EXPECT_FALSE(shown);
    EXPECT_EQ(app.saverLog, (std::vector<std::string>{"Keep it?", "Gone"}));
}

TEST_F(DialogRegistryTest, OpenUrlOnlyOpensWebAddressesOnce) {
    RegistryApp app(clock);
    std::vector<std::vector<std::string>> launched;
    bool launchWorks = true;
    Shell::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return launchWorks;
    });
    EXPECT_TRUE(app.OpenUrl("https://example.com/a b;c", false));
    uint32_t openedAt = app.mUrlOpenTime;
    clock.Advance(500);
    EXPECT_TRUE(app.OpenUrl("https://example.com/a b;c", false));  // pending: no second open
    EXPECT_EQ(app.mUrlOpenTime, openedAt);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", "https://example.com/a b;c"}));

    for (const char* refused :
         {"file:///etc/passwd", "/usr/bin/xterm", "javascript:x", "-h", "httpx://a", ""}) {
        EXPECT_FALSE(app.OpenUrl(refused, false)) << refused;
        EXPECT_FALSE(app.mUrlPending);
    }
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_TRUE(app.OpenUrl("HTTP://Example.com", false));
    launchWorks = false;
    EXPECT_FALSE(app.OpenUrl("http://other", false));
    EXPECT_EQ(app.events.back(), "failed http://other");
    EXPECT_EQ(launched.size(), 3u);
}

TEST_F(DialogRegistryTest, OpenedPageIsNoticedFromActivationAndTiming) {
    Shell::SetLauncher([](const std::vector<std::string>&) { return true; });
    auto timers = [](RegistryApp& app, int ms) {
        for (int t = 0; t < ms; t += 100) {
            app.clock.Advance(100);
            app.Send(Msg::Timer, 100);
            app.ProcessDeferredMessages(false);
        }
    };
    {
        // Still active 12 s later: the browser did not take over.
        RegistryApp app(clock);
        app.mMainLoopRunning = true;
        app.OpenUrl("http://a", false);
        timers(app, 12000);
        EXPECT_TRUE(app.mUrlPending);
        timers(app, 200);
        EXPECT_FALSE(app.mUrlPending);
        EXPECT_EQ(app.events.back(), "failed http://a");
    }
    {
        // Inactive after 8 s of a timer run: opened.
        RegistryApp app(clock);
        app.mMainLoopRunning = true;
        app.OpenUrl("http://b", false);
        app.mActive = false;
        timers(app, 8200);
        EXPECT_EQ(app.events.back(), "opened http://b");
    }
    {
        // Losing the activation opens it at once, and may end the program.
        RegistryApp app(clock);
        app.OpenUrl("http://c", true);
        app.Send(Msg::ActivateApp, 0);
        app.ProcessDeferredMessages(false);
        EXPECT_EQ(app.events.back(), "opened http://c");
        EXPECT_TRUE(app.mQuit);
    }
}

}  // namespace
