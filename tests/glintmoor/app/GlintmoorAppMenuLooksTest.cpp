// What the main menu and the screens it leads to show a player before any click: the mascot's
// words stay inside the speech bubble, the modes a player cannot open yet look locked, every button
// of the pickers has a name of its own, and the replays offer only what their list allows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/ContinueDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/Point.h"
#include "tovi/graphics/Rect.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kSlideUpdates;

namespace {

class GlintmoorAppMenuLooks : public ZuboTest::BuiltGameFixture {};

// A pixel of the bubble's paper: opaque and light (the rim and the shadow are dark or clear).
bool Paper(MemoryImage& bubble, int x, int y) {
    if (x < 0 || y < 0 || x >= bubble.GetWidth() || y >= bubble.GetHeight()) return false;
    const uint32_t p = bubble.GetPixels()[y * bubble.GetWidth() + x];
    return (p >> 24) > 200 && ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 180;
}

// How far the rim is from a rectangle of words inside the bubble at (bx, by): the least distance,
// over the rectangle's rows and columns, from its edges to the first pixel that is not paper; a
// negative number when the words stand on or past the rim.
int RoomToTheRim(MemoryImage& bubble, int bx, int by, const Rect& words) {
    int room = 1 << 20;
    const int left = words.mX - bx, right = left + words.mWidth - 1;
    const int top = words.mY - by, bottom = top + words.mHeight - 1;
    for (int y = top; y <= bottom; ++y) {
        int x = left;
        while (x <= right && Paper(bubble, x, y)) ++x;
        if (x <= right) return -1;  // the rim (or the outside) crosses the words
        int l = 0, r = 0;
        while (Paper(bubble, left - l - 1, y)) ++l;
        while (Paper(bubble, right + r + 1, y)) ++r;
        room = std::min({room, l, r});
    }
    for (int x = left; x <= right; ++x) {
        int t = 0, b = 0;
        while (Paper(bubble, x, top - t - 1)) ++t;
        while (Paper(bubble, x, bottom + b + 1)) ++b;
        room = std::min({room, t, b});
    }
    return room;
}

// Every description and the welcome, measured with the bubble's own fonts, keeps clear of the
// bubble's rim on all four sides: the words never touch or cross it.
TEST_F(GlintmoorAppMenuLooks, TheMascotsWordsStayInsideTheBubble) {
    FlowApp app;
    app.Start();
    app.mCurrentPlayer->mName = "Bartholomew";
    app.AtMainMenu();
    MainMenu* menu = app.mMainMenu;
    ASSERT_NE(menu, nullptr);
    auto* bubble = dynamic_cast<MemoryImage*>(app.ResourceImage("IMAGE_MM_SPEECHBUBBLE"));
    ASSERT_NE(bubble, nullptr);
    const Rect at = menu->BubbleBounds();
    constexpr int kMargin = 6;
    // Item 1 in its three forms: a new player, one who begun, one on stage 3.
    const std::pair<int, int> adventures[] = {{-1, 0}, {0, 0}, {2, 3}};
    for (const auto& [stage, level] : adventures) {
        app.mCurrentPlayer->mAdventureStage = stage;
        app.mCurrentPlayer->mAdventureLevel = level;
        menu->RefreshProgress();
        for (int item = 0; item <= 11; ++item) {
            if (item > 1 && stage != 0) continue;
            SCOPED_TRACE(testing::Message() << "item " << item << " \"" << menu->DescriptionText(item)
                                            << "\", adventure " << stage << "-" << level);
            Rect words = menu->DescriptionBlock(item);
            ASSERT_GT(words.mWidth, 0);
            words.mX += menu->mX;
            words.mY += menu->mY;
            EXPECT_GE(RoomToTheRim(*bubble, at.mX, at.mY, words), kMargin);
        }
    }
    for (const auto& [item, name] :
         {std::pair{MainMenu::kChallenge + 1, "challenge"}, {MainMenu::kQuickPlay + 1, "quick_play"}}) {
        menu->mShownItem = item;
        app.Updates(1);
        app.KeepScreen(std::string("main_menu_bubble_") + name);
    }
}

// How many pixels of the screen inside a widget differ between two pictures of it.
int Differing(MemoryImage& a, MemoryImage& b, Widget* widget) {
    const Point at = FlowApp::Centre(widget);
    const int x0 = at.mX - widget->mWidth / 2, y0 = at.mY - widget->mHeight / 2;
    int differing = 0;
    for (int y = y0; y < y0 + widget->mHeight; ++y)
        for (int x = x0; x < x0 + widget->mWidth; ++x)
            differing += a.GetPixels()[y * a.GetWidth() + x] != b.GetPixels()[y * b.GetWidth() + x];
    return differing;
}

// A new player sees Duel, Challenge and Demo locked before clicking them: their signs are painted
// otherwise than when open (dimmed, a padlock on the emblem; a small padlock on Demo), while the
// open modes look the same. Once the progress opens them, they look open.
TEST_F(GlintmoorAppMenuLooks, ModesNotOpenYetLookLockedBeforeTheClick) {
    FlowApp app;
    app.Start();
    PlayerInfo& player = *app.mCurrentPlayer;
    const auto paintedWith = [&](int furthestStage, int completed) {
        player.mFurthestStage = furthestStage;
        player.mAdventuresCompleted = completed;
        app.mMainMenu->RefreshProgress();
        app.Updates(1);
        return app.Painted();
    };
    app.AtMainMenu();
    MainMenu* menu = app.mMainMenu;
    ASSERT_NE(menu, nullptr);
    MemoryImage open = paintedWith(10, 1);
    MemoryImage firstStage = paintedWith(1, 0);
    MemoryImage fresh = paintedWith(0, 0);
    app.KeepScreen("main_menu_locked_signs");
    const auto area = [](Widget* w) { return w->mWidth * w->mHeight; };
    struct Case {
        const char* what;
        MemoryImage& painted;
        GlintButton* button;
        bool locked;
    } cases[] = {
        {"a new player's duel", fresh, menu->mDuelButton, true},
        {"a new player's challenge", fresh, menu->mChallengeButton, true},
        {"a new player's adventure", fresh, menu->mAdventureButton, false},
        {"a new player's quick play", fresh, menu->mQuickPlayButton, false},
        {"a new player's demo", fresh, menu->mDemoButton, true},
        {"the demo after the first stage", firstStage, menu->mDemoButton, true},
        {"the duel after the first stage", firstStage, menu->mDuelButton, false},
        {"the challenge after the first stage", firstStage, menu->mChallengeButton, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int differing = Differing(open, c.painted, c.button);
        if (c.locked)
            EXPECT_GT(differing, area(c.button) / (c.button == menu->mDemoButton ? 30 : 3));
        else
            EXPECT_EQ(differing, 0);
    }
}

// The buttons of a view, by name; a button without a name counts under "".
void CollectNames(const WidgetContainer& container, std::multiset<std::string>& names) {
    for (Widget* widget : container.Children()) {
        if (!widget->mVisible) continue;
        if (auto* button = dynamic_cast<DialogButton*>(widget)) names.insert(button->mLabel);
        CollectNames(*widget, names);
    }
}

// The level pickers of a challenge and of quick play, and the trophy screen, name each of their
// buttons once: the purple button that leaves is "Back", the arrows that turn the page are
// "Previous" and "Next", as the help calls them.
TEST_F(GlintmoorAppMenuLooks, EveryButtonOfThePickersHasANameOfItsOwn) {
    struct Case {
        const char* what;
        int mode;
        bool trophies;
    } cases[] = {{"a challenge's level picker", kChallengeMode, false},
                 {"quick play's level picker", kQuickPlayMode, false},
                 {"the challenges", kChallengeMode, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlowApp app;
        app.Start();
        app.mCurrentPlayer->mAdventuresCompleted = 1;
        app.mGameMode = c.mode;
        if (c.trophies)
            app.ShowTrophyScreen();
        else
            app.ShowLevelScreen(true);
        app.Updates(kSlideUpdates);
        std::multiset<std::string> names;
        CollectNames(*app.mWidgetManager, names);
        EXPECT_EQ(names.count("Previous"), 1u);
        EXPECT_EQ(names.count("Next"), 1u);
        for (const std::string& name : names)
            EXPECT_TRUE(name.empty() || names.count(name) == 1) << '"' << name << "\" " << names.count(name);
        if (c.mode == kChallengeMode && !c.trophies) {
            EXPECT_EQ(names.count("Back"), 1u);
            app.KeepScreen("level_picker_challenge");
        }
    }
}

// The replays from the main menu: over an empty list there is nothing to rename or delete, and
// Play tells the player there are no replays yet rather than to click one in the list. With a
// replay saved, Rename and Delete are offered, and deleting the last one takes them away again.
TEST_F(GlintmoorAppMenuLooks, TheReplaysOfferOnlyWhatTheListAllows) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    app.ShowReplayBrowser();
    auto* files = dynamic_cast<ReplayFileDialog*>(app.AtRest(GlintmoorApp::kReplayFileDialog));
    ASSERT_NE(files, nullptr);
    EXPECT_FALSE(files->mRenameButton->mVisible);
    EXPECT_FALSE(files->mDeleteButton->mVisible);
    app.KeepScreen("replays_empty");
    app.ClickCentre(files->mYesButton);
    GlintDialog* told = app.AtRest(ReplayFileDialog::kErrorPrompt);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->mLines.find("in the list"), std::string::npos) << told->mLines;
    EXPECT_NE(told->mLines.find("no saved replays"), std::string::npos) << told->mLines;
    app.KeepScreen("replays_empty_play");
    app.Press(SDLK_RETURN);
    ASSERT_TRUE(app.RunUntil([&] { return app.GetDialog(ReplayFileDialog::kErrorPrompt) == nullptr; }));
    app.ClickCentre(files->mNoButton);
    ASSERT_TRUE(app.RunUntil([&] { return app.GetDialog(GlintmoorApp::kReplayFileDialog) == nullptr; }));

    user.Write("userdata/replays/Bounce.zubo", "x");
    app.AtMainMenu();
    app.ShowReplayBrowser();
    files = dynamic_cast<ReplayFileDialog*>(app.AtRest(GlintmoorApp::kReplayFileDialog));
    ASSERT_NE(files, nullptr);
    EXPECT_TRUE(files->mRenameButton->mVisible);
    EXPECT_TRUE(files->mDeleteButton->mVisible);
    const Point list = FlowApp::Centre(files->mList);
    app.Click(list.mX, list.mY - files->mList->mHeight / 2 + 8);  // the first line
    app.ClickCentre(files->mDeleteButton);
    GlintDialog* sure = app.AtRest(ReplayFileDialog::kDeletePrompt);
    ASSERT_NE(sure, nullptr);
    app.ClickCentre(sure->mYesButton);
    ASSERT_TRUE(app.RunUntil([&] { return app.GetDialog(ReplayFileDialog::kDeletePrompt) == nullptr; }));
    EXPECT_EQ(files->mList->LineCount(), 0);
    EXPECT_FALSE(files->mRenameButton->mVisible);
    EXPECT_FALSE(files->mDeleteButton->mVisible);
}

// "Continue Game?" offers its two choices side by side: in the adventure ("Restart Level") as in
// the other modes ("New Game"), each label stands in its button's straight middle, clear of the
// rounded rims at its ends.
TEST_F(GlintmoorAppMenuLooks, TheContinueChoicesKeepTheirLabelsClearOfTheirRims) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    for (int mode : {kAdventureMode, kQuickPlayMode}) {
        SCOPED_TRACE(mode);
        app.mGameMode = mode;
        ASSERT_TRUE(app.ShowContinueDialog("Stage 1, level 3\nScore 1,200"));
        auto* offer = dynamic_cast<ContinueDialog*>(app.AtRest(ContinueDialog::kDialogId));
        ASSERT_NE(offer, nullptr);
        if (mode == kAdventureMode) app.KeepScreen("continue_game");
        for (GlintButton* choice : {offer->mContinueButton, offer->mRestartButton}) {
            SCOPED_TRACE(choice->mLabel);
            const std::vector<uint32_t> labelled = app.PaintedPixels();
            const std::string label = choice->mLabel;
            choice->mLabel.clear();
            const std::vector<uint32_t> bare = app.PaintedPixels();
            choice->mLabel = label;
            const Rect button = choice->GetBounds();
            const Rect words = FlowApp::ChangedArea(labelled, bare, button);
            ASSERT_GT(words.mWidth, 0);
            // The button's ends are rounded, each half its height across.
            const int end = button.mHeight / 2;
            EXPECT_GE(words.mX, button.mX + end);
            EXPECT_LE(words.mX + words.mWidth, button.mX + button.mWidth - end);
        }
        app.KillDialogById(ContinueDialog::kDialogId);
    }
}

}  // namespace
