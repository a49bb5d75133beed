/*
 * Lets the player choose a character, or two for a duel, and hands the choice to the profile and
 * the host. The dialog has three forms, fixed in the constructor: one player, a free duel, and a
 * challenge duel whose opponent is given. Clicks change the selected flags in mColumns, which
 * Paint and ApplySelection read. Pressing Play applies the selection; if a duel has a Random pick
 * still to be shown, mRevealCounter runs through Tick first (0 not begun, above 0 running, -1
 * finished), and Tick then presses Play again to close.
 */
#include "glintmoor/screens/CharacterDialog.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/CharacterDialogHost.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/SimpleButton.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

constexpr int kVoiceFirst = 73;      // SOUND_POWERUP_GUIDE; the ten voices follow in the table's order
// In the order of the characters, so an index here is a character index; DrawCharacterInfo checks
// for Random first, which has no title.
const char* const kPowerTitles[10] = {"Super Guide", "Multiball",    "Pyramid",    "Space Blast", "Flippers",
                                      "Spooky Ball", "Flower Power", "Lucky Spin", "Fireball",    "Zen Shot"};
const char* const kSkillBoxes[3] = {"Normal", "Hard", "Master"};
// Player 2's name until the player gives one: a friend's, or the computer's own.
const char* const kFriendName = "Player 2";
// Both default names also stand for no name given: ApplySelection stores either as an empty
// string, and OnCheckChanged swaps one for the other. Typing one of them in has the same effect as
// leaving the default.
const char* const kComputerName = "Computer";

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (CaseFoldLess::Fold(a[i]) != CaseFoldLess::Fold(b[i])) return false;
    return true;
}

void DrawCentred(Graphics* g, Font* font, const std::string& text, int cx, int y) {
    if (!font) return;
    g->SetFont(font);
    g->DrawText(text, cx - font->MeasureText(text) / 2, y);
}

// A frame picture around a rectangle: dx, dy outside it, dw, dh larger.
void FrameAround(Graphics* g, Image* frame, const Rect& r, int dx, int dy, int dw, int dh) {
    if (frame) g->DrawNinePartImage(Rect(r.mX - dx, r.mY - dy, r.mWidth + dw, r.mHeight + dh), frame);
}

}  // namespace

// Makes a darker copy that the caller owns, or answers null when the image is null or is not a
// MemoryImage. The block is handed on to the copy; on the null path it is freed with the
// parameter.
MemoryImage* MakeDimmedCopy(Image* image, bool desaturate, std::unique_ptr<uint32_t[]> block) {
    auto* source = dynamic_cast<MemoryImage*>(image);
    if (!source) return nullptr;
    // The pixels alone: the source's drawing tables would be thrown away with the first change.
    auto* copy = TOVI_NEW MemoryImage(*source, std::move(block));
    if (desaturate) DesaturateImage(*copy, M(100));
    // Darken only where the picture is: black over each pixel, its alpha kept.
    uint32_t* pixels = copy->GetPixels();
    const int alpha = M(100);
    for (size_t i = 0, n = size_t(copy->GetWidth()) * size_t(copy->GetHeight()); pixels && i < n; ++i) {
        const uint32_t p = pixels[i];
        // Scales one channel and puts it back in its place. At an alpha of 100 a channel of 128
        // becomes 128 * 155 / 255 = 77. While alpha is within 0 to 255 the result never exceeds
        // the input, so no channel spills into the next.
        auto dim = [&](int shift) {
            return uint32_t(((p >> shift) & 0xFF) * uint32_t(255 - alpha) / 255) << shift;
        };
        pixels[i] = (p & 0xFF000000u) | dim(16) | dim(8) | dim(0);
    }
    copy->PixelsChanged();
    return copy;
}

