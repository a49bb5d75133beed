// The paths from the application's dialogs, screens and developer keys into the board, and back,
// run as the program runs them: the real application with every resource group and data file the
// build makes, a real board and the player's input through the widget manager.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelPlay.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/DialogSlide.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PlayFieldFakes.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/CharacterDialog.h"
#include "glintmoor/screens/ContinueDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/MyReplayEdit.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "glintmoor/screens/LevelScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/TrophyScreen.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/core/TextUtil.h"
#include "support/TempDir.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceTestSupport.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/widgets/WidgetTestSupport.h"

using namespace Tovi;

namespace {

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;
constexpr int kYes = Dialog::kYesButton;
constexpr int kNo = Dialog::kNoButton;
using ZuboTest::kManyUpdates;

// The application after its loading run, with the stages, challenges, characters and high scores
// read and one player, Wren, current. Sounds go to a sound manager without a device.
class GameApp : public GlintmoorApp {
public:
    GameApp() {
        mRegistryKey = "Test\\GamePaths";
        mSoundManager = new ZuboTest::FakeSoundManager();
    }
    ~GameApp() override {
        CloseAllScreens(true);
        mCurrentPlayer = nullptr;
        for (int i = 0; i < 10; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
    }
    void FatalErrorNarrow(const std::string& text) override { errors += text + "\n"; }

    void Load() {
        ASSERT_TRUE(mResourceManager->LoadManifest("properties/resources.xml"));
        ASSERT_TRUE(mResourceManager->LoadGroup("Init") && ExtractResourcesByName(*mResourceManager, "Init"));
        LoadingThreadBody();
        mLoadingFinished = true;
        LoadDataFiles();
        mCurrentPlayer = mProfileMgr.CreateProfile("Wren");
        ASSERT_NE(mCurrentPlayer, nullptr);
        ASSERT_EQ(errors, "");
    }
    std::string Header(int id) {
        Dialog* dialog = GetDialog(id);
        return dialog ? dialog->mHeader : std::string();
    }
    bool RunUntil(const std::function<bool()>& done, int limit = kManyUpdates) {
        return ZuboTest::RunUntil(*this, done, limit);
    }
    // The shown board's level at (stage, level) in a mode, started.
    Board* StartLevel(int mode, int stage, int level) {
        mGameMode = mode;
        SetCurrentLevel(stage, level);
        ShowBoard(true);
        return mBoard;
    }
    bool FireAtAnOrangePeg() { return ZuboTest::FireAtAnOrangePeg(*this); }
    void Type(char ch) { mWidgetManager->OnChar(ch); }

    ZuboTest::ScopedTestFonts fonts;
    std::string errors;
};

class GamePaths : public testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(kContent);
        app = std::make_unique<GameApp>();
        app->Load();
    }
    void TearDown() override {
        app.reset();
        GetPlayFieldState().Reset();
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
    }

    ZuboTest::TempDir user;
    std::unique_ptr<GameApp> app;
};

// "Meadow Run" (challenge 17): meadow_1, meadow_4 and meadow_5 with 15 balls in all.
TEST_F(GamePaths, RestartChallengeStartsTheChallengeAgainFromItsFirstLevel) {
    app->mCurrentChallengeId = 17;
    Board* board = app->StartLevel(4, 0, 0);
    ASSERT_EQ(board->levelPath, "levels/meadow_1.dat");
    // The first level was cleared: the second one runs with what was left of the score and balls.
    ++board->challengeLevelIndex;
    board->StartLevel();
    ASSERT_EQ(board->levelPath, "levels/meadow_4.dat");
    board->logicMgr->score[0] = 42000;
    board->logicMgr->balls[0] = 4;

    app->ConfirmRestart(-1);
    ASSERT_EQ(app->Header(GlintmoorApp::kRestartDialog), "Restart Challenge?");
    app->OnDialogButtonRelease(GlintmoorApp::kRestartDialog, kYes);
    EXPECT_EQ(app->mBoard, board);
    EXPECT_EQ(board->levelPath, "levels/meadow_1.dat");
    EXPECT_EQ(board->challengeLevelIndex, 0);
    EXPECT_EQ(board->challengeLevelNumber, 1);
    EXPECT_EQ(board->logicMgr->score[0], 0);
    EXPECT_EQ(board->logicMgr->balls[0], 15);
}

