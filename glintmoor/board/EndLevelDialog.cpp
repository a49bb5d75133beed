/*
 * Shows the result of a finished level and acts on the player's answer. ShowResult picks the
 * title, texts, buttons and sections by result kind and loads the tally targets; HeightForWidth
 * and SetBounds then lay out what it chose, so it has to run before them. Tick either moves a
 * running slide or counts the shown points one step further, and the running total is handed to
 * the board's interface. Paint draws the chosen sections from the top down, each starting at the
 * shared cursorY and leaving it below itself. HeightForWidth adds room for the same sections, so
 * the two have to change together. The board keeps the dialog after it slides out, hence the full
 * reset in ShowResult.
 */
#include "glintmoor/board/EndLevelDialog.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/WidgetFlags.h"

namespace Tovi {

namespace {

// Shape numbers for the host's SetCursorShape.
constexpr int kCursorPointer = 0;
constexpr int kCursorHand = 1;
// Half the height of the clickable band around the middle of the player's score row: a middle at
// 200 takes y from 185 up to, not including, 215.
constexpr int kNameBand = 15;

// The fallback covers both no game services and a font the resources lack. With a null fallback
// the result can be null and the caller has to test it.
Font* GameFont(const char* name, Font* fallback) {
    GameServices* services = GetGameServices();
    Font* font = services ? services->ResourceFont(name) : nullptr;
    return font ? font : fallback;
}

// Null without game services, so callers test the image before they measure or draw it.
Image* GameImage(const char* name) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceImage(name) : nullptr;
}

// The source rectangle of a cell (cells run left to right, then down).
Rect CellRect(Image* image, int cell) {
    // The image must not be null. A cell width of zero counts as one column, which keeps the
    // divisions below valid. With cells 100 wide in an image 300 wide, cell 4 lies in column 1 of
    // row 1, so its x is 100 and its y one cell height.
    const int w = image->GetCellWidth(), h = image->GetCellHeight();
    const int columns = w > 0 ? std::max(1, image->GetWidth() / w) : 1;
    return Rect((cell % columns) * w, (cell / columns) * h, w, h);
}

// The pattern must hold exactly one int conversion. The result is cut at 127 characters, so this
// is for short sentences only.
std::string Format(const char* pattern, int value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, pattern, value);
    return buffer;
}

// Advances a counted part by at most step toward its value; the advance. The numbers come from a
// saved game too and may be anything: the advance wraps at 32 bits as the sums it feeds do.
int Advance(int& shown, int value, int step) {
    // The sum is made in 64 bits, so shown + step cannot overflow before the minimum is taken. A
    // value of 4000 with a step of 1500 gives advances of 1500, 1500 and 1000. A value below shown
    // is reached in one step: from 0 to -500 the advance is -500.
    const int next = int(std::min<int64_t>(value, int64_t(shown) + step));
    const int advance = WrapSub(next, shown);
    shown = next;
    return advance;
}

}  // namespace

// The base makes the first two buttons; the two extra ones are made here and belong to this
// dialog. ShowResult fills in the title and labels later, so they start empty.
EndLevelDialog::EndLevelDialog(Board* owner)
    : Dialog(GameImage("IMAGE_DLG_DIALOGBOX"), GameImage("IMAGE_DLG_BUTTON3"), kDialogId, false, "", "", "",
             2),
      board(owner),
      segmentSpacing(M(35)) {
    Image* buttons = GameImage("IMAGE_DLG_BUTTON3");
    extraButton = TOVI_NEW DialogButton(buttons, kExtraButton, this);
    extraButton2 = TOVI_NEW DialogButton(buttons, kCharacterButton, this);
    // The game's dialog look: its box, its three-state buttons (face, hover, pressed stacked) and
    // its fonts, where the resources have them.
    if (buttons) {
        mButtonHeight = buttons->GetHeight() / 3;
        // An image 90 high gives cells of 30, starting at 0, 30 and 60.
        const int w = buttons->GetWidth(), h = mButtonHeight;
        for (DialogButton* button : {mYesButton, mNoButton, extraButton, extraButton2}) {
            button->mFaceCel = Rect(0, 0, w, h);
            button->mHoverCel = Rect(0, h, w, h);
            button->mPressedCel = Rect(0, 2 * h, w, h);
        }
    }
    // The application's skinned buttons where it makes them: the same font, label colours and
    // flashing as on every other dialog of the game.
    UseSkinnedButton(mYesButton);
    UseSkinnedButton(mNoButton);
    UseSkinnedButton(extraButton);
    UseSkinnedButton(extraButton2);
    // Set after the skinning, because a skinned button does not take over the visibility of the
    // one it replaces.
    extraButton->mVisible = extraButton2->mVisible = false;
    // Attached only once the skinning is over: UseSkinnedButton may delete a button and put
    // another in its place, and the dialog has to hold the final one as its child.
    AttachChild(extraButton);
    AttachChild(extraButton2);
    // The chain is drawn above the dialog's own bounds.
    mClips = false;
    // The insets fit the game's own box; without its image the base's insets stay. HeightForWidth
    // and Paint both work from them, so the wrapped texts are measured at the width they are drawn
    // at.
    if (mBoxImage) mTextInsets = Insets{M(35), M(20), M(35), M(26)};
    // A null fallback here means that a missing font leaves the dialog's present one in place.
    if (Font* title = GameFont("FONT_OVERLOAD24GRAD1", nullptr)) SetTitleFont(title);
    if (Font* body = GameFont("FONT_PLAINOUTLINE", nullptr)) SetBodyFont(body);
    SetColorAt(1, Color::ColorRGB(255, 255, 255));
    SetColorAt(0, Color::ColorRGB(99, 247, 255));
}

// The pointer comes by reference, so the member itself is switched to the new button. When the
// host makes none, the plain button stays. Only id, label and bounds carry over, and the old
// button is deleted, so nothing else may still hold it.
void EndLevelDialog::UseSkinnedButton(DialogButton*& button) {
    if (!button) return;
    DialogButton* skinned = board->host->CreateDialogButton(button->mId, this, button->mLabel);
    if (!skinned) return;
    skinned->SetBoundsRect(button->GetBounds());
    delete button;
    button = skinned;
}

// The extra buttons are detached before they are deleted, so the base's destructor does not find
// deleted children.
EndLevelDialog::~EndLevelDialog() {
    DetachChild(extraButton);
    DetachChild(extraButton2);
    delete extraButton;
    delete extraButton2;
}

// Empty when the dialog has no first button.
std::string EndLevelDialog::FirstLabel() const {
    return mYesButton ? mYesButton->mLabel : std::string();
}

// Empty when the dialog has no second button.
std::string EndLevelDialog::SecondLabel() const {
    return mNoButton ? mNoButton->mLabel : std::string();
}

