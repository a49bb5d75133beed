// The keyboard as the player meets it in the running game: Escape answers every dialog, even while
// the dialog's list or name field holds the keys, and Enter or Space a card of one button; the keys
// come back to what had them when a help screen, a dialog or a popup closes, and stay with a
// screen that took them while a dialog closed under it; the main menu's shortcuts straight to a
// board are the developer's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/Combobox.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/HelpScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/NameDialog.h"
#include "glintmoor/screens/NewUserDialog.h"
#include "glintmoor/screens/OptionsDialog.h"
#include "glintmoor/screens/UserDialog.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/ListWidget.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kSlideUpdates;

namespace {

class GlintmoorAppKeys : public ZuboTest::BuiltGameFixture {};

// The players' roster holds the keys in its list, the certificate and the renaming in their name
// fields: Escape answers each as its Cancel, and the dialog below gets the keys back.
TEST_F(GlintmoorAppKeys, EscapeAnswersThePlayersDialogsFromTheirListAndFields) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();

    app.ShowUserDialog();
    auto* roster = dynamic_cast<UserDialog*>(app.AtRest(GlintmoorApp::kUserDialog));
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(app.Focus(), roster->mList);
    app.ClickCentre(roster->mRenameButton);
    auto* rename = dynamic_cast<NewUserDialog*>(app.AtRest(GlintmoorApp::kRenameUserDialog));
    ASSERT_NE(rename, nullptr);
    ASSERT_EQ(app.Focus(), rename->mNameField);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kRenameUserDialog), nullptr);
    EXPECT_EQ(app.mCurrentPlayer->mName, "Wren");
    EXPECT_EQ(app.Focus(), roster->mList);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kUserDialog), nullptr);
    app.Updates(kSlideUpdates * 3);
    EXPECT_EQ(app.Focus(), app.mMainMenu);

    // The certificate for another player: Escape is its Cancel.
    app.ShowNewUserDialog();
    auto* certificate = dynamic_cast<NewUserDialog*>(app.AtRest(GlintmoorApp::kNewUserDialog));
    ASSERT_NE(certificate, nullptr);
    ASSERT_EQ(app.Focus(), certificate->mNameField);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kNewUserDialog), nullptr);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kEnterYourNameDialog), nullptr);
    app.Updates(kSlideUpdates * 3);
    EXPECT_EQ(app.Focus(), app.mMainMenu);

    // A first player's certificate cannot be turned down: Escape asks for the name, Escape again
    // answers that, and the name field has the keys again.
    app.mCurrentPlayer = nullptr;
    app.ShowNewUserDialog();
    certificate = dynamic_cast<NewUserDialog*>(app.AtRest(GlintmoorApp::kNewUserDialog));
    ASSERT_NE(certificate, nullptr);
    app.Press(SDLK_ESCAPE);
    ASSERT_NE(app.AtRest(GlintmoorApp::kEnterYourNameDialog), nullptr);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kNewUserDialog), certificate);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kEnterYourNameDialog), nullptr);
    EXPECT_EQ(app.Focus(), certificate->mNameField);
}

// Escape on the board answers the dialogs that hold it as a level begins: the duel rules, then the
// players' choice (its Play). The board keeps the keys meanwhile (its developer keys among them).
TEST_F(GlintmoorAppKeys, EscapeAnswersTheDialogsThatHoldTheBoard) {
    FlowApp app;
    app.Start();
    app.mGameMode = 3;
    app.SetCurrentLevel(0, 0);
    app.ShowBoard(true);
    for (int id : {int(GlintmoorApp::kDuelRulesDialog), int(GlintmoorApp::kCharacterDialogId)}) {
        SCOPED_TRACE(id);
        GlintDialog* dialog = app.AtRest(id);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(app.Focus(), app.mBoard);
        app.Press(SDLK_ESCAPE);
        EXPECT_EQ(app.GetDialog(id), nullptr);
    }
    EXPECT_EQ(app.Focus(), app.mBoard);
    EXPECT_FALSE(app.mBoard->blockingDialog);
}