TEST_F(GamePaths, AConfirmedAdventureRestartPlaysTheFirstLevel) {
    PlayerInfo& wren = *app->mCurrentPlayer;
    wren.mAdventuresCompleted = 1;
    wren.mFurthestStage = 11;
    wren.mAdventureStage = 3;
    wren.mAdventureLevel = 2;
    wren.mAdventureTotal = 250000;
    for (int button : {kNo, kYes}) {
        SCOPED_TRACE(button);
        app->ShowAdventureScreen();
        ASSERT_NE(app->mAdventureScreen, nullptr);
        app->mAdventureScreen->OnButtonRelease(1);  // Restart
        ASSERT_EQ(app->Header(GlintmoorApp::kRestartAdventureDialog), "Restart Adventure?");
        app->OnDialogButtonRelease(GlintmoorApp::kRestartAdventureDialog, button);
        if (button == kNo) {
            EXPECT_EQ(wren.mAdventureStage, 3);
            EXPECT_NE(app->mAdventureScreen, nullptr);
            EXPECT_EQ(app->mBoard, nullptr);
        }
    }
    EXPECT_EQ(wren.mAdventureStage, 0);
    EXPECT_EQ(wren.mAdventureLevel, 0);
    EXPECT_EQ(wren.mAdventureTotal, 0);
    EXPECT_EQ(app->mAdventureScreen, nullptr);
    ASSERT_NE(app->mBoard, nullptr);
    EXPECT_EQ(app->mGameMode, 1);
    EXPECT_EQ(app->mBoard->levelPath, "levels/meadow_1.dat");
}

// An adventure that has gone past its first stage is a game worth keeping from its first aim.
TEST_F(GamePaths, LeavingAGameAsksOnlyOnceAShotWasFiredAndTheGameIsKept) {
    PlayerInfo& wren = *app->mCurrentPlayer;
    wren.mFurthestStage = 1;
    const std::filesystem::path saved = user.Path() / wren.GetSaveGamePath(1);
    Board* board = app->StartLevel(1, 0, 1);
    ASSERT_TRUE(app->RunUntil([&] { return board->logicMgr->state == LogicMgr::kStateAiming; }));
    app->AskLeaveGame();
    EXPECT_EQ(app->Header(GlintmoorApp::kLeaveGameDialog), "");
    EXPECT_EQ(app->mBoard, nullptr);
    EXPECT_TRUE(std::filesystem::exists(saved));
    std::filesystem::remove(saved);

    app->StartLevel(1, 0, 1);
    ASSERT_TRUE(app->FireAtAnOrangePeg());
    app->AskLeaveGame();
    ASSERT_EQ(app->Header(GlintmoorApp::kLeaveGameDialog), "Leave Game?");
    EXPECT_FALSE(std::filesystem::exists(saved));
    app->OnDialogButtonRelease(GlintmoorApp::kLeaveGameDialog, kYes);
    EXPECT_EQ(app->mBoard, nullptr);
    EXPECT_NE(app->mMainMenu, nullptr);
    EXPECT_TRUE(std::filesystem::exists(saved));
    EXPECT_EQ(wren.mLeaveNoticeCount, 1);
}