std::string EndLevelDialog::ExtraLabel() const {
    return extraButton->mLabel;
}

// Prepares the dialog for one result. Kind 0 is a level won, 1 a result that offers a replay, 2 a
// failed try, 3 and 4 stops within a challenge, 5 a passed challenge level and 6 a challenge
// beaten. The list is kept by pointer, not copied: it has to live as long as the dialog shows it,
// and a new name is written straight into it.
void EndLevelDialog::ShowResult(int kind, std::vector<HighScoreEntry>* list) {
    BoardHost& host = *board->host;
    LogicMgr& rules = *board->logicMgr;
    const int mode = board->gameMode;
    PlayerInfo* profile = host.CurrentPlayer();
    TrophyInfo* challenge = board->challenge;

    // The dialog is used again for later levels, so a slide left from the last showing must not
    // carry on into this one.
    StopSlide();
    highScores = list;
    int width = M(440);
    // No row takes the name click until Paint has found the player's entry and set its index and
    // height.
    nameEntry = -1;
    tallyPitch = 0;
    tallyWait = M(50);
    ticksShown = 0;
    // Starts above the index of the last map place, 10 * 5 + 4 = 54, so the test against it in
    // TallyStep does not hold the count back.
    progressCounter = M(1000);

    // A win in the editor leaves the adventure where it stood: no progress, the level to play again.
    const bool advanced = kind == 0 && !board->PlayedInEditor();
    showProgress = advanced && mode == kAdventureMode;
    adventureFinished = false;
    progressBottom = 0;
    bodyText.clear();
    if (showProgress && profile) {
        // The map belongs to the first run through the adventure. The run finished just now is
        // taken off the count: 1 completed gives 0 and the map stays, 2 completed gives 1 and
        // hides it. adventureFinished stays set either way, so the closing totals still come.
        adventureFinished = profile->IsAdventureFinished();
        if (profile->mAdventuresCompleted - (adventureFinished ? 1 : 0) > 0) showProgress = false;
    }
    // Zero means that the closing totals are not up yet; TallyStep starts the timer and Paint
    // switches from the map to the totals by it.
    completeTimer = 0;

    duelForm = plainDuel = false;
    // A duel within a challenge gets the result form only when the challenge resets its scores,
    // and then just the winner's line. A duel outside a challenge also shows both players' totals,
    // which need the wider box.
    if (rules.duel && (!challenge || challenge->mScoreReset)) {
        duelForm = true;
        plainDuel = challenge == nullptr;
        if (plainDuel) width = M(500);
    }
    showTallies = mode == kAdventureMode || mode == kQuickPlayMode;
    showHighScores = mode == kQuickPlayMode && list != nullptr;

    resultKind = kind;
    // Relies on showHighScores, showProgress and adventureFinished from above: a tip is chosen
    // only when none of them is set.
    PickHintText();

    const BoardHost::Progress progress = host.PlayerProgress();
    const int stage = progress.currentStage, level = progress.currentLevel;
    // The profile already points at the level to play next, so the one just won is a step back.
    // Next stage 3, level 2 gives stage 3, level 1; next stage 3, level 0 gives stage 2, level 4,
    // the last of its five.
    progressStage = level == 0 ? stage - 1 : stage;
    progressLevel = level == 0 ? 4 : level - 1;
    // Stage 0, level 0 as the next level steps back to stage -1: the adventure has wrapped, and
    // the level just won is the last of stage 10.
    if (showProgress && progressStage == -1) {
        progressStage = 10;
        progressLevel = 4;
    }

    extraRowShown = false;
    bool firstOn = true, secondOn = true;
    // The way on glows in the adventure until the player takes it.
    host.FlashDialogButton(mNoButton, mode == kAdventureMode ? M(1000) : 0, M(120), M(1) != 0);
    const std::string t = rules.allCleared ? "Level Cleared!" : "Level Complete!";
    std::string first = "Main Menu", second;
    // Comes after adventureFinished is settled, since the adventure bonus and the retries are
    // loaded only when it is set.
    ComputeTallies();
    switch (kind) {
        case 0:
            // Only a win in the editor gets here with kind 0, and there is no next level to offer.
            if (!advanced) {
                title = t;
                second = "Replay Level";
                break;
            }
            // A next level of 0 means that the win closed its stage.
            title = level == 0 ? "Stage Complete!" : t;
            second = level == 0 ? (stage == 0 ? "Continue" : "Next Stage") : "Next Level";
            // The adventure wrapped: only the way on is offered.
            if (level == 0 && stage == 0) firstOn = false;
            break;
        case 1:
            // This kind covers wins and losses alike, so the title asks the rules which it was.
            title = rules.IsLevelWon() ? t : "Try Again!";
            second = "Replay Level";
            extraRowShown = true;
            break;
        case 2:
            title = "Try Again!";
            if (mode == kChallengeMode && challenge) {
                // Only the first condition that applies is named, in the order score, clearing,
                // lives. A challenge with none of them gets the question alone.
                if (challenge->mScoreReq > 0)
                    bodyText = "You failed to get " + FormatWithCommas(challenge->mScoreReq) + " points.\n\n";
                else if (challenge->mClearLevel)
                    bodyText = "You failed to clear all of the pegs on the level.\n\n";
                else if (challenge->mLives > 1)
                    bodyText = "You ran out of lives.\n\n";
                bodyText += "Would you like to retry the challenge?";
                second = "Retry Challenge";
            } else {
                second = "Retry Level";
            }
            break;
        case 3:
            title = "Continue Challenge?";
            bodyText = "Don't let this level stop you.  You can do it!";
            // Lives are mentioned only where the challenge grants more than one, with a wording of
            // its own for the last.
            if (challenge && challenge->mLives > 1) {
                if (board->challengeLives == 1)
                    bodyText += "\n\nThis is your last life.";
                else
                    bodyText += Format("\n\nYou have %d lives left.", board->challengeLives);
            }
            first = "Restart Challenge";
            second = "Continue Challenge";
            break;
        case 4: {
            title = "Level Done";
            // The index counts from 0, so with 5 levels and index 1 there are 5 - 1 - 1 = 3 left.
            // Without a challenge the count is 0.
            const int left = challenge ? int(challenge->mLevels.size()) - board->challengeLevelIndex - 1 : 0;
            bodyText = left == 1 ? "There is 1 level left in this challenge."
                                 : Format("There are %d levels left in this challenge.", left);
            first = "Restart Challenge";
            second = "Continue Challenge";
            break;
        }
        case 5:
            title = "Level Passed!";
            bodyText = "You're doing great.  Keep up the excellent work on the next level!";
            first = "Continue Challenge";
            // The first button stands alone here, and SetBounds stretches it over the room of
            // both.
            secondOn = false;
            break;
        case 6:
        default:
            title = "Way to Go!";
            bodyText = "Yay!  You beat the challenge!";
            first = "Trophy Menu";
            secondOn = false;
            break;
    }
    // Replaces the title the switch chose, so it has to follow it.
    if (duelForm) title = "Results";
    mHeader = title;
    if (mYesButton) mYesButton->mLabel = first;
    if (mNoButton) {
        mNoButton->mLabel = second;
    }
    extraButton->mLabel = "Play Random Level";
    extraButton2->mLabel = "Change Character";
    // Kept apart from the buttons' own mVisible, because OnAttachedToManager and SetShown work the
    // visibility out again from these two.
    firstShown = firstOn;
    secondShown = secondOn;
    if (mYesButton) mYesButton->mVisible = firstShown;
    if (mNoButton) mNoButton->mVisible = secondShown;
    extraButton->mVisible = extraRowShown;
    extraButton2->mVisible = false;
    // Only the width is settled here. The height follows from the sections chosen above, which
    // HeightForWidth adds up.
    mWidth = width;
}

