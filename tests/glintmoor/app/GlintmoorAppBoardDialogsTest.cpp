// The board's dialogs and texts as the player meets them in the running game: the instant replay
// over the level's end, the adventure's total, the tip over the guide, the replay panel's buttons,
// the character dialog's texts.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/CharacterDialog.h"
#include "glintmoor/screens/ContinueDialog.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/MyReplayEdit.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "tovi/graphics/DrawFingerprint.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/ListWidget.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kSlideUpdates;

namespace {

class GlintmoorAppBoardDialogs : public ZuboTest::BuiltGameFixture {
protected:
    // A quick-play board with its character chosen (Escape is the dialog's Play).
    static void CharacterChosen(FlowApp& app) {
        app.AtBoard();
        ASSERT_NE(app.AtRest(GlintmoorApp::kCharacterDialogId), nullptr);
        app.Press(SDLK_ESCAPE);
    }
    // The same with a shot fired.
    static void AfterAShot(FlowApp& app) {
        CharacterChosen(app);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(app.Shoot(400, 400));
    }
    // The adventure's first level, its introduction answered, with the total the player has
    // gathered so far.
    static void InTheAdventure(FlowApp& app, int total) {
        app.mCurrentPlayer->mAdventureTotal = total;
        app.mGameMode = 1;
        app.SetCurrentLevel(0, 0);
        app.ShowBoard(true);
        ASSERT_NE(app.AtRest(GlintmoorApp::kStageDialogId), nullptr);
        app.Press(SDLK_ESCAPE);
    }
    // The last ball shot at an orange peg, until one ends the level (a ball won back plays again);
    // with a score given, the player has that score before each shot.
    static void ShootTheLastBall(FlowApp& app, int score = -1) {
        Board& board = *app.mBoard;
        LogicMgr& rules = *board.logicMgr;
        for (int shot = 0; shot < 5 && rules.state != LogicMgr::kStateLevelOver; ++shot) {
            ASSERT_TRUE(app.RunUntil([&] { return rules.state == LogicMgr::kStateAiming; }));
            rules.balls[0] = 0;
            if (score >= 0) rules.score[0] = score;
            const PointF peg = (*rules.orangePegs.begin())->Centre();
            ASSERT_TRUE(app.Shoot(int(peg.mX) + board.field.mX, int(peg.mY) + board.field.mY));
        }
    }
    // The end-of-level dialog, come to rest with its count done.
    static bool CountedOut(FlowApp& app) {
        EndLevelDialog& end = *app.mBoard->endLevelDialog;
        return app.RunUntil([&] {
            return end.IsShown() && !end.IsSliding() && end.totalShown == end.totalTarget &&
                   end.levelScoreShown == end.levelScore && end.tryBonusShown == end.tryBonus;
        });
    }
    // The green gem of the frame within area of a painting of the screen: its green pixels' extent.
    static Rect GreenGem(const std::vector<uint32_t>& screen, const Rect& area) {
        int left = 800, right = -1, top = 600, bottom = -1;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int x = area.mX; x < area.mX + area.mWidth; ++x) {
                const uint32_t p = screen[size_t(y) * 800 + size_t(x)];
                const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
                if (g <= r + 60 || g <= b + 60) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return right < left ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
    }
    // Whether two rectangles share no pixel.
    static bool Apart(const Rect& a, const Rect& b) {
        const Rect both = a.Intersection(b);
        return both.mWidth <= 0 || both.mHeight <= 0;
    }
    // Whether the widget is drawn and can be clicked where it stands on the screen.
    static bool OnScreen(FlowApp& app, Widget* widget) {
        const Point at = FlowApp::Centre(widget);
        int x = 0, y = 0;
        return widget->mVisible && app.mWidgetManager->HitTestAll(at.mX, at.mY, &x, &y) == widget;
    }
};

// Replay pressed on the level's end: the whole dialog, its buttons too, goes while the shot is
// shown again, and comes back with them when the replay is done.
TEST_F(GlintmoorAppBoardDialogs, TheReplayOverTheLevelsEndHidesTheWholeDialog) {
    FlowApp app;
    app.Start();
    app.mDebugKeysEnabled = true;
    AfterAShot(app);
    if (HasFatalFailure()) return;
    Board& board = *app.mBoard;
    app.Press(SDLK_l);  // the level won
    EndLevelDialog& end = *board.endLevelDialog;
    ASSERT_TRUE(app.RunUntil([&] { return end.IsShown() && !end.IsSliding(); }));
    std::vector<Widget*> buttons;
    for (Widget* button : {static_cast<Widget*>(end.mYesButton), static_cast<Widget*>(end.mNoButton),
                           static_cast<Widget*>(end.extraButton)})
        if (button && OnScreen(app, button)) buttons.push_back(button);
    ASSERT_GE(buttons.size(), 2u);

    app.ClickCentre(board.replayButton);
    ReplayDialog& panel = *board.replayDialog;
    ASSERT_TRUE(panel.IsShown());
    EXPECT_FALSE(end.mVisible);
    for (Widget* button : buttons)
        EXPECT_FALSE(OnScreen(app, button)) << static_cast<DialogButton*>(button)->mLabel;

    ASSERT_TRUE(app.RunUntil([&] { return !panel.IsSliding(); }));
    app.ClickCentre(panel.Button(ReplayDialog::kDone));
    EXPECT_TRUE(end.mVisible);
    for (Widget* button : buttons)
        EXPECT_TRUE(OnScreen(app, button)) << static_cast<DialogButton*>(button)->mLabel;
}

// A won adventure level adds its points to the total once: the board's Total plate, the dialog's
// count and the profile agree, and a replay watched over the level's end brings the dialog back
// with the same total rather than counting the level again.
TEST_F(GlintmoorAppBoardDialogs, AWonLevelAddsToTheAdventuresTotalOnceAfterAReplayToo) {
    FlowApp app;
    app.Start();
    app.mDebugKeysEnabled = true;
    InTheAdventure(app, 415310);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Shoot(400, 400));
    app.Press(SDLK_l);  // the level won
    Board& board = *app.mBoard;
    EndLevelDialog& end = *board.endLevelDialog;
    ASSERT_TRUE(CountedOut(app));
    const int total = app.mCurrentPlayer->mAdventureTotal;
    ASSERT_EQ(total, 415310 + end.levelScore + end.tryBonus);
    EXPECT_EQ(end.totalShown, total);
    EXPECT_EQ(board.interfaceMgr->adventureTotal, total);