// A new player's first shot, left while it is still ending (its points not banked): the game is
// kept as after the shot, with the question first, and offered again from the main menu.
TEST_F(GamePaths, AGameLeftWhileItsFirstShotIsStillEndingIsKeptAndOffered) {
    struct Case {
        const char* mode;
        int gameMode, challenge, menuButton;
    } cases[] = {{"adventure", 1, 0, MainMenu::kAdventure},
                 {"quick play", 2, 0, MainMenu::kQuickPlay},
                 {"challenge", 4, 17, MainMenu::kChallenge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PlayerInfo& wren = *app->mCurrentPlayer;
        const std::filesystem::path saved = user.Path() / wren.GetSaveGamePath(c.gameMode);
        app->mCurrentChallengeId = c.challenge;
        Board* board = app->StartLevel(c.gameMode, 0, 0);
        ASSERT_TRUE(ZuboTest::ShootAtAnOrangePeg(*app));
        ASSERT_EQ(board->logicMgr->score[0], 0);

        app->AskLeaveGame();
        ASSERT_EQ(app->Header(GlintmoorApp::kLeaveGameDialog), "Leave Game?");
        app->OnDialogButtonRelease(GlintmoorApp::kLeaveGameDialog, kYes);
        EXPECT_EQ(app->mBoard, nullptr);
        ASSERT_NE(app->mMainMenu, nullptr);
        EXPECT_TRUE(std::filesystem::exists(saved));

        app->mMainMenu->OnButtonRelease(c.menuButton);
        EXPECT_EQ(app->Header(ContinueDialog::kDialogId), "Continue Game?");
        app->KillDialogById(ContinueDialog::kDialogId);
        std::filesystem::remove(saved);
    }
}

TEST_F(GamePaths, AMoveToggleShapeThatIsHitThrowsDebrisOnTheBoard) {
    Board* board = app->StartLevel(2, 0, 0);
    const auto debris = [&] {
        int count = 0;
        for (const auto& effect : board->effectMgr->Layer(0)) count += effect.kind == 9 ? 1 : 0;
        return count;
    };
    const int before = debris();
    CountedRef<Poly> gate(ZuboTest::NewMoveToggle(300, 200, 41, 11));
    board->AddObject(gate.Get());
    gate->OnCollision(nullptr);
    const int thrown = debris() - before;
    EXPECT_GE(thrown, 2);
    EXPECT_LE(thrown, 4);
    for (const auto& effect : board->effectMgr->Layer(0)) {
        if (effect.kind != 9) continue;
        EXPECT_LE(std::fabs(effect.x - 300), 10);
        EXPECT_LE(std::fabs(effect.y - 205), 10);
        EXPECT_TRUE(effect.age <= 0 && effect.age > -20) << effect.age;
    }
}

// The application's window for the test's life: video goes with it.
struct ScopedWindow {
    explicit ScopedWindow(GlintmoorApp& app) : app(app) {
        std::string error;
        EXPECT_TRUE(Platform::Window::StartVideo(&error)) << error;
        app.mMainWindow = new Platform::Window;
        EXPECT_TRUE(app.mMainWindow->Create(app.mTitle, {0, 0, 800, 600}, {}, &error)) << error;
    }
    ~ScopedWindow() {
        delete app.mMainWindow;
        app.mMainWindow = nullptr;
        while (Platform::Window::IsVideoStarted()) Platform::Window::StopVideo();
    }
    std::string Caption() const { return SDL_GetWindowTitle(app.mMainWindow->Native()); }
    GlintmoorApp& app;
};

TEST_F(GamePaths, TheWindowTitleNamesTheLevelOnlyWhileOneIsEdited) {
    ScopedWindow window(*app);
    ASSERT_TRUE(app->mMainWindow->Exists());
    const auto caption = [&] { return window.Caption(); };
    const std::string product = std::string("Zubo ") + ZUBO_VERSION;

    Board* board = app->StartLevel(2, 0, 1);
    board->gameMode = 0;
    ASSERT_TRUE(board->LoadLevel("levels/meadow_2.dat"));
    EXPECT_EQ(caption(), product + " - meadow_2.dat");
    UpdateWindowTitle("edited.dat");
    EXPECT_EQ(caption(), product + " - edited.dat");
    EXPECT_EQ(app->mTitle, product + " - edited.dat");
    // A level played names none, and the edited one is not carried on.
    board->StartLevel();
    EXPECT_EQ(caption(), product);
    EXPECT_EQ(app->mTitle, product);
}

// A free ball picked up by the developer's drag mode, pressed where it is shown on the screen.
TEST_F(GamePaths, ScreenPointsMapToTheBoardsPlayField) {
    EXPECT_EQ(ScreenToBoardX(275), 275);
    Board* board = app->StartLevel(2, 0, 0);
    EXPECT_EQ(ScreenToBoardX(275), 200);
    EXPECT_EQ(ScreenToBoardY(340), 300);
    app->mWidgetManager->OnMouseMove(280, 345);
    EXPECT_EQ(MouseBoardX(), 205);
    EXPECT_EQ(MouseBoardY(), 305);

    auto* ball = new Ball();
    ball->PlaceAt(200, 300);
    board->AddObject(ball);
    app->UpdateApp();
    app->mDebugKeysEnabled = true;
    app->Type('d');
    app->mWidgetManager->OnMouseDown(275, 340, 1);
    EXPECT_EQ(board->debugMgr->heldBall.Get(), ball);
    app->mWidgetManager->OnMouseUp(275, 340, 1);
}

// Ctrl+P: the computer plays the level; what it wins or loses counts in the developer statistics,
// which the overlay shows, and never in the player's.
TEST_F(GamePaths, AutoplayIsTheComputersGameAndCountsAsCheated) {
    LevelStats& record = app->mEditorStats.GetLevelStats("meadow_1");
    record.mWins = 3;
    record.mLosses = 1;
    Board* board = app->StartLevel(2, 0, 0);
    app->mDebugKeysEnabled = true;
    app->Type(16);  // Ctrl+P
    ASSERT_EQ(board->autoplayCount, 20);
    EXPECT_TRUE(board->IsCheated());
    EXPECT_TRUE(board->logicMgr->computerPlayer[0]);
    EXPECT_EQ(board->OverlayLines(), std::vector<std::string>({"Autoplay 20", "3-1  75%"}));

    // The computer's level played to its end, won or lost, is the developer store's.
    ASSERT_TRUE(app->RunUntil([&] { return record.mWins + record.mLosses == 5; }, 5000));
    EXPECT_TRUE(app->mUserStats.GetLevels().empty());
}

// The character picked in the dialog that opens as a quick-play level begins plays that level.
TEST_F(GamePaths, TheCharacterChosenAsALevelBeginsPlaysIt) {
    PlayerInfo& wren = *app->mCurrentPlayer;
    wren.mFurthestStage = 3;
    wren.mCharacter = 0;
    Board* board = app->StartLevel(2, 0, 0);
    ASSERT_TRUE(app->RunUntil([&] { return app->GetDialog(GlintmoorApp::kCharacterDialogId) != nullptr; }));
    auto* dialog = dynamic_cast<CharacterDialog*>(app->GetDialog(GlintmoorApp::kCharacterDialogId));
    ASSERT_NE(dialog, nullptr);
    dialog->FinishSlide();
    dialog->Tick();
    dialog->SelectCharacter(0, 2);
    dialog->OnButtonRelease(kYes);
    EXPECT_EQ(wren.mCharacter, 2);
    EXPECT_EQ(board->logicMgr->character[0], 2);
    ASSERT_NE(app->mCharacterMgr.GetRecord(2), nullptr);
    EXPECT_EQ(board->logicMgr->powerKind[0], app->mCharacterMgr.GetRecord(2)->power);
}

// The level picker's developer key 'r' makes the shown stage's thumbnails anew, each on a board of
// its own that goes again, into the player's folder. They are the very pictures the game came
// with: the shipped thumbnails are the board's own drawing.
TEST_F(GamePaths, TheLevelPickerRebuildsTheStagesThumbnails) {
    app->mGameMode = 2;
    app->ShowLevelScreen(true);
    ASSERT_NE(app->mLevelScreen, nullptr);
    app->mDebugKeysEnabled = true;
    app->Type('r');
    for (int level = 1; level <= 5; ++level) {
        const std::string name = "meadow_" + std::to_string(level) + ".png";
        const std::filesystem::path made = user.Path() / "levels/cached_thumbnails" / name;
        ASSERT_TRUE(std::filesystem::exists(made)) << name;
        EXPECT_TRUE(ZuboTest::ReadBytes(made) == ZuboTest::ReadBytes(kContent / "levels/cached_thumbnails" / name))
            << name;
    }
    EXPECT_EQ(app->mBoard, nullptr);
    EXPECT_NE(app->mLevelScreen, nullptr);
}

// A new player has played nothing and the player's folder holds no thumbnail, yet the picker shows
// every level of the first stage as a picture; the levels not reached yet have the lock drawn
// over their picture, which shows around it and through the lock's open parts.
TEST_F(GamePaths, ANewPlayersPickerShowsEveryLevelsPictureWithALockOverTheLockedOnes) {
    PlayerInfo& wren = *app->mCurrentPlayer;
    ASSERT_EQ(wren.mFurthestStage, 0);
    ASSERT_EQ(wren.mFurthestLevel, 0);
    app->mGameMode = 2;
    app->ShowLevelScreen(true);
    LevelScreen* picker = app->mLevelScreen;
    ASSERT_NE(picker, nullptr);
    auto* lock = dynamic_cast<MemoryImage*>(SkinImage("IMAGE_LS_LOCK"));
    ASSERT_NE(lock, nullptr);
    const auto paint = [&] {
        MemoryImage canvas;
        canvas.SetSize(800, 600);
        Graphics g(&canvas);
        picker->Paint(&g);
        return std::vector<uint32_t>(canvas.GetPixels(), canvas.GetPixels() + 800 * 600);
    };
    const std::vector<uint32_t> newPlayer = paint();
    wren.mFurthestStage = 10;
    wren.mFurthestLevel = 4;
    picker->ShowStage();
    const std::vector<uint32_t> everyLevelOpen = paint();

    for (int i = 0; i < kPickerSlots; ++i) {
        SCOPED_TRACE(i);
        const LevelScreen::Slot& slot = picker->mSlots[i];
        ASSERT_NE(slot.thumbnail, nullptr);
        const Widget& b = *slot.button;
        const int tw = slot.thumbnail->GetWidth(), th = slot.thumbnail->GetHeight();
        const int tx = b.mX + (b.mWidth - tw) / 2, ty = b.mY + (b.mHeight - th) / 2;
        const int lx = b.mX + (b.mWidth - lock->GetWidth()) / 2, ly = b.mY + (b.mHeight - lock->GetHeight()) / 2;
        int black = 0, pixels = 0, lockDiffers = 0, showsThrough = 0, clearParts = 0;
        for (int y = ty; y < ty + th; ++y) {
            for (int x = tx; x < tx + tw; ++x) {
                const size_t at = size_t(y) * 800 + size_t(x);
                black += (everyLevelOpen[at] & 0xFFFFFF) == 0;
                ++pixels;
                const bool inLock = x >= lx && x < lx + lock->GetWidth() && y >= ly && y < ly + lock->GetHeight();
                if (!inLock) {
                    EXPECT_EQ(newPlayer[at], everyLevelOpen[at]) << x << "," << y;
                    continue;
                }
                lockDiffers += newPlayer[at] != everyLevelOpen[at];
                if (lock->GetPixels()[(y - ly) * lock->GetWidth() + (x - lx)] >> 24 == 0) {
                    ++clearParts;
                    showsThrough += newPlayer[at] == everyLevelOpen[at];
                }
            }
        }
        // The picture itself: hardly a black pixel in it.
        EXPECT_LT(black * 50, pixels);
        if (i == 0) {
            EXPECT_EQ(lockDiffers, 0) << "the level the player has come to is open";
        } else {
            EXPECT_GT(lockDiffers * 4, lock->GetWidth() * lock->GetHeight()) << "no lock drawn";
            EXPECT_GT(clearParts, 0);
            EXPECT_EQ(showsThrough, clearParts);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(user.Path() / "levels/cached_thumbnails"));
}

// A challenge page's picture is the level's thumbnail, or for a run of three levels a collage of
// their three thumbnails: the ramp behind the collage shows only between and around them.
TEST_F(GamePaths, TheChallengePicturesAreMadeFromTheirLevelsThumbnails) {
    app->mGameMode = 4;
    app->ShowTrophyScreen();
    TrophyScreen* challenges = app->mTrophyScreen;
    ASSERT_NE(challenges, nullptr);
    int collages = 0, single = 0;
    const int pages = app->mTrophyMgr.GetPageCount();
    for (int page = 0; page < pages; ++page) {
        challenges->mPageIndex = page;
        challenges->ShowPage();
        for (const TrophyScreen::Slot& slot : challenges->mSlots) {
            if (!slot.challenge) continue;
            const std::vector<std::string>& levels = slot.challenge->mLevels;
            SCOPED_TRACE(slot.challenge->mLabel);
            const std::string first = ToLowerCase(levels.front());
            if (first.rfind("rand", 0) == 0 || first == "pick") continue;
            ASSERT_NE(slot.picture, nullptr);
            const int w = slot.picture->GetWidth();
            const uint32_t* px = slot.picture->GetPixels();
            // Inside each thumbnail's visible part: (x0, y0) to (x1, y1), within its grey border.
            struct Part {
                int x0, y0, x1, y1;
            };
            std::vector<Part> parts;
            if (levels.size() == 3) {
                ++collages;
                ASSERT_EQ(w, 200);
                ASSERT_EQ(slot.picture->GetHeight(), 177);
                parts = {{50, 31, 150, 115}, {1, 118, 99, 176}, {102, 118, 199, 176}};
            } else {
                ++single;
                EXPECT_EQ(w, 200);
                parts = {{0, 0, w, slot.picture->GetHeight()}};
            }
            for (const Part& part : parts) {
                int ramp = 0, black = 0, pixels = 0;
                for (int y = part.y0; y < part.y1; ++y) {
                    for (int x = part.x0; x < part.x1; ++x) {
                        const uint32_t c = px[y * w + x];
                        ramp += c == (0xFF000000u | uint32_t(96 + y));
                        black += (c & 0xFFFFFF) == 0;
                        ++pixels;
                    }
                }
                EXPECT_LT(ramp * 50, pixels) << part.x0 << "," << part.y0;
                EXPECT_LT(black * 50, pixels) << part.x0 << "," << part.y0;
            }
        }
    }
    EXPECT_GT(collages, 0);
    EXPECT_GT(single, 0);
}

// Ctrl+5 keeps five orange pegs, and keeps doing so on the levels that follow; such a game is
// flagged as cheated each time.
TEST_F(GamePaths, TheDevelopersPegLimitLastsIntoTheNextLevel) {
    Board* board = app->StartLevel(2, 0, 0);
    ASSERT_GT(board->logicMgr->orangePegs.size(), 5u);
    app->mDebugKeysEnabled = true;
    app->mWidgetManager->OnKeyPressed(int(Platform::VKey::Control));
    app->mWidgetManager->OnKeyPressed('5');
    app->mWidgetManager->OnKeyReleased(int(Platform::VKey::Control));
    EXPECT_EQ(board->logicMgr->orangePegs.size(), 5u);
    app->Type('r');
    EXPECT_EQ(board->levelPath, "levels/meadow_1.dat");
    EXPECT_EQ(board->logicMgr->orangePegs.size(), 5u);
    EXPECT_TRUE(board->IsCheated());
}

// Alt with the editor's keys goes to the board rather than to the window's menu.
TEST_F(GamePaths, AltWithTheEditorsKeysIsTheBoards) {
    EXPECT_FALSE(app->IsHandledAltKey('e'));
    Board* board = app->StartLevel(2, 0, 0);
    EXPECT_TRUE(app->IsHandledAltKey('e'));
    EXPECT_FALSE(app->IsHandledAltKey('z'));
    board->levelEditor->SetActive(true, false);
    EXPECT_TRUE(app->IsHandledAltKey('z'));
    EXPECT_FALSE(app->IsHandledAltKey('q'));
    board->levelEditor->SetActive(false, false);
}

TEST_F(GamePaths, AReplayedShotFlashesDoneSaveTakesTheBoardsMessageAndAOneShotFileLeadsBackToTheList) {
    Board* board = app->StartLevel(2, 0, 1);
    ASSERT_TRUE(app->FireAtAnOrangePeg());
    ASSERT_EQ(board->replayRing.size(), 1u);
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/One.zubo", [&] {
        const std::vector<uint8_t> bytes = ReplayFile::Write({board->replayRing.front()}, -2);
        return std::string(bytes.begin(), bytes.end());
    }()));

    // The instant replay, to its end: Done flashes.
    board->OnButtonRelease(1);
    ASSERT_TRUE(board->replayDialog->IsShown());
    auto* done = dynamic_cast<GlintButton*>(board->replayDialog->Button(ReplayDialog::kDone));
    ASSERT_NE(done, nullptr);
    ASSERT_TRUE(app->RunUntil([&] { return done->mFlashCountdown > 0; }));
    // The board says what the panel's buttons do, until the player takes up Save: the message
    // goes and shows nowhere around the file dialog.
    const auto finishedMessages = [&] {
        int count = 0;
        for (const FloatingText& text : board->floatingTextMgr->texts)
            count += !text.lines.empty() && text.lines.front() == "Instant Replay Finished!";
        return count;
    };
    EXPECT_EQ(finishedMessages(), 1);
    board->replayDialog->OnButtonRelease(ReplayDialog::kSave, 1);
    auto* saving = dynamic_cast<ReplayFileDialog*>(app->GetDialog(ReplayFileDialog::kId));
    ASSERT_NE(saving, nullptr);
    EXPECT_EQ(finishedMessages(), 0);
    saving->OnButtonRelease(kNo);
    board->replayDialog->OnButtonRelease(ReplayDialog::kDone, 1);
    app->CloseAllScreens(true);

    // The file, chosen from the list, played to its end: the list opens again.
    app->ShowReplayBrowser();
    auto* files = dynamic_cast<ReplayFileDialog*>(app->GetDialog(ReplayFileDialog::kId));
    ASSERT_NE(files, nullptr);
    files->mNameField->SetContent("One", true);
    files->OnButtonRelease(kYes);
    app->ProcessDeferredDeletes();
    ASSERT_TRUE(app->RunUntil([&] { return app->GetDialog(ReplayFileDialog::kId) == nullptr; }));
    ASSERT_TRUE(app->mBoard->replayFileView);
    EXPECT_TRUE(app->RunUntil([&] { return app->GetDialog(ReplayFileDialog::kId) != nullptr; }));
    auto* shownDone = dynamic_cast<GlintButton*>(app->mBoard->replayDialog->Button(ReplayDialog::kDone));
    ASSERT_NE(shownDone, nullptr);
    EXPECT_EQ(shownDone->mFlashCountdown, 0);
}

