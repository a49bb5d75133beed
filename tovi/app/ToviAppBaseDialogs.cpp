// The dialog registry, system popups and web pages of the application.
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Shell.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

using namespace Platform;

namespace {

// Dialog buttons 1000 and 1001 become the application's buttons id + 2000
// and id + 3000.
int ApplicationButton(int dialogId, int buttonId) {
    return dialogId + (buttonId == Dialog::kYesButton ? 2000 : 3000);
}

MessageBox::Buttons ButtonSet(int flags) {
    switch (flags & 0x0F) {
        case MsgBoxFlag::OkCancel:
            return MessageBox::Buttons::OkCancel;
        case MsgBoxFlag::YesNoCancel:
            return MessageBox::Buttons::YesNoCancel;
        case MsgBoxFlag::YesNo:
            return MessageBox::Buttons::YesNo;
        case MsgBoxFlag::RetryCancel:
            return MessageBox::Buttons::RetryCancel;
        default:
            return MessageBox::Buttons::Ok;
    }
}

MessageBox::Icon IconOf(int flags) {
    switch (flags & 0xF0) {
        case MsgBoxFlag::IconError:
            return MessageBox::Icon::Error;
        case MsgBoxFlag::IconQuestion:
            return MessageBox::Icon::Question;
        case MsgBoxFlag::IconWarning:
            return MessageBox::Icon::Warning;
        case MsgBoxFlag::IconInformation:
            return MessageBox::Icon::Information;
        default:
            return MessageBox::Icon::None;
    }
}

}  // namespace

// Dialog registry.

Dialog* ToviAppBase::MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode) {
    return TOVI_NEW Dialog(nullptr, nullptr, id, modal, header, lines, footer, buttonMode);
}

Dialog* ToviAppBase::ShowDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                const std::string& footer, int buttonMode) {
    KillDialogById(id);
    Dialog* dialog = MakeDialog(id, modal, header, lines, footer, buttonMode);
    AddDialogWithId(id, dialog);
    return dialog;
}

Dialog* ToviAppBase::GetDialog(int id) {
    auto it = mDialogMap.find(id);
    return it == mDialogMap.end() ? nullptr : it->second;
}

void ToviAppBase::AddDialog(Dialog* dialog) {
    AddDialogWithId(dialog->mId, dialog);
}

void ToviAppBase::AddDialogWithId(int id, Dialog* dialog) {
    // The same dialog added again under its own id stays: removing it first
    // would queue it for deletion while it is registered anew.
    if (GetDialog(id) == dialog) return;
    KillDialogById(id);
    if (dialog->mWidth == 0) {
        int w = mWidth / 2;
        int h = dialog->HeightForWidth(w);
        dialog->SetBounds((mWidth - w) / 2, mHeight / 5, w, h);
    }
    mDialogMap[id] = dialog;
    mDialogList.push_back(dialog);
    // The keys the dialog and its controls take go back to what had them when it closes (its
    // controls may take them as it is attached).
    if (mWidgetManager) mWidgetManager->NoteFocusLoan(dialog);
    if (mWidgetManager) mWidgetManager->AttachChild(dialog);
    if (dialog->IsModalDialog()) {
        if (mWidgetManager) {
            mWidgetManager->PushModal(dialog);
            // The keys go to the dialog (Escape answers it), unless one of its own controls
            // took them as it was attached.
            if (!mWidgetManager->mFocusWidget) mWidgetManager->GiveFocus(dialog);
        }
        OnModalOpened();
    }
}

bool ToviAppBase::KillDialog(Dialog* dialog) {
    return KillDialogById(dialog->mId);
}

bool ToviAppBase::KillDialogById(int id) {
    return KillDialogEx(id, true, true);
}

bool ToviAppBase::KillDialogEx(int id, bool removeWidget, bool deleteDialog) {
    auto it = mDialogMap.find(id);
    if (it == mDialogMap.end()) return false;
    Dialog* dialog = it->second;
    if (dialog->mResult == -1) dialog->mResult = 0;
    mDialogList.remove(dialog);
    mDialogMap.erase(it);
    if ((removeWidget || deleteDialog) && mWidgetManager) mWidgetManager->DetachChild(dialog);
    if (dialog->IsModalDialog()) {
        OnModalClosed();
        if (mWidgetManager) mWidgetManager->PopModal(dialog);
    }
    // A dialog that stays a while (sliding away) gives back the keys it took.
    if (mWidgetManager) mWidgetManager->ReturnFocus(dialog);
    if (deleteDialog) SafeDeleteWidget(dialog);
    return true;
}

