#pragma once

#include <memory>
#include <string>

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/DialogListener.h"

namespace Tovi {

class CharacterDialogHost;
class EditDialog;
class GlintButton;
class GlintCheckbox;
class MemoryImage;
class SimpleButton;

// "Choose Character": the player picks a character (or "Random") before a level; in a duel,
// "Two Player Selection" picks both players' characters, a friend or the computer as opponent,
// the computer's skill and both names. A challenge duel fixes the opponent. A "Random" choice in
// a duel is revealed by blinking the picked character before the dialog closes.
class CharacterDialog : public GlintDialog, public CheckboxListener, public DialogListener {
public:
    static constexpr int kId = 1;
    static constexpr int kNameDialogId = 33;
    static constexpr int kRandom = 10;
    static constexpr int kEntries = 11;
    // Radio boxes.
    static constexpr int kFriendBox = 0, kComputerBox = 1, kNormalBox = 2, kHardBox = 3, kMasterBox = 4;
    static constexpr int kEditName1 = 100, kEditName2 = 101;

    explicit CharacterDialog(CharacterDialogHost& host);
    ~CharacterDialog() override;

    // Whether the dimmed copy of a picture (the characters, their shadows, "Random") is greyed as
    // well: in a duel the shadows of the locked characters are, while every entry that can be
    // chosen keeps its colour.
    static bool GreyedWhenDimmed(const std::string& picture, bool duel);

    // Selects entry index of a player's column (-1: none).
    void SelectCharacter(int player, int index);
    int Selected(int player) const;
    // Stores the choice in the profile and lets the board set its players up.
    void ApplySelection();
    void LayoutNames();
    void UpdateSkillVisibility();
    void DrawCharacterInfo(Graphics* g, int index);

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void Tick() override;
    void Paint(Graphics* g) override;
    // The box's opaque middle: its painting starts with the box.
    Rect OpaqueArea() override;
    void OnButtonPressClicks(int id, int clicks) override;
    void OnButtonRelease(int id) override;
    void OnCheckChanged(int id, bool checked) override;
    void OnDialogButtonRelease(int dialogId, int buttonId) override;

    struct Entry {
        GlintButton* button = nullptr;
        bool selected = false;
    };
    Entry mColumns[2][kEntries];
    GlintCheckbox* mBoxes[5] = {};
    SimpleButton* mEditButtons[2] = {};
    std::shared_ptr<MemoryImage> mDimCharacters;
    std::shared_ptr<MemoryImage> mDimShadows;
    std::shared_ptr<MemoryImage> mDimRandom;
    std::string mNames[2];
    int mNameX[2] = {};
    float mFadeAlpha[2] = {};
    int mFadeCountdown[2] = {};
    int mNameEditPlayer = 0;
    bool mDuel = false;
    bool mChallengeDuel = false;
    bool mSelectionChanged = false;
    int mRevealCounter = 0;
    int mRevealed[2] = {-1, -1};
    int mUnlocked = 10;
    int mFrameTick = 0;
    EditDialog* mNameDialog = nullptr;

private:
    CharacterDialogHost& mHost;
};

// A darkened copy of image (desaturated first when asked); the caller owns it. Null for null.
// Its pixels go into the block given when there is one (width x height words and one more, made
// beforehand so the copy does not wait on fresh memory).
MemoryImage* MakeDimmedCopy(Image* image, bool desaturate, std::unique_ptr<uint32_t[]> pixels = nullptr);

}  // namespace Tovi
