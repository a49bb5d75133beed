/*
 * Runs a modal dialog's blocking wait to its end, then checks the answer and what is left behind.
 * WaitApp gets control back during the wait: the loop calls UpdateApp, which counts the update and
 * calls a hook, and at the third update the hook clicks a button, kills the dialog or stops the
 * application. The hook therefore has to be set before WaitForClose or AskInWindow is called. Each
 * case builds its own clock and application, so no count, event or flag carries over.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../widgets/WidgetTestSupport.h"
#include "TestApp.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/widgets/DialogButton.h"

// A modal dialog's wait for its answer, run by the application's loop.
namespace Tovi {
namespace {

using ZuboTest::ScopedTestFonts;

// An application whose updates run a hook, and whose dialogs note their deletion.
class WaitApp : public ZuboTest::TestApp {
public:
    using TestApp::TestApp;
    // Reports its deletion through a flag kept in the application, so a test can ask about it
    // without touching a dialog that may be gone.
    struct NotingDialog : Dialog {
        NotingDialog(int id, bool modal, const std::string& footer, int mode, bool* deleted)
            : Dialog(nullptr, nullptr, id, modal, "Quit?", "Really?", footer, mode), mDeleted(deleted) {}
        ~NotingDialog() override { *mDeleted = true; }
        bool* mDeleted;
    };
    // The first two strings are dropped in favour of the constructor's fixed texts; id, modality,
    // footer and mode pass through.
    Dialog* MakeDialog(int id, bool modal, const std::string&, const std::string&, const std::string& footer,
                       int mode) override {
        return new NotingDialog(id, modal, footer, mode, &deleted);
    }
    // The count goes up before the hook runs, so the hook sees 1 at the first update. The limit is
    // tested last and stops the application at update 501.
    void UpdateApp() override {
        TestApp::UpdateApp();
        ++updates;
        if (onUpdate) onUpdate(updates);
        if (updates > 500) Shutdown();  // a wait that never ends fails instead of hanging
    }
    void OnButtonPress(int id) override { events.push_back("press " + std::to_string(id)); }
    void OnButtonRelease(int id) override { events.push_back("release " + std::to_string(id)); }

    std::function<void(int)> onUpdate;
    int updates = 0;
    bool deleted = false;
    std::vector<std::string> events;
};

// Button events carry a base plus the dialog id: 2000 + 7 for yes, 3000 + 7 for no. The endings
// without a click give kNoResult and no events.
TEST(DialogTest, WaitForCloseEndsWithTheAnswerOrWhenTheDialogGoes) {
    ScopedTestFonts fonts;
    struct Case {
        const char* name;
        bool removeWhenDone;
        std::function<void(WaitApp&, Dialog*)> during;  // run at the 3rd update
        int result;
        std::vector<std::string> events;
        // deletedDuringWait is true for KillDialogById, whose queued deletion runs while the wait
        // is still going. Removal by the wait itself leaves the object to the caller.
        bool registered, deletedDuringWait;
    };
    // The point lies two pixels inside the button, and press and release share it, so the release
    // lands on the button that took the press.
    auto click = [](WaitApp& app, Widget* button) {
        const int x = button->mX + 2, y = button->mY + 2;
        app.widgets->OnMouseMove(x, y);
        app.widgets->OnMouseDown(x, y, 1);
        app.widgets->OnMouseUp(x, y, 1);
    };
    const Case cases[] = {
        {"yes released, then removed",
         true,
         [&](WaitApp& a, Dialog* d) { click(a, d->mYesButton); },
         Dialog::kYesButton,
         {"press 2007", "release 2007"},
         false,
         false},
        {"no released, kept",
         false,
         [&](WaitApp& a, Dialog* d) { click(a, d->mNoButton); },
         Dialog::kNoButton,
         {"press 3007", "release 3007"},
         true,
         false},
        {"removed and deleted by someone else",
         true,
         [](WaitApp& a, Dialog*) { a.KillDialogById(7); },
         Dialog::kNoResult,
         {},
         false,
         true},
        {"taken off the manager",
         false,
         [](WaitApp& a, Dialog*) { a.KillDialogEx(7, true, false); },
         Dialog::kNoResult,
         {},
         false,
         false},
        {"the application stops",
         false,
         [](WaitApp& a, Dialog*) { a.Shutdown(); },
         Dialog::kNoResult,
         {},
         true,
         false},
    };
    for (const Case& c : cases) {
        Platform::ManualClock clock(1000);
        WaitApp app(clock);
        Dialog* d = app.ShowDialog(7, true, "Quit?", "Really?", "", 1);
        ASSERT_EQ(app.widgets->mBaseModal, d);
        app.onUpdate = [&](int n) {
            if (n == 3) c.during(app, d);
        };
        // From here d may point to a deleted object, so the checks below ask the application and
        // its flag instead.
        const int result = d->WaitForClose(c.removeWhenDone);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(app.events, c.events) << c.name;
        EXPECT_EQ(app.deleted, c.deletedDuringWait) << c.name;
        EXPECT_EQ(app.GetDialog(7) != nullptr, c.registered) << c.name;
        // Flushes queued deletions before the flag decides who frees the dialog. After
        // KillDialogById the flag is set, which prevents a second delete; a dialog still
        // registered is left to the application.
        app.ProcessDeferredDeletes();
        if (!c.registered && !app.deleted) {
            // Unregistered but not deleted: its owner deletes it.
            delete d;
        }
    }
}

TEST(DialogTest, MessageBoxInTheWindowAnswersByItsButtonsElseSafely) {
    ScopedTestFonts fonts;
    using Platform::MessageBox;
    auto click = [](WaitApp& app, Widget* button) {
        const int x = button->mX + 2, y = button->mY + 2;
        app.widgets->OnMouseMove(x, y);
        app.widgets->OnMouseDown(x, y, 1);
        app.widgets->OnMouseUp(x, y, 1);
    };
    enum class Act { Yes, No, Close };
    struct Case {
        int flags;
        Act act;
        int answer;
        const char* firstLabel;
    };
    // The first button stands for yes, retry or OK, the second for no or cancel. With YesNoCancel
    // the second button gives kNo, and kCancel comes from closing the window.
    const Case cases[] = {
        {Platform::MsgBoxFlag::YesNo, Act::Yes, MessageBox::kYes, "YES"},
        {Platform::MsgBoxFlag::YesNo, Act::No, MessageBox::kNo, "YES"},
        {Platform::MsgBoxFlag::YesNoCancel | Platform::MsgBoxFlag::IconQuestion, Act::Yes, MessageBox::kYes, "YES"},
        {Platform::MsgBoxFlag::YesNoCancel | Platform::MsgBoxFlag::IconQuestion, Act::No, MessageBox::kNo, "YES"},
        {Platform::MsgBoxFlag::YesNoCancel | Platform::MsgBoxFlag::IconQuestion, Act::Close, MessageBox::kCancel, "YES"},
        {Platform::MsgBoxFlag::RetryCancel, Act::Yes, MessageBox::kRetry, "RETRY"},
        {Platform::MsgBoxFlag::RetryCancel, Act::No, MessageBox::kCancel, "RETRY"},
        {Platform::MsgBoxFlag::RetryCancel, Act::Close, MessageBox::kCancel, "RETRY"},
        {0, Act::Yes, MessageBox::kOk, "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " " + std::to_string(int(c.act)));
        Platform::ManualClock clock(1000);
        WaitApp app(clock);
        Widget asker;  // the widget whose key asked; it has the keys again afterwards
        asker.SetBounds(0, 0, 10, 10);
        app.widgets->AttachChild(&asker);
        app.widgets->GiveFocus(&asker);
        // Filled during the wait, because the dialog is no longer registered once AskInWindow
        // returns.
        std::string label;
        app.onUpdate = [&](int n) {
            if (n != 3) return;
            Dialog* d = app.GetDialog(ToviAppBase::kMessageBoxDialog);
            EXPECT_EQ(app.widgets->mFocusWidget, d);
            // A failure here leaves the hook, not the test; the wait then runs on until
            // UpdateApp's limit stops it.
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(app.widgets->mBaseModal, d);
            label = d->mYesButton->mLabel;
            if (c.act == Act::Yes) click(app, d->mYesButton);
            if (c.act == Act::No) click(app, d->mNoButton);
            if (c.act == Act::Close) app.Shutdown();  // the window's close button
        };
        EXPECT_EQ(app.AskInWindow("Do you want to clear the level?", "Clear Level?", c.flags), c.answer);
        EXPECT_EQ(label, c.firstLabel);
        EXPECT_EQ(app.GetDialog(ToviAppBase::kMessageBoxDialog), nullptr);
        if (c.act != Act::Close) {
            EXPECT_EQ(app.widgets->mFocusWidget, &asker);
        }
        app.ProcessDeferredDeletes();
        // asker is declared after app and so is destroyed before it; detaching keeps the widget
        // manager from holding a pointer to a dead widget.
        app.widgets->DetachChild(&asker);
    }
}

}  // namespace
}  // namespace Tovi