// Loads the figures of player 0 as targets and sets the shown values to where the count starts: at
// zero for a won adventure level, at their ends otherwise. Calling it again restarts the count
// from the same figures.
void EndLevelDialog::ComputeTallies() {
    LogicMgr& rules = *board->logicMgr;
    levelScoreShown = tryBonusShown = feverPointsShown = stylePointsShown = shotPointsShown = 0;
    totalShown = tingCounter = adventureBonusShown = 0;
    levelScore = rules.score[0];
    // The bonus for the try is kept only with a won level (not one from the editor): a lost
    // one's total leaves it out.
    tryBonus = rules.IsLevelWon() && !board->PlayedInEditor() ? rules.GetAttemptBonus() : 0;
    const ShotStats& stats = rules.shotStats[0];
    feverPoints = stats.mBestFever;
    bestShot = stats.mBestShot;
    shots = stats.mShots;
    freeBalls = stats.GetFreeBalls();
    stylePoints = stats.StyleShotPointsTotal();
    // The product is made in 64 bits so it cannot overflow, and a level without pegs gives 0
    // rather than a division by zero. The result is rounded down: 47 of 60 pegs gives 78.
    percentCleared =
        rules.pegs.empty() ? 0 : int(int64_t(rules.pegsCleared) * 100 / int64_t(rules.pegs.size()));
    // What is left of the score after the other two parts, so that the three add up to levelScore
    // (wrapping at 32 bits): 50000 less 10000 and 5000 leaves 35000. TallyStep relies on this sum
    // to bring levelScoreShown to the level's score.
    shotPoints = WrapSub(WrapSub(levelScore, feverPoints), stylePoints);
    adventureBonus = retries = 0;
    PlayerInfo* profile = board->host->CurrentPlayer();
    if (adventureFinished && profile) {
        adventureBonus = profile->GetAdventureBonus();
        retries = profile->mRetries;
    }
    // Only a won adventure level adds to the adventure's total (not one from the editor). The
    // profile holds that total from the level's end on, so the count starts from it less what this
    // level brought: a dialog shown again (a replay watched over it, a game saved at the level's
    // end) counts from the same start and never adds the level twice. A lost level leaves the
    // total as it stands.
    const bool counted =
        board->gameMode == kAdventureMode && rules.IsLevelWon() && !board->PlayedInEditor();
    // For a level that does not count, the total is the one the interface shows already.
    totalShown = board->interfaceMgr->adventureTotal;
    if (counted && profile)
        totalShown = WrapSub(WrapSub(WrapSub(profile->mAdventureTotal, levelScore), tryBonus), adventureBonus);
    // With 250000 in the profile, a level score of 40000, a try bonus of 10000 and no adventure
    // bonus, the count starts at 200000 and ends at 250000. An adventure bonus is left out of this
    // target; TallyStep adds it to totalShown as a part of its own.
    totalTarget = counted ? WrapAdd(WrapAdd(totalShown, levelScore), tryBonus) : totalShown;
    // With the parts already at their ends TallyStep finds nothing to count, so the figures stand
    // still from the first painting and no counting sound plays.
    if (!counted) {
        totalShown = totalTarget;
        levelScoreShown = levelScore;
        tryBonusShown = tryBonus;
        feverPointsShown = feverPoints;
        stylePointsShown = stylePoints;
        shotPointsShown = shotPoints;
    }
    // Sample figures for trying out the layout, used only while the tuning value is not zero.
    if (M(0)) {
        shotPoints = M(478000);
        feverPoints = M(1234500);
        stylePoints = M(528000);
        bestShot = M(278940);
        shots = M(130);
    }
}

// Counts one part per tick in a fixed order: shot, fever and style points, then the try bonus,
// then the adventure bonus. A part starts only when the one before has arrived. Each advance is
// added to the total as well, so the total climbs in step with the parts.
void EndLevelDialog::TallyStep() {
    if (showProgress) {
        // With the map up, the count holds back for the first 30 ticks.
        if (ticksShown < M(30)) return;
        if (progressCounter <= progressStage * 5 + progressLevel) {
            if (ticksShown % 2 == 0) ++progressCounter;
            return;
        }
    }
    // Once started the timer runs on with each step, above the waits below, so the closing totals
    // keep fading in while the count pauses.
    if (completeTimer > 0) ++completeTimer;
    // Also above the wait, and that sets the timing: the counter starts at 1 together with a wait
    // of 100 ticks, reaches 50 after 49 of them, and the sound and the closing totals come then.
    // The adventure bonus starts to count only when the rest of the wait is over, with its row
    // already on screen.
    if (adventureFinished && tingCounter > 0 && tingCounter < M(50)) {
        if (++tingCounter >= M(50)) {
            board->host->PlaySoundNamed("SOUND_TING");
            completeTimer = 1;
        }
    }
    if (tallyWait > 0) {
        --tallyWait;
        return;
    }
    const int step = M(1500);
    int advance = 0;
    bool scorePart = true;
    // Tested with != rather than <, so a negative part is counted too. Shot points of 3200 take
    // three ticks: 1500, 1500 and 200.
    if (shotPointsShown != shotPoints) {
        advance = Advance(shotPointsShown, shotPoints, step);
    } else if (feverPointsShown != feverPoints) {
        advance = Advance(feverPointsShown, feverPoints, step);
    } else if (stylePointsShown != stylePoints) {
        advance = Advance(stylePointsShown, stylePoints, step);
    } else if (tryBonusShown != tryBonus) {
        advance = Advance(tryBonusShown, tryBonus, step);
        scorePart = false;
    } else if (adventureFinished && adventureBonusShown != adventureBonus) {
        // A far larger step than for the other parts: a bonus of 250000 arrives in three ticks
        // instead of 167.
        advance = Advance(adventureBonusShown, adventureBonus, M(100000));
        scorePart = false;
    } else {
        // Everything has arrived: the interface is given the total, with no sound and no redraw.
        board->interfaceMgr->adventureTotal = totalShown;
        return;
    }
    totalShown = WrapAdd(totalShown, advance);
    board->interfaceMgr->adventureTotal = totalShown;
    // Only the first three parts belong to the level's score; the two bonuses go to the total
    // alone.
    if (scorePart) {
        levelScoreShown = WrapAdd(levelScoreShown, advance);
        // The pause between the level's score and the bonuses.
        if (levelScoreShown >= levelScore) tallyWait = M(50);
    } else if (tingCounter == 0 && tryBonusShown == tryBonus) {
        tingCounter = 1;
        tallyWait = M(100);
        tallyPitch = 0;
    }
    // A sound on each tenth tick, one pitch step higher each time, until the pause after the try
    // bonus sets the pitch back. Without services the sound id is -1 and nothing plays.
    if (ticksShown % 10 == 0) {
        tallyPitch += 1.0f;
        GameServices* services = GetGameServices();
        const int sound = services ? services->SoundId("SOUND_SCORECOUNTER") : -1;
        if (sound >= 0) board->soundMgr->PlaySound(sound, tallyPitch, 0, 0, 1, -1.0f);
    }
    board->Invalidate();
}