int ToviAppBase::GetDialogCount() {
    return int(mDialogList.size());
}

void ToviAppBase::OnModalOpened() {}
void ToviAppBase::OnModalClosed() {}

void ToviAppBase::OnDialogButtonPress(int dialogId, int buttonId) {
    if (buttonId == Dialog::kYesButton || buttonId == Dialog::kNoButton)
        OnButtonPress(ApplicationButton(dialogId, buttonId));
}

void ToviAppBase::OnDialogButtonRelease(int dialogId, int buttonId) {
    if (buttonId == Dialog::kYesButton || buttonId == Dialog::kNoButton)
        OnButtonRelease(ApplicationButton(dialogId, buttonId));
}

void ToviAppBase::DeleteAllDialogs() {
    for (auto& [id, dialog] : mDialogMap) {
        (void)id;
        if (mWidgetManager) mWidgetManager->DetachChild(dialog);
        delete dialog;
    }
    mDialogMap.clear();
    mDialogList.clear();
}

// Popups.

void ToviAppBase::BeforePopup() {
    // Only a full-screen display stops for a popup: input waits meanwhile.
    // Full screen here is the desktop's own mode, in which a system window
    // shows above the program as it is; the flag holds the page flips.
    if (mWindowFramed || !mDisplay || !mDisplay->GetLayer()) return;
    mPopupOpen = true;
    mGdiSurfaceShown = true;
}

void ToviAppBase::AfterPopup() {
    mPopupOpen = false;
    if (!mWindowed) mGdiSurfaceShown = false;
    ResetUpdateBacklog(false);
    ClearKeyState();
    // The button-ups went to the popup: the widget holding the capture hears them now.
    if (mWidgetManager && mWidgetManager->mDownButtons != 0) {
        mWidgetManager->ReleaseMouseCapture();
        if (mMainWindow) mMainWindow->CaptureMouse(false);
    }
}

bool ToviAppBase::CanAskInWindow() const {
    // The window's dialogs are drawn with what the loading thread makes (and writes meanwhile).
    const bool loaded = !mLoadingStarted || mLoadingCompletionHandled;
    return loaded && mMainLoopRunning && !mQuit && !mCrashed && std::this_thread::get_id() == mMainThread &&
           mWidgetManager && mDisplay && mMainWindow && !mMinimized && MessageBox::CanShow() &&
           mDialogMap.find(kMessageBoxDialog) == mDialogMap.end();
}

int ToviAppBase::AskInWindow(const std::string& text, const std::string& caption, int flags) {
    MessageBox::Buttons set = ButtonSet(flags);
    // The dialog's first button gives the box's first answer, its second the
    // second; the third answer of yes/no/cancel is the safe one (Escape, or
    // the program closing).
    int first = MessageBox::kOk, second = MessageBox::SafeAnswer(set);
    int mode = 2;
    switch (set) {
        case MessageBox::Buttons::Ok:
            mode = 3;
            break;
        case MessageBox::Buttons::YesNo:
        case MessageBox::Buttons::YesNoCancel:
            mode = 1;
            first = MessageBox::kYes;
            second = MessageBox::kNo;
            break;
        case MessageBox::Buttons::OkCancel:
            break;
        case MessageBox::Buttons::RetryCancel:
            first = MessageBox::kRetry;
            break;
    }
    // The question takes the keys; they go back to the widget that asked when it closes.
    Dialog* dialog = ShowDialog(kMessageBoxDialog, true, caption, text, mode == 3 ? Dialog::sOkLabel : "", mode);
    if (set == MessageBox::Buttons::RetryCancel && dialog->mYesButton)
        dialog->mYesButton->mLabel = GetStringProperty("DIALOG_BUTTON_RETRY", "RETRY");
    mWidgetManager->GiveFocus(dialog);
    int result = dialog->WaitForClose(true);
    if (result == Dialog::kYesButton) return first;
    if (result == Dialog::kNoButton) return second;
    return MessageBox::SafeAnswer(set);
}