// The screen saver's game: the computer aims, and the figure's eyes follow its virtual mouse.
TEST_F(GamePaths, TheCharacterWatchesTheComputerAim) {
    app->StartScreenSaverGame();
    Board* board = app->mBoard;
    ASSERT_NE(board, nullptr);
    float x = 0, y = 0;
    ASSERT_TRUE(app->RunUntil([&] { return board->aiMgr->GetCursor(x, y); }));
    for (int i = 0; i < 30 && board->aiMgr->GetCursor(x, y); ++i) {
        EXPECT_FLOAT_EQ(board->characterMgr->lookAt.x, x + float(board->field.mX));
        EXPECT_FLOAT_EQ(board->characterMgr->lookAt.y, y + float(board->field.mY));
        app->UpdateApp();
    }
}

// The adventure's total and the level's best score come from the profile and the high scores,
// which a saved game does not hold.
TEST_F(GamePaths, AResumedGameShowsTheAdventureTotalAndTheLevelsBestScore) {
    PlayerInfo& wren = *app->mCurrentPlayer;
    wren.mFurthestStage = 1;
    wren.mAdventureTotal = 123456;
    const HighScoreMgr::List* best = app->mHighScoreMgr.GetScores("meadow_2");
    ASSERT_TRUE(best && !best->empty());
    for (bool shot : {false, true}) {
        SCOPED_TRACE(shot);
        Board* board = app->StartLevel(1, 0, 1);
        if (shot) {
            ASSERT_TRUE(app->FireAtAnOrangePeg());
        }
        app->CloseAllScreens(true);
        ASSERT_TRUE(app->AskContinueSavedGame(false));
        board = app->mBoard;
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->levelPath, "levels/meadow_2.dat");
        EXPECT_EQ(board->interfaceMgr->adventureTotal, 123456);
        EXPECT_EQ(board->interfaceMgr->topScore, best->front().mScore);
        EXPECT_EQ(board->interfaceMgr->topScoreName, best->front().mName);
    }
}

}  // namespace