// Chooses the tip under the tallies, or leaves it empty, in which case no room is reserved and
// nothing is painted for it. hintCounter tells the source: a character's number for a character
// tip, -1 for a stage tip or none.
void EndLevelDialog::PickHintText() {
    hintText.clear();
    hintCounter = -1;
    const int mode = board->gameMode;
    if (mode != kAdventureMode && mode != kQuickPlayMode) return;
    if (showHighScores || showProgress || adventureFinished) return;
    PlayerInfo* profile = board->host->CurrentPlayer();
    if (!profile) return;
    // A character speaks when the count of tips given is 5, 10, 15 and so on. Zero also divides by
    // 5, so it is ruled out by its own test.
    if (profile->mHintsGiven % 5 == 0 && profile->mHintsGiven != 0 && profile->GetFurthestLevelIndex() > 1 &&
        board->characterMgr) {
        // The remainder keeps the number within the ten characters, and it also picks the
        // character's own count of tips.
        const int character = board->logicMgr->character[board->logicMgr->currentPlayer] % 10;
        hintCounter = character;
        hintText = board->characterMgr->GetTip(character, profile->mCharacterHintsGiven[character]);
    }
    // Also the way out when the character had no tip to give.
    if (hintText.empty()) {
        hintCounter = -1;
        hintText = board->host->Stages().GetTip(profile->mStageHintsGiven);
    }
}

// Renames the entries marked as the player's, in the caller's own list. The marks last until a
// button is answered, so the name can be changed more than once before that.
void EndLevelDialog::SetHighScoreName(const std::string& name) {
    if (!highScores) return;
    for (HighScoreEntry& entry : *highScores) {
        if (entry.mIsPlayer) entry.mName = name;
    }
}

// Paint sets both nameEntry and nameRowY, so this is false until the list has been painted with a
// marked entry. Only the height is tested: the row answers across the dialog's whole width.
bool EndLevelDialog::InNameRowBand(int y) const {
    return nameEntry >= 0 && y >= nameRowY - kNameBand && y < nameRowY + kNameBand;
}

// Measures with the same font and line spacing that Paint writes with; a change to one side only
// would make the text overrun its room or leave a gap. Gives 0 for an empty text or when no font
// is at hand.
int EndLevelDialog::WrappedHeight(const std::string& text, int width, bool tip) {
    EnsureFonts();
    Font* font = tip ? GameFont("FONT_PLAINOUTLINE", GetBodyFont()) : GetBodyFont();
    if (!font || text.empty()) return 0;
    Graphics scratch;
    scratch.SetFont(font);
    return scratch.MeasureWrappedTextHeight(width, text, tip ? font->GetLineSpacing() : BodyLineSpacing());
}

// With a row font 16 high this is 25 + 20 + 160 + 10 = 215. Ten rows are counted even for a
// shorter list, because Paint numbers all ten.
int EndLevelDialog::HighScoreTableHeight() {
    EnsureFonts();
    Font* rowFont = GameFont("FONT_OVERLOAD12OUTLINE", GetBodyFont());
    if (!rowFont) return 0;
    // The heading, its gap, ten rows and a little room above the buttons.
    return M(25) + M(20) + 10 * (rowFont->GetHeight() + M(0)) + M(10);
}

// The base's height plus room for each section that ShowResult switched on. It reads those flags
// and tryBonus, so it is right only after ShowResult.
int EndLevelDialog::HeightForWidth(int width) {
    int h = Dialog::HeightForWidth(width);
    if (extraRowShown) h += M(30);
    // A win adds the row of the total score, and a try bonus one more; PaintTallies draws these
    // rows on the same conditions.
    if (resultKind == 0) h += tryBonus > 0 ? M(60) : M(30);
    if (showProgress)
        h += M(200);
    else if (adventureFinished)
        h += M(120);
    if (showTallies) h += M(120);
    // The width between the insets, as Paint computes it from left and right. The 4 taken off for
    // the body text below matches the margin of 2 that Paint leaves on either side.
    const int content = width - mBoxInsets.mLeft - mBoxInsets.mRight - mTextInsets.mLeft - mTextInsets.mRight;
    // The tip wraps beside its bulb, as it is painted.
    if (!hintText.empty()) h += WrappedHeight(hintText, content - M(40), true) + M(20);
    if (duelForm) h += M(50);
    if (plainDuel) h += M(130);
    // The table gets at least 210, and more where the font's rows need it.
    if (showHighScores) h += std::max(M(210), HighScoreTableHeight());
    if (!bodyText.empty()) h += WrappedHeight(bodyText, content - 4, false) + M(30);
    return h;
}

// Lets the base place things first and then adjusts the buttons, since the adjustments read where
// the two stand. Each step of a slide comes through here as well.
void EndLevelDialog::SetBounds(int x, int y, int width, int height) {
    Dialog::SetBounds(x, y, width, height);
    if (!mYesButton || !mNoButton) return;
    if (!secondShown) {
        // The single button runs from the left edge of the first to the right edge of the second:
        // with the first at 100 and the second at 260, 150 wide, it becomes 260 + 150 - 100 = 310
        // wide.
        mYesButton->SetBounds(mYesButton->mX, mYesButton->mY,
                              mNoButton->mX + mNoButton->mWidth - mYesButton->mX, mYesButton->mHeight);
    } else if (!firstShown) {
        mNoButton->SetBounds(mYesButton->mX, mNoButton->mY,
                             mNoButton->mX + mNoButton->mWidth - mYesButton->mX, mNoButton->mHeight);
    }
    PlaceExtraButtons();
}