CharacterDialog::CharacterDialog(CharacterDialogHost& host)
    : GlintDialog(kId, false, "", "", "", 3), mHost(host) {
    int opponentSkill = 0, opponentCharacter = 0;
    mDuel = host.IsDuel();
    mChallengeDuel = mDuel && host.ChallengeOpponent(opponentSkill, opponentCharacter);
    if (mYesButton) {
        Image* play = SkinImage(mDuel ? "IMAGE_DLG_PLAYBUTTON2" : "IMAGE_DLG_PLAYBUTTON1");
        if (play) {
            // The plate behind shows the idle look: the idle cel is empty (1 x 0), so nothing of the
            // strip is drawn over it.
            const int half = play->GetHeight() / 2;
            mYesButton->mComponentImage = play;
            mYesButton->mFaceCel = Rect(0, 0, 1, 0);
            mYesButton->mHoverCel = Rect(0, 0, play->GetWidth(), half);
            mYesButton->mPressedCel = Rect(0, half, play->GetWidth(), half);
            mYesButton->SetBounds(mYesButton->mX, mYesButton->mY, play->GetWidth(), half);
        }
        // The plate's button carries no word of its own.
        mYesButton->mLabel = "Play";
    }
    mHeader = mDuel && !mChallengeDuel ? "Two Player Selection" : "Choose Character";
    mHangingConnector = true;

    PlayerInfo* profile = host.CurrentPlayer();
    // A furthest stage of 0 opens one character and 3 opens four; from 9 on, or without a profile,
    // it is all ten.
    mUnlocked = profile ? std::min(profile->mFurthestStage + 1, 10) : 10;
    const int width = mDuel ? M(520) : M(400);
    int label = 0;
    for (int player = 0; player < 2; ++player) {
        for (int i = 0; i < kEntries; ++i) {
            // The id carries both player and entry: kEntries + 3 is the second player's entry 3,
            // and OnButtonPressClicks takes it apart the same way. Paint draws the picture within
            // the button's bounds.
            GlintButton* button =
                CreateGlintButton(player * kEntries + i, this, "Char " + std::to_string(++label));
            button->mVisibleLook = false;
            // Two to a row: entry 5 is in row 2, column 1, so with the values written here it lies
            // 71 right of x0 and 144 below the first row. Past the tenth comes Random, one wide
            // button below the grid.
            const int row = i / 2, column = i % 2;
            const int x0 = player == 0 ? M(30) : width - M(160);
            const int y0 = (mDuel ? M(105) : M(70)) + row * (62 + M(10));
            if (i < 10)
                button->SetBounds(x0 + column * (M(61) + M(10)), y0, M(61), M(62));
            else
                button->SetBounds(x0, y0, 130, 25);
            // Locked characters are disabled but Random is not. Outside a duel the second column
            // is hidden as a whole instead, though its entries still exist for the code that walks
            // both columns.
            if (i < 10 && (mDuel || player == 0) && i >= mUnlocked) button->SetDisabledState(true);
            if (!mDuel && player == 1) button->mVisible = false;
            mColumns[player][i].button = button;
            AttachChild(button);
        }
    }
    const char* boxLabels[5] = {"Play a Friend", "Play Computer", kSkillBoxes[0], kSkillBoxes[1],
                                kSkillBoxes[2]};
    // The loop's id serves as box id and index alike, so the labels must stand in the order of the
    // box constants, with the friend and computer boxes at 0 and 1.
    for (int id = 0; id < 5; ++id) {
        mBoxes[id] = CreateLabelledRadioBox(id, this, boxLabels[id], id < 2 ? 0 : 1);
        AttachChild(mBoxes[id]);
    }
    for (int player = 0; player < 2; ++player) {
        mEditButtons[player] =
            CreateSimpleImageButton(kEditName1 + player, this, SkinImage("IMAGE_DLG_EDITBUTTON"), 10, 10);
        AttachChild(mEditButtons[player]);
    }
    const auto dimmed = [&](const char* picture) {
        return host.DimmedCopy(SkinImage(picture), GreyedWhenDimmed(picture, mDuel));
    };
    mDimCharacters = dimmed("IMAGE_CHR_CHARACTERS");
    mDimShadows = dimmed("IMAGE_CHR_CHARACTERSHADOWS");
    mDimRandom = dimmed("IMAGE_DLG_RANDOM");

    if (!mDuel) {
        for (GlintCheckbox* box : mBoxes) box->mVisible = false;
        for (SimpleButton* edit : mEditButtons) edit->mVisible = false;
    }
    // The challenge fixes the opponent and the skill: the boxes are ticked to show them and then
    // disabled, and in the second column only the given opponent is left as a choice.
    if (mChallengeDuel) {
        mNames[0] = profile ? profile->mName : std::string();
        mNames[1] = kComputerName;
        mBoxes[kComputerBox]->SetTicked(true, false);
        mBoxes[opponentSkill == 0   ? kNormalBox
               : opponentSkill == 1 ? kHardBox
                                    : kMasterBox]
            ->SetTicked(true, false);
        for (SimpleButton* edit : mEditButtons) edit->mVisible = false;
        for (GlintCheckbox* box : mBoxes) box->SetDisabledState(true);
        SelectCharacter(0, profile ? profile->mCharacter : 0);
        SelectCharacter(1, opponentCharacter);
        for (int i = 0; i < kEntries; ++i)
            if (i != opponentCharacter) mColumns[1][i].button->SetDisabledState(true);
    } else if (profile) {
        mBoxes[profile->mDuelVsComputer ? kComputerBox : kFriendBox]->SetTicked(true, false);
        const int skill = profile->mComputerSkill;
        mBoxes[skill == 1 ? kHardBox : skill == 2 ? kMasterBox : kNormalBox]->SetTicked(true, false);
        UpdateSkillVisibility();
        // A stored index outside 0 to kRandom falls back to the first character, so that one entry
        // in each column is selected.
        auto valid = [](int index) { return index >= 0 && index <= kRandom ? index : 0; };
        SelectCharacter(0, valid(profile->mCharacter));
        SelectCharacter(1, valid(profile->mDuelOpponentCharacter));
        mNames[0] = profile->mDuelPlayer1Name.empty() ? profile->mName : profile->mDuelPlayer1Name;
        mNames[1] = profile->mDuelPlayer2Name.empty() || profile->mDuelPlayer2Name == kFriendName
                        ? (profile->mDuelVsComputer ? kComputerName : kFriendName)
                        : profile->mDuelPlayer2Name;
    }
    // Reset last, because the SelectCharacter calls above have set it; from here on it tells
    // whether a selection was made in the open dialog, and SetupPlayers is given it.
    mSelectionChanged = false;
    LayoutNames();
}

