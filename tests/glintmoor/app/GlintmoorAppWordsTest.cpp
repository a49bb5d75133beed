// The words the player reads in the running game: every button of a view speaks one style, a duel
// names its players one way on the board and in the players' choice, and the help reads right.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/screens/CharacterDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/HelpScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/UserDialog.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kSlideUpdates;

namespace {

class GlintmoorAppWords : public ZuboTest::BuiltGameFixture {};

// The game's style for a button: each word starts with a capital and goes on in small letters
// ("Cancel", "Main Menu", "Restart Adventure"); "OK" is written so, never "Ok".
bool InButtonStyle(const std::string& label) {
    if (label.empty()) return false;
    size_t start = 0;
    while (start < label.size()) {
        size_t end = label.find(' ', start);
        if (end == std::string::npos) end = label.size();
        const std::string word = label.substr(start, end - start);
        start = end + 1;
        if (word == "OK") continue;
        if (word == "Ok") return false;
        if (word.empty() || !std::isupper(static_cast<unsigned char>(word[0]))) return false;
        for (size_t i = 1; i < word.size(); ++i)
            if (std::isupper(static_cast<unsigned char>(word[i]))) return false;
    }
    return true;
}

// The labels of the buttons shown on the screen, in the order the widgets stand.
void CollectLabels(const WidgetContainer& container, std::vector<std::string>& labels) {
    for (Widget* widget : container.Children()) {
        if (!widget->mVisible) continue;
        if (auto* button = dynamic_cast<DialogButton*>(widget); button && !button->mLabel.empty())
            labels.push_back(button->mLabel);
        CollectLabels(*widget, labels);
    }
}

// Every button of each view the player meets with dialogs over dialogs, and the framework's own
// button words as the game has set them, speak the one style.
TEST_F(GlintmoorAppWords, EveryButtonOfAViewSpeaksOneStyle) {
    const auto roster = [](FlowApp& app) {
        app.AtMainMenu();
        app.ShowUserDialog();
        return app.AtRest(GlintmoorApp::kUserDialog) != nullptr;
    };
    const ZuboTest::DialogOnTheWay views[] = {
        {"renaming over the players", GlintmoorApp::kRenameUserDialog,
         [&](FlowApp& app) {
             ASSERT_TRUE(roster(app));
             app.ClickCentre(dynamic_cast<UserDialog*>(app.GetDialog(GlintmoorApp::kUserDialog))->mRenameButton);
         }},
        {"deleting a player over the players", GlintmoorApp::kDeleteUserDialog,
         [&](FlowApp& app) {
             ASSERT_TRUE(roster(app));
             app.ClickCentre(dynamic_cast<UserDialog*>(app.GetDialog(GlintmoorApp::kUserDialog))->mDeleteButton);
         }},
        {"a new player over the players", GlintmoorApp::kNewUserDialog,
         [&](FlowApp& app) {
             ASSERT_TRUE(roster(app));
             app.ShowNewUserDialog();
         }},
        {"leaving a game", GlintmoorApp::kLeaveGameDialog,
         [](FlowApp& app) {
             app.AtBoard();
             ASSERT_NE(app.AtRest(GlintmoorApp::kCharacterDialogId), nullptr);
             app.Press(SDLK_ESCAPE);
             ASSERT_TRUE(app.Shoot(400, 400));
             app.ClickCentre(app.mBoard->menuButton);
             ASSERT_NE(app.AtRest(GlintmoorApp::kOptionsDialog), nullptr);
             app.AskLeaveGame();
         }},
        {"the replays", GlintmoorApp::kReplayFileDialog,
         [](FlowApp& app) {
             app.AtMainMenu();
             app.ShowReplayBrowser();
         }},
        {"locked", GlintmoorApp::kLockedDialogId,
         [](FlowApp& app) {
             app.AtMainMenu();
             app.ClickCentre(app.mMainMenu->mDuelButton);
         }},
        {"a level's introduction", GlintmoorApp::kStageDialogId,
         [](FlowApp& app) {
             app.mGameMode = kAdventureMode;
             app.SetCurrentLevel(0, 0);
             app.ShowBoard(true);
         }},
        {"a notice", GlintmoorApp::kPlayerNoticeDialog,
         [](FlowApp& app) {
             app.AtMainMenu();
             app.TellPlayer("Progress Not Saved", "The disk is full.");
         }},
    };
    for (const ZuboTest::DialogOnTheWay& view : views) {
        SCOPED_TRACE(view.what);
        FlowApp app;
        ASSERT_NE(view.Open(app), nullptr);
        app.Updates(kSlideUpdates);
        std::vector<std::string> labels;
        CollectLabels(*app.mWidgetManager, labels);
        EXPECT_FALSE(labels.empty());
        for (const std::string& label : labels) EXPECT_TRUE(InButtonStyle(label)) << '"' << label << '"';
        if (view.id == GlintmoorApp::kRenameUserDialog) app.KeepScreen("painted_buttons_renaming_over_players");
    }
    FlowApp app;
    app.Start();
    for (const std::string& word : {Dialog::sYesLabel, Dialog::sNoLabel, Dialog::sOkLabel, Dialog::sCancelLabel,
                                    app.GetStringProperty("DIALOG_BUTTON_OK", ""), app.GetStringProperty("DIALOG_BUTTON_CANCEL", ""),
                                    app.GetStringProperty("DIALOG_BUTTON_RETRY", "RETRY")})
        EXPECT_TRUE(InButtonStyle(word)) << '"' << word << '"';
}

// A duel's second player has one name, the same on the board as in the players' choice.
TEST_F(GlintmoorAppWords, ADuelNamesItsSecondPlayerTheSameEverywhere) {
    FlowApp app;
    app.Start();
    app.mGameMode = kDuelMode;
    app.SetCurrentLevel(0, 0);
    app.ShowBoard(true);
    ASSERT_NE(app.AtRest(GlintmoorApp::kDuelRulesDialog), nullptr);
    app.Press(SDLK_ESCAPE);
    auto* choice = dynamic_cast<CharacterDialog*>(app.AtRest(GlintmoorApp::kCharacterDialogId));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(app.mBoard->logicMgr->playerName[1], choice->mNames[1]);
    EXPECT_EQ(choice->mNames[1], app.CurrentPlayer()->mDuelVsComputer ? "Computer" : "Player 2");
    app.KeepScreen("painted_duel_players_choice");
}

// The help's page of the game modes counts them as it lists them, in plain words.
TEST_F(GlintmoorAppWords, TheHelpCountsTheGameModesItLists) {
    const HelpScreen::Page* modes = nullptr;
    for (const HelpScreen::Page& page : HelpScreen::kPageTexts)
        if (std::string(page.name) == "Game Modes") modes = &page;
    ASSERT_NE(modes, nullptr);
    int listed = 0;
    for (const auto& row : modes->rows) listed += std::string(row[0]).find(" mode ") != std::string::npos;
    ASSERT_EQ(listed, 4);
    EXPECT_STREQ(modes->intro[0], "There are four game modes in Zubo.");
}

}  // namespace