void EndLevelDialog::PlaceExtraButtons() {
    if (!extraRowShown) return;
    // The extra button takes the bottom row across both buttons; they move up to the row above.
    const int rowY = mYesButton->mY;
    // Worked out before the buttons move, as the extra button takes the row they stand in now. A
    // row at 400 with buttons 30 high puts the upper row at 365. HeightForWidth has added 30 for
    // it.
    const int upY = rowY - mYesButton->mHeight - M(5);
    const int left = mYesButton->mX;
    const int right = mNoButton->mX + mNoButton->mWidth;
    // This button is a child of the dialog, so its place is relative to the dialog's corner. The
    // other two stand in the manager and keep the manager's coordinates, hence the subtraction
    // here only.
    extraButton->SetBounds(left - mX, rowY - mY, right - left, mYesButton->mHeight);
    mYesButton->SetBounds(mYesButton->mX, upY, mYesButton->mWidth, mYesButton->mHeight);
    mNoButton->SetBounds(mNoButton->mX, upY, mNoButton->mWidth, mNoButton->mHeight);
}

// Runs after the base, so that a button the result does not offer stays hidden however the base
// leaves it.
void EndLevelDialog::OnAttachedToManager(WidgetManager* manager) {
    Dialog::OnAttachedToManager(manager);
    if (mYesButton) mYesButton->mVisible = mVisible && firstShown;
    if (mNoButton) mNoButton->mVisible = mVisible && secondShown;
}

void EndLevelDialog::SetShown(bool shown) {
    Dialog::SetShown(shown);
    // The two buttons stand in the manager beside the dialog, not inside it.
    if (mYesButton) mYesButton->SetShown(shown && firstShown);
    if (mNoButton) mNoButton->SetShown(shown && secondShown);
}

// The hand set over the name row must not outlast the dialog.
void EndLevelDialog::OnDetachedFromManager(WidgetManager* manager) {
    Dialog::OnDetachedFromManager(manager);
    board->host->SetCursorShape(kCursorPointer);
}

// While the dialog slides, neither the tally nor ticksShown moves, so the waits and the blinking
// start from zero once it has arrived. The clock goes up after TallyStep, whose first call
// therefore sees 0.
void EndLevelDialog::Tick() {
    Dialog::Tick();
    if (IsSliding()) {
        StepSlide();
        return;
    }
    TallyStep();
    ++ticksShown;
    // The player's row changes colour with ticksShown, so the list needs a redraw on each tick,
    // though not while the window is inactive.
    if (highScores && board->host->WindowActive()) Invalidate();
}

// The place the dialog has on the call becomes the target, so it has to be laid out first. A
// positive direction comes down from just above the top edge, others come from y 600. A dialog 400
// high at y 100 starts at -400 and ends at 100.
void EndLevelDialog::SlideIn(int direction) {
    slideDirection = direction;
    slideTarget = mY;
    slidingOut = false;
    SetBounds(mX, direction > 0 ? -mHeight : 600, mWidth, mHeight);
    // Gives back the mouse and focus that SlideOut takes away.
    mFlagsRemove = 0;
    mMouseVisible = true;
}

// Leaves upward until the dialog is just above the top edge. It gives up mouse and focus on the
// way; StepSlide gives them back on arrival and detaches the dialog.
void EndLevelDialog::SlideOut() {
    slideTarget = -mHeight;
    slideDirection = -1;
    slidingOut = true;
    mFlagsRemove |= WIDGET_MOUSE | WIDGET_FOCUS;
    mMouseVisible = false;
}

// Jumps to the end of the slide but leaves its state as it is: the closing work, such as detaching
// after a slide out, is still left to StepSlide.
void EndLevelDialog::FinishSlide() {
    if (IsSliding()) SetBounds(mX, slideTarget, mWidth, mHeight);
}

// Drops a slide where it stands: the dialog is neither moved to the target nor detached, and it
// takes input again.
void EndLevelDialog::StopSlide() {
    slideTarget = kNoSlide;
    slidingOut = false;
    mFlagsRemove = 0;
    mMouseVisible = true;
}

void EndLevelDialog::StepSlide() {
    const DialogSlide::Step step = DialogSlide::Advance(mY, slideTarget, slideDirection, 0, slidingOut);
    SetBounds(mX, step.y, mWidth, mHeight);
    if (!step.arrived) return;
    // Ends the slide for both directions; a dialog that slid in has nothing more to do, while one
    // that slid out goes on to be detached.
    slideTarget = kNoSlide;
    if (!slidingOut) return;
    // Out of sight: the board keeps the dialog for the next level's end.
    slidingOut = false;
    // Put back before the dialog is detached, so that it takes input when it is next attached.
    mFlagsRemove = 0;
    mMouseVisible = true;
    if (mParent) mParent->DetachChild(this);
}

void EndLevelDialog::OnMouseLeave() {
    Dialog::OnMouseLeave();
    board->host->SetCursorShape(kCursorPointer);
}

void EndLevelDialog::OnMouseMove(int x, int y) {
    Dialog::OnMouseMove(x, y);
    board->host->SetCursorShape(InNameRowBand(y) ? kCursorHand : kCursorPointer);
}

void EndLevelDialog::OnMouseDown(int x, int y, int clicks) {
    if (IsSliding()) return;
    // A single click on the player's row opens the name entry with the present name. nameEntry is
    // a valid index here because Paint took it from the same list.
    if (clicks == 1 && InNameRowBand(y) && highScores) {
        board->host->PlaySoundNamed("SOUND_BUTTON1");
        board->OpenNameEntryDialog((*highScores)[size_t(nameEntry)].mName);
        return;
    }
    Dialog::OnMouseDown(x, y, clicks);
}

void EndLevelDialog::OnKeyPress(int key) {
    // Escape answers with the way on, or with the only button shown (never a hidden one).
    if (key == int(Platform::VKey::Escape) && (secondShown || firstShown)) {
        OnButtonRelease(secondShown ? kNoButton : kYesButton);
        return;
    }
    Dialog::OnKeyPress(key);
}

