#pragma once

#include <string>

#include "glintmoor/screens/GlintDialog.h"

namespace Tovi {

class ContinueDialogHost;
class GlintButton;

// "Continue Game?": offers the saved game of the chosen mode, described by the caller's text. The
// player continues it, restarts the level (adventure) or starts a new game (other modes), or
// cancels. Its answers go straight to the application, never through the dialog dispatcher.
class ContinueDialog : public GlintDialog {
public:
    static constexpr int kDialogId = 22;
    static constexpr int kContinueButton = 0;
    static constexpr int kRestartButton = 1;

    ContinueDialog(ContinueDialogHost& host, const std::string& text);
    ~ContinueDialog() override;

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    // The least width that gives each choice room for its label in its button's straight middle,
    // clear of the rounded ends (each half the button's height across).
    int WidthForChoices();
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnButtonRelease(int buttonId) override;

    ContinueDialogHost& mHost;
    GlintButton* mContinueButton = nullptr;
    GlintButton* mRestartButton = nullptr;
};

}  // namespace Tovi
