/*
 * Picks and shows the floating help texts of a level, and draws the corner labels and the flipper
 * hint over the field. ShowTip asks PickTip for a tip number, has TipText turn it into words and
 * places the result. UpdateLevelGoal waits until the ball tube rests and no dialog blocks, then
 * ShowLevelGoal puts up the goal and hands over to NextTurn. Both paths keep the id of their text
 * in hintTextId, which is how RemoveText and RetireHintTexts find it later. The two draw methods
 * change no game state.
 */
#include <algorithm>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

// Tries the situations from top to bottom and returns the first tip that both fits and is granted
// by FlagTipShown, or -1 for none. FlagTipShown stands last in each condition, so a tip whose
// situation does not hold is never flagged. The order is the priority: a missed shot asks for tip
// 2 first and can reach tip 7 only if tip 2 is refused.
int LogicMgr::PickTip(PlayerInfo& profile) {
    const int furthest = board->host->PlayerProgress().furthestLevelIndex;
    if (bucketBallThisShot && profile.FlagTipShown(0)) return 0;
    if (scoreBallThisShot && profile.FlagTipShown(1)) return 1;
    if (totalMissThisShot && profile.FlagTipShown(2)) return 2;
    if (balls[0] == 4 && profile.FlagTipShown(3)) return 3;
    // Near the end of the first level only the orange count is told.
    if (board->gameMode == kAdventureMode && furthest == 0 && GoalPegsLeft() <= M(10))
        return profile.FlagTipShown(4) ? 4 : -1;
    if (powerCounters[kPowerGuide][0] > 1 && profile.FlagTipShown(5)) return 5;
    // Tips 7 and 8 have the same words but separate flags, so a player can be told twice: once for
    // a miss and once for a hit far from the click.
    if (furthest < 10 && totalMissThisShot && profile.FlagTipShown(7)) return 7;
    if (furthest < 10 && farFromClick && profile.FlagTipShown(8)) return 8;
    return -1;
}

// The case numbers must match what PickTip returns. A number without a case, such as 6, gives an
// empty string.
std::string LogicMgr::TipText(int tip) const {
    switch (tip) {
        case 0:
            return M(
                "You got the ^00FF00^ball in the bucket!^oldclr^\nThis ^00FF00^returns the ball^oldclr^ to "
                "the "
                "Ball-O-Tron!");
        case 1:
            return M(
                "You got over ^FF00FF^25,000 points^oldclr^ on your last shot!\nThat earns you a "
                "^00FF00^free ball!^oldclr^");
        case 2:
            return M(
                "If you ^00FF00^don't hit any pegs on a shot^oldclr^ then you can\nget your ball back by "
                "^00FF00^winning a coin flip!^oldclr^");
        case 3:
            return M("You have ^00FF00^4 balls left!^oldclr^");
        case 4: {
            const std::string pattern =
                M("You have ^FF8800^%d ORANGE %s^oldclr^ to go!\nClear all of the ^FF8800^orange "
                  "pegs^oldclr^ to "
                  "win!");
            // With 1 left the text reads "1 ORANGE PEG", with 3 left "3 ORANGE PEGS".
            const int left = GoalPegsLeft();
            // The pattern is a tuning text: only its first %d and %s are filled, each once.
            std::string text;
            bool number = false, word = false;
            for (size_t i = 0; i < pattern.size(); ++i) {
                if (pattern[i] == '%' && i + 1 < pattern.size()) {
                    if (pattern[i + 1] == 'd' && !number) {
                        text += std::to_string(left);
                        number = true;
                        ++i;
                        continue;
                    }
                    if (pattern[i + 1] == 's' && !word) {
                        text += left == 1 ? "PEG" : "PEGS";
                        word = true;
                        ++i;
                        continue;
                    }
                }
                // Everything else is copied unchanged, including a % at the very end and a second
                // %d or %s.
                text += pattern[i];
            }
            return text;
        }
        case 5:
            return M(
                "You can use the ^00FF00^mouse wheel^oldclr^ or ^00FF00^arrow keys^oldclr^\nto make "
                "^00FF00^small adjustments^oldclr^ to your shot!");
        case 7:
        case 8:
            return M(
                "Use the ^00ff00^mouse cursor^oldclr^ to help aim!\nThe ball heads to "
                "^00FF00^exactly^oldclr^ "
                "where you click.");
        default:
            return std::string();
    }
}

// Tips are for a single human player with a profile; in a duel, or when the computer plays first
// seat, PickTip is not even called and no tip is flagged.
void LogicMgr::ShowTip() {
    PlayerInfo* profile = board->host->CurrentPlayer();
    if (!profile || duel || computerPlayer[0]) return;
    const int tip = PickTip(*profile);
    if (tip < 0) return;
    // The previous hint has to go before hintTextId is overwritten below, or its id would be lost
    // and it could no longer be removed early.
    RemoveText(hintTextId);
    Gun* gun = board->gun.Get();
    FloatingText* text = &AddFloatingText(TipText(tip), gun ? gun->pivotX : 0,
                                          gun ? gun->pivotY + float(M(110)) : 0, kFontOverload16Outline);
    // The bucket and ball-count tips sit with their top-left corner by the ball tube; the others
    // under the launcher.
    bool placed = false;
    float left = 0, top = 0;
    if (tip == 0 && M(1)) {
        placed = true;
        left = float(M(20));
        top = float(M(110));
        text->pointer = M(2);
    } else if (tip == 3) {
        placed = true;
        left = float(M(20));
        top = float(M(110));
        text->pointer = 1;
    } else if (tip == 7 || tip == 8) {
        text->pointer = M(3);
    }
    if (placed) {
        // x and y are the centre of the text, so half its size is added to the wanted corner: a
        // left edge of 20 and a width of 200 give x = 120.
        text->x = left + float(text->width) / 2;
        text->y = top + float(text->height) / 2;
    }
    text->colour = M(0xffffff);
    text->vy = 0;
    text->lifetime = tip == 7 || tip == 8 ? M(1500) : M(1000);
    text->fadeIn = M(10);
    text->fadeOut = M(30);
    text->backing = M(1) != 0;
    // Shown a little after the turn starts.
    text->age = -M(70);
    hintTextId = text->id;
}