bool CharacterDialog::GreyedWhenDimmed(const std::string& picture, bool duel) {
    return duel && picture == "IMAGE_CHR_CHARACTERSHADOWS";
}

CharacterDialog::~CharacterDialog() {
    std::vector<Widget*> children;
    for (auto& column : mColumns)
        for (Entry& entry : column) children.push_back(entry.button);
    for (GlintCheckbox* box : mBoxes) children.push_back(box);
    for (SimpleButton* edit : mEditButtons) children.push_back(edit);
    for (Widget* child : children) {
        DetachChild(child);
        delete child;
    }
}

// Clears the other entries as it sets one, so a column has at most one selected. An index of -1
// matches none and leaves the column empty, which the reveal uses to blink.
void CharacterDialog::SelectCharacter(int player, int index) {
    mSelectionChanged = true;
    for (int i = 0; i < kEntries; ++i) mColumns[player][i].selected = i == index;
}

int CharacterDialog::Selected(int player) const {
    for (int i = 0; i < kEntries; ++i)
        if (mColumns[player][i].selected) return i;
    return -1;
}

void CharacterDialog::UpdateSkillVisibility() {
    if (!mDuel) return;
    const bool computer = mBoxes[kComputerBox]->IsTicked();
    for (int id = kNormalBox; id <= kMasterBox; ++id) mBoxes[id]->mVisible = computer;
}

