#pragma once

#include <string>
#include <vector>

#include "tovi/widgets/Dialog.h"

namespace Tovi {

// The game's dialog: the framework's dialog in the game's skin (the dialog-box picture, the
// game's fonts and colours, skinned buttons), sliding in and out vertically, and optionally
// hanging from a bracket on a chain of segments that runs up off the top of the screen.
class GlintDialog : public Dialog {
public:
    static constexpr int kNoSlide = -100000;

    // buttonMode as Dialog's: 0 none, 1 yes/no, 2 OK/cancel, 3 one button labelled with the footer.
    GlintDialog(int id, bool modal, const std::string& header, const std::string& lines,
                const std::string& footer, int buttonMode);
    ~GlintDialog() override;

    // Slides from off the screen to the present position: +1 drops in from above, -1 rises from
    // below the 600-pixel screen.
    void SlideIn(int direction);
    // Slides up off the screen; the dialog then leaves its manager and, when asked, is deleted
    // after the update. It leaves the application's dialog table at once.
    void SlideOut(bool deleteWhenOut);
    bool IsSliding() const { return mSlideTarget != kNoSlide; }
    // Jumps to the slide's target; the slide ends on the next tick.
    void FinishSlide();

    // Where the controls of a subclass go, in parent coordinates.
    int ContentLeft();
    int ContentRight();
    int ContentTop();
    int ContentWidth();
    // The area the hanging chain and its bracket cover on the screen (parent coordinates); empty
    // for a dialog that does not hang.
    Rect ChainBounds();

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;
    // Escape answers the dialog (its second button, else its first). Enter and Space answer a card
    // (mAnswersEnter) with the character they type: a press answered on the key would leave that
    // character to whatever has the keys once the card is gone (Space pauses the board).
    void OnKeyPress(int key) override;
    void OnChar(char ch) override;
    // What the dialog's own text field lets through (its listener's key question): Escape answers
    // the dialog as Escape on the dialog does and goes no further; the field takes every other key.
    bool FieldTakesKey(int key);

    int mSlideTarget = kNoSlide;
    int mQueuedTarget = kNoSlide;
    int mSlideDirection = -1;
    bool mSlidingOut = false;
    bool mDeleteWhenOut = false;
    bool mFixedSpeedSlideOut = true;
    bool mHangingConnector = false;
    int mOvershoot = 0;
    int mSegmentSpacing;
    int mRestingY = 0;
    // Pixels a slide moves the dialog right at each step (0: straight up and down).
    int mSideSlideStep = 0;
    // Set by the application on the new-player dialog it opens for a new player: a dialog opened
    // over it sits lower.
    bool mForNewPlayer = false;
    // A card with one button and nothing else to answer: Enter and Space press that button too,
    // once the card has come to rest.
    bool mAnswersEnter = false;

protected:
    // Whether the character is Enter's or Space's on a card; it then answers the card (once the
    // card has come to rest).
    bool AnswerAsCard(char ch);

private:
    bool IsCard() const;
    void ReplaceButton(DialogButton*& button);
    void SpringChain();
    void StepSlide();
};

}  // namespace Tovi