// Holds back the first turn: while a dialog blocks, ShowLevelGoal is not called and so neither is
// its NextTurn. A dialog left open for 200 steps also clears the old hint; the test for a non-zero
// id keeps that from repeating.
void LogicMgr::UpdateLevelGoal() {
    if (stateSteps < 2 || !board->interfaceMgr->TubeAtRest()) return;
    if (!board->blockingDialog) {
        ShowLevelGoal();
    } else if (stateSteps >= M(200) && hintTextId != 0) {
        RetireHintTexts();
    }
}

void LogicMgr::ShowLevelGoal() {
    RetireHintTexts();
    const BoardHost::Progress progress = board->host->PlayerProgress();
    // Goals are shown only on the furthest level reached, so replaying an earlier level brings
    // none. Indexes without a case, such as 4, leave the goal empty.
    if ((board->gameMode == kAdventureMode || board->gameMode == kQuickPlayMode) && progress.atFurthestLevel) {
        std::string goal;
        switch (progress.furthestLevelIndex) {
            case 0:
                goal = M("Clear all of the ^FF8800^orange pegs^oldclr^ to win!");
                break;
            case 1:
                goal = M(
                    "Clear all of the ^FF8800^orange bricks^oldclr^ and ^FF8800^orange pegs^FFFFFF^ to win!");
                break;
            case 2:
                goal = M("Hit a ^00FF00^green peg^oldclr^ to activate your Magic Power!");
                break;
            case 3:
                goal = M("Hit the ^FF00FF^purple point peg^oldclr^ for a big point boost!");
                break;
            case 5:
                goal = M("Hit a ^00FF00^green peg^oldclr^ to activate ^00FF00^Multiball!^oldclr^");
                break;
            default:
                break;
        }
        Gun* gun = board->gun.Get();
        if (!goal.empty() && gun) {
            FloatingText& text = AddFloatingText(goal, gun->pivotX, gun->pivotY + float(M(110)), M(13));
            text.colour = M(0xffffff);
            text.vy = 0;
            text.lifetime = M(1000);
            text.fadeIn = 30;
            text.fadeOut = 30;
            text.backing = M(1) != 0;
            hintTextId = text.id;
        }
    }
    // Runs whether or not a goal was shown, since the turn has to start either way.
    NextTurn(false);
}

// Ends both the hint and the summary text. A tip with a lifetime of 1500 that is at age 300 jumps
// to 1000 and so still has 500 steps left. Both ids are zeroed even if the text was already gone.
void LogicMgr::RetireHintTexts() {
    // A text not shown yet goes; a shown one is aged on, which ends one of the usual lifetime.
    for (int32_t* id : {&hintTextId, &summaryTextId}) {
        if (FloatingText* text = board->floatingTextMgr->FindText(*id)) {
            if (text->age < 0)
                board->floatingTextMgr->RemoveText(*id);
            else
                text->age = std::max(text->age, 1000);
        }
        *id = 0;
    }
}

// The first match wins, so an active triple score hides the other labels even while their counters
// are running.
std::string LogicMgr::GetPowerCounterLabel() {
    if (tripleActive) return "Triple Score";
    if (PowerCounter(kPowerZenShot) > 0) return "ZenShot";
    if (PowerCounter(kPowerFireball) > 0) return "Fireball";
    if (magicHatActive) return "Magic Hat";
    return std::string();
}

void LogicMgr::DrawCornerLabels(Graphics& g) {
    if (!replaying && counterLabel.empty()) return;
    Font* font = ServicesFont<"FONT_OVERLOAD16OUTLINE">();
    if (!font) return;
    const Rect& field = board->field;
    int y = M(45) + field.mY;
    const int xl = field.mX + M(24);
    const int xr = field.mX + field.mWidth - M(24);
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 0));
    if (replaying) {
        // The right-hand "Replay" starts where the wider of the two labels starts. With widths of
        // 60 and 100 and a right edge of 600, both lines begin at 500.
        int w = font->MeasureText("Replay");
        if (!counterLabel.empty()) w = std::max(w, font->MeasureText(counterLabel));
        g.DrawText("Replay", xl, y);
        g.DrawText("Replay", xr - w, y);
        y += font->GetHeight();
    }
    if (!counterLabel.empty()) {
        g.DrawText(counterLabel, xl, y);
        g.DrawText(counterLabel, xr - font->MeasureText(counterLabel), y);
    }
}

void LogicMgr::DrawFlipperHint(Graphics& g) {
    if (!flipperTipPending || state != kStateBallInPlay || replaying) return;
    Font* font = ServicesFont<"FONT_OVERLOAD12OUTLINE">();
    if (!font) return;
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 0));
    g.DrawText("Click to Flip", M(80), M(510));
    g.DrawText("Click to Flip", M(630), M(510));
}

}  // namespace Tovi