// Centres each name in its column and puts the edit button at its right end. A name 100 wide in
// the second column starts at 425 - 50 = 375 and would put the button at 475, but a 520-wide
// dialog holds it at 470. It has to run again after a change to a name or to the width.
void CharacterDialog::LayoutNames() {
    Font* font = SkinFont("FONT_OVERLOAD16OUTLINE");
    for (int player = 0; player < 2; ++player) {
        const int centre = player == 0 ? M(90) : M(425);
        const int half = font ? font->MeasureText(mNames[player]) / 2 : 0;
        mNameX[player] = centre - half;
        SimpleButton* edit = mEditButtons[player];
        edit->SetBounds(std::min(centre + half + M(0), mWidth - M(50)), edit->mY, edit->mWidth,
                        edit->mHeight);
    }
}

void CharacterDialog::SetBounds(int x, int y, int width, int height) {
    GlintDialog::SetBounds(x, y, width, height);
    auto place = [](Widget* w, int bx, int by, int bw) { w->SetBounds(bx, by, bw, w->mHeight); };
    // The two opponent boxes look alike: one width, centred in the gap between the players'
    // columns, wide enough for the longer label right of the tick's socket, and one label start.
    GlintCheckbox* friendBox = mBoxes[kFriendBox];
    GlintCheckbox* computerBox = mBoxes[kComputerBox];
    int longest = 0;
    for (GlintCheckbox* box : {friendBox, computerBox})
        if (box->mLabelFont) longest = std::max(longest, box->mLabelFont->MeasureText(box->mLabel));
    constexpr int kLabelGap = 8, kRightMargin = 8, kColumnGap = 4;
    const Widget* leftColumn = mColumns[0][1].button;  // the first player's right-hand column
    const int gapLeft = leftColumn->mX + leftColumn->mWidth, gapRight = mColumns[1][0].button->mX;
    // In a duel the gap runs from 162 to 520 - 160 = 360, which is 198, or 190 less the margins. A
    // box 170 wide then starts at 162 + (198 - 170) / 2 = 176.
    const int room = gapRight - gapLeft - 2 * kColumnGap;
    const int boxWidth =
        std::min(room, std::max(int(M(170)), GlintCheckbox::kSocketRight + kLabelGap + longest + kRightMargin));
    // Puts the longer label 8 short of the right edge, but not under the socket nor further in
    // than 40. std::clamp needs its lower bound to be no greater than the upper, so kSocketRight
    // must not pass 40.
    const int labelX = std::clamp(boxWidth - kRightMargin - longest, GlintCheckbox::kSocketRight, int(M(40)));
    const int boxX = gapLeft + (gapRight - gapLeft - boxWidth) / 2;
    place(friendBox, boxX, M(110), boxWidth);
    place(computerBox, boxX, friendBox->mY + friendBox->mHeight + M(0), boxWidth);
    for (GlintCheckbox* box : {friendBox, computerBox}) box->mLabelOffsetX = labelX;
    place(mBoxes[kNormalBox], mBoxes[kComputerBox]->mX + M(20),
          mBoxes[kComputerBox]->mY + mBoxes[kComputerBox]->mHeight + M(5), M(130));
    place(mBoxes[kHardBox], mBoxes[kNormalBox]->mX,
          mBoxes[kNormalBox]->mY + mBoxes[kNormalBox]->mHeight + M(0), M(130));
    place(mBoxes[kMasterBox], mBoxes[kHardBox]->mX, mBoxes[kHardBox]->mY + mBoxes[kHardBox]->mHeight + M(0),
          M(130));
    if (!mYesButton) return;
    // The base's layout stretched the button over the dialog's width: it is one cell of its strip.
    if (Image* play = mYesButton->mComponentImage)
        mYesButton->SetBounds(mYesButton->mX, mYesButton->mY, play->GetWidth(), play->GetHeight() / 2);
    if (mDuel) {
        // The Play button's position includes the dialog's own x and y, while the boxes and edit
        // buttons are placed relative to the dialog.
        mYesButton->SetBounds(x + M(204), y + height - M(90), mYesButton->mWidth, mYesButton->mHeight);
        for (SimpleButton* edit : mEditButtons) edit->SetBounds(edit->mX, M(60), edit->mWidth, edit->mHeight);
        LayoutNames();
    } else {
        mYesButton->SetBounds(x + M(217), y + height - M(61), mYesButton->mWidth, mYesButton->mHeight);
    }
}