    app.ClickCentre(board.replayButton);
    ReplayDialog& panel = *board.replayDialog;
    ASSERT_TRUE(app.RunUntil([&] { return panel.IsShown() && !panel.IsSliding(); }));
    app.ClickCentre(panel.Button(ReplayDialog::kDone));
    ASSERT_TRUE(CountedOut(app));
    app.Updates(200);
    EXPECT_EQ(app.mCurrentPlayer->mAdventureTotal, total);
    EXPECT_EQ(end.totalShown, total);
    EXPECT_EQ(board.interfaceMgr->adventureTotal, total);
}

// A lost adventure level keeps the total where it stood, on the board's plate as in the profile.
TEST_F(GlintmoorAppBoardDialogs, ALostLevelLeavesTheAdventuresTotalAsItStood) {
    FlowApp app;
    app.Start();
    InTheAdventure(app, 415310);
    if (HasFatalFailure()) return;
    Board& board = *app.mBoard;
    LogicMgr& rules = *board.logicMgr;
    ShootTheLastBall(app);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(rules.IsLevelWon());
    EndLevelDialog& end = *board.endLevelDialog;
    ASSERT_TRUE(CountedOut(app));
    app.Updates(100);
    ASSERT_EQ(end.title, "Try Again!");
    EXPECT_GT(end.levelScore, 0);
    EXPECT_EQ(app.mCurrentPlayer->mAdventureTotal, 415310);
    EXPECT_EQ(board.interfaceMgr->adventureTotal, 415310);
}