// A card with one button takes Enter and Space as that button: the "Locked" message of the main
// menu, the name conflict of a new player's certificate (met by pressing Enter on the name), and on
// the board the level's introduction, the tips of the next levels and a duel's rules. The key, and
// the character it types, stay the card's: the board behind it neither pauses (Space) nor fires
// (Enter).
TEST_F(GlintmoorAppKeys, EnterAndSpaceAnswerTheCardsOfOneButton) {
    const auto adventureLevel = [](int level) {
        return [level](FlowApp& app) {
            app.mGameMode = 1;
            app.SetCurrentLevel(0, level);
            app.ShowBoard(true);
        };
    };
    const ZuboTest::DialogOnTheWay cards[] = {
        {"Locked", GlintmoorApp::kLockedDialogId,
         [](FlowApp& app) {
             app.AtMainMenu();
             app.ClickCentre(app.mMainMenu->mDuelButton);
         }},
        {"name conflict", GlintmoorApp::kEnterYourNameDialog,
         [](FlowApp& app) {
             app.AtMainMenu();
             app.ShowNewUserDialog();
             ASSERT_NE(app.AtRest(GlintmoorApp::kNewUserDialog), nullptr);
             for (SDL_Keycode key : {SDLK_w, SDLK_r, SDLK_e, SDLK_n, SDLK_RETURN}) app.Press(key);
         }},
        {"level introduction", GlintmoorApp::kStageDialogId, adventureLevel(0)},
        {"tip of 1-2", GlintmoorApp::kStageDialogId, adventureLevel(1)},
        {"tip of 1-3", GlintmoorApp::kStageDialogId, adventureLevel(2)},
        {"duel rules", GlintmoorApp::kDuelRulesDialog,
         [](FlowApp& app) {
             app.mGameMode = kDuelMode;
             app.SetCurrentLevel(0, 0);
             app.ShowBoard(true);
         }},
    };
    for (const ZuboTest::DialogOnTheWay& card : cards) {
        for (SDL_Keycode key : {SDLK_RETURN, SDLK_SPACE}) {
            SCOPED_TRACE(testing::Message() << card.what << ", key " << key);
            FlowApp app;
            GlintDialog* dialog = card.Open(app);
            ASSERT_NE(dialog, nullptr);
            // The card has the keys, or holds the board that has them.
            ASSERT_TRUE(app.Focus() == dialog || (app.mBoard && app.Focus() == app.mBoard));
            if (key == SDLK_SPACE && app.mBoard && card.what == std::string("tip of 1-2"))
                app.KeepScreen("painted_tip_card_before_space");
            app.Press(key);
            EXPECT_EQ(app.GetDialog(card.id), nullptr);
            if (!app.mBoard) continue;
            app.Updates(kSlideUpdates * 3);
            EXPECT_EQ(app.Focus(), app.mBoard);
            EXPECT_FALSE(app.mBoard->IsPaused());
            EXPECT_EQ(app.mBoard->logicMgr->shotStats[0].mShots, 0);
            if (key == SDLK_SPACE && card.what == std::string("tip of 1-2"))
                app.KeepScreen("painted_tip_card_after_space");
        }
    }
}

// Help from the in-game menu and back: the menu has the keys again, so that Space does not set the
// game going under it and Escape closes it.
TEST_F(GlintmoorAppKeys, TheInGameMenuHasTheKeysAgainAfterTheHelp) {
    FlowApp app;
    app.Start();
    app.AtBoard();
    app.KillDialogById(GlintmoorApp::kCharacterDialogId);
    Board& board = *app.mBoard;
    ASSERT_FALSE(board.IsPaused());
    app.ClickCentre(board.menuButton);
    auto* menu = dynamic_cast<OptionsDialog*>(app.AtRest(OptionsDialog::kId));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(board.IsPaused());
    app.ClickCentre(menu->mHelpButton);
    ASSERT_NE(app.mHelpScreen, nullptr);
    app.Updates(kSlideUpdates);
    app.ClickCentre(app.mHelpScreen->mOkButton);
    EXPECT_EQ(app.Focus(), menu);

    app.Press(SDLK_SPACE);
    EXPECT_TRUE(board.IsPaused());
    EXPECT_EQ(app.GetDialog(OptionsDialog::kId), menu);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(OptionsDialog::kId), nullptr);
    EXPECT_FALSE(board.IsPaused());
    EXPECT_EQ(app.Focus(), &board);
}

// Help from the options over the main menu: the options close as the help slides in, and the help
// keeps the keys (the menu under it hears none of them) until its OK gives them back to the menu.
TEST_F(GlintmoorAppKeys, TheHelpKeepsTheKeysAsTheOptionsCloseUnderIt) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    app.ClickCentre(app.mMainMenu->mOptionsButton);
    auto* options = dynamic_cast<OptionsDialog*>(app.AtRest(OptionsDialog::kId));
    ASSERT_NE(options, nullptr);
    ASSERT_EQ(app.Focus(), options);
    app.ClickCentre(options->mHelpButton);
    ASSERT_NE(app.mHelpScreen, nullptr);
    EXPECT_EQ(app.GetDialog(OptionsDialog::kId), nullptr);
    EXPECT_EQ(app.Focus(), app.mHelpScreen);
    app.Updates(kSlideUpdates);
    EXPECT_EQ(app.Focus(), app.mHelpScreen);
    app.ClickCentre(app.mHelpScreen->mOkButton);
    EXPECT_EQ(app.Focus(), app.mMainMenu);
}