int CharacterDialog::HeightForWidth(int) {
    return mDuel ? M(525) : M(480);
}

void CharacterDialog::OnButtonPressClicks(int id, int clicks) {
    // Clicks are ignored while the dialog slides or a reveal is running, as a new choice would
    // upset the picks being shown.
    if (IsSliding() || mRevealCounter > 0 || clicks < 1) return;
    if (id < 0 || id >= 2 * kEntries) return;
    const int player = id / kEntries, index = id % kEntries;
    SelectCharacter(player, index);
    // The character speaks, also when a double click starts the game with it.
    if (M(1) != 0) mHost.PlayVoice(index < kRandom ? kVoiceFirst + index : M(47));
    // A double click plays at once only where there is one character to choose; in a free duel the
    // other column may still need its choice.
    if (clicks == 2 && (!mDuel || mChallengeDuel)) OnButtonRelease(kYesButton);
}

void CharacterDialog::OnButtonRelease(int id) {
    if (IsSliding() || mRevealCounter >= 1) return;
    if (id == kYesButton) {
        // Not repeated when Tick comes back with -1: by then the columns hold the revealed picks,
        // and storing them would replace the Random choice in the profile.
        if (mRevealCounter == 0) ApplySelection();
        if (mDuel && mRevealCounter == 0 && mHost.AwaitingCharacters() &&
            (Selected(0) == kRandom || Selected(1) == kRandom)) {
            for (int player = 0; player < 2; ++player) {
                // The choice is noted before the pick takes its place, so Tick knows which columns
                // had Random and should blink.
                mRevealed[player] = Selected(player);
                SelectCharacter(player, mHost.PickedCharacter(player));
            }
            mRevealCounter = 1;
            mMouseVisible = false;
            return;
        }
        GlintDialog::OnButtonRelease(kYesButton);
        mHost.CharacterChoiceDone();
        return;
    }
    if (id == kEditName1 || id == kEditName2) {
        mNameEditPlayer = id - kEditName1;
        auto* edit = TOVI_NEW EditDialog(kNameDialogId, "Enter Name", true);
        edit->mDialogListener = this;
        edit->SetText(mNames[mNameEditPlayer]);
        const int w = M(300);
        const int x = mX + (mNameEditPlayer == 0 ? M(20) : M(385));
        edit->SetBounds(std::clamp(x, 10, 800 - 10 - w), mY + M(50), w, edit->HeightForWidth(w));
        mNameDialog = edit;
        mHost.ShowNameDialog(edit);
        edit->SlideIn(1);
    }
}

void CharacterDialog::OnCheckChanged(int id, bool checked) {
    if (id == kFriendBox || id == kComputerBox) {
        if (checked) mBoxes[1 - id]->SetTicked(false, false);
        UpdateSkillVisibility();
        // The name player 2 goes by until the player gives one follows the opponent chosen.
        const bool computer = mBoxes[kComputerBox]->IsTicked();
        // Only the default of the other kind is replaced; a name the player typed stays when the
        // opponent changes.
        if (mNames[1] == (computer ? kFriendName : kComputerName)) {
            mNames[1] = computer ? kComputerName : kFriendName;
            LayoutNames();
        }
    } else if (id >= kNormalBox && id <= kMasterBox && checked) {
        for (int other = kNormalBox; other <= kMasterBox; ++other)
            if (other != id) mBoxes[other]->SetTicked(false, false);
    }
}