// A new player's first level shows the adventure's total on its plate from the start, 0 as it is:
// the plate's words stand as they do over any total, and only the number differs.
TEST_F(GlintmoorAppBoardDialogs, TheTotalPlateShowsTheAdventuresTotalFromTheFirstLevelOn) {
    FlowApp app;
    app.Start();
    InTheAdventure(app, 0);
    if (HasFatalFailure()) return;
    InterfaceMgr& display = *app.mBoard->interfaceMgr;
    ASSERT_EQ(display.adventureTotal, 0);
    // The plate on the right of the top: its words on the left, the number on the right.
    const Rect words(490, 8, 95, 34), number(600, 8, 80, 34);
    const auto pixels = [&](const Rect& area) {
        MemoryImage& screen = app.Painted();
        std::vector<uint32_t> part;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int x = area.mX; x < area.mX + area.mWidth; ++x)
                part.push_back(screen.GetPixels()[size_t(y) * size_t(screen.GetWidth()) + size_t(x)]);
        return part;
    };
    app.KeepScreen("painted_adventure_total_at_start");
    const std::vector<uint32_t> wordsAtZero = pixels(words), numberAtZero = pixels(number);
    display.adventureTotal = 1;
    EXPECT_EQ(pixels(words), wordsAtZero);
    EXPECT_NE(pixels(number), numberAtZero);
}

// A level's high scores keep their computer players through the level's end, where the list is read
// again from the file before the player's score goes in: the "New High Score!" list names the same
// players, in the same order, as the Top Score plate and the list did as the level began.
TEST_F(GlintmoorAppBoardDialogs, TheHighScoreListKeepsItsNamesThroughTheLevelsEnd) {
    FlowApp app;
    app.Start();
    AfterAShot(app);
    if (HasFatalFailure()) return;
    Board& board = *app.mBoard;
    const auto names = [](const std::vector<HighScoreEntry>& list) {
        std::vector<std::string> computer;
        for (const HighScoreEntry& entry : list)
            if (!entry.mIsPlayer) computer.push_back(entry.mName);
        return computer;
    };
    const HighScoreMgr::List* atStart = app.mHighScoreMgr.GetScores(board.LevelName());
    ASSERT_NE(atStart, nullptr);
    std::vector<std::string> expected = names(*atStart);
    ASSERT_EQ(board.interfaceMgr->topScoreName, expected.front());
    expected.pop_back();  // the player's score pushes the last one out
    ShootTheLastBall(app, 200000);  // a score that tops the list
    if (HasFatalFailure()) return;
    ASSERT_TRUE(CountedOut(app));
    const std::vector<HighScoreEntry>* shown = board.endLevelDialog->highScores;
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->front().mIsPlayer);
    EXPECT_EQ(names(*shown), expected);
    app.KeepScreen("painted_level_end_high_scores");
}

// The tip a new player's first level opens with stands under the launcher, where the guide leaves
// it: the player's first aim once it has been read sends it into its fade-out, an aim before that
// leaves it up.
TEST_F(GlintmoorAppBoardDialogs, TheTipOverTheGuideFadesOnceReadWhenThePlayerAims) {
    FlowApp app;
    app.Start();
    InTheAdventure(app, 0);
    if (HasFatalFailure()) return;
    Board& board = *app.mBoard;
    LogicMgr& rules = *board.logicMgr;
    FloatingText* tip = nullptr;
    ASSERT_TRUE(app.RunUntil([&] {
        tip = rules.hintTextId != 0 ? board.floatingTextMgr->FindText(rules.hintTextId) : nullptr;
        return rules.state == LogicMgr::kStateAiming && tip && tip->age > tip->fadeIn;
    }));
    ASSERT_NE(tip->lifetime, 0);
    ASSERT_EQ(tip->x, board.gun->pivotX);
    const int id = tip->id;
    const auto aim = [&](int x) {
        app.PushMove(x, 300);
        app.Pump();
        app.Updates(2);
    };
    aim(300);
    ASSERT_EQ(board.floatingTextMgr->FindText(id), tip);
    EXPECT_LT(tip->age, tip->lifetime - tip->fadeOut);
    app.Updates(200);
    ASSERT_EQ(board.floatingTextMgr->FindText(id), tip);
    const int fadeOut = tip->fadeOut;
    aim(500);
    app.Updates(fadeOut + 2);
    EXPECT_EQ(board.floatingTextMgr->FindText(id), nullptr);
}

