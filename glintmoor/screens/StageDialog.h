#pragma once

#include "glintmoor/screens/GlintDialog.h"

namespace Tovi {

class Board;

// The stage introduction at the start of an adventure level that has a text in the stage table:
// the stage character's portrait beside the text, the level's dialog title ("Zubo Wisdom" when it
// has none) and an "OK" that lets the level begin. Not modal: the board goes on behind it. The
// keys 'n' and 'm' step the adventure a level forward or back, and 'r' reads the stage table again.
class StageDialog : public GlintDialog {
public:
    static constexpr int kDialogId = 32;

    explicit StageDialog(Board* board);
    ~StageDialog() override;

    // The height for the text: at least 220, else 160 above the text's height.
    void FitHeight();
    int HeightForWidth(int width) override;
    void Paint(Graphics* g) override;
    void OnChar(char ch) override;
    void OnButtonRelease(int buttonId) override;

    Board* board;
    int textHeight = 0;
    bool portrait = true;

private:
    // The header from the current level's title; the text from its introduction.
    void ReadLevelTexts();
    int PaintText(Graphics* g, bool draw);
    std::string mText;
};

}  // namespace Tovi
