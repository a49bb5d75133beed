// The game's flow between its screens and dialogs, run as the program runs it: the application
// started on the built content (window, display and sound on SDL's dummy drivers, the music
// recorded), its loading run completed, one player, and the player's keys and clicks pushed as
// window events through the event queue, the window procedure and the widget manager.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/ContinueDialog.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/HelpScreen.h"
#include "glintmoor/screens/LevelScreen.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/OptionsDialog.h"
#include "glintmoor/screens/StoryScreen.h"
#include "glintmoor/screens/TrophyScreen.h"
#include "support/TempDir.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/ResourceTestSupport.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kManyUpdates;
using ZuboTest::kSlideUpdates;

namespace {

class GlintmoorAppFlow : public ZuboTest::BuiltGameFixture {};

// From the main menu each screen slides in from the right as the menu leaves to the left, with its
// music; back to the menu, the screen leaves to the right and the menu follows it in from the left
// with the menu's track. The screens that left are gone once their slide is over.
TEST_F(GlintmoorAppFlow, ScreenSwitchesSlideWithTheirMusic) {
    struct Case {
        const char* name;
        std::function<void(FlowApp&)> show;
        std::function<Widget*(FlowApp&)> screen;
        std::vector<int> music;
    } cases[] = {
        {"adventure", [](FlowApp& a) { a.ShowAdventureScreen(); }, [](FlowApp& a) { return a.mAdventureScreen; }, {3}},
        {"levels", [](FlowApp& a) { a.ShowLevelScreen(false); }, [](FlowApp& a) { return a.mLevelScreen; }, {3}},
        {"challenges", [](FlowApp& a) { a.ShowTrophyScreen(); }, [](FlowApp& a) { return a.mTrophyScreen; }, {3}},
        {"story", [](FlowApp& a) { a.ShowStoryScreen(); }, [](FlowApp& a) { return a.mStoryScreen; }, {}},
    };
    FlowApp app;
    app.Start();
    app.mGameMode = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.AtMainMenu();
        MainMenu* menu = app.mMainMenu;
        c.show(app);
        Widget* screen = c.screen(app);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(app.tracks, c.music);
        EXPECT_EQ(app.mMainMenu, nullptr);
        EXPECT_EQ(app.Focus(), screen);
        app.Updates(1);
        EXPECT_EQ(menu->mX, -39);   // 5 % of the way off to the left (single-precision steps)
        EXPECT_EQ(screen->mX, 760);  // 95 % of the way in from the right
        app.Updates(kSlideUpdates - 1);
        EXPECT_EQ(screen->mX, 0);
        EXPECT_FALSE(app.mWidgetMover.IsLeaving(menu));  // its slide ended and it went

        app.tracks.clear();
        app.ShowMainMenu();
        EXPECT_EQ(app.tracks, std::vector<int>{2});
        EXPECT_EQ(c.screen(app), nullptr);
        app.Updates(1);
        EXPECT_EQ(screen->mX, 39);
        EXPECT_EQ(app.mMainMenu->mX, -760);
        app.Updates(kSlideUpdates - 1);
        EXPECT_EQ(app.mMainMenu->mX, 0);
        EXPECT_EQ(app.mWidgetMover.FindEntry(screen, false), nullptr);
    }
}

// The challenge screen forgets the recent random picks; an instant level screen stands in place
// of the shown screen at once, without a slide.
TEST_F(GlintmoorAppFlow, TheChallengeScreenForgetsRecentPicksAndAnInstantLevelScreenDoesNotSlide) {
    FlowApp app;
    app.Start();
    EXPECT_EQ(app.GameMode(), 0);  // no game yet
    app.AtMainMenu();
    LevelInfo* level = app.mStageMgr.GetStage(0)->GetLevel(1);
    app.mStageMgr.StampLevelPicked(*level);
    ASSERT_GT(app.mStageMgr.GetPickCounter(), 0);
    app.mGameMode = 4;
    app.ShowTrophyScreen();
    EXPECT_EQ(app.mStageMgr.GetPickCounter(), 0);
    EXPECT_EQ(level->mPickStamp, LevelInfo::kNeverPicked);
    app.Updates(kSlideUpdates);

    TrophyScreen* challenges = app.mTrophyScreen;
    app.ShowLevelScreen(true);
    ASSERT_NE(app.mLevelScreen, nullptr);
    EXPECT_EQ(app.mWidgetMover.FindEntry(app.mLevelScreen, false), nullptr);
    EXPECT_EQ(app.mWidgetMover.FindEntry(challenges, false), nullptr);
    EXPECT_EQ(app.mLevelScreen->mX, 0);
    EXPECT_EQ(app.mTrophyScreen, nullptr);
}