// The replay panel's buttons hold their labels, and the whole panel stands inside the window, in
// its short form and in the one that browses the shots.
TEST_F(GlintmoorAppBoardDialogs, TheReplayPanelsButtonsHoldTheirLabelsInsideTheWindow) {
    FlowApp app;
    app.Start();
    AfterAShot(app);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Shoot(300, 400));
    Board& board = *app.mBoard;
    ReplayDialog& panel = *board.replayDialog;
    app.ClickCentre(board.replayButton);
    for (bool browsing : {false, true}) {
        SCOPED_TRACE(browsing);
        if (browsing) {
            const Point at = FlowApp::Centre(panel.Button(ReplayDialog::kReplay));
            app.Click(at.mX, at.mY, SDL_BUTTON_RIGHT);
        }
        ASSERT_TRUE(app.RunUntil([&] { return panel.IsShown() && !panel.IsSliding(); }));
        EXPECT_EQ(panel.browseAll, browsing);
        const Rect window(0, 0, 800, 600);
        EXPECT_EQ(panel.GetBounds().Intersection(window), panel.GetBounds());
        int shown = 0;
        for (int id : {ReplayDialog::kNext, ReplayDialog::kPrev, ReplayDialog::kSave, ReplayDialog::kDone}) {
            DialogButton* button = panel.Button(id);
            if (!button->mVisible) continue;
            ++shown;
            SCOPED_TRACE(button->mLabel);
            const Point centre = FlowApp::Centre(button);
            const Rect bounds(centre.mX - button->mWidth / 2, centre.mY - button->mHeight / 2, button->mWidth,
                              button->mHeight);
            DrawFingerprint drawn(800, 600);
            Graphics g(&drawn);
            g.Translate(bounds.mX, bounds.mY);
            button->Paint(&g);
            ASSERT_FALSE(drawn.Items().empty());
            for (const DrawFingerprint::Item& item : drawn.Items())
                EXPECT_EQ(item.area.Intersection(bounds.Intersection(window)), item.area);
        }
        EXPECT_EQ(shown, browsing ? 4 : 2);
    }
}