void CharacterDialog::OnDialogButtonRelease(int dialogId, int buttonId) {
    // The text is read before the pointer is dropped and the dialog closed. Another button skips
    // this and only closes, leaving the name as it was.
    if (buttonId == kYesButton && dialogId == kNameDialogId && mNameDialog) {
        std::string name = mNameDialog->GetCleanName();
        PlayerInfo* profile = mHost.CurrentPlayer();
        if (name.empty()) {
            if (mNameEditPlayer == 1)
                name = mBoxes[kComputerBox]->IsTicked() ? kComputerName : kFriendName;
            else if (profile)
                name = profile->mName;
        }
        mNames[mNameEditPlayer] = name;
        LayoutNames();
    }
    if (dialogId == kNameDialogId) mNameDialog = nullptr;
    mHost.CloseDialog(dialogId);
}

void CharacterDialog::ApplySelection() {
    PlayerInfo* profile = mHost.CurrentPlayer();
    // Both columns need a selection, also outside a duel, where the hidden second one keeps what
    // the constructor chose. Without that or a profile nothing is stored and SetupPlayers is not
    // called.
    if (Selected(0) < 0 || Selected(1) < 0 || !profile) return;
    // A challenge's opponent and skill are not the player's choice, so the duel settings in the
    // profile stay untouched.
    if (!mDuel || mChallengeDuel) {
        profile->SetCharacter(Selected(0));
    } else {
        profile->SetDuelVsComputer(mBoxes[kComputerBox]->IsTicked());
        profile->SetDuelSkill(mBoxes[kHardBox]->IsTicked() ? 1 : mBoxes[kMasterBox]->IsTicked() ? 2 : 0);
        profile->SetDuelCharacters(Selected(0), Selected(1));
        // The profile's own name is stored as none, and the constructor turns none back into it,
        // so player 1 follows a later change of the profile's name.
        profile->mDuelPlayer1Name =
            SameNameIgnoringCase(mNames[0], profile->mName) ? std::string() : mNames[0];
        // The name player 2 goes by until the player gives one is kept as none.
        const std::string name2 = mNames[1] == kFriendName || mNames[1] == kComputerName ? std::string() : mNames[1];
        if (profile->mDuelPlayer2Name != name2) profile->mChanged = true;
        profile->mDuelPlayer2Name = name2;
    }
    mHost.SetupPlayers(mSelectionChanged);
}

void CharacterDialog::Tick() {
    GlintDialog::Tick();
    ++mFrameTick;
    if (mDuel && mManager) {
        const Point mouse(mManager->mMouseX, mManager->mMouseY);
        for (int player = 0; player < 2; ++player) {
            // The area runs from the first character to the tenth, without Random, and is moved
            // from dialog to screen coordinates to compare with the mouse.
            Rect block = mColumns[player][0].button->GetBounds();
            const Rect last = mColumns[player][9].button->GetBounds();
            block.mWidth = last.mX + last.mWidth - block.mX;
            block.mHeight = last.mY + last.mHeight - block.mY;
            block.mX += mX;
            block.mY += mY;
            const bool inside = mouse.mX >= block.mX && mouse.mY >= block.mY &&
                                mouse.mX < block.mX + block.mWidth && mouse.mY < block.mY + block.mHeight;
            // Drives the question marks. With the mouse on the column they go from full to nothing
            // in 5 ticks at 0.2 each; once it leaves they wait 20 ticks and then take 10 to
            // return.
            if (!inside) {
                if (mFadeCountdown[player] > 0)
                    --mFadeCountdown[player];
                else
                    mFadeAlpha[player] += M(0.1f);
            } else {
                mFadeAlpha[player] -= M(0.2f);
                mFadeCountdown[player] = M(20);
            }
            mFadeAlpha[player] = std::clamp(mFadeAlpha[player], 0.0f, 1.0f);
        }
    }
    if (mRevealCounter <= 0) return;
    ++mRevealCounter;
    const int period = M(20);
    // Blinks the Random columns: at 20 the count of periods is 1, so the pick is hidden, and at 40
    // it is 2, so it shows again. There is no further step below 50, so the pick then stays until
    // 120 closes the dialog.
    if (mRevealCounter < M(50) && mRevealCounter % period == 0) {
        const bool show = (mRevealCounter / period) % 2 == 0;
        for (int player = 0; player < 2; ++player)
            if (mRevealed[player] == kRandom)
                SelectCharacter(player, show ? mHost.PickedCharacter(player) : -1);
        Invalidate();
    }
    if (mRevealCounter >= M(120)) {
        // Must be set before the call, since OnButtonRelease turns down a running reveal; -1 also
        // keeps it from starting another.
        mRevealCounter = -1;
        OnButtonRelease(kYesButton);
    }
}