// The level picker of a challenge leads back with a small "Back" button: the Main Menu sign of the
// other modes is not drawn around it.
TEST_F(GlintmoorAppFlow, TheChallengePickerShowsNoMainMenuSignAroundBack) {
    FlowApp app;
    app.Start();
    auto painted = [&](Image* image, Widget* screen) {
        MemoryImage canvas;
        canvas.SetSize(800, 600);
        Graphics g(&canvas);
        if (image) g.DrawImage(image, 0, 0);
        if (screen) screen->Paint(&g);
        // Right of the Back button, inside the sign's words.
        return canvas.GetPixels()[560 * 800 + 120];
    };
    const uint32_t background = painted(app.ResourceImage("IMAGE_LS_LEVELSCREEN"), nullptr);
    for (int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        app.mGameMode = mode;
        app.ShowLevelScreen(true);
        ASSERT_NE(app.mLevelScreen, nullptr);
        EXPECT_EQ(painted(nullptr, app.mLevelScreen) == background, mode == 4);
    }
}

// The windows of the challenge pages show the page's own night: those without a challenge, and the
// ground of the pictures made of three levels.
TEST_F(GlintmoorAppFlow, TheChallengePagesWindowsShowThePagesNight) {
    FlowApp app;
    app.Start();
    app.mGameMode = 4;
    app.ShowTrophyScreen();
    app.Updates(kSlideUpdates);
    TrophyScreen& pages = *app.mTrophyScreen;
    auto* cells = dynamic_cast<MemoryImage*>(app.ResourceImage("IMAGE_LS_RANDOMLEVEL"));
    ASSERT_NE(cells, nullptr);
    // The ground: the random levels' picture's cell after theirs.
    const Rect ground = cells->GetCellRectAt(7, 0);
    ASSERT_LE(ground.mX + ground.mWidth, cells->GetWidth());
    const auto groundAt = [&](int x, int y) {
        return cells->GetPixels()[size_t(ground.mY + y) * size_t(cells->GetWidth()) + size_t(ground.mX + x)];
    };
    // Within a step of rounding in each channel.
    const auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
        return true;
    };
    int empty = 0, collages = 0;
    for (int page = 0; page < app.mTrophyMgr.GetPageCount(); ++page) {
        MemoryImage canvas;
        canvas.SetSize(800, 600);
        Graphics g(&canvas);
        pages.Paint(&g);
        const auto shown = [&](int x, int y) { return canvas.GetPixels()[size_t(y) * 800 + size_t(x)]; };
        for (const TrophyScreen::Slot& slot : pages.mSlots) {
            const Rect b = slot.button->GetBounds();
            const int x = b.mX + (b.mWidth - ground.mWidth) / 2, y = b.mY + (b.mHeight - ground.mHeight) / 2;
            if (!slot.challenge) {
                ++empty;
                EXPECT_TRUE(near(shown(x + 100, y + 88), groundAt(100, 88))) << "page " << page + 1;
            } else if (TrophyScreen::PictureName(*slot.challenge).rfind("Trophy", 0) == 0) {
                ++collages;
                EXPECT_TRUE(near(shown(x + 12, y + 12), groundAt(12, 12))) << slot.challenge->mLabel;
            }
        }
        app.ClickCentre(pages.mNextButton);
    }
    EXPECT_GT(empty, 0);
    EXPECT_GT(collages, 0);
}