// A shot saved from the replay panel: the game says so, and then says again what the panel's
// buttons do. In the list of replays a click in the name field keeps the chosen replay, and Rename
// renames it.
TEST_F(GlintmoorAppBoardDialogs, ASavedReplayIsSaidAndRenamedFromTheList) {
    FlowApp app;
    app.Start();
    AfterAShot(app);
    if (HasFatalFailure()) return;
    Board& board = *app.mBoard;
    ReplayDialog& panel = *board.replayDialog;
    const auto said = [&](const std::string& words) {
        for (const FloatingText& text : board.floatingTextMgr->texts)
            for (const std::string& line : text.lines)
                if (line == words) return true;
        return false;
    };
    app.ClickCentre(board.replayButton);
    ASSERT_TRUE(app.RunUntil([&] { return said("Instant Replay Finished!"); }));
    app.ClickCentre(panel.Button(ReplayDialog::kSave));
    GlintDialog* saving = app.AtRest(ReplayFileDialog::kId);
    ASSERT_NE(saving, nullptr);
    EXPECT_FALSE(said("Instant Replay Finished!"));
    app.ClickCentre(saving->mYesButton);
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), nullptr);
    EXPECT_TRUE(said("Replay Saved"));
    ASSERT_TRUE(app.RunUntil([&] { return said("Instant Replay Finished!"); }));
    EXPECT_FALSE(said("Replay Saved"));

    // The replays of the main menu: the saved one chosen, a click in the name field, Rename.
    app.ClickCentre(panel.Button(ReplayDialog::kDone));
    app.AtMainMenu();
    app.ClickCentre(app.mMainMenu->mReplaysButton);
    auto* replays = dynamic_cast<ReplayFileDialog*>(app.AtRest(ReplayFileDialog::kId));
    ASSERT_NE(replays, nullptr);
    ASSERT_EQ(replays->mList->LineCount(), 1);
    const std::string name = replays->mList->LineAt(0);
    const Point line = FlowApp::Centre(replays->mList);
    app.Click(line.mX, replays->mList->mY + 8);
    ASSERT_EQ(replays->mList->mSelected, 0);
    app.ClickCentre(replays->mNameField);
    EXPECT_EQ(replays->mList->mSelected, 0);
    EXPECT_EQ(replays->mNameField->mText, name);
    // The name rubbed out and a new one typed: the list has no such line, and Rename offers the new
    // name for the chosen replay.
    const auto rubOut = [&] {
        for (int i = 0; i <= ReplayFileDialog::kNameLength && !replays->Name().empty(); ++i)
            app.Press(SDLK_BACKSPACE);
    };
    rubOut();
    for (SDL_Keycode key : {SDLK_s, SDLK_h, SDLK_o, SDLK_t}) app.Press(key);
    EXPECT_EQ(replays->mList->mSelected, -1);
    app.ClickCentre(replays->mRenameButton);
    auto* rename = dynamic_cast<EditDialog*>(app.AtRest(ReplayFileDialog::kRenamePrompt));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetText(), "shot");
    app.ClickCentre(rename->mYesButton);
    EXPECT_EQ(replays->mList->LineAt(0), "Shot");

    // Play, Rename and Delete with the name field emptied and nothing chosen: the player is told
    // to choose a replay.
    replays->mList->SelectLine(-1);
    for (Widget* button : std::initializer_list<Widget*>{replays->mYesButton, replays->mRenameButton,
                                                         replays->mDeleteButton}) {
        SCOPED_TRACE(static_cast<DialogButton*>(button)->mLabel);
        app.ClickCentre(replays->mNameField);
        rubOut();
        ASSERT_EQ(replays->Name(), "");
        app.ClickCentre(button);
        GlintDialog* told = app.AtRest(ReplayFileDialog::kErrorPrompt);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->mHeader, "Choose a Replay");
        app.Press(SDLK_ESCAPE);
        ASSERT_TRUE(app.RunUntil([&] { return app.GetDialog(ReplayFileDialog::kErrorPrompt) == nullptr; }));
    }
}

