/*
 * Shows an adventure level's title and introduction on a card that grows with its text. The
 * constructor and the reload key go the same way: ReadLevelTexts fills mHeader and mText, then
 * FitHeight measures mText, so the reading must come first. PaintText both measures and paints,
 * which keeps the two in step. The OK button and the stage keys clear the board's blockingDialog.
 */
#include "glintmoor/screens/StageDialog.h"

#include <algorithm>
#include <cctype>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

StageDialog::StageDialog(Board* owner)
    : GlintDialog(kDialogId, false, LevelInfo::kDefaultIntroTitle, "", "OK", 3), board(owner) {
    mHangingConnector = true;
    mAnswersEnter = true;
    ReadLevelTexts();
    mWidth = M(400);
    FitHeight();
}

StageDialog::~StageDialog() = default;

void StageDialog::ReadLevelTexts() {
    LevelInfo* info = board->host->CurrentLevelInfo();
    if (!info) return;
    mHeader = info->GetIntroTitle();
    mText = info->mIntroText;
}

// Without draw, g may be null: the text is measured on a scratch Graphics with the same font,
// width and line spacing as the painting uses. Without a font the result is 0 either way. The
// width is held at 1 or more in case the column has no room.
int StageDialog::PaintText(Graphics* g, bool draw) {
    Font* font = SkinFont("FONT_PLAINOUTLINE");
    if (!font) font = GetBodyFont();
    if (!font) return 0;
    const int x = M(110);
    const int y = M(80) + M(-5);
    const int width = ContentRight() - mX - x - M(0);
    if (!draw) {
        Graphics scratch;
        scratch.SetFont(font);
        return scratch.MeasureWrappedTextHeight(std::max(width, 1), mText, font->GetLineSpacing());
    }
    g->SetFont(font);
    g->SetColor(Color::ColorRGB(255, 255, 255));
    return g->WriteWrappedText(Rect(x, y, std::max(width, 1), 1000), mText, font->GetLineSpacing(), -1);
}

void StageDialog::FitHeight() {
    textHeight = PaintText(nullptr, false);
    // With M at one to one, a text 40 high would give 200 and is raised to 220, while one 100 high
    // gives 260.
    mHeight = std::max(M(160) + textHeight, M(220));
}

int StageDialog::HeightForWidth(int) {
    return mHeight;
}

void StageDialog::Paint(Graphics* g) {
    GlintDialog::Paint(g);
    if (portrait) {
        if (Image* characters = SkinImage("IMAGE_CHR_CHARACTERS")) {
            const int x = M(35), y = M(80);
            g->DrawImageCellIndex(characters, x, y, board->host->CurrentStage());
            if (Image* frame = SkinImage("IMAGE_DLG_SELECTORFRAME"))
                g->DrawNinePartImage(Rect(x - M(8), y - M(8), characters->GetCellWidth() + M(16),
                                          characters->GetCellHeight() + M(16)),
                                     frame);
        }
    }
    textHeight = PaintText(g, true);
}

void StageDialog::OnChar(char ch) {
    if (AnswerAsCard(ch)) return;
    // The introduction's shortcuts through the stages are the developer's.
    if (!board->host->DeveloperKeysOn()) return;
    const char key = char(std::tolower(static_cast<unsigned char>(ch)));
    if (key == 'n' || key == 'm') {
        Board* target = board;
        BoardHost* host = board->host;
        // KillDialog may end this dialog, so the board and host are taken into locals first and
        // nothing after it reads a member.
        host->KillDialog(kDialogId);
        host->StepAdventure(key == 'n' ? 1 : -1, false);
        target->blockingDialog = false;
        target->StartLevel();
    } else if (key == 'r') {
        board->host->Stages().Load();
        ReadLevelTexts();
        FitHeight();
    }
}

void StageDialog::OnButtonRelease(int buttonId) {
    // Taken before the base handler, which may close the dialog.
    Board* target = board;
    GlintDialog::OnButtonRelease(buttonId);
    if (buttonId != kYesButton) return;
    target->blockingDialog = false;
}

}  // namespace Tovi
