// What the player sees stands clear of what is beside it, in the running game on the built content:
// a question's buttons hold their labels, the main menu's signs hang in one column with its Quit
// button in the row below the scene, lists show whole lines, and the level editor's keyboard
// reference leaves its property panels in view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"

using namespace Tovi;
using ZuboTest::FlowApp;

namespace {

class GlintmoorAppLayout : public ZuboTest::BuiltGameFixture {};

// Each button of the game's questions holds its label clear of its rounded ends (half the
// button's height at each end).
TEST_F(GlintmoorAppLayout, TheButtonsOfTheQuestionsHoldTheirLabels) {
    const ZuboTest::DialogOnTheWay questions[] = {
        {"restart the adventure", GlintmoorApp::kRestartAdventureDialog,
         [](FlowApp& app) {
             app.mCurrentPlayer->mAdventuresCompleted = 1;
             app.AtMainMenu();
             app.ClickCentre(app.mMainMenu->mAdventureButton);
             ASSERT_TRUE(app.RunUntil([&] { return app.mAdventureScreen != nullptr; }));
             app.Updates(ZuboTest::kSlideUpdates);
             app.ClickCentre(app.mAdventureScreen->mRestartButton);
         }},
        {"quit", GlintmoorApp::kQuitDialog,
         [](FlowApp& app) {
             app.AtMainMenu();
             app.ClickCentre(app.mMainMenu->mQuitButton);
         }},
    };
    for (const ZuboTest::DialogOnTheWay& question : questions) {
        SCOPED_TRACE(question.what);
        FlowApp app;
        GlintDialog* dialog = question.Open(app);
        ASSERT_NE(dialog, nullptr);
        for (DialogButton* button : {dialog->mYesButton, dialog->mNoButton}) {
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->GetLabelFont(), nullptr);
            SCOPED_TRACE(button->mLabel);
            EXPECT_LE(button->GetLabelFont()->MeasureText(button->mLabel) + button->mHeight, button->mWidth);
        }
    }
}

// The four mode signs show in one column, and Quit stands in the row of the text buttons under the
// scene, clear of the scene's frame.
TEST_F(GlintmoorAppLayout, TheMainMenusSignsHangInOneColumnAndQuitInTheRowBelowTheScene) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    MainMenu& menu = *app.mMainMenu;
    // The first column of a sign's picture with a pixel that is not see-through, on the screen.
    const auto signLeft = [&](Widget* button, const char* picture) {
        auto* image = dynamic_cast<MemoryImage*>(SkinImage(picture));
        if (!image) return -1;
        const uint32_t* pixels = image->GetPixels();
        for (int x = 0; x < image->GetWidth(); ++x)
            for (int y = 0; y < image->GetHeight(); ++y)
                if ((pixels[size_t(y) * size_t(image->GetWidth()) + size_t(x)] >> 24) > 128) return button->mX + x;
        return -1;
    };
    const int left = signLeft(menu.mAdventureButton, "IMAGE_MM_ADVENTURE");
    EXPECT_GT(left, 0);
    EXPECT_EQ(signLeft(menu.mQuickPlayButton, "IMAGE_MM_SOLO"), left);
    EXPECT_EQ(signLeft(menu.mDuelButton, "IMAGE_MM_DUEL"), left);
    EXPECT_EQ(signLeft(menu.mChallengeButton, "IMAGE_MM_CHALLENGE"), left);

    Image* scene = SkinImage("IMAGE_MM_BACKGROUND");
    ASSERT_NE(scene, nullptr);
    // The scene as the menu draws it, with the ring of its brass frame.
    const Rect framed(15 - 5, 11 - 5, scene->GetWidth() + 10, scene->GetHeight() + 10);
    const Rect quit = menu.mQuitButton->GetBounds();
    EXPECT_TRUE(framed.Intersection(quit).Empty());
    EXPECT_EQ(quit.mY + quit.mHeight / 2, menu.mDemoButton->mY + menu.mDemoButton->mHeight / 2);
    EXPECT_TRUE(quit.Intersection(menu.mDemoButton->GetBounds()).Empty());
    EXPECT_LE(quit.mY + quit.mHeight, 600);
}

// The list of replays shows whole lines: none is cut at its foot, and none at its head when its
// bar is dragged between two lines.
TEST_F(GlintmoorAppLayout, TheListOfReplaysShowsWholeLines) {
    for (int i = 1; i <= 20; ++i)
        ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Shot" + std::to_string(i) + ".zubo", "-"));
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    app.ClickCentre(app.mMainMenu->mReplaysButton);
    auto* replays = dynamic_cast<ReplayFileDialog*>(app.AtRest(ReplayFileDialog::kId));
    ASSERT_NE(replays, nullptr);
    ListWidget& list = *replays->mList;
    ASSERT_GT(list.LineCount(), list.mPageSize);
    EXPECT_EQ(list.mPageSize, std::floor(list.mPageSize));
    replays->mScrollbar->SetScrollPos(3.6);
    EXPECT_EQ(list.mPosition, 4);
}

// In the level editor the keyboard reference opens at the mouse, but never over the strip of
// property panels along the editor's foot, however many panels are shown; its list shows whole
// lines, none cut at its foot, and stays so when scrolled by its bar.
TEST_F(GlintmoorAppLayout, TheEditorsKeyboardReferenceShowsWholeLinesAboveThePanels) {
    FlowApp app;
    app.Start();
    app.AtBoard();
    Board& board = *app.mBoard;
    board.levelEditor->SetActive(true, true);
    auto* editor = dynamic_cast<LevelEditorWidget*>(board.levelEditor);
    ASSERT_NE(editor, nullptr);
    for (int panels : {1, 3}) {
        for (const Point& mouse : {Point(400, 540), Point(200, 200)}) {
            SCOPED_TRACE(testing::Message() << panels << " panels, mouse at " << mouse.mX << "," << mouse.mY);
            editor->SetPanelCount(panels);
            app.PushMove(mouse.mX, mouse.mY);
            app.Pump();
            app.PressTyping(SDLK_SLASH, KMOD_LSHIFT, "?");
            ASSERT_TRUE(editor->keyboardHelp && editor->keyboardHelp->IsShown());
            PopupListWidget& help = *editor->keyboardHelp;
            EXPECT_LE(help.mY + help.mHeight, editor->PanelsTop());
            ListWidget& list = *help.mList;
            ASSERT_GT(list.LineCount(), list.mPageSize);
            EXPECT_EQ(list.mPageSize, std::floor(list.mPageSize));
            help.mScrollBar->SetScrollPos(2.4);
            EXPECT_EQ(list.mPosition, 2);
            app.Press(SDLK_ESCAPE);
            ASSERT_FALSE(help.IsShown());
        }
    }
}

}  // namespace