// The character dialog names the character// The character dialog names the character under its picture and
// its power below that: for every character the two lines stand apart.
TEST_F(GlintmoorAppBoardDialogs, TheCharactersNameAndPowerDoNotOverlap) {
    FlowApp app;
    app.Start();
    app.AtBoard();
    auto* dialog = dynamic_cast<CharacterDialog*>(app.AtRest(GlintmoorApp::kCharacterDialogId));
    ASSERT_NE(dialog, nullptr);
    const Image* portrait = app.ResourceImage("IMAGE_CHR_CHARACTER1");
    ASSERT_NE(portrait, nullptr);
    // Between the picture's frame and the description: the name and the power (each one item, a
    // text's letters are one).
    const Rect below(dialog->mX + 180, dialog->mY + 80 + portrait->GetHeight(), portrait->GetWidth(),
                     330 - 80 - portrait->GetHeight());
    const auto itemsOf = [&](int character) {
        dialog->SelectCharacter(0, character);
        DrawFingerprint drawn(800, 600);
        Graphics g(&drawn);
        g.Translate(dialog->mX, dialog->mY);
        dialog->Paint(&g);
        return drawn.TakeItems();
    };
    for (int character = 0; character < 10; ++character) {
        SCOPED_TRACE(character);
        // What another character's page draws alike (the box behind) is left out.
        const std::vector<DrawFingerprint::Item> other = itemsOf((character + 1) % 10);
        std::vector<Rect> lines;
        for (const DrawFingerprint::Item& item : itemsOf(character)) {
            const bool alike = std::any_of(other.begin(), other.end(), [&](const DrawFingerprint::Item& o) {
                return o.hash == item.hash && o.area == item.area;
            });
            if (!alike && below.Intersection(item.area) == item.area) lines.push_back(item.area);
        }
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_LE(lines[0].mY + lines[0].mHeight, lines[1].mY) << "the power's name is below the name";
    }
}

// A player who left an adventure level in its second try and continues it later: lost again, the
// level is retried without its introduction card ("Powers"), which only a level's first try shows.
TEST_F(GlintmoorAppBoardDialogs, AContinuedTryKeepsTheLevelsCountOfTries) {
    FlowApp app;
    app.Start();
    PlayerInfo& player = *app.mCurrentPlayer;
    player.mAdventureStage = 0;
    player.mFurthestLevel = player.mAdventureLevel = 2;
    app.AtMainMenu();
    app.ClickCentre(app.mMainMenu->mAdventureButton);
    GlintDialog* card = app.AtRest(GlintmoorApp::kStageDialogId);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->mHeader, "Powers");
    app.Press(SDLK_ESCAPE);
    const auto loseAndRetry = [&](const char* when) {
        SCOPED_TRACE(when);
        ShootTheLastBall(app);
        ASSERT_TRUE(CountedOut(app));
        ASSERT_EQ(app.mBoard->endLevelDialog->title, "Try Again!");
        app.ClickCentre(app.mBoard->endLevelDialog->mNoButton);  // Retry Level
        LogicMgr& rules = *app.mBoard->logicMgr;
        ASSERT_TRUE(app.RunUntil([&] {
            return app.GetDialog(GlintmoorApp::kStageDialogId) || rules.state == LogicMgr::kStateAiming;
        }));
        EXPECT_EQ(app.GetDialog(GlintmoorApp::kStageDialogId), nullptr);
    };
    loseAndRetry("the second try");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app.Shoot(400, 400));
    app.AtMainMenu();  // the second try is kept
    app.ClickCentre(app.mMainMenu->mAdventureButton);
    auto* offer = dynamic_cast<ContinueDialog*>(app.AtRest(ContinueDialog::kDialogId));
    ASSERT_NE(offer, nullptr);
    app.ClickCentre(offer->mContinueButton);
    ASSERT_NE(app.mBoard, nullptr);
    loseAndRetry("the third try, after the second was continued");
}

