#pragma once

#include <string>
#include <vector>

#include "glintmoor/board/DialogSlide.h"
#include "glintmoor/playfield/HighScoreEntry.h"
#include "tovi/widgets/Dialog.h"

namespace Tovi {

class Board;
class DialogButton;
class Font;
class Graphics;

// The end-of-level dialog: from the result kind the board chose it builds the title, the text and
// the next-step buttons, counts the level's score up piece by piece with a rising counter sound,
// shows the adventure's closing totals, a duel's results, a tip and, in quick play, the level's
// high-score table, whose new entry can be clicked to give it a name. The board owns one for its
// whole life and fills it again at every level end; it is shown while attached to a manager.
//
// Result kinds: 0 adventure level won, 1 a level of another mode ended, 2 failed (adventure lost,
// or a challenge lost with no life left), 3 challenge level lost with lives left, 4 challenge
// level played with more to follow (the score carries on), 5 challenge level won, 6 challenge won.
class EndLevelDialog : public Dialog {
public:
    static constexpr int kDialogId = 10;
    static constexpr int kExtraButton = 0;
    static constexpr int kCharacterButton = 1;

    explicit EndLevelDialog(Board* board);
    ~EndLevelDialog() override;

    // Attached to a manager and not on its way out.
    bool IsShown() const { return mManager != nullptr && !slidingOut; }
    int ResultKind() const { return resultKind; }

    // Fills the dialog for a result kind, with the level's high-score list (not owned) or none.
    void ShowResult(int kind, std::vector<HighScoreEntry>* list);
    // Chooses the tip of the tip box and which tip counter it advances.
    void PickHintText();
    // Every new entry of the list takes the name.
    void SetHighScoreName(const std::string& name);
    void ComputeTallies();
    // One tick of the count-up, the chime and the closing totals.
    void TallyStep();
    // Whether the y (in the dialog) lies in the clickable band of the new high-score row.
    bool InNameRowBand(int y) const;

    // The labels and whether each button is in use (first 1000, second 1001, extra 0).
    std::string FirstLabel() const;
    std::string SecondLabel() const;
    std::string ExtraLabel() const;

    // Widget and Dialog.
    void Tick() override;
    void Paint(Graphics* g) override;
    void SetBounds(int x, int y, int width, int height) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    // Hidden (under an instant replay) with its buttons, and shown again with those in use.
    void SetShown(bool shown) override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y, int clicks) override;
    int HeightForWidth(int width) override;
    void OnButtonRelease(int buttonId) override;
    void OnKeyPress(int key) override;

    Board* board;
    int resultKind = 0;
    DialogButton* extraButton = nullptr;
    DialogButton* extraButton2 = nullptr;
    bool extraRowShown = false;
    std::vector<HighScoreEntry>* highScores = nullptr;
    bool secondShown = true, firstShown = true;
    int nameRowY = 0;
    int cursorY = 0;
    int ticksShown = 0;
    int progressCounter = 1000;
    int progressStage = 0, progressLevel = 0;
    int progressBottom = 0;
    bool showProgress = false;
    bool adventureFinished = false;
    int completeTimer = 0;
    int tingCounter = 0;
    std::string bodyText;
    std::string hintText;
    // The new entry whose row can be clicked (an index into the list), or -1.
    int nameEntry = -1;
    int totalTarget = 0, totalShown = 0;
    int levelScore = 0, levelScoreShown = 0;
    int tryBonus = 0, tryBonusShown = 0;
    int feverPoints = 0, feverPointsShown = 0;
    int stylePoints = 0, stylePointsShown = 0;
    int shotPoints = 0, shotPointsShown = 0;
    int bestShot = 0;
    int freeBalls = 0, shots = 0, percentCleared = 0;
    int tallyWait = 0;
    int adventureBonus = 0, adventureBonusShown = 0;
    int retries = 0;
    bool duelForm = false;
    bool plainDuel = false;
    bool showTallies = false;
    bool showHighScores = false;
    int hintCounter = -1;
    float tallyPitch = 0;
    // The result's title.
    std::string title;

    // ---- The slide in and out and the chain it hangs from ----
    // Slides from off the screen to where the dialog stands: +1 drops in from above, -1 rises
    // from below the 600-pixel screen.
    void SlideIn(int direction);
    // Slides up off the screen; the dialog leaves its manager when it is out (the board keeps it).
    void SlideOut();
    bool IsSliding() const { return slideTarget != kNoSlide; }
    // Jumps to the slide's target; the slide ends on the next tick.
    void FinishSlide();
    // Ends any slide where the dialog stands and takes input again.
    void StopSlide();

    static constexpr int kNoSlide = DialogSlide::kNoSlide;
    int slideTarget = kNoSlide;
    int slideDirection = -1;
    bool slidingOut = false;
    bool hangingConnector = true;
    int segmentSpacing;

private:
    void PlaceExtraButtons();
    void StepSlide();
    // A skinned button of the application in place of a plain one, where it makes one.
    void UseSkinnedButton(DialogButton*& button);
    // The adventure's stages with their level bars, the finished stage's bar blinking.
    void PaintStageMap(Graphics* g);
    // The height of the text wrapped at the width in the body font, or in the tip's.
    int WrappedHeight(const std::string& text, int width, bool tip);
    // The room the high-score table takes in its fonts.
    int HighScoreTableHeight();
    // A label at x0 and its value ending at x1 on the baseline.
    void PaintLine(Graphics* g, Font* font, uint32_t labelColor, uint32_t valueColor, int x0, int x1,
                   int baseline, const std::string& label, const std::string& value);
    // The sections below the title; each moves cursorY below itself.
    void PaintClosingTotals(Graphics* g, Font* title, Font* big, int left, int right);
    void PaintDuelResults(Graphics* g, Font* title);
    void PaintTallies(Graphics* g, Font* big, Font* small);
};

}  // namespace Tovi