Rect CharacterDialog::OpaqueArea() {
    return BoxOpaqueArea();
}

void CharacterDialog::Paint(Graphics* g) {
    GlintDialog::Paint(g);
    Image* characters = SkinImage("IMAGE_CHR_CHARACTERS");
    Image* random = SkinImage("IMAGE_DLG_RANDOM");
    Image* blueFrame = SkinImage("IMAGE_DLG_BLUEFRAME");
    Image* selector = SkinImage("IMAGE_DLG_SELECTORFRAME");
    Image* question = SkinImage("IMAGE_DLG_QUESTIONMARK");
    for (int player = 0; player < (mDuel ? 2 : 1); ++player) {
        for (int i = 0; i < kEntries; ++i) {
            const Entry& entry = mColumns[player][i];
            GlintButton* button = entry.button;
            if (!button->mVisible) continue;
            const Rect r = button->GetBounds();
            // A copy of the graphics takes the clip, so the frames drawn through g can still reach
            // outside the button.
            Graphics c(*g);
            c.NarrowClipFromRect(r);
            Image* bright = i < kRandom ? characters : random;
            Image* dim = (i < kRandom ? (button->mDisabled ? mDimShadows : mDimCharacters) : mDimRandom).get();
            // The cell comes from the bright picture and is used for the dim one too, so both must
            // be laid out alike.
            const Rect cell = bright ? (i < kRandom ? bright->GetCellRect(i)
                                                    : Rect(0, 0, bright->GetWidth(), bright->GetHeight()))
                                     : Rect();
            const bool lit = entry.selected || button->mIsOver;
            Image* picture = lit ? bright : dim;
            // The second player's characters face the first; the Random picture carries words.
            const bool mirrored = player == 1 && i < kRandom;
            if (!lit && button->mHoverAlpha > 0 && button->mHoverAlpha < 1 && bright) {
                c.DrawImageRegionFlipped(dim, r.mX, r.mY, cell, mirrored);
                c.SetTintImages(true);
                c.SetColor(Color::ColorFromRGBAndAlpha(0xFFFFFF, int(button->mHoverAlpha * 255)));
                c.DrawImageRegionFlipped(bright, r.mX, r.mY, cell, mirrored);
                c.SetTintImages(false);
            } else if (picture) {
                c.DrawImageRegionFlipped(picture, r.mX, r.mY, cell, mirrored);
            }
            // With Random chosen in a duel, question marks cover the characters; mFadeAlpha thins
            // them out while the mouse is on the column, so the pictures can be seen.
            if (mDuel && i < kRandom && Selected(player) == kRandom && mFadeAlpha[player] > 0 && question) {
                c.SetTintImages(true);
                c.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xFFFFFF)), int(mFadeAlpha[player] * 255)));
                c.DrawImage(question, r.mX + (r.mWidth - question->GetWidth()) / 2,
                            r.mY + (r.mHeight - question->GetHeight()) / 2);
                c.SetTintImages(false);
            }
            if (!entry.selected) FrameAround(g, blueFrame, r, M(8), M(8), M(14), M(14));
        }
        // Drawn after the loop: frames reach 8 out on the left and 14 - 8 = 6 on the right,
        // together more than the gap of 10, so a neighbour's frame would otherwise overlap the
        // selector.
        const int selected = Selected(player);
        if (selected >= 0)
            FrameAround(g, selector, mColumns[player][selected].button->GetBounds(), M(8), M(8), M(14),
                        M(14));
    }
    g->SetColor(Color::ColorRGB(255, 255, 255));
    if (!mDuel) {
        DrawCharacterInfo(g, std::max(0, Selected(0)));
        if (Image* widget = SkinImage("IMAGE_DLG_PLAYWIDGET1"))
            g->DrawImage(widget, M(185), mHeight - widget->GetHeight() - M(6));
        return;
    }
    if (mBoxes[kComputerBox]->IsTicked()) {
        if (Image* joint = SkinImage("IMAGE_DLG_LJOINT")) {
            const GlintCheckbox* box = mBoxes[kComputerBox];
            int y = box->mY + box->mHeight + M(-15);
            for (int n = 0; n < 3; ++n, y += joint->GetHeight() - M(15))
                g->DrawImage(joint, box->mX + M(8), y);
        }
    }
    if (mHost.CurrentPlayer()) {
        if (Font* font = SkinFont("FONT_OVERLOAD16OUTLINE")) {
            g->SetFont(font);
            g->SetColor(Color::ColorRGB(255, 255, 255));
            for (int player = 0; player < 2; ++player)
                g->DrawText(mNames[player], mNameX[player], mEditButtons[player]->mY + M(40));
        }
    }
    if (Image* widget = SkinImage("IMAGE_DLG_PLAYWIDGET2"))
        g->DrawImage(widget, M(172), mHeight - widget->GetHeight() - M(6));
}