// The story page clears the story that was due: the next start of the adventure plays the level.
TEST_F(GlintmoorAppFlow, TheStoryPageIsShownOnceWhenItIsDue) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    PlayerInfo& wren = *app.mCurrentPlayer;
    wren.mAdventureStage = 1;
    wren.mAdventureLevel = 0;
    wren.mStoryDue = true;
    wren.mChanged = false;
    app.StartAdventure();
    EXPECT_NE(app.mStoryScreen, nullptr);
    EXPECT_FALSE(wren.mStoryDue);
    EXPECT_TRUE(wren.mChanged);
    app.Updates(kSlideUpdates);

    app.ShowMainMenu();
    app.Updates(kSlideUpdates);
    app.StartAdventure();
    EXPECT_EQ(app.mStoryScreen, nullptr);
    EXPECT_NE(app.mBoard, nullptr);
}

// An adventure board plays level after level: the next level's introduction shows at its start,
// as the first level's did.
TEST_F(GlintmoorAppFlow, TheNextAdventureLevelShowsItsIntroductionOnTheSameBoard) {
    FlowApp app;
    app.Start();
    const LevelInfo* introduced = app.FirstLevelWithIntroduction();
    ASSERT_NE(introduced, nullptr);
    // The level before it, played once and restarted: its own introduction is not shown again.
    int stage = introduced->mStageNum, level = introduced->mLevelNum - 1;
    if (level < 0) level = app.mStageMgr.GetStage(--stage)->GetLevelCount() - 1;
    app.mGameMode = 1;
    app.SetCurrentLevel(stage, level);
    app.ShowBoard(true);
    Board* board = app.mBoard;
    ASSERT_NE(board, nullptr);
    board->StartLevel();
    app.KillDialogById(GlintmoorApp::kStageDialogId);
    app.KillDialogById(GlintmoorApp::kCharacterDialogId);
    ASSERT_GT(board->levelAttempts, 1);

    app.StepAdventureLevel(1);
    ASSERT_EQ(app.GetCurrentLevelInfo(), introduced);
    board->StartLevel();
    EXPECT_TRUE(app.RunUntil([&] { return app.GetDialog(GlintmoorApp::kStageDialogId) != nullptr; }));
}

// A player who left a level of a later adventure and then restarts the adventure from the adventure
// screen plays its first level from nothing: the old level is not resumed, and its saved game is
// not offered again.
TEST_F(GlintmoorAppFlow, RestartingTheAdventureStartsItsFirstLevelAndDropsTheLevelLeft) {
    FlowApp app;
    app.Start();
    PlayerInfo& wren = *app.mCurrentPlayer;
    wren.mAdventuresCompleted = 1;
    wren.mFurthestStage = 3;
    wren.mAdventureStage = 2;
    wren.mAdventureLevel = 2;
    const LevelInfo* left = app.mStageMgr.GetStage(2)->GetLevel(2);
    const LevelInfo* first = app.mStageMgr.GetStage(0)->GetLevel(0);
    ASSERT_TRUE(left && first);
    const auto openAdventure = [&] {
        app.AtMainMenu();
        app.ClickCentre(app.mMainMenu->mAdventureButton);
        ASSERT_NE(app.mAdventureScreen, nullptr);
        app.Updates(kSlideUpdates);
    };

    // The adventure's level, a shot fired into it, and back to the menu: the game is kept.
    openAdventure();
    app.ClickCentre(app.mAdventureScreen->mContinueButton);
    ASSERT_NE(app.mBoard, nullptr);
    ASSERT_EQ(app.GetCurrentLevelInfo(), left);
    ASSERT_TRUE(app.RunUntil([&] { return app.GetDialog(GlintmoorApp::kStageDialogId) != nullptr; }));
    app.Press(SDLK_ESCAPE);  // past the stage's introduction, which slides away
    app.Updates(kSlideUpdates * 3);
    ASSERT_TRUE(app.Shoot(400, 400));
    const std::string saved = (Platform::Paths::UserDir() / wren.GetSaveGamePath(1)).string();
    app.ShowMainMenu();
    app.Updates(kSlideUpdates);
    ASSERT_TRUE(std::filesystem::exists(saved));

    // Restart, confirmed.
    openAdventure();
    app.ClickCentre(app.mAdventureScreen->mRestartButton);
    Dialog* question = app.GetDialog(GlintmoorApp::kRestartAdventureDialog);
    ASSERT_NE(question, nullptr);
    app.Updates(kSlideUpdates * 3);
    app.ClickCentre(question->mYesButton);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.GetDialog(ContinueDialog::kDialogId), nullptr);
    EXPECT_EQ(app.GetCurrentLevelInfo(), first);
    EXPECT_EQ(app.mBoard->logicMgr->score[0], 0);
    EXPECT_FALSE(app.mBoard->HasFiredShot());
    EXPECT_FALSE(std::filesystem::exists(saved));
}