int ToviAppBase::MessageBoxNarrow(const std::string& text, const std::string& caption, int flags) {
    if (mScreenSaverMode) {
        LogScreenSaverError(text);
        return MessageBox::kOk;
    }
    // Nobody waits for an answer at an end that the system asked for.
    if (mEndedBySystem) return MessageBox::Unshown(text, caption, ButtonSet(flags));
    if (CanAskInWindow()) return AskInWindow(text, caption, flags);
    BeforePopup();
    int answer = MessageBox::Show(text, caption, IconOf(flags), ButtonSet(flags),
                                  mMainWindow ? mMainWindow->Native() : nullptr);
    AfterPopup();
    return answer;
}

int ToviAppBase::MessageBoxWide(const std::wstring& text, const std::wstring& caption, int flags) {
    return MessageBoxNarrow(WideToNarrow(text), WideToNarrow(caption), flags);
}

void ToviAppBase::FatalErrorNarrow(const std::string& text) {
    // Windows and boxes belong to the main thread.
    if (mMainThread != std::thread::id() && std::this_thread::get_id() != mMainThread) {
        std::lock_guard<std::mutex> guard(mForeignErrorsLock);
        mForeignErrors.push_back(text);
        mHasForeignErrors.store(true, std::memory_order_release);
        return;
    }
    if (mScreenSaverMode) {
        LogScreenSaverError(text);
        return;
    }
    BeforePopup();
    if (!mQuit && !mEndedBySystem) {
        std::string caption = GetStringProperty("FATAL_ERROR", "FATAL ERROR");
        // Standard error always hears of a fatal error, also when a box shows it.
        if (MessageBox::CanShow()) Log::Write(caption + ": " + text + "\n");
        MessageBox::Show(text, caption, MessageBox::Icon::Error, MessageBox::Buttons::Ok,
                         mMainWindow ? mMainWindow->Native() : nullptr);
    } else {
        Log::Write(text + "\n");
    }
    AfterPopup();
}

void ToviAppBase::ShowForeignErrors() {
    if (!mHasForeignErrors.load(std::memory_order_acquire)) return;
    std::vector<std::string> errors;
    {
        std::lock_guard<std::mutex> guard(mForeignErrorsLock);
        errors.swap(mForeignErrors);
        mHasForeignErrors.store(false, std::memory_order_relaxed);
    }
    for (const std::string& text : errors) FatalErrorNarrow(text);
}

void ToviAppBase::FatalErrorWide(const std::wstring& text) {
    FatalErrorNarrow(WideToNarrow(text));
}

void ToviAppBase::ShowResourceError(bool exitAfterwards) {
    FatalErrorNarrow(mResourceManager ? mResourceManager->ErrorText() : std::string());
    if (!exitAfterwards) return;
    if (!mMainLoopRunning) ExitFromStartup(kExitFatal);
    Exit(kExitFatal);
}

// Web pages.

bool ToviAppBase::OpenUrl(const std::string& url, bool shutdownWhenOpened) {
    if (mUrlPending && mPendingUrl == url) return true;
    mShutdownWhenUrlOpened = shutdownWhenOpened;
    mUrlPending = true;
    mPendingUrl = url;
    mUrlOpenTime = TickCount();
    if (Shell::OpenUrl(url)) return true;
    OnUrlOpenFailed(url);
    return false;
}

void ToviAppBase::OnUrlOpenFailed(const std::string&) {
    mUrlPending = false;
}

void ToviAppBase::OnUrlOpened(const std::string&) {
    mUrlPending = false;
    if (mShutdownWhenUrlOpened) Shutdown();
}

void ToviAppBase::CheckUrlOutcome(uint32_t now) {
    if (!mUrlPending || now - mTimerRunStart <= 5000) return;
    uint32_t since = now - mUrlOpenTime;
    if (since > 8000 && !mActive)
        OnUrlOpened(mPendingUrl);
    else if (since > 12000 && mActive)
        OnUrlOpenFailed(mPendingUrl);
}

}  // namespace Tovi