// Carries out the answer. What the two main buttons do depends on resultKind, and the cases have
// to agree with the labels ShowResult gave them. OnKeyPress comes through here too.
void EndLevelDialog::OnButtonRelease(int buttonId) {
    // A dialog on its way in or out takes no answer.
    if (IsSliding()) return;
    BoardHost& host = *board->host;
    // The marks go with the first answer, so these entries are no longer highlighted or renamed
    // when the list is shown again.
    if (highScores) {
        for (HighScoreEntry& entry : *highScores) entry.mIsPlayer = false;
    }
    host.HaltMusic();
    PlayerInfo* profile = host.CurrentPlayer();
    const bool inChallenge = board->gameMode == kChallengeMode && board->challenge;
    switch (buttonId) {
        case kExtraButton:
            if (profile) {
                // The random pick starts from the present place, and the level screen's stage and
                // the current level are both set from the result, so that they agree. Without a
                // profile the board's current level is started.
                const BoardHost::Progress progress = host.PlayerProgress();
                int stage = progress.currentStage, level = progress.currentLevel;
                host.Stages().PickRandomLevelFor(*profile, stage, level, false, 10);
                profile->SetLevelScreenStage(stage);
                host.SetCurrentLevel(stage, level);
                board->hiddenLevel = false;
            }
            board->StartLevel();
            return;
        case kCharacterButton:
            board->ShowCharacterDialog(true);
            return;
        case kYesButton:
            // Kind 5 offers only this button, labelled to continue, so it has to step to the next
            // level itself. For kinds 3 and 4 the same button is the restart.
            if (resultKind == 5) {
                ++board->challengeLevelIndex;
                board->StartLevel();
            } else if (resultKind == 6) {
                host.ShowTrophyScreen();
            } else if (resultKind == 3 || resultKind == 4) {
                host.ConfirmChallengeRestart(mY + M(0));
            } else {
                host.LeaveToMainMenu();
            }
            return;
        case kNoButton:
            // Retrying a failed challenge starts again from its first level. Kind 3 matches no
            // branch, so its level is played again with the index unchanged.
            if (inChallenge && resultKind == 2) {
                board->challengeLevelNumber = 0;
                board->challengeLevelIndex = 0;
            } else if (inChallenge && resultKind == 4) {
                // Kind 4 continues with the level after the one just done.
                ++board->challengeLevelIndex;
            } else if (board->gameMode == kAdventureMode && profile && profile->mStoryDue && resultKind == 0) {
                // A story that is due comes before the next level, so StartLevel is not called. No
                // slide was running on entry, so FinishSlide matters only if the call before it
                // started one.
                host.LeaveToStoryScreen();
                FinishSlide();
                return;
            }
            board->StartLevel();
            return;
        default:
            return;
    }
}

// Draws the adventure's progress: ten portraits in two rows of five with a bar under each, or one
// large picture from stage 10 on. ShowResult's progressStage and progressLevel say how far the
// bars are filled.
void EndLevelDialog::PaintStageMap(Graphics* g) {
    const int x0 = mBoxInsets.mLeft + mTextInsets.mLeft - M(5);
    const int y0 = cursorY + M(0);
    const int stage = progressStage;
    // The finished stage shows one level fewer on alternate beats at first.
    int levels = progressLevel + 1;
    // Beats of 40 ticks over the first 800: with three levels done, ticks 0 to 39 show two, ticks
    // 40 to 79 show three, and so on. After that the full count stays.
    const bool blinkOff = ticksShown < M(800) && (ticksShown / M(40)) % 2 == 0;
    // A finished stage blinks its whole bar rather than its last part.
    const bool hideBar = blinkOff && levels >= 5;
    if (blinkOff) levels = std::max(levels - 1, 0);
    // Widths in pixels of the filled part for 0 to 4 levels. Five levels use the uncut cell, so
    // the index has to stay below 5.
    static const int kBarCut[] = {0, 12, 25, 37, 50};
    static const int kMasterCut[] = {0, 45, 89, 132, 176};
    if (stage >= 10) {
        Image* master = GameImage("IMAGE_DLG_MASTERSTAGE");
        if (master) {
            const int x = x0 + 200 - master->GetWidth() / 2;
            const int y = y0 + 100 - M(10) - master->GetHeight() / 2;
            g->DrawImage(master, x, y);
            Image* bar = GameImage("IMAGE_DLG_MASTERSTAGEPROGBAR");
            if (bar && !hideBar) {
                Rect cell = CellRect(bar, 0);
                if (levels < 5) cell.mWidth = kMasterCut[levels];
                if (cell.mWidth > 0) g->DrawImageRegion(bar, x + M(9), y + M(176), cell);
            }
        }
    } else {
        Image* portraits = GameImage("IMAGE_CHR_CHARACTERS");
        Image* shadows = GameImage("IMAGE_CHR_CHARACTERSHADOWS");
        Image* bar = GameImage("IMAGE_DLG_STAGEPROGRESSBAR");
        Image* selected = GameImage("IMAGE_DLG_SELECTORFRAME");
        Image* frame = GameImage("IMAGE_DLG_BLUEFRAME");
        Image* label = GameImage("IMAGE_DLG_STAGEBAR");
        for (int i = 0; portraits && i < 10; ++i) {
            // Portrait 7 falls in column 2 of row 1, so it stands at x0 + 160 and y0 + 100.
            const int x = x0 + (i % 5) * M(80), y = y0 + (i / 5) * M(100);
            const int cw = portraits->GetCellWidth(), ch = portraits->GetCellHeight();
            if (Image* around = i == stage ? selected : frame)
                g->DrawNinePartImage(Rect(x - M(8), y - M(8), cw + M(17), ch + 5 + M(33)), around);
            // Stages not reached yet show the shadow image; if it is missing they show the
            // portrait itself.
            Image* face = i > stage && shadows ? shadows : portraits;
            g->DrawImageCellIndex(face, x, y, i);
            const int barY = y + ch + M(5);
            if (label) g->DrawImageCellIndex(label, x - M(4), barY - M(7), i == stage ? 1 : 0);
            if (!bar) continue;
            // Cell 2 is the full bar for stages done, cell 0 the empty one for stages ahead.
            if (i < stage) {
                g->DrawImageCellIndex(bar, x - M(1), barY, 2);
            } else if (i > stage) {
                g->DrawImageCellIndex(bar, x - M(1), barY, 0);
            } else if (!hideBar) {
                if (levels >= 5) {
                    g->DrawImageCellIndex(bar, x - M(1), barY, 2);
                } else {
                    g->DrawImageCellIndex(bar, x - M(1), barY, 0);
                    // The current stage lays a cut of cell 1 over the empty bar: three levels give
                    // a strip 37 wide, and none draws no strip.
                    Rect part = CellRect(bar, 1);
                    part.mWidth = kBarCut[levels];
                    if (part.mWidth > 0) g->DrawImageRegion(bar, x - M(1), barY, part);
                }
            }
        }
    }
    // Kept for PaintClosingTotals, which takes the map's place and ends at the same height, so the
    // sections below do not jump at the change.
    progressBottom = y0 + 100 + M(10) + 100;
    cursorY = progressBottom;
}

// The label starts at x0 and the value ends at x1, so values of different lengths line up on the
// right. The height given is the text's baseline, not its top.
void EndLevelDialog::PaintLine(Graphics* g, Font* font, uint32_t labelColor, uint32_t valueColor, int x0,
                               int x1, int baseline, const std::string& label, const std::string& value) {
    g->SetFont(font);
    g->SetColor(Color::ColorFromARGB(labelColor));
    g->DrawText(label, x0, baseline);
    g->SetColor(Color::ColorFromARGB(valueColor));
    g->DrawText(value, x1 - font->MeasureText(value), baseline);
}