// The random choice's picture in the character dialog shows its question mark and no words (the
// challenges' pictures of random levels count their levels under it).
TEST_F(GlintmoorAppBoardDialogs, TheRandomCharactersPictureSaysNoWords) {
    FlowApp app;
    app.Start();
    app.AtBoard();
    auto* dialog = dynamic_cast<CharacterDialog*>(app.AtRest(GlintmoorApp::kCharacterDialogId));
    ASSERT_NE(dialog, nullptr);
    dialog->SelectCharacter(0, CharacterDialog::kRandom);
    MemoryImage& screen = app.Painted();
    FlowApp::Keep(screen, "random_character");
    // The picture stands at (180, 80) in the dialog, 180 wide; its words would stand along its foot,
    // white on the night sky: in the band where they would, only the pegs' small highlights are light.
    const int x0 = dialog->mX + 180 + 30, y0 = dialog->mY + 80 + 140;
    int light = 0;
    for (int y = y0; y < y0 + 25; ++y)
        for (int x = x0; x < x0 + 120; ++x) {
            const uint32_t p = screen.GetPixels()[size_t(y) * 800 + size_t(x)];
            light += ((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) > 220 && (p & 0xFF) > 200;
        }
    EXPECT_LT(light, 25);
}

// After "Level Cleared!" the level's small blue ribbon stands whole in view: the window's own
// buttons in the top right corner cover none of it, nor does it cover the frame's green gem there.
TEST_F(GlintmoorAppBoardDialogs, TheClearedLevelsRibbonStandsClearOfTheWindowsButtonsAndTheGem) {
    FlowApp app;
    app.Start();
    CharacterChosen(app);
    if (HasFatalFailure()) return;
    app.Updates(kSlideUpdates * 3);
    Board& board = *app.mBoard;
    board.clearedRibbon = false;
    const std::vector<uint32_t> without = app.PaintedPixels();
    board.clearedRibbon = true;
    const std::vector<uint32_t> with = app.PaintedPixels();
    FlowApp::Keep(app.Painted(), "cleared_ribbon");
    auto* ribbon = dynamic_cast<MemoryImage*>(app.ResourceImage("IMAGE_TINYBLUERIBBON"));
    ASSERT_NE(ribbon, nullptr);
    // The ribbon's solid part, as its picture has it.
    int solidWidth = 0, solidHeight = 0;
    {
        int left = ribbon->GetWidth(), right = -1, top = ribbon->GetHeight(), bottom = -1;
        for (int y = 0; y < ribbon->GetHeight(); ++y)
            for (int x = 0; x < ribbon->GetWidth(); ++x)
                if ((ribbon->GetPixels()[size_t(y) * size_t(ribbon->GetWidth()) + size_t(x)] >> 24) >= 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        solidWidth = right - left + 1;
        solidHeight = bottom - top + 1;
    }
    const Rect shown = FlowApp::ChangedArea(without, with, Rect(0, 0, 800, 600));
    EXPECT_GE(shown.mWidth, solidWidth);
    EXPECT_GE(shown.mHeight, solidHeight);
    for (Widget* button : {static_cast<Widget*>(app.mCloseButton), static_cast<Widget*>(app.mMinimizeButton),
                           static_cast<Widget*>(app.mWindowedButton)}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(Apart(shown, button->GetBounds())) << "under a window button";
    }
    const Rect gem = GreenGem(without, Rect(700, 0, 100, 90));
    ASSERT_GT(gem.mWidth, 0) << "no gem found";
    EXPECT_TRUE(Apart(shown, gem)) << "over the gem";
}

// "Cheated" (a game the level editor was opened over) is written on the frame's plain wood: none
// of its letters cross the green gem in the top left corner.
TEST_F(GlintmoorAppBoardDialogs, CheatedIsWrittenClearOfTheGreenGem) {
    FlowApp app;
    app.Start();
    CharacterChosen(app);
    if (HasFatalFailure()) return;
    app.Updates(kSlideUpdates * 3);
    const std::vector<uint32_t> plain = app.PaintedPixels();
    const Rect gem = GreenGem(plain, Rect(0, 0, 110, 48));
    ASSERT_GT(gem.mWidth, 0) << "no gem found";
    app.mBoard->debugMgr->SetCheated();
    const std::vector<uint32_t> cheated = app.PaintedPixels();
    FlowApp::Keep(app.Painted(), "cheated");
    const Rect written = FlowApp::ChangedArea(plain, cheated, Rect(0, 0, 800, 600));
    ASSERT_GT(written.mWidth, 0);
    EXPECT_TRUE(Apart(written, gem))
        << "written at " << written.mX << "," << written.mY << " " << written.mWidth << "x" << written.mHeight
        << ", the gem at " << gem.mX << "," << gem.mY << " " << gem.mWidth << "x" << gem.mHeight;
}


}  // namespace