// The end of a level hangs centred over the board: the short end of a quick play in the middle of
// the screen, the adventure's, tall with its row of characters, from 55 down.
TEST_F(GamePaths, TheLevelsEndHangsCentred) {
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode == 1 ? "adventure" : "quick play");
        Board* board = app->StartLevel(mode, 0, 1);
        ASSERT_TRUE(app->RunUntil([&] { return board->logicMgr->state == LogicMgr::kStateAiming; }));
        app->mDebugKeysEnabled = true;
        app->Type('l');
        EndLevelDialog* end = board->endLevelDialog;
        ASSERT_TRUE(app->RunUntil([&] { return end->IsShown(); }));
        end->FinishSlide();
        EXPECT_EQ(end->mX, (800 - end->mWidth) / 2);
        if (mode == 2)
            EXPECT_EQ(end->mY, (600 - end->mHeight) / 2);
        else
            EXPECT_EQ(end->mY, 55) << "the tall form";
        EXPECT_LE(end->mY + end->mHeight, 590);
        app->CloseAllScreens(true);
    }
}

// The developer key Ctrl+C opens the character dialog, also over a level's end, where the end's own
// "Change Character" opens it too: it stays until Play Now! closes it, and the end of the level
// is still there behind it. Another developer key lifts the dialog as it lifts the board's others.
TEST_F(GamePaths, CtrlCOpensTheCharacterDialogOverTheLevelsEnd) {
    Board* board = app->StartLevel(2, 0, 0);
    ASSERT_TRUE(app->RunUntil([&] { return board->logicMgr->state == LogicMgr::kStateAiming; }));
    app->mDebugKeysEnabled = true;
    app->Type('l');
    ASSERT_TRUE(app->RunUntil([&] { return board->endLevelDialog->IsShown(); }));
    const auto steps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            app->UpdateApp();
            app->ProcessDeferredDeletes();
        }
    };
    app->Type(3);  // Ctrl+C
    steps(50);
    auto* dialog = dynamic_cast<CharacterDialog*>(app->GetDialog(GlintmoorApp::kCharacterDialogId));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(board->blockingDialog);
    dialog->FinishSlide();
    dialog->OnButtonRelease(kYes);
    steps(50);
    EXPECT_EQ(app->GetDialog(GlintmoorApp::kCharacterDialogId), nullptr);
    EXPECT_FALSE(board->blockingDialog);
    EXPECT_TRUE(board->endLevelDialog->IsShown());

    app->Type(3);
    steps(50);
    ASSERT_NE(app->GetDialog(GlintmoorApp::kCharacterDialogId), nullptr);
    app->Type(1);  // Ctrl+A: the tips again
    steps(50);
    EXPECT_EQ(app->GetDialog(GlintmoorApp::kCharacterDialogId), nullptr);
    EXPECT_FALSE(board->blockingDialog);
}