// The help screen slides in from the right over the menu in the player's colour-blind look; OK
// slides it out and gives the menu the keys, or, when it was to start the game, starts the level.
TEST_F(GlintmoorAppFlow, TheHelpScreenSlidesOverTheMenuAndCanStartTheGame) {
    FlowApp app;
    app.Start();
    app.mCurrentPlayer->mColorblindMode = true;
    for (bool startsGame : {false, true}) {
        SCOPED_TRACE(startsGame);
        app.AtMainMenu();
        app.mGameMode = 2;
        app.GetPlayFieldImages()->mColourBlindMode = false;
        app.ShowHelpScreen(startsGame, false);
        HelpScreen* help = app.mHelpScreen;
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(app.GetPlayFieldImages()->mColourBlindMode);
        EXPECT_EQ(app.Focus(), help);
        app.Updates(1);
        EXPECT_EQ(help->mX, 760);
        EXPECT_EQ(app.mMainMenu->mX, 0);
        app.Updates(kSlideUpdates);

        app.ClickCentre(help->mOkButton);
        EXPECT_EQ(app.mHelpScreen, nullptr);
        if (startsGame) {
            ASSERT_NE(app.mBoard, nullptr);
            EXPECT_EQ(app.mMainMenu, nullptr);
            EXPECT_TRUE(app.RunUntil([&] { return !app.mBoard->levelPath.empty(); }));
            EXPECT_EQ(app.mBoard->gameMode, 2);
        } else {
            EXPECT_EQ(app.Focus(), app.mMainMenu);
            app.Updates(1);
            EXPECT_EQ(help->mX, -39);
            app.Updates(kSlideUpdates);
            EXPECT_FALSE(app.mWidgetMover.IsLeaving(help));  // its slide ended and it went
            EXPECT_EQ(app.mBoard, nullptr);
        }
    }
}

// The options changed in a game and left through the options' "Main Menu" are applied as the
// dialog drifts off with the game.
TEST_F(GlintmoorAppFlow, LeavingForTheMenuKeepsTheOptionsChangedInTheGame) {
    FlowApp app;
    app.Start();
    app.AtBoard();
    app.ShowOptionsDialog();
    auto* options = dynamic_cast<OptionsDialog*>(app.GetDialog(OptionsDialog::kId));
    ASSERT_NE(options, nullptr);
    options->FinishSlide();
    app.Updates(1);
    EXPECT_FALSE(app.mCurrentPlayer->mColorblindMode);
    app.ClickCentre(options->mColorblind);
    ASSERT_TRUE(options->mColorblind->IsTicked());
    const int x = options->mX;
    app.ClickCentre(options->mMainMenuButton);

    ASSERT_NE(app.mMainMenu, nullptr);
    EXPECT_TRUE(app.mCurrentPlayer->mColorblindMode);
    EXPECT_EQ(app.GetDialog(OptionsDialog::kId), nullptr);
    app.Updates(2);
    EXPECT_EQ(options->mX, x + 2 * GlintmoorApp::kOptionsSideSlideStep);
}