void EndLevelDialog::PaintClosingTotals(Graphics* g, Font* title, Font* big, int left, int right) {
    const int top = cursorY + (showProgress ? M(50) : M(25));
    // Fades in over 20 ticks: at timer 5 the alpha is 5 * 255 / 20 = 63, and from 20 on it stays
    // at 255. The inner maximum keeps a tuned length of 0 from dividing by zero. The shift puts
    // the alpha into the colour's top byte.
    const uint32_t alpha = uint32_t(std::min(255, completeTimer * 255 / std::max(1, int(M(20))))) << 24;
    const std::string heading = "Adventure Complete!";
    g->SetFont(title);
    // The mask keeps a tuned colour from reaching into the alpha byte.
    g->SetColor(Color::ColorFromARGB(alpha | (M(0xFFFF00) & 0xFFFFFF)));
    g->DrawText(heading, (mWidth - title->MeasureText(heading)) / 2, top + title->GetAscent());
    int y = top + title->GetHeight() + M(10);
    const std::pair<std::string, std::string> rows[] = {
        {"Retries:", std::to_string(retries)},
        {"Efficiency Bonus:", FormatWithCommas(adventureBonusShown)},
        {"Final Score:", FormatWithCommas(totalShown)}};
    for (const auto& [label, value] : rows) {
        PaintLine(g, big, alpha | 0xFFFF88, alpha | 0x88FF88, left + M(10), right - M(10),
                  y + big->GetAscent(), label, value);
        y += big->GetHeight() + M(0);
    }
    // Two rules close the totals, light over dark.
    const int ruleY = y + M(0);
    g->SetColor(Color::ColorFromARGB(alpha | (M(0xFFFFFF) & 0xFFFFFF)));
    g->FillRect(left + M(10), ruleY, right - left - 2 * M(10), 1);
    g->SetColor(Color::ColorFromARGB(alpha | (M(0x000000) & 0xFFFFFF)));
    g->FillRect(left + M(10), ruleY + 1, right - left - 2 * M(10), 1);
    // After a map the next section starts where it did before; without one it starts just under
    // the rules.
    cursorY = progressBottom > 0 ? progressBottom : ruleY + 1 + M(0);
}

// Names the winner by the two scores and, for a duel outside a challenge, adds a column of match
// totals for each player.
void EndLevelDialog::PaintDuelResults(Graphics* g, Font* title) {
    LogicMgr& rules = *board->logicMgr;
    Font* heading = GameFont("FONT_OVERLOAD12OUTLINE", GetBodyFont());
    Font* small = GameFont("FONT_PLAIN", GetBodyFont());
    const int top = cursorY + M(30);
    const int s1 = rules.score[0], s2 = rules.score[1];
    const std::string winner = s1 == s2 ? "It's a Tie!" : rules.playerName[s1 > s2 ? 0 : 1] + " Wins!";
    g->SetFont(title);
    g->SetColor(Color::ColorFromARGB(0xFF000000u | M(0x88FF88)));
    g->DrawText(winner, (mWidth - title->MeasureText(winner)) / 2, top);
    // A duel within a challenge ends here, with only the winner's line.
    if (!plainDuel) {
        cursorY = top + title->GetDescent() + M(10);
        return;
    }
    const int w = mWidth;
    const int centres[2] = {M(20) + w / 4, M(0) + 3 * w / 4};
    // At a width of 500 the columns run from 40 to 240 and from 270 to 470.
    const int spanLeft[2] = {M(40), M(20) + w / 2};
    const int spanRight[2] = {w / 2 - M(10), w - M(30)};
    int bottom = top;
    for (int player = 0; player < 2; ++player) {
        const std::string name = rules.playerName[player] + "'s Totals";
        const int baseline = top + heading->GetAscent() + M(10);
        g->SetFont(heading);
        g->SetColor(Color::ColorFromARGB(0xFF000000u | M(0xFFFF88)));
        g->DrawText(name, centres[player] - heading->MeasureText(name) / 2, baseline);
        g->SetColor(Color::ColorFromARGB(0xFF000000u | M(0xFFFF88)));
        g->FillRect(spanLeft[player], baseline + M(1), spanRight[player] - spanLeft[player], 1);
        const int wins = player == 0 ? board->player1Wins : board->player2Wins;
        // The streak belongs to the last winner, so the other player's row shows 0.
        const int streak = board->lastWinner == player ? board->winStreak : 0;
        const int points = player == 0 ? board->player1MatchScore : board->player2MatchScore;
        const std::pair<std::string, std::string> rows[] = {
            {"Wins:", std::to_string(wins)},
            {"Streak:", std::to_string(streak)},
            {"Fevers:", std::to_string(board->duelFevers[player])},
            {M("Points:"), FormatWithCommas(points)}};
        int y = baseline + M(20);
        for (const auto& [label, value] : rows) {
            PaintLine(g, small, 0xFFE3D540u, 0xFFB9F811u, spanLeft[player], spanRight[player], y, label,
                      value);
            y += small->GetLineSpacing() + M(0);
        }
        // After the loop y is one row too far down; stepping back and adding the descent gives the
        // bottom of the last row.
        bottom = std::max(bottom, y - small->GetLineSpacing() + small->GetDescent() + M(0));
    }
    cursorY = bottom;
}

