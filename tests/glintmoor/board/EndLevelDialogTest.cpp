/*
 * The tests drive an EndLevelDialog that belongs to a real Board, while a fake host records what
 * the dialog asks of the application. A case first sets the board's mode, the rules' score and
 * pegs, and the host's progress, then calls ShowResult, which derives the titles, labels and
 * totals from that state; whatever is set later is not in them. From there the count advances
 * through TallyStep or Tick, and the slide runs through the board's Show, Attach and Dismiss
 * calls. The fixture's board and dialog are reused across the rows of a table, so state left by
 * one row reaches the next unless it is reset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../playfield/PlayFieldFakes.h"
#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/widgets/WidgetTestSupport.h"

namespace {

using namespace Tovi;

// Answers the dialog's questions from public fields that a test fills in, and keeps its requests
// in vectors and counters to be checked afterwards. The progress used by the tests comes from the
// base class.
class DialogHost : public ZuboTest::FakeBoardHost {
public:
    PlayerInfo* CurrentPlayer() override { return profile; }
    CharacterMgr* Characters() override { return &characters; }
    void OpenNameEntry(const std::string& name) override { nameEntries.push_back(name); }
    void PlaySoundNamed(const std::string& name) override { sounds.push_back(name); }
    void LeaveToMainMenu() override { ++mainMenus; }
    void SetCursorShape(int shape) override { cursor = shape; }
    void ShowTrophyScreen() override { ++trophyScreens; }
    // Returns null unless skinned is set, so the caller must cope without application buttons. The
    // vector made just remembers the pointers in order of creation; the host never deletes them.
    DialogButton* CreateDialogButton(int id, ButtonListener* listener, const std::string& label) override {
        if (!skinned) return nullptr;
        auto* button = new DialogButton(nullptr, id, listener);
        button->mLabel = label;
        made.push_back(button);
        return button;
    }
    void FlashDialogButton(DialogButton* button, int count, int period, bool glow) override {
        flashes.push_back({button, count, period, glow});
    }
    struct Flash {
        DialogButton* button;
        int count, period;
        bool glow;
    };

    // Starts at a value that is neither the arrow (0) nor the hand (1), so a cursor check cannot
    // pass before SetCursorShape has been called.
    int cursor = -1;
    int trophyScreens = 0;
    // Read while a Board is being constructed, so it must be set before that; the board from SetUp
    // is built with it false.
    bool skinned = false;
    std::vector<DialogButton*> made;
    std::vector<Flash> flashes;
    // Borrowed from the test, which points it at a local PlayerInfo. Null means there is no
    // current player, as in the tests that leave it alone.
    PlayerInfo* profile = nullptr;
    CharacterMgr characters;
    std::vector<std::string> nameEntries, sounds;
    int mainMenus = 0;
};

class EndLevelDialogTest : public ZuboTest::BoardTestBase {
protected:
    void SetUp() override {
        // The play-field state is reached through a free function and is not part of the fixture,
        // so it is reset before the board is built on it.
        GetPlayFieldState().Reset();
        dialogHost.characters.characters.resize(4);
        // Tips go to index 3 alone, so a tip read from here shows which character was picked.
        dialogHost.characters.characters[3].tips = {"Aim low.", "Aim high."};
        board = std::make_unique<Board>(&dialogHost);
        // Both pointers are borrowed from the board and dangle once a test resets it.
        dialog = board->endLevelDialog;
        rules = board->logicMgr;
    }
    // One peg left in the orange set makes the level count as lost. It stays there, so later
    // ShowResult calls see a loss too until the set is cleared.
    void Lose() { rules->orangePegs.insert(CountedRef<PhysObj>(ZuboTest::NewPeg(10, 10, 1))); }
    // An adventure level won with the score on a later run through the adventure, so that no stage
    // map comes before the count.
    void LaterAdventureRun(PlayerInfo& profile, int score) {
        // The profile is kept by address and must outlive its use by the dialog. Level 2 rather
        // than 0 matters: a current level of 0 means that a new stage has begun, which changes the
        // title and the way on.
        profile.mAdventuresCompleted = 2;
        dialogHost.profile = &profile;
        board->gameMode = 1;
        dialogHost.progress.currentLevel = 2;
        rules->score[0] = score;
    }

    DialogHost dialogHost;
    EndLevelDialog* dialog = nullptr;
    LogicMgr* rules = nullptr;
    TrophyInfo challenge;
};

// Runs the rows through one dialog, so a row also checks that nothing of the previous result
// lingers, such as a hidden button or the extra row.
TEST_F(EndLevelDialogTest, EachResultHasItsTitleTextAndButtons) {
    struct Case {
        const char* what;
        int kind, mode;
        bool lost, inChallenge;
        int stage, level;  // the application's current place (already moved on)
        // These pick the challenge texts. A missed score of 25000 is named even with lives at 1,
        // and clearLevel brings the text about pegs; with neither, the lives are blamed. For a
        // retry, lives is the total and challengeLives what is left: 3 and 2 give "2 lives left",
        // 3 and 1 "your last life", while a total of 1 drops the sentence.
        int scoreReq, lives, challengeLives, levelIndex;
        bool clearLevel;
        const char* title;
        const char* body;
        const char* first;  // "" when hidden
        const char* second;
        bool extra;
    } cases[] = {
        {"adventure, next level", 0, 1, false, false, 2, 3, 0, 0, 1, 0, false, "Level Complete!", "",
         "Main Menu", "Next Level", false},
        {"adventure, new stage", 0, 1, false, false, 2, 0, 0, 0, 1, 0, false, "Stage Complete!", "",
         "Main Menu", "Next Stage", false},
        {"adventure wrapped", 0, 1, false, false, 0, 0, 0, 0, 1, 0, false, "Stage Complete!", "", "",
         "Continue", false},
        {"quick play lost", 1, 2, true, false, 0, 1, 0, 0, 1, 0, false, "Try Again!", "", "Main Menu",
         "Replay Level", true},
        {"adventure lost", 2, 1, true, false, 0, 1, 0, 0, 1, 0, false, "Try Again!", "", "Main Menu",
         "Retry Level", false},
        {"challenge score missed", 2, 4, true, true, 0, 1, 25000, 1, 0, 0, false, "Try Again!",
         "You failed to get 25,000 points.\n\nWould you like to retry the challenge?", "Main Menu",
         "Retry Challenge", false},
        {"challenge pegs left", 2, 4, true, true, 0, 1, 0, 1, 0, 0, true, "Try Again!",
         "You failed to clear all of the pegs on the level.\n\nWould you like to retry the challenge?",
         "Main Menu", "Retry Challenge", false},
        {"challenge out of lives", 2, 4, true, true, 0, 1, 0, 3, 0, 0, false, "Try Again!",
         "You ran out of lives.\n\nWould you like to retry the challenge?", "Main Menu", "Retry Challenge",
         false},
        {"two lives left", 3, 4, true, true, 0, 1, 0, 3, 2, 0, false, "Continue Challenge?",
         "Don't let this level stop you.  You can do it!\n\nYou have 2 lives left.", "Restart Challenge",
         "Continue Challenge", false},
        {"last life", 3, 4, true, true, 0, 1, 0, 3, 1, 0, false, "Continue Challenge?",
         "Don't let this level stop you.  You can do it!\n\nThis is your last life.", "Restart Challenge",
         "Continue Challenge", false},
        {"one life in all", 3, 4, true, true, 0, 1, 0, 1, 1, 0, false, "Continue Challenge?",
         "Don't let this level stop you.  You can do it!", "Restart Challenge", "Continue Challenge", false},
        {"one level left", 4, 4, false, true, 0, 1, 0, 1, 1, 2, false, "Level Done",
         "There is 1 level left in this challenge.", "Restart Challenge", "Continue Challenge", false},
        {"three levels left", 4, 4, false, true, 0, 1, 0, 1, 1, 0, false, "Level Done",
         "There are 3 levels left in this challenge.", "Restart Challenge", "Continue Challenge", false},
        {"challenge level won", 5, 4, false, true, 0, 1, 0, 1, 1, 0, false, "Level Passed!",
         "You're doing great.  Keep up the excellent work on the next level!", "Continue Challenge", "",
         false},
        {"challenge won", 6, 4, false, true, 0, 1, 0, 1, 1, 3, false, "Way to Go!",
         "Yay!  You beat the challenge!", "Trophy Menu", "", false},
    };
    // Four levels with a zero-based index: index 2 leaves 4 - 1 - 2 = 1 level, index 0 leaves 3,
    // and index 3 is the last one, used for the won challenge.
    challenge.mLevels = {"a", "b", "c", "d"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->gameMode = c.mode;
        // Removes the peg a lost row has left behind, or the won rows after it would be judged as
        // losses.
        rules->orangePegs.clear();
        if (c.lost) Lose();
        // The place is the one after the win: stage 2, level 3 is simply the next level, stage 2,
        // level 0 starts a new stage, and stage 0, level 0 means the adventure has wrapped, where
        // the first button is hidden.
        dialogHost.progress.currentStage = c.stage;
        dialogHost.progress.currentLevel = c.level;
        challenge.mScoreReq = c.scoreReq;
        challenge.mLives = c.lives;
        challenge.mClearLevel = c.clearLevel;
        board->challenge = c.inChallenge ? &challenge : nullptr;
        board->challengeLives = c.challengeLives;
        board->challengeLevelIndex = c.levelIndex;
        dialog->ShowResult(c.kind, nullptr);
        EXPECT_EQ(dialog->title, c.title);
        EXPECT_EQ(dialog->bodyText, c.body);
        // A hidden button may still carry an old label, so its text is compared only while it is
        // shown.
        EXPECT_EQ(dialog->firstShown ? dialog->FirstLabel() : "", c.first);
        EXPECT_EQ(dialog->secondShown ? dialog->SecondLabel() : "", c.second);
        EXPECT_EQ(dialog->extraRowShown, c.extra);
        if (c.extra) {
            EXPECT_EQ(dialog->ExtraLabel(), "Play Random Level");
        }
    }
}

TEST_F(EndLevelDialogTest, AnAdventureWinCountsUpInStepsWithPausesAndALostLevelShowsItsFinals) {
    PlayerInfo profile;
    LaterAdventureRun(profile, 5000);
    rules->levelAttempt = 2;
    rules->shotStats[0].mBestFever = 2000;
    // The level's end has added the level to the profile's total; the count starts below it.
    profile.mAdventureTotal = 100 + 5000 + 50000;
    dialog->ShowResult(0, nullptr);
    EXPECT_EQ(dialog->tryBonus, 50000);
    // The shot points are what remains of the score after the fever points: 5000 - 2000 = 3000.
    EXPECT_EQ(dialog->shotPoints, 3000);
    EXPECT_EQ(dialog->totalTarget, 100 + 5000 + 50000);
    EXPECT_EQ(dialog->levelScoreShown, 0);

    // Raises ticksShown by hand after the step, as one Tick does once the dialog has arrived. The
    // first 50 steps therefore see 0 to 49 and belong to the pause, and the 51st sees 50 and
    // starts counting.
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            dialog->TallyStep();
            ++dialog->ticksShown;
        }
    };
    tick(50);  // the opening pause
    EXPECT_EQ(dialog->levelScoreShown, 0);
    tick(1);
    EXPECT_EQ(dialog->shotPointsShown, 1500);
    tick(1);
    EXPECT_EQ(dialog->shotPointsShown, 3000);
    tick(1);  // fever points next, then the level score is complete
    EXPECT_EQ(dialog->feverPointsShown, 1500);
    tick(1);
    // The second fever step stops at 2000 instead of 3000. The level score appears only now, as
    // 3000 + 2000, and the total moves from 100 to 5100 with it.
    EXPECT_EQ(dialog->levelScoreShown, 5000);
    EXPECT_EQ(dialog->totalShown, 5100);
    tick(50);  // the pause after the level score
    EXPECT_EQ(dialog->tryBonusShown, 0);
    tick(1);
    EXPECT_EQ(dialog->tryBonusShown, 1500);
    EXPECT_EQ(dialog->levelScoreShown, 5000);
    // At 1500 a step, 50000 takes 34 steps. One is done, so 40 more pass the end and also show
    // that the count stops at its target.
    tick(40);
    EXPECT_EQ(dialog->tryBonusShown, 50000);
    EXPECT_EQ(dialog->totalShown, dialog->totalTarget);

    // A quick-play level that was lost shows every number at its final value at once.
    board->gameMode = 2;
    Lose();
    dialog->ShowResult(1, nullptr);
    EXPECT_EQ(dialog->totalShown, dialog->totalTarget);
    EXPECT_EQ(dialog->levelScoreShown, 5000);
    EXPECT_EQ(dialog->feverPointsShown, 2000);

    // A lost adventure level on the first try adds nothing to the adventure's total: no bonus for
    // the try, which is kept only with a win, and not the level's score either.
    board->gameMode = 1;
    rules->levelAttempt = 1;
    profile.mAdventureTotal = 100;
    board->interfaceMgr->adventureTotal = 100;
    dialog->ShowResult(2, nullptr);
    EXPECT_EQ(dialog->title, "Try Again!");
    EXPECT_EQ(dialog->tryBonus, 0);
    EXPECT_EQ(dialog->totalTarget, 100);
    // Sixty ticks outlast the opening pause of 50, so a count that still ran would have changed
    // the total by now.
    tick(60);
    EXPECT_EQ(board->interfaceMgr->adventureTotal, 100);
}

// A saved game's numbers may be anything: the count wraps at 32 bits as the game's sums do, never
// overflows, and ends on its totals.
TEST_F(EndLevelDialogTest, ACountFromNumbersAtTheirExtremesEndsOnItsTotals) {
    // Splitting the score and adding the parts back must wrap the same way to cancel out. In the
    // first row 1500 minus the lowest value wraps to -2147482148, and adding the lowest value
    // again gives 1500.
    const int32_t lowest = INT32_MIN, highest = INT32_MAX;
    struct Case {
        int32_t score, fever, styleShots, total;
    } cases[] = {
        {1500, lowest, 0, 100},
        {highest, -1, 0, 0},
        {5000, 0, lowest, 0},
        {-5000, 0, 0, highest},
        {lowest, lowest, highest, lowest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.score << " " << c.fever << " " << c.styleShots << " " << c.total);
        PlayerInfo profile;
        LaterAdventureRun(profile, c.score);
        rules->levelAttempt = 2;
        // The rows share one set of shot statistics and fill in just two fields, so the rest is
        // cleared first.
        rules->shotStats[0].Reset();
        rules->shotStats[0].mBestFever = c.fever;
        rules->shotStats[0].mStyleShots[0] = c.styleShots;
        board->interfaceMgr->adventureTotal = c.total;
        dialog->ShowResult(0, nullptr);
        // The limit keeps a count that never arrives from hanging the test. It is also a demand:
        // at 1500 a step the highest value would need about 1.4 million steps, so extreme parts
        // have to finish early.
        for (int i = 0; i < 400 && dialog->totalShown != dialog->totalTarget; ++i) {
            dialog->TallyStep();
            ++dialog->ticksShown;
        }
        EXPECT_EQ(dialog->levelScoreShown, c.score);
        EXPECT_EQ(dialog->totalShown, dialog->totalTarget);
        EXPECT_EQ(board->interfaceMgr->adventureTotal, dialog->totalTarget);
    }
}

TEST_F(EndLevelDialogTest, TheNewHighScoreRowIsClickableWithinItsBand) {
    board->gameMode = 2;
    // The third value marks the entry as the player's new one, the mIsPlayer checked below.
    std::vector<HighScoreEntry> list = {{"Ada", 9000}, {"Tess", 8000, true}, {"Bo", 10}};
    dialog->ShowResult(1, &list);
    EXPECT_TRUE(dialog->showHighScores);
    EXPECT_TRUE(dialog->hintText.empty());
    // Paint normally finds these two. Nothing is painted here, so they are set by hand, after
    // ShowResult.
    dialog->nameEntry = 1;
    dialog->nameRowY = 300;
    struct {
        int dy;
        bool opens;
    } cases[] = {{-15, true}, {-14, true}, {14, true}, {15, false}, {-16, false}};
    // The band is half open and 30 pixels high: with the row at 300, y from 285 to 314 opens the
    // name entry and 315 does not.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        dialogHost.nameEntries.clear();
        dialog->OnMouseDown(100, 300 + c.dy, 1);
        EXPECT_EQ(dialogHost.nameEntries,
                  c.opens ? std::vector<std::string>{"Tess"} : std::vector<std::string>{});
        // The hand shows over the same band, the arrow elsewhere.
        dialog->OnMouseMove(100, 300 + c.dy);
        EXPECT_EQ(dialogHost.cursor, c.opens ? 1 : 0);
    }
    // Puts the hand up first, so that the arrow seen after leaving must come from OnMouseLeave.
    dialog->OnMouseMove(100, 300);
    dialog->OnMouseLeave();
    EXPECT_EQ(dialogHost.cursor, 0);

    // Escape takes the shown button: a won challenge has only the trophies' way on.
    board->gameMode = 4;
    board->challenge = &challenge;
    dialog->ShowResult(6, nullptr);
    dialog->OnKeyPress(int(Platform::VKey::Escape));
    EXPECT_EQ(dialogHost.trophyScreens, 1);
    board->challenge = nullptr;
    board->gameMode = 2;
    dialog->ShowResult(1, &list);

    // The new name lands in the caller's vector, as the dialog works on the list it was given and
    // not on a copy. The list must therefore live as long as the dialog shows it.
    dialog->SetHighScoreName("Tessa");
    EXPECT_EQ(list[1].mName, "Tessa");
    EXPECT_EQ(list[0].mName, "Ada");
    // Leaving clears the new marks.
    dialog->OnButtonRelease(Dialog::kYesButton);
    EXPECT_FALSE(list[1].mIsPlayer);
    EXPECT_EQ(dialogHost.mainMenus, 1);
}

TEST_F(EndLevelDialogTest, TheTipAdvancesTheCharacterCounterEveryFifthTimeElseTheGeneralOne) {
    PlayerInfo profile;
    profile.mFurthestStage = 1;
    dialogHost.profile = &profile;
    board->gameMode = 2;
    rules->character[0] = 13;
    // A counter of 3 stands for the character's own tips and -1 for the general ones. Multiples of
    // five choose the character, except 0, so the very first tip is a general one.
    struct {
        int given;
        int counter;
    } cases[] = {{0, -1}, {4, -1}, {5, 3}, {10, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        profile.mHintsGiven = c.given;
        dialog->PickHintText();
        EXPECT_EQ(dialog->hintCounter, c.counter);
        if (c.counter == 3) {
            // Expected for both 5 and 10: picking a tip does not by itself move the character on
            // to "Aim high."
            EXPECT_EQ(dialog->hintText, "Aim low.");
        }
    }
    // The adventure's stage map takes the tip's place.
    board->gameMode = 1;
    dialog->showProgress = true;
    dialog->PickHintText();
    EXPECT_EQ(dialog->hintCounter, -1);
    EXPECT_TRUE(dialog->hintText.empty());
}

// The game's fonts, about as tall as the shipped ones.
class TallFonts : public ZuboTest::FakeServices {
public:
    // The ascent is three quarters of the height in whole numbers, so 33, 24 and 21 give 24, 18
    // and 15.
    TallFonts() {
        const int heights[] = {33, 24, 21};
        for (int i = 0; i < 3; ++i) {
            fonts[i].mHeight = heights[i];
            fonts[i].mAscent = heights[i] * 3 / 4;
        }
    }
    // Chooses by the size found in the name. "24" is looked for first and wins if both occur, and
    // a name with neither gets the 21-high font. The result points into this object, which must
    // outlive the painting.
    Font* ResourceFont(std::string_view name) override {
        return &fonts[name.find("24") != std::string::npos   ? 0
                      : name.find("16") != std::string::npos ? 1
                                                             : 2];
    }
    ZuboTest::TestFont fonts[3];
};

TEST_F(EndLevelDialogTest, PaintingTheHighScoreTableFindsTheNewEntrysRow) {
    ZuboTest::ScopedTestFonts fonts;
    TallFonts services;
    board->gameMode = 2;
    // Ten rows fill the table. The new entry is in second place, so its row differs from the first
    // one painted.
    std::vector<HighScoreEntry> list(10, HighScoreEntry("Ada", 9000));
    list[1] = HighScoreEntry("Tess", 8000, true);
    dialog->ShowResult(1, &list);
    // Asked after ShowResult, because the height depends on the content just chosen. The bounds
    // and the image then take the same height.
    const int h = dialog->HeightForWidth(440);
    dialog->SetBounds(180, 20, 440, h);
    MemoryImage image;
    image.SetSize(440, h);
    Graphics g(&image);
    dialog->Paint(&g);
    ASSERT_EQ(dialog->nameEntry, 1);
    // The second row lies one row below the first, inside the dialog.
    EXPECT_GT(dialog->nameRowY, 0);
    EXPECT_LT(dialog->nameRowY, h);
    EXPECT_TRUE(dialog->InNameRowBand(dialog->nameRowY));
    // The tenth row ends above the buttons.
    EXPECT_LE(dialog->cursorY, dialog->mNoButton->mY - dialog->mY);

    // A first adventure's win shows the stage map, below which the tallies follow.
    board->gameMode = 1;
    dialogHost.progress.currentStage = 3;
    dialogHost.progress.currentLevel = 2;
    dialog->ShowResult(0, nullptr);
    EXPECT_TRUE(dialog->showProgress);
    EXPECT_EQ(dialog->progressStage, 3);
    // The application already stands at level 2, so the map shows 1, the level just won.
    EXPECT_EQ(dialog->progressLevel, 1);
    dialog->Paint(&g);
    EXPECT_GT(dialog->progressBottom, 200);

    // So does a long tip, wrapped beside its bulb.
    board->gameMode = 2;
    dialog->ShowResult(1, nullptr);
    // ShowResult picks a tip of its own, so the long one, 1300 characters, replaces it afterwards,
    // and the height is then measured again to make room for it.
    dialog->hintText.clear();
    for (int i = 0; i < 130; ++i) dialog->hintText += "Aim well. ";
    dialog->SetBounds(180, 20, 440, dialog->HeightForWidth(440));
    image.SetSize(440, dialog->mHeight);
    dialog->Paint(&g);
    EXPECT_LE(dialog->cursorY, dialog->mYesButton->mY - dialog->mY);

    // A plain duel's totals end above the buttons too.
    board->gameMode = 3;
    rules->duel = true;
    dialog->ShowResult(1, nullptr);
    // Stops here if another layout was chosen, since the check on the buttons below would then say
    // nothing about the duel's totals.
    ASSERT_TRUE(dialog->plainDuel);
    dialog->SetBounds(150, 20, 500, dialog->HeightForWidth(500));
    image.SetSize(500, dialog->mHeight);
    dialog->Paint(&g);
    EXPECT_LE(dialog->cursorY, dialog->mYesButton->mY - dialog->mY);
}

// Ticks the dialog until its slide ends (or a limit), returning each y.
std::vector<int> SlideYs(EndLevelDialog& dialog, int limit = 100) {
    std::vector<int> ys;
    // The slide is tested before each tick, so no tick is spent after arrival and the last y is
    // the resting place. A small limit leaves the dialog in mid-slide on purpose.
    for (int i = 0; i < limit && dialog.IsSliding(); ++i) {
        dialog.Tick();
        ys.push_back(dialog.mY);
    }
    return ys;
}

TEST_F(EndLevelDialogTest, RisesIntoPlaceBeforeCountingAndSlidesOutOffTheScreen) {
    WidgetManager manager(nullptr);
    manager.AttachChild(board.get());
    PlayerInfo profile;
    LaterAdventureRun(profile, 5000);
    board->ShowEndLevelDialog(0, true);
    const int x = dialog->mX;
    // Centred on a screen 600 high, but never above 55: a height of 400 gives 100, and a height of
    // 520 would give 40 and is held at 55.
    const int target = std::max(55, (600 - dialog->mHeight) / 2);
    EXPECT_EQ(dialog->mY, 600);
    board->AttachEndLevelDialog();
    ASSERT_TRUE(dialog->IsShown());
    // No answer while it moves.
    dialog->OnButtonRelease(Dialog::kYesButton);
    EXPECT_EQ(dialogHost.mainMenus, 0);
    const std::vector<int> ys = SlideYs(*dialog);
    ASSERT_GE(ys.size(), 3u);
    EXPECT_EQ(ys[0], 560);
    EXPECT_EQ(ys[1], 520);
    // The steps are 40 until the last, which is cut short to land on the target. Together with the
    // strictly falling values this rules out overshooting.
    EXPECT_EQ(ys.back(), target);
    for (size_t i = 1; i < ys.size(); ++i) EXPECT_LT(ys[i], ys[i - 1]);
    EXPECT_EQ(dialog->mX, x);
    // The buttons travel with it, and the count-up waits for it to arrive.
    EXPECT_GT(dialog->mNoButton->mY, dialog->mY);
    EXPECT_LT(dialog->mNoButton->mY, dialog->mY + dialog->mHeight);
    EXPECT_EQ(dialog->ticksShown, 0);
    EXPECT_EQ(dialog->levelScoreShown, 0);
    dialog->Tick();
    EXPECT_EQ(dialog->ticksShown, 1);

    // The next level sends it up and off at 40 a tick; it is no longer shown while it leaves, and
    // the board keeps it for the next level's end.
    board->DismissEndLevelDialog();
    // Being shown and being on the manager are separate: a leaving dialog stays a child so that it
    // can still move, and comes off when it has passed the top by its full height.
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(manager.HasChild(dialog));
    const std::vector<int> out = SlideYs(*dialog);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out[0], target - 40);
    EXPECT_EQ(out.back(), -dialog->mHeight);
    EXPECT_FALSE(manager.HasChild(dialog));
    EXPECT_EQ(dialog->ticksShown, 1);
    EXPECT_EQ(board->endLevelDialog, dialog);
    // The manager is a local and is destroyed before the fixture's board, so the board is taken
    // off it first.
    manager.DetachChild(board.get());
}

TEST_F(EndLevelDialogTest, LeavingOrComingBackDuringASlideIsSafe) {
    // Held by pointer so that the test decides the order of destruction: the board goes first and
    // the manager last.
    auto manager = std::make_unique<WidgetManager>(nullptr);
    manager->AttachChild(board.get());
    board->gameMode = 2;
    board->ShowEndLevelDialog(1, true);
    board->AttachEndLevelDialog();
    // Three ticks bring it from 600 to 480. The resting place is never below 300, so it is still
    // rising when it is dismissed.
    SlideYs(*dialog, 3);
    // A level end that comes while it leaves brings it back: it rises again and stays.
    board->DismissEndLevelDialog();
    SlideYs(*dialog, 2);
    board->ShowEndLevelDialog(1, true);
    board->AttachEndLevelDialog();
    EXPECT_TRUE(dialog->IsShown());
    // The rise starts again from the bottom edge, not from where the departure was interrupted.
    EXPECT_EQ(dialog->mY, 600);
    SlideYs(*dialog);
    // The interrupted departure must not take effect late and remove the dialog at the end of its
    // new rise.
    EXPECT_TRUE(manager->HasChild(dialog));
    EXPECT_TRUE(dialog->IsShown());
    dialog->OnButtonRelease(Dialog::kYesButton);
    EXPECT_EQ(dialogHost.mainMenus, 1);

    // The board leaving the screen mid-slide takes the dialog off at once.
    board->DismissEndLevelDialog();
    ASSERT_TRUE(dialog->IsSliding());
    manager->DetachChild(board.get());
    EXPECT_FALSE(manager->HasChild(dialog));

    // The board deleted while the dialog slides out leaves nothing behind on the manager.
    manager->AttachChild(board.get());
    // Without the slide in, the dialog is in place at once, so the dismissal that follows starts
    // from rest.
    board->ShowEndLevelDialog(1, false);
    board->AttachEndLevelDialog();
    board->DismissEndLevelDialog();
    ASSERT_TRUE(manager->HasChild(dialog));
    manager->DetachChild(board.get());
    board.reset();
    // An update after the board is gone would reach a deleted dialog if the manager still held it.
    manager->RunUpdate();
    manager.reset();
}

TEST_F(EndLevelDialogTest, TheSkinnedButtonsAreTheApplicationsAndTheWayOnFlashesInTheAdventure) {
    dialogHost.skinned = true;
    // A second board is needed, because the one from SetUp was built while the host was handing
    // out null buttons.
    Board skinnedBoard(&dialogHost);
    EndLevelDialog* skinnedDialog = skinnedBoard.endLevelDialog;
    // Four buttons are requested during construction. The first three are the dialog's, in the
    // order yes, no, extra, and the checks below rely on that order.
    ASSERT_EQ(dialogHost.made.size(), 4u);
    EXPECT_EQ(skinnedDialog->mYesButton, dialogHost.made[0]);
    EXPECT_EQ(skinnedDialog->mNoButton, dialogHost.made[1]);
    EXPECT_EQ(skinnedDialog->extraButton, dialogHost.made[2]);
    EXPECT_EQ(skinnedDialog->extraButton->mParent, skinnedDialog);

    struct {
        int mode;
        int count;
    } cases[] = {{1, 1000}, {2, 0}, {4, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        skinnedBoard.gameMode = c.mode;
        dialogHost.flashes.clear();
        skinnedDialog->ShowResult(c.mode == 1 ? 0 : 1, nullptr);
        // The request is made in all three modes, with a count of 0 outside the adventure, so a
        // dialog that flashed for an adventure win gets a new setting for its next result.
        ASSERT_EQ(dialogHost.flashes.size(), 1u);
        EXPECT_EQ(dialogHost.flashes[0].button, skinnedDialog->mNoButton);
        EXPECT_EQ(dialogHost.flashes[0].count, c.count);
        EXPECT_EQ(dialogHost.flashes[0].period, 120);
        EXPECT_TRUE(dialogHost.flashes[0].glow);
    }
}

}  // namespace