// A notice that comes while the help is up waits under it; as the help leaves, the keys cannot go
// back to the menu behind the notice, so they go to the notice (Escape answers it), and from the
// notice to the menu as it closes.
TEST_F(GlintmoorAppKeys, TheKeysGoToANoticeThatCameWhileTheHelpWasUp) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    app.ShowHelpScreen(false, false);
    ASSERT_NE(app.mHelpScreen, nullptr);
    app.Updates(kSlideUpdates);
    app.TellPlayer("Progress Not Saved", "The disk is full.");
    GlintDialog* notice = app.AtRest(GlintmoorApp::kPlayerNoticeDialog);
    ASSERT_NE(notice, nullptr);
    ASSERT_EQ(app.Focus(), app.mHelpScreen);
    app.ClickCentre(app.mHelpScreen->mOkButton);
    ASSERT_EQ(app.mHelpScreen, nullptr);
    EXPECT_EQ(app.Focus(), notice);
    app.Updates(kSlideUpdates);
    app.KeepScreen("painted_notice_after_help");
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kPlayerNoticeDialog), nullptr);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kQuitDialog), nullptr);
    app.Updates(kSlideUpdates * 3);
    EXPECT_EQ(app.Focus(), app.mMainMenu);
}

// The dialogs over the board give the keys back to it as they close, each closed as a player
// closes it: the in-game menu, a notice about the player's files, the developer's game options.
TEST_F(GlintmoorAppKeys, TheDialogsOverTheBoardGiveItTheKeysBack) {
    struct Case {
        const char* name;
        int id;
        std::function<void(FlowApp&)> open, close;
    };
    const Case cases[] = {
        {"in-game menu", OptionsDialog::kId, [](FlowApp& app) { app.ClickCentre(app.mBoard->menuButton); },
         [](FlowApp& app) { app.Press(SDLK_ESCAPE); }},
        {"notice", GlintmoorApp::kPlayerNoticeDialog,
         [](FlowApp& app) { app.TellPlayer("Progress Not Saved", "The disk is full."); },
         [](FlowApp& app) { app.Press(SDLK_ESCAPE); }},
        {"game options", NameDialog::kId, [](FlowApp& app) { app.PressCtrl(SDLK_n); },
         [](FlowApp& app) { app.ClickCentre(app.GetDialog(NameDialog::kId)->mYesButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowApp app;
        app.Start();
        app.mDebugKeysEnabled = true;
        app.AtBoard();
        app.KillDialogById(GlintmoorApp::kCharacterDialogId);
        ASSERT_EQ(app.Focus(), app.mBoard);
        c.open(app);
        GlintDialog* dialog = app.AtRest(c.id);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(app.mWidgetManager->HoldsKeys(dialog));
        c.close(app);
        EXPECT_EQ(app.GetDialog(c.id), nullptr);
        EXPECT_EQ(app.Focus(), app.mBoard);
        EXPECT_FALSE(app.mBoard->IsPaused());
    }
}

// A popup over a dialog: the list of the game options' mode box has the keys while it is open,
// Escape closes it and gives them back to the dialog, and the dialog's OK gives them to the board.
TEST_F(GlintmoorAppKeys, APopupOverADialogGivesTheKeysBackToTheDialog) {
    FlowApp app;
    app.Start();
    app.mDebugKeysEnabled = true;
    app.AtBoard();
    app.KillDialogById(GlintmoorApp::kCharacterDialogId);
    app.PressCtrl(SDLK_n);
    auto* options = dynamic_cast<NameDialog*>(app.AtRest(NameDialog::kId));
    ASSERT_NE(options, nullptr);
    app.ClickCentre(options->mModeBox);
    Widget* popup = app.mWidgetManager->mPopup;
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(app.Focus(), popup);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.mWidgetManager->mPopup, nullptr);
    EXPECT_EQ(app.Focus(), options);
    app.ClickCentre(options->mYesButton);
    EXPECT_EQ(app.GetDialog(NameDialog::kId), nullptr);
    EXPECT_EQ(app.Focus(), app.mBoard);
}

// A Ctrl+click on Quick Play or Duel goes straight to a board of that mode only with the developer
// switch on; for a player it is a click like any other, which leads to the level picker.
TEST_F(GlintmoorAppKeys, TheMainMenusCtrlShortcutsNeedTheDeveloperSwitch) {
    struct Case {
        bool developer, duel;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.developer ? "developer" : "player") + (c.duel ? ", Duel" : ", Quick Play"));
        FlowApp app;
        app.Start();
        app.mDebugKeysEnabled = c.developer;
        app.AtMainMenu();
        Widget* button = c.duel ? app.mMainMenu->mDuelButton : app.mMainMenu->mQuickPlayButton;
        app.CtrlClick(button->mX + button->mWidth / 2, button->mY + button->mHeight / 2);
        EXPECT_EQ(app.mBoard != nullptr, c.developer);
        EXPECT_EQ(app.mLevelScreen != nullptr, !c.developer);
        EXPECT_EQ(app.mGameMode, c.duel ? kDuelMode : kQuickPlayMode);
    }
}

}  // namespace
