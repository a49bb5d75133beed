#pragma once
#include <climits>
#include <string>

#include "tovi/core/ToviAppBase.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/DialogListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class Image;

// The framework's message box widget: a header, word-wrapped body lines, a
// footer and up to two buttons (ids 1000 and 1001) whose presses and releases
// go to its dialog listener with the dialog's id. So far the part the
// application's dialog registry works with: identity, modality, the answer,
// the size it needs and the button reports.
class Dialog : public Widget, public ButtonListener {
public:
    static constexpr int kNoResult = INT_MAX;
    static constexpr int kYesButton = 1000;
    static constexpr int kNoButton = 1001;

    // buttonMode: 1 yes/no, 2 OK/cancel, 3 one button labelled with the
    // footer, anything else none.
    Dialog(Image* boxImage, Image* buttonImage, int dialogId, bool isModal,
           const std::string& headerText, const std::string& bodyText,
           const std::string& footerText, int mode)
        : dialogListener(gToviApp), boxImage(boxImage), header(headerText), footer(footerText),
          lines(bodyText), buttonMode(mode), id(dialogId), modal(isModal) {
        (void)buttonImage;
    }

    // The height the dialog needs at a width: the margins and the button row.
    virtual int HeightForWidth(int w) {
        (void)w;
        int h = textInsetTop + textInsetBottom;
        if (HasButtons()) h += buttonHeight + 8;
        return h;
    }
    virtual bool IsModalDialog() { return modal; }

    // Button listener: only the dialog's own two buttons are reported.
    void OnButtonPressClicks(int buttonId, int clicks) override {
        (void)clicks;
        OnButtonPress(buttonId);
    }
    void OnButtonPress(int buttonId) override {
        if ((buttonId == kYesButton || buttonId == kNoButton) && dialogListener)
            dialogListener->OnDialogButtonPress(id, buttonId);
    }
    void OnButtonRelease(int buttonId) override {
        if (buttonId != kYesButton && buttonId != kNoButton) return;
        result = buttonId;
        if (dialogListener) dialogListener->OnDialogButtonRelease(id, buttonId);
    }
    void OnButtonHeld(int) override {}
    void OnButtonEnter(int) override {}
    void OnButtonLeave(int) override {}
    void OnButtonHover(int, int, int) override {}

    bool HasButtons() const { return buttonMode >= 1 && buttonMode <= 3; }

    DialogListener* dialogListener;
    Image* boxImage;
    std::string header, footer, lines;
    int buttonMode;
    int buttonHeight = 24;
    int textInsetTop = 24, textInsetBottom = 24;
    int id;
    bool modal;
    int result = kNoResult;
};

} // namespace Tovi