// The instant-replay panel is a modal dialog (id 19) of the game's skin: a picture button and
// purple text buttons with their click sound and hover look; Done flashes as the game's buttons do,
// and a click on it ends the replay.
TEST_F(GlintmoorAppFlow, TheReplayPanelIsBuiltFromTheGameSkin) {
    FlowApp app;
    app.Start();
    app.AtBoard();
    ASSERT_EQ(app.mBoard->mX, 0);
    app.KillDialogById(GlintmoorApp::kCharacterDialogId);
    Board& board = *app.mBoard;
    board.PushReplaySnapshot();
    board.replayDialog->SetBrowseMode(false, false, true);
    board.PlayReplay(-1, false);
    ReplayDialog& panel = *board.replayDialog;
    ASSERT_EQ(panel.mParent, &board);
    EXPECT_EQ(panel.mId, 19);
    EXPECT_TRUE(panel.IsModalDialog());
    auto* picture = dynamic_cast<GlintButton*>(panel.Button(ReplayDialog::kReplay));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mComponentImage, app.ResourceImage("IMAGE_DLG_INSTANTREPLAY"));
    for (int id : {ReplayDialog::kSave, ReplayDialog::kDone}) {
        auto* button = dynamic_cast<GlintButton*>(panel.Button(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->mComponentImage, app.ResourceImage("IMAGE_DLG_PURPLEBUTTON")) << id;
        EXPECT_GE(button->mClickSound, 0) << id;
        EXPECT_EQ(button->mParent, &panel);
    }
    auto* done = static_cast<GlintButton*>(panel.Button(ReplayDialog::kDone));
    panel.FlashDoneButton();
    EXPECT_EQ(done->mFlashCountdown, 10 * 60 - 1);
    ASSERT_TRUE(app.RunUntil([&] { return !panel.IsSliding(); }));

    const int x = panel.mX + done->mX + done->mWidth / 2, y = panel.mY + done->mY + done->mHeight / 2;
    app.PushMove(x, y);
    app.Pump();
    EXPECT_TRUE(done->mIsOver);
    app.Click(x, y);
    EXPECT_TRUE(panel.slidingOut);
    EXPECT_FALSE(board.logicMgr->replaying);
}

// Escape answers the application's dialogs as their no, cancel or only button, pressed on the
// keyboard as the player presses it; the screen below gets the keys back.
TEST_F(GlintmoorAppFlow, EscapeAnswersTheDialogs) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();

    app.ConfirmQuit();
    ASSERT_NE(app.GetDialog(GlintmoorApp::kQuitDialog), nullptr);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kQuitDialog), nullptr);
    EXPECT_FALSE(app.mQuit);
    EXPECT_EQ(app.Focus(), app.mMainMenu);

    // Placed by the game's dialog factory, as its other messages.
    const std::string lockedText = "You'll need to complete Adventure Mode before this option becomes available.";
    const Rect placed = app.ShowDialog(40, true, "Locked", lockedText, "OK", 3)->GetBounds();
    app.KillDialogById(40);
    app.ShowLockedDialog(lockedText);
    auto* locked = dynamic_cast<GlintDialog*>(app.GetDialog(GlintmoorApp::kLockedDialogId));
    ASSERT_NE(locked, nullptr);
    app.Updates(kSlideUpdates * 3);
    EXPECT_EQ(locked->GetBounds(), placed);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kLockedDialogId), nullptr);

    // The continue offer: Escape is Cancel, and no game starts.
    app.mGameMode = 2;
    ASSERT_TRUE(app.ShowContinueDialog("Do you want to continue?"));
    Dialog* offer = app.GetDialog(ContinueDialog::kDialogId);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->mWidth, 375);
    app.Press(SDLK_ESCAPE);
    EXPECT_EQ(app.GetDialog(ContinueDialog::kDialogId), nullptr);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_NE(app.mMainMenu, nullptr);
    app.Updates(kSlideUpdates * 3);
    EXPECT_EQ(app.Focus(), app.mMainMenu);
}

// A name asked for again shows the old one selected: typing replaces it.
TEST_F(GlintmoorAppFlow, TypingReplacesTheOldNameInTheNameEntry) {
    FlowApp app;
    app.Start();
    app.AtMainMenu();
    app.OpenNameEntry("Wren");
    auto* entry = dynamic_cast<EditDialog*>(app.GetDialog(GlintmoorApp::kEnterNameDialog));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(app.Focus(), entry->mField);
    for (SDL_Keycode key : {SDLK_a, SDLK_d, SDLK_a}) app.Press(key);
    EXPECT_EQ(entry->GetText(), "ada");
}