void CharacterDialog::DrawCharacterInfo(Graphics* g, int index) {
    Image* portrait1 = SkinImage("IMAGE_CHR_CHARACTER1");
    const int x = M(180), y = M(80);
    std::string name, description;
    // A frame of 180 by 170 stands in when the first portrait is missing, so the name and
    // description still have a place.
    Rect frame(x, y, portrait1 ? portrait1->GetWidth() : 180, portrait1 ? portrait1->GetHeight() : 170);
    CharacterMgr* characters = mHost.Characters();
    if (index < kRandom) {
        if (Image* portrait = SkinImage("IMAGE_CHR_CHARACTER" + std::to_string(index + 1))) {
            g->DrawImage(portrait, x, y);
            frame.mWidth = portrait->GetWidth();
            frame.mHeight = portrait->GetHeight();
        }
        if (characters) {
            name = characters->GetName(index);
            description = characters->GetDescription(index);
        }
    } else {
        // The random pick's own picture, the last of the random levels' strip: theirs count their
        // levels in words.
        if (Image* level = SkinImage("IMAGE_LS_RANDOMLEVEL")) {
            // A cell wider than the frame is cut to its middle: 200 against 180 moves the start by
            // 10 and keeps 180.
            Rect cell = level->GetCellRectAt(level->mColumns - 1, 0);
            if (cell.mWidth > frame.mWidth) {
                cell.mX += (cell.mWidth - frame.mWidth) / 2;
                cell.mWidth = frame.mWidth;
            }
            g->DrawImageRegion(level, x, y, cell);
            frame.mHeight = cell.mHeight;
        }
        name = "Random";
        description = "Choose a random character.";
    }
    FrameAround(g, SkinImage("IMAGE_DLG_SELECTORFRAME"), frame, M(8), M(8), M(16), M(16));
    g->SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xFFFFFF)), 255));
    const int nameY = frame.mY + frame.mHeight + M(25);
    const int cx = frame.mX + frame.mWidth / 2;
    DrawCentred(g, SkinFont("FONT_OVERLOAD16OUTLINE"), name, cx, nameY);
    Font* small = SkinFont("FONT_OVERLOAD12OUTLINE");
    // The power's name below the character's: its letters' tops that far below the name's line.
    if (index < kRandom && small)
        DrawCentred(g, small, kPowerTitles[index], cx, nameY + M(10) + small->GetAscent());
    if (M(1) != 0 && small) {
        g->SetFont(small);
        g->WriteWrappedText(Rect(frame.mX + M(10), M(330), frame.mWidth - M(20), 200), description, -1, -1);
    }
}

}  // namespace Tovi