// Draws the large score lines and under them two columns of three figures. The large lines use the
// counting values, the columns the final ones.
void EndLevelDialog::PaintTallies(Graphics* g, Font* big, Font* small) {
    LogicMgr& rules = *board->logicMgr;
    // The small rows take their height and ascent from this font, though they are written in the
    // other one.
    Font* smallMetrics = GameFont("FONT_OVERLOAD12OUTLINE", small);
    const bool won = resultKind == 0;
    const bool mapped = won && showProgress;
    // Leaves a gap while the closing totals are still to come; once they are drawn they move
    // cursorY down themselves.
    if (adventureFinished && completeTimer == 0 && !showProgress) cursorY += M(80);
    const int x0 = M(50), x1 = M(390);
    const int spacing = big->GetHeight() + M(5) - (mapped ? 0 : M(5));
    int baseline = cursorY - M(5) + big->GetAscent();
    // An empty label draws nothing but still moves the baseline down, so the lines below keep
    // their places when the total's row empties.
    auto bigLine = [&](const std::string& label, const std::string& value) {
        if (!label.empty()) {
            PaintLine(g, big, 0xFF66FFFFu, 0xFF000000u | M(0xFEED00), x0, x1, baseline, label, value);
            if (mapped) {
                g->SetColor(Color::ColorFromARGB(0xFF66FFFFu));
                g->FillRect(x0, baseline - big->GetAscent() - M(5), x1 - x0, 1);
            }
        }
        baseline += spacing;
    };
    // The total's row stays, empty, once the closing totals show it.
    if (won) bigLine(completeTimer == 0 ? "Total Score:" : "", FormatWithCommas(totalShown));
    bigLine(board->gameMode == kAdventureMode ? "Level Score:" : "Score:", FormatWithCommas(levelScoreShown));
    if (won && tryBonus > 0) {
        static const char* const kTries[] = {
            "Try Bonus:", "Win on 1st Try:", "Win on 2nd Try:", "Win on 3rd Try:"};
        // A try outside 1 to 3 takes the general label at index 0, which also keeps the index
        // within the table.
        const int attempt = rules.levelAttempt >= 1 && rules.levelAttempt <= 3 ? rules.levelAttempt : 0;
        bigLine(kTries[attempt], FormatWithCommas(tryBonusShown));
    }
    const int top = baseline - big->GetAscent() + M(5) + (mapped ? M(0) : won ? M(10) : M(0));
    const std::pair<std::string, int> leftRows[] = {
        {"Shots:", shots}, {"Free Balls:", freeBalls}, {"% Cleared:", percentCleared}};
    const std::pair<std::string, int> rightRows[] = {
        {"Shot Points:", shotPoints}, {"Fever Points:", feverPoints}, {"Style Points:", stylePoints}};
    const int rowHeight = smallMetrics->GetHeight() + M(0);
    for (int i = 0; i < 3; ++i) {
        const int y = top + i * rowHeight + smallMetrics->GetAscent();
        PaintLine(g, small, 0xFFE3D540u, 0xFFB9F811u, x0, M(170), y, leftRows[i].first,
                  FormatWithCommas(leftRows[i].second));
        PaintLine(g, small, 0xFFE3D540u, 0xFFB9F811u, M(210), x1 + M(0), y, rightRows[i].first,
                  FormatWithCommas(rightRows[i].second));
    }
    cursorY = top + 3 * rowHeight;
}

void EndLevelDialog::Paint(Graphics* g) {
    Dialog::Paint(g);
    if (hangingConnector) Board::PaintDialogChain(g, GetBounds(), segmentSpacing, board);
    EnsureFonts();
    Font* body = GetBodyFont();
    Font* big = GameFont("FONT_OVERLOAD16OUTLINE", body);
    Font* small = GameFont("FONT_PLAIN", body);
    Font* title = GameFont("FONT_OVERLOAD24OUTLINE", body);
    Font* tipFont = GameFont("FONT_PLAINOUTLINE", body);
    // Past this point the sections use the fonts without testing them, so when one is missing even
    // after its fallback nothing more is drawn.
    if (!body || !big || !small || !title || !tipFont) return;
    const int left = mBoxInsets.mLeft + mTextInsets.mLeft;
    const int right = mWidth - mBoxInsets.mRight - mTextInsets.mRight;
    // The sections run from here downward, so their order in the code is their order on screen.
    cursorY = BelowHeaderTop();
    // The map stands until TallyStep starts the timer; from then on the closing totals take its
    // place.
    if (showProgress && completeTimer == 0) PaintStageMap(g);
    if (completeTimer > 0) PaintClosingTotals(g, title, big, left, right);
    if (duelForm) PaintDuelResults(g, title);
    if (!bodyText.empty()) {
        g->SetFont(body);
        g->SetColor(Color::ColorFromARGB(0xFFFFFFFFu));
        // The height of 1000 only leaves room to wrap. The cursor moves by the height the text
        // really took.
        cursorY += g->WriteWrappedText(Rect(left + 2, cursorY, right - left - 4, 1000), bodyText,
                                       BodyLineSpacing(), -1) +
                   M(10);
    }
    if (showTallies) PaintTallies(g, big, small);
    if (!hintText.empty()) {
        if (Image* tip = GameImage("IMAGE_DLG_TIP")) g->DrawImage(tip, left + M(0), cursorY + M(0));
        g->SetFont(tipFont);
        g->SetColor(Color::ColorFromARGB(0xFFFDFD87u));
        // The text starts 40 further in to clear the bulb, and is narrower by as much;
        // HeightForWidth measures it at that width.
        cursorY += g->WriteWrappedText(Rect(left + M(40), cursorY, right - left - M(40), 1000), hintText,
                                       tipFont->GetLineSpacing(), -1) +
                   M(20);
    }
    if (showHighScores && highScores) {
        Font* rowFont = GameFont("FONT_OVERLOAD12OUTLINE", body);
        Font* scoreFont = GameFont("FONT_OVERLOADMONO12", rowFont);
        g->SetColor(Color::ColorFromARGB(0xFFFFFFFFu));
        g->FillRect(left, cursorY, right - left, 1);
        g->SetFont(rowFont);
        const std::string heading = "New High Score!";
        g->DrawText(heading, (mWidth - rowFont->MeasureText(heading)) / 2, cursorY + M(25));
        cursorY += M(25) + M(20);
        // Looked up again on each painting, so the clickable row follows the list. With more than
        // one marked entry the last one counts.
        nameEntry = -1;
        for (int rank = 0; rank < 10; ++rank) {
            const int y = cursorY + rank * (rowFont->GetHeight() + M(0));
            const int x = left + M(30);
            const bool has = size_t(rank) < highScores->size();
            const bool fresh = has && (*highScores)[size_t(rank)].mIsPlayer;
            // The hue goes through 0 to 254 with the ticks, so the player's row runs through its
            // colours once in 255 ticks. The alpha is set apart, so the row is drawn opaque.
            g->SetColor(fresh ? Color::ColorFromARGB(ImageRegistry::HSLToRGB(ticksShown % 255, 255, 128) |
                                                     0xFF000000u)
                              : Color::ColorFromARGB(0xFFFFFFFFu));
            g->SetFont(rowFont);
            g->DrawText(Format("%d.", rank + 1), x, y + rowFont->GetAscent());
            // A list shorter than ten still shows the numbers of its empty places.
            if (!has) continue;
            const HighScoreEntry& entry = (*highScores)[size_t(rank)];
            g->DrawText(entry.mName, x + M(40), y + rowFont->GetAscent());
            const std::string score = FormatWithCommas(entry.mScore);
            g->SetFont(scoreFont);
            // Right-aligned in its own font, but placed by the row font's ascent so that it shares
            // the name's baseline.
            g->DrawText(score, x + M(250) - scoreFont->MeasureText(score), y + rowFont->GetAscent());
            if (fresh) {
                nameEntry = rank;
                // The middle of the row, around which InNameRowBand tests the mouse.
                nameRowY = y + rowFont->GetHeight() / 2;
            }
        }
        cursorY += 10 * rowFont->GetHeight();
    }
}

}  // namespace Tovi