// The stage introduction's n, m and r and the loading screen's Ctrl, H, D and A are the
// developer's: without the switch the keys do nothing and Play leads to the menu.
TEST_F(GlintmoorAppFlow, TheIntroductionAndLoadingShortcutsNeedTheDeveloperSwitch) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        FlowApp app;
        app.Start();
        app.mDebugKeysEnabled = developer;
        // Ctrl held as Play is clicked: a board at once for the developer, the menu for a player.
        LoadingScreen* loading = app.mLoadingScreen;
        ASSERT_NE(loading, nullptr);
        ASSERT_TRUE(app.RunUntil([&] { return loading->mPlayButton->mVisible; }));
        app.PushKey(true, SDLK_LCTRL, KMOD_LCTRL);
        app.Pump();
        app.ClickCentre(loading->mPlayButton);
        app.PushKey(false, SDLK_LCTRL);
        app.Pump();
        EXPECT_EQ(app.mBoard != nullptr, developer);
        EXPECT_EQ(app.mMainMenu != nullptr, !developer);

        // 'n' on the introduction of an adventure level.
        const LevelInfo* introduced = app.FirstLevelWithIntroduction();
        ASSERT_NE(introduced, nullptr);
        app.mGameMode = 1;
        app.SetCurrentLevel(introduced->mStageNum, introduced->mLevelNum);
        app.ShowBoard(true);
        ASSERT_TRUE(app.RunUntil([&] { return app.GetDialog(GlintmoorApp::kStageDialogId) != nullptr; }));
        EXPECT_EQ(app.Focus(), app.GetDialog(GlintmoorApp::kStageDialogId));
        app.Press(SDLK_n);
        EXPECT_EQ(app.CurrentLevel(), introduced->mLevelNum + (developer ? 1 : 0));
        EXPECT_EQ(app.GetDialog(GlintmoorApp::kStageDialogId) == nullptr, developer);
        EXPECT_EQ(app.mCurrentPlayer->mAdventureLevel, developer ? introduced->mLevelNum + 1 : 0);
    }
}

// A switch between window and full screen hands the sound the window and the new mode.
TEST_F(GlintmoorAppFlow, TheSoundFollowsASwitchOfTheScreenMode) {
    struct NotingSounds : ZuboTest::FakeSoundManager {
        void SetWindow(uint32_t window, bool windowed) override {
            given.push_back(std::to_string(window) + (windowed ? " windowed" : " full screen"));
        }
        std::vector<std::string> given;
    };
    FlowApp app;
    auto* sounds = new NotingSounds;
    app.mSoundManager = sounds;  // the application's from here on
    app.Start();
    const bool windowed = app.mWindowed;
    sounds->given.clear();
    app.SetWindowed(!windowed);
    ASSERT_EQ(app.mWindowed, !windowed);
    EXPECT_EQ(sounds->given, std::vector<std::string>{std::to_string(app.mMainWindowHandle) +
                                                      (windowed ? " full screen" : " windowed")});
    app.SetWindowed(windowed);
}

// The stored "CustomCursors" takes effect as it is read: the game's drawn pointer, or the system's.
TEST_F(GlintmoorAppFlow, TheStoredCursorChoiceTakesEffectAsItIsRead) {
    FlowApp app;
    app.Start();
    app.mMouseInWindow = true;
    app.SetCursor(0);
    for (bool custom : {false, true}) {
        SCOPED_TRACE(custom);
        ASSERT_TRUE(app.RegistryWriteInteger("CustomCursors", custom ? 1 : 0));
        app.LoadSettings();
        EXPECT_EQ(app.mCustomCursors, custom);
        EXPECT_EQ(app.mDisplay->mCursorImage != nullptr, custom);
    }
}

// A broken stage or challenge table is shown with the reason the reader gives, at start-up.
TEST_F(GlintmoorAppFlow, ABrokenTableIsShownWithItsError) {
    struct Case {
        const char* file;
        const char* text;
        const char* shown;
    } cases[] = {
        {"levels/stages.cfg", "Stage \"One\" {\n  Bogus: 1\n}\n",
         "Stage error: Unexpected Key - Bogus (stages.cfg:2)\n"},
        {"levels/trophy.cfg", "Page \"P\" {\n  Trophy \"T\" {\n  }\n}\n",
         "Trophy error: Must specifty trophy id. (trophy.cfg:3)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = user.Write(c.file, c.text);
        FlowApp app;
        app.Init();
        EXPECT_EQ(app.errors, c.shown);
        std::filesystem::remove(path);
    }
}

}  // namespace
