#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/WidgetTestSupport.h"

namespace {

using namespace Tovi;

class DialogHost : public ZuboTest::FakeBoardHost {
public:
    PlayerInfo* CurrentPlayer() override { return profile; }
    CharacterMgr* Characters() override { return &characters; }
    void OpenNameEntry(const std::string& name) override { nameEntries.push_back(name); }
    void PlaySoundNamed(const std::string& name) override { sounds.push_back(name); }
    void LeaveToMainMenu() override { ++mainMenus; }

    PlayerInfo* profile = nullptr;
    CharacterMgr characters;
    std::vector<std::string> nameEntries, sounds;
    int mainMenus = 0;
};

class EndLevelDialogTest : public ZuboTest::BoardTestBase {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        dialogHost.characters.characters.resize(4);
        dialogHost.characters.characters[3].tips = {"Aim low.", "Aim high."};
        board = std::make_unique<Board>(&dialogHost);
        dialog = board->endLevelDialog;
        rules = board->logicMgr;
    }
    void Lose() { rules->orangePegs.insert(CountedRef<PhysObj>(ZuboTest::NewPeg(10, 10, 1))); }

    DialogHost dialogHost;
    EndLevelDialog* dialog = nullptr;
    LogicMgr* rules = nullptr;
    TrophyInfo challenge;
};

TEST_F(EndLevelDialogTest, EachResultHasItsTitleTextAndButtons) {
    struct Case {
        const char* what;
        int kind, mode;
        bool lost, inChallenge;
        int stage, level;  // the application's current place (already moved on)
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
    challenge.mLevels = {"a", "b", "c", "d"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->gameMode = c.mode;
        rules->orangePegs.clear();
        if (c.lost) Lose();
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
        EXPECT_EQ(dialog->firstShown ? dialog->FirstLabel() : "", c.first);
        EXPECT_EQ(dialog->secondShown ? dialog->SecondLabel() : "", c.second);
        EXPECT_EQ(dialog->extraRowShown, c.extra);
        if (c.extra) {
            EXPECT_EQ(dialog->ExtraLabel(), "Play Random Level");
        }
    }
}

TEST_F(EndLevelDialogTest, AnAdventureWinCountsUpInStepsWithPausesAndALostLevelShowsItsFinals) {
    // A second run through the adventure: no stage map comes before the count.
    PlayerInfo profile;
    profile.mAdventuresCompleted = 2;
    dialogHost.profile = &profile;
    board->gameMode = 1;
    dialogHost.progress.currentLevel = 2;
    rules->score[0] = 5000;
    rules->levelAttempt = 2;
    rules->shotStats[0].mBestFever = 2000;
    board->interfaceMgr->adventureTotal = 100;
    dialog->ShowResult(0, nullptr);
    EXPECT_EQ(dialog->tryBonus, 50000);
    EXPECT_EQ(dialog->shotPoints, 3000);
    EXPECT_EQ(dialog->totalTarget, 100 + 5000 + 50000);
    EXPECT_EQ(dialog->levelScoreShown, 0);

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
    EXPECT_EQ(dialog->levelScoreShown, 5000);
    EXPECT_EQ(dialog->totalShown, 5100);
    tick(50);  // the pause after the level score
    EXPECT_EQ(dialog->tryBonusShown, 0);
    tick(1);
    EXPECT_EQ(dialog->tryBonusShown, 1500);
    EXPECT_EQ(dialog->levelScoreShown, 5000);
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
}

TEST_F(EndLevelDialogTest, TheNewHighScoreRowIsClickableWithinItsBand) {
    board->gameMode = 2;
    std::vector<HighScoreEntry> list = {{"Ada", 9000}, {"Tess", 8000, true}, {"Bo", 10}};
    dialog->ShowResult(1, &list);
    EXPECT_TRUE(dialog->showHighScores);
    EXPECT_TRUE(dialog->hintText.empty());
    dialog->nameEntry = 1;
    dialog->nameRowY = 300;
    struct {
        int dy;
        bool opens;
    } cases[] = {{-15, true}, {-14, true}, {14, true}, {15, false}, {-16, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dy);
        dialogHost.nameEntries.clear();
        dialog->OnMouseDown(100, 300 + c.dy, 1);
        EXPECT_EQ(dialogHost.nameEntries,
                  c.opens ? std::vector<std::string>{"Tess"} : std::vector<std::string>{});
    }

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

TEST_F(EndLevelDialogTest, PaintingTheHighScoreTableFindsTheNewEntrysRow) {
    ZuboTest::ScopedTestFonts fonts;
    board->gameMode = 2;
    std::vector<HighScoreEntry> list = {{"Ada", 9000}, {"Tess", 8000, true}, {"Bo", 10}};
    dialog->ShowResult(1, &list);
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

    // A first adventure's win shows the stage map, below which the tallies follow.
    board->gameMode = 1;
    dialogHost.progress.currentStage = 3;
    dialogHost.progress.currentLevel = 2;
    dialog->ShowResult(0, nullptr);
    EXPECT_TRUE(dialog->showProgress);
    EXPECT_EQ(dialog->progressStage, 3);
    EXPECT_EQ(dialog->progressLevel, 1);
    dialog->Paint(&g);
    EXPECT_GT(dialog->progressBottom, 200);
}

}  // namespace
