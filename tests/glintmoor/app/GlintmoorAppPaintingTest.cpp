#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DialogSlide.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/UnseenNotices.h"
#include "glintmoor/screens/CharacterDialog.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/HelpScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/NewUserDialog.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "glintmoor/screens/MyReplayEdit.h"
#include "glintmoor/screens/GlintFrame.h"
#include "glintmoor/screens/UserDialog.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/ButtonWidget.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditWidget.h"
#include "support/TempDir.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/ActiveFontLayer.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/Surface.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;

namespace {

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

bool Inside(const Rect& r, int x, int y) {
    return x >= r.mX && x < r.mX + r.mWidth && y >= r.mY && y < r.mY + r.mHeight;
}

// The game on the headless display with the built content, loaded, its loop run by hand: one
// update and one draw (paint and present) at a time.
class PaintingApp : public GlintmoorApp {
public:
    PaintingApp() { mRegistryKey = "Test\\Painting"; }
    ~PaintingApp() override { Shutdown(); }
    void FatalErrorNarrow(const std::string& text) override { errors.push_back(text); }
    const std::set<MemoryImage*>& Pictures() const { return ImageSet(); }
    std::vector<std::string> errors;
};

class GlintmoorAppPainting : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", config.Path().c_str(), 1);
        Platform::CommandLine::Set(std::vector<std::string>{"zubo"});
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(kContent);
    }
    void TearDown() override {
        Platform::CommandLine::Set(std::vector<std::string>{});
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
    }

    // The screen as the display's drawing surface holds it.
    static std::vector<uint32_t> Screen(PaintingApp& app) {
        Platform::Surface* surface = app.mDisplay->GetBackBufferImage()->GetSurface();
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < surface->Height(); ++y)
            for (int32_t x = 0; x < surface->Width(); ++x) pixels.push_back(surface->PixelAt(x, y));
        return pixels;
    }
    // The screen after a repaint of every widget.
    static std::vector<uint32_t> RepaintAll(PaintingApp& app) {
        for (Widget* widget : app.mWidgetManager->Children()) widget->InvalidateFull();
        EXPECT_TRUE(app.mWidgetManager->PaintDirty());
        return Screen(app);
    }
    // Initialised and loaded, at its first update. A case before in the same player's folder may
    // have left a notice unanswered, which would be told again: each start tells only its own.
    void Start(PaintingApp& app) {
        std::filesystem::remove(user / UnseenNotices::kFileName);
        app.Init();
        ASSERT_TRUE(app.errors.empty()) << app.errors.front();
        app.LoadingThreadBody();
        app.mLoadingFinished = true;
        ASSERT_TRUE(app.TryUpdate());
    }
    // Started, with a player of the name.
    void StartAs(PaintingApp& app, const char* name) {
        Start(app);
        // A case before in the same player's folder left its player's file without a list of
        // players: what the start tells of that, and the player it listed again from the files,
        // are no part of the pictures under test.
        app.mPlayerNotices.clear();
        app.KillDialogById(GlintmoorApp::kPlayerNoticeDialog);
        if (app.mProfileMgr.Find(name)) app.mProfileMgr.Reset();
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile(name);
    }
    // The main menu of a named player, shown for that many updates.
    static void AtTheMainMenu(PaintingApp& app, const char* player, int updates) {
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile(player);
        app.ShowMainMenu();
        RunUntil(
            app, [] { return false; }, updates);
    }
    // The certificate once it has come and settled; null when none comes.
    static NewUserDialog* SettledCertificate(PaintingApp& app) {
        if (!RunUntil(
                app, [&] { return app.GetDialog(GlintmoorApp::kNewUserDialog) != nullptr; }, 100))
            return nullptr;
        auto* certificate = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kNewUserDialog));
        if (certificate)
            RunUntil(
                app, [&] { return !certificate->IsSliding(); }, 300);
        return certificate;
    }
    // Steps the game until ready() holds (at most limit updates).
    static bool RunUntil(PaintingApp& app, const std::function<bool()>& ready, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (ready()) return true;
            app.TryUpdate();
            app.DrawFrame();
        }
        return ready();
    }
    // The board settles behind a dialog before a case changes what it shows.
    static void SettleBehindTheDialog(PaintingApp& app) {
        RunUntil(
            app, [] { return false; }, 60);
    }
    // The dialog of the id once it has come and stopped sliding (within limit updates for it to
    // come); null when it did not.
    static GlintDialog* SettledDialog(PaintingApp& app, int id, int limit) {
        if (!RunUntil(
                app, [&] { return app.GetDialog(id) != nullptr; }, limit))
            return nullptr;
        auto* dialog = dynamic_cast<GlintDialog*>(app.GetDialog(id));
        if (!dialog) return nullptr;
        RunUntil(
            app, [&] { return !dialog->IsSliding(); }, 300);
        return dialog->IsSliding() ? nullptr : dialog;
    }

    // A duel's character dialog come to rest, for a player who has reached the stage; null when
    // it did not come.
    CharacterDialog* DuelSelection(PaintingApp& app, int furthestStage) {
        Start(app);
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Painter");
        app.mCurrentPlayer->mShowDuelRules = false;
        app.mCurrentPlayer->mFurthestStage = furthestStage;
        app.mGameMode = 3;
        app.SetCurrentLevel(0, 0);
        app.ShowBoard(true);
        return dynamic_cast<CharacterDialog*>(SettledDialog(app, GlintmoorApp::kCharacterDialogId, 3000));
    }

    ZuboTest::TempDir user, config;
};

// A still board behind Quick play's character dialog (its bucket moving), the name entry's
// blinking caret over the main menu and a shot in flight: each frame repaints only the part that
// changed, and after hundreds of such frames the screen is what a repaint of everything gives.
TEST_F(GlintmoorAppPainting, PartRepaintsGiveTheFrameAWholeRepaintGives) {
    const auto quickPlay = [](PaintingApp& app) {
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Painter");
        app.mGameMode = 2;
        app.SetCurrentLevel(0, 0);
        app.ShowBoard(true);
    };
    const auto characterDialogShown = [](PaintingApp& app) {
        return app.GetDialog(GlintmoorApp::kCharacterDialogId) != nullptr;
    };
    struct Case {
        const char* name;
        std::function<void(PaintingApp&)> show;
        std::function<bool(PaintingApp&)> shown;
        std::function<void(PaintingApp&)> act = nullptr;  // once the scene has settled
        // Only a small part changes: no frame is painted whole (a shot may repaint the board).
        bool still = true;
        // What changes moves behind a dialog, nothing the player follows: the loop may show it
        // at a lower pace.
        bool background = false;
        // Frames painted before the screen is compared with a repaint of everything.
        int frames = 400;
        // Parts of the screen that show something else by then than before the frames.
        std::vector<Rect> changes = {};
    } cases[] = {
        {"character dialog over a quick play board", quickPlay, characterDialogShown, nullptr, true, true},
        {"a shot in flight",
         [&](PaintingApp& app) {
             quickPlay(app);
             RunUntil(
                 app, [&] { return app.GetDialog(GlintmoorApp::kCharacterDialogId) != nullptr; }, 3000);
             RunUntil(
                 app, [] { return false; }, 200);
             auto* dialog =
                 dynamic_cast<CharacterDialog*>(app.GetDialog(GlintmoorApp::kCharacterDialogId));
             ASSERT_NE(dialog, nullptr);
             dialog->OnButtonRelease(Dialog::kYesButton);
         },
         [](PaintingApp& app) {
             return app.GetBoard() && app.GetDialogCount() == 0 &&
                    app.GetBoard()->logicMgr->state == LogicMgr::kStateAiming;
         },
         [](PaintingApp& app) {
             LogicMgr& rules = *app.GetBoard()->logicMgr;
             rules.fireRequest = true;
             ASSERT_TRUE(RunUntil(
                 app, [&] { return rules.state == LogicMgr::kStateBallInPlay; }, 100));
         },
         false},
        {"pegs lit and hidden and an effect under the character dialog", quickPlay, characterDialogShown,
         [](PaintingApp& app) {
             // Once the board has settled behind the dialog, the rules' kind of changes, which
             // wake nothing: a peg's data lit, a peg hidden; and an effect started.
             SettleBehindTheDialog(app);
             Board& board = *app.GetBoard();
             const Widget* dialog = app.GetDialog(GlintmoorApp::kCharacterDialogId);
             const Rect covered(dialog->mX - 20, dialog->mY - 20, dialog->mWidth + 40, dialog->mHeight + 40);
             std::vector<PhysObj*> pegs;  // in sight beside the dialog
             for (const auto& object : board.objects) {
                 const int x = board.field.mX + int(object->X()), y = board.field.mY + int(object->Y());
                 if (object->pegInfo.Get() && object->visible && object->asleep && !object->pegInfo->lit &&
                     !Inside(covered, x, y))
                     pegs.push_back(object.Get());
             }
             ASSERT_GE(pegs.size(), 2u);
             pegs[0]->pegInfo->lit = true;
             pegs[pegs.size() / 2]->visible = false;
             board.effectMgr->AddEffect(7, pegs[1]->X(), pegs[1]->Y(), 0);
         },
         true, true,
         // Soon, before anything else the board does could happen to repaint those pegs.
         12},
        {"the panels' numbers changed under the character dialog",
         quickPlay,
         characterDialogShown,
         [](PaintingApp& app) {
             // The score, the top score and the balls left, as the rules and a loaded state set
             // them, with nothing else that happens on the board meanwhile.
             SettleBehindTheDialog(app);
             Board& board = *app.GetBoard();
             LogicMgr& rules = *board.logicMgr;
             rules.score[0] += 98760;
             board.interfaceMgr->SyncScores();
             board.interfaceMgr->topScore = 4321000;
             board.interfaceMgr->topScoreName = "Topper";
             rules.balls[rules.currentPlayer] += 7;
         },
         true,
         true,
         12,
         // The score, the top score and its name, the balls left.
         {Rect(128, 0, 170, 45), Rect(508, 0, 165, 45), Rect(15, 110, 50, 40)}},
        {"a peg brought out from under the character dialog",
         quickPlay,
         characterDialogShown,
         [](PaintingApp& app) {
             // What lies under the dialog's opaque middle is left out of the board's items; a peg
             // from there set down beside the dialog is new to them.
             SettleBehindTheDialog(app);
             Board& board = *app.GetBoard();
             Widget* dialog = app.GetDialog(GlintmoorApp::kCharacterDialogId);
             Rect hidden = dialog->OpaqueArea();
             ASSERT_GT(hidden.mWidth, 60);
             hidden = Rect(dialog->mX + hidden.mX + 30, dialog->mY + hidden.mY + 30, hidden.mWidth - 60,
                           hidden.mHeight - 60);
             PhysObj* peg = nullptr;
             for (const auto& object : board.objects) {
                 const int x = board.field.mX + int(object->X()), y = board.field.mY + int(object->Y());
                 if (object->pegInfo.Get() && object->visible && object->shapeKind == PhysObj::kShapeCircle &&
                     Inside(hidden, x, y))
                     peg = object.Get();
             }
             ASSERT_NE(peg, nullptr);
             peg->MoveTo(float(dialog->mX - 40 - board.field.mX), peg->Y());
         },
         true,
         true,
         12,
         // Beside the dialog, where the peg now lies.
         {Rect(200 - 48, 0, 16, 600)}},
        {"the character dialog moved aside after its opaque middle hid part of the board",
         quickPlay,
         characterDialogShown,
         [](PaintingApp& app) {
             SettleBehindTheDialog(app);
             Widget* dialog = app.GetDialog(GlintmoorApp::kCharacterDialogId);
             ASSERT_EQ(dialog->mX, 200);
             dialog->MoveTo(dialog->mX - 120, dialog->mY);
         },
         false,
         true,
         60,
         // The board where the dialog's middle was.
         {Rect(520, 200, 60, 200)}},
        {"name entry over the main menu",
         // A first start: no player yet, so the menu asks for a name.
         [](PaintingApp& app) { app.ShowMainMenu(); },
         [](PaintingApp& app) { return app.GetDialog(GlintmoorApp::kNewUserDialog) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each a start of its own: the player files of the case before would be listed again.
        std::filesystem::remove_all(user / "userdata");
        PaintingApp app;
        Start(app);
        if (HasFatalFailure()) return;
        c.show(app);
        ASSERT_TRUE(RunUntil(
            app, [&] { return c.shown(app); }, 3000));
        // The dialog slides in and settles.
        RunUntil(
            app, [] { return false; }, 200);
        if (c.act) c.act(app);
        const std::vector<uint32_t> before = Screen(app);

        const Rect screen(0, 0, app.mDisplay->mWidth, app.mDisplay->mHeight);
        int partFrames = 0, wholeFrames = 0, backgroundFrames = 0;
        bool changed = false;  // the bucket moved, the caret blinked
        for (int i = 0; i < c.frames; ++i) {
            app.TryUpdate();
            app.DrawFrame();
            const Rect painted = app.mWidgetManager->PaintedArea();
            if (painted == screen)
                ++wholeFrames;
            else if (painted.mWidth > 0)
                ++partFrames;
            backgroundFrames += app.mWidgetManager->PaintedBackgroundOnly();
            if ((i % 25 == 0 || i == c.frames - 1) && !changed) changed = Screen(app) != before;
        }
        EXPECT_GT(partFrames, 0);
        const std::vector<uint32_t> now = Screen(app);
        for (const Rect& part : c.changes) {
            int differing = 0;
            for (int y = part.mY; y < part.mY + part.mHeight; ++y)
                for (int x = part.mX; x < part.mX + part.mWidth; ++x) {
                    const size_t at = size_t(y) * size_t(screen.mWidth) + size_t(x);
                    differing += now[at] != before[at];
                }
            EXPECT_GT(differing, 0) << part.mX << ", " << part.mY;
        }
        if (c.still) {
            EXPECT_EQ(wholeFrames, 0);
        }
        EXPECT_TRUE(changed);
        EXPECT_EQ(backgroundFrames, c.background ? partFrames : 0);
        const std::vector<uint32_t> parts = Screen(app);

        const std::vector<uint32_t> whole = RepaintAll(app);
        EXPECT_EQ(app.mWidgetManager->PaintedArea(), screen);
        // Nothing the widgets draw is left see-through: a repaint of
        // everything decides every pixel, whatever the screen held before.
        Graphics clear(app.mDisplay->GetBackBufferImage());
        clear.SetColor(Color::ColorRGB(255, 0, 255));
        clear.FillRect(0, 0, screen.mWidth, screen.mHeight);
        const std::vector<uint32_t> overMagenta = RepaintAll(app);
        size_t undecided = 0, differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            undecided += whole[i] != overMagenta[i];
            differing += whole[i] != parts[i];
        }
        EXPECT_EQ(undecided, 0u);
        EXPECT_EQ(differing, 0u);
    }
}

// What a first blit of a picture builds (its copy in the display's layout and its alpha runs)
// is built before play needs it: every font's active layers come so from the loading, before the
// menu's first frame, the level's pictures with the level's load; so no frame builds them.
TEST_F(GlintmoorAppPainting, FontsAndTheLevelsPicturesAreReadyForDrawingBeforeTheirFirstFrame) {
    PaintingApp app;
    app.Init();
    ASSERT_TRUE(app.errors.empty()) << app.errors.front();
    app.LoadingThreadBody();
    app.mLoadingFinished = true;
    const auto ready = [](const Image* image) {
        auto* picture = dynamic_cast<const MemoryImage*>(image);
        return !picture || (picture->mNativeAlpha && picture->mRLAlpha);
    };
    int fonts = 0;
    for (const auto& [id, res] : app.mResourceManager->FontMap()) {
        auto* font = dynamic_cast<ImageFont*>(static_cast<const ResourceManager::FontRes&>(*res).mFont);
        ASSERT_NE(font, nullptr) << id;
        ++fonts;
        EXPECT_TRUE(font->mActiveLayersValid) << id;
        EXPECT_FALSE(font->mActiveLayers.empty()) << id;
        for (const auto& layer : font->mActiveLayers) EXPECT_TRUE(ready(layer->mImage)) << id;
    }
    EXPECT_GE(fonts, 20);
    EXPECT_FALSE(app.mResourceManager->OverlappingUseSeen());

    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Painter");
    app.mGameMode = 2;
    app.SetCurrentLevel(1, 2);
    app.ShowBoard(true);
    ASSERT_NE(app.GetBoard(), nullptr);
    int pictures = 0;
    for (const auto& object : app.GetBoard()->objects) {
        if (!object->image) continue;
        ++pictures;
        EXPECT_TRUE(ready(object->image)) << object->imageName;
    }
    EXPECT_GE(pictures, 2);  // the backdrop and the level's shapes
}

// The main menu, shown after the loading screen's Play, draws its frames with every picture it had
// from the loading ready for drawing: none of its frames builds a picture's tables (tens of
// milliseconds for the menu's large pictures), so its first frame is as quick as the others.
TEST_F(GlintmoorAppPainting, TheMainMenusFramesFindItsPicturesReadyForDrawing) {
    PaintingApp app;
    ASSERT_NO_FATAL_FAILURE(StartAs(app, "Painter"));
    app.DrawFrame();  // the loading screen, as the player saw it while the game loaded
    const auto unready = [&] {
        std::set<const MemoryImage*> pictures;
        for (const MemoryImage* picture : app.Pictures())
            if (!picture->mNativeAlpha || !picture->mRLAlpha) pictures.insert(picture);
        return pictures;
    };
    app.ShowMainMenu();
    ASSERT_NE(app.mMainMenu, nullptr);
    for (int frame = 0; frame < 40; ++frame) {
        app.TryUpdate();
        const auto before = unready();
        app.DrawFrame();
        const auto after = unready();
        for (const MemoryImage* picture : before)
            EXPECT_TRUE(after.count(picture)) << picture->mFileName << " made ready by frame " << frame;
    }
}

// The pictures play draws beyond the level's own (the playfield's frame, the launcher's porthole,
// the character dialog's, the fever's) are ready for drawing before their first frame: those of
// the first frames with the load, the rest while the intro plays at the game's pace (their memory
// is made on another thread meanwhile). The character dialog draws the darkened copies made
// then; they are made again only when their picture changes.
TEST_F(GlintmoorAppPainting, ThePicturesOfPlayAreReadyBeforeTheirFirstFrame) {
    PaintingApp app;
    app.Init();
    ASSERT_TRUE(app.errors.empty()) << app.errors.front();
    app.LoadingThreadBody();
    app.mLoadingFinished = true;
    ASSERT_TRUE(app.TryUpdate());
    const auto ready = [](const MemoryImage* picture) {
        return picture && picture->mNativeAlpha && picture->mRLAlpha;
    };
    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Painter");
    app.mGameMode = 2;
    app.SetCurrentLevel(1, 2);
    app.ShowBoard(true);
    Board* board = app.GetBoard();
    ASSERT_NE(board, nullptr);
    for (const MemoryImage* picture : {IMAGE_IP_SHOOTERBACK, IMAGE_INT_BACKSHADOW, board->interfaceMgr->leftFrame,
                                       board->interfaceMgr->topFrame})
        EXPECT_TRUE(ready(picture));
    EXPECT_FALSE(ready(IMAGE_FEVERFIRE));

    // Up to the dialog's making, and no further: it is looked at before its first paint.
    CharacterDialog* dialog = nullptr;
    for (int i = 0; i < 3000 && !dialog; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app.TryUpdate();
        dialog = dynamic_cast<CharacterDialog*>(app.GetDialog(GlintmoorApp::kCharacterDialogId));
        if (!dialog) app.DrawFrame();
    }
    ASSERT_NE(dialog, nullptr);
    for (const MemoryImage* picture : {IMAGE_DLG_DIALOGBOX, IMAGE_DLG_BUTTON3, IMAGE_CHR_CHARACTERS, IMAGE_FEVERFIRE,
                                       IMAGE_INT_FEVERGLOW, IMAGE_BONUS100000, IMAGE_DLG_TIP})
        EXPECT_TRUE(ready(picture)) << picture->mFileName;
    struct Darkened {
        const char* name;
        std::shared_ptr<MemoryImage> drawn;
    } darkened[] = {{"IMAGE_CHR_CHARACTERS", dialog->mDimCharacters},
                    {"IMAGE_CHR_CHARACTERSHADOWS", dialog->mDimShadows},
                    {"IMAGE_DLG_RANDOM", dialog->mDimRandom}};
    for (const Darkened& d : darkened) {
        ASSERT_NE(d.drawn, nullptr) << d.name;
        EXPECT_TRUE(ready(d.drawn.get())) << d.name;
        const bool greyed = CharacterDialog::GreyedWhenDimmed(d.name, dialog->mDuel);
        EXPECT_EQ(app.DimmedCopy(SkinImage(d.name), greyed), d.drawn) << d.name;
        std::unique_ptr<MemoryImage> fresh(MakeDimmedCopy(SkinImage(d.name), greyed));
        const size_t n = size_t(fresh->GetWidth()) * size_t(fresh->GetHeight());
        ASSERT_EQ(d.drawn->GetWidth() * d.drawn->GetHeight(), fresh->GetWidth() * fresh->GetHeight());
        EXPECT_TRUE(std::equal(fresh->GetPixels(), fresh->GetPixels() + n, d.drawn->GetPixels())) << d.name;
    }
    app.DrawFrame();
    // A changed picture gets a new copy; the dialog keeps drawing the one it has.
    auto* random = dynamic_cast<MemoryImage*>(SkinImage("IMAGE_DLG_RANDOM"));
    ASSERT_NE(random, nullptr);
    random->PixelsChanged();
    EXPECT_NE(app.DimmedCopy(random, dialog->mDuel), darkened[2].drawn);
    EXPECT_EQ(app.DimmedCopy(random, dialog->mDuel), app.DimmedCopy(random, dialog->mDuel));
    app.DrawFrame();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight && b.mY < a.mY + a.mHeight;
}
// The same colour to the eye: every channel within 2.
bool Near(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) return false;
    return true;
}
Rect Grown(const Rect& r, int by) {
    return Rect(r.mX - by, r.mY - by, r.mWidth + 2 * by, r.mHeight + 2 * by);
}

// Every dialog that hangs over the main menu hangs clear of the mascot's speech bubble, and no word
// of the bubble shows through the dialog: with another player's name in the bubble the dialog
// looks the same.
TEST_F(GlintmoorAppPainting, DialogsOverTheMainMenuHangClearOfTheBubbleAndHideItsWords) {
    struct Case {
        const char* name;
        int id;
        std::function<void(PaintingApp&)> open;
    } cases[] = {
        {"options", 16, [](PaintingApp& app) { app.ShowOptionsDialog(); }},
        {"players", 21, [](PaintingApp& app) { app.ShowUserDialog(); }},
        {"quit", 5, [](PaintingApp& app) { app.ConfirmQuit(); }},
        {"locked duel", GlintmoorApp::kLockedDialogId,
         [](PaintingApp& app) { app.ShowLockedDialog(MainMenu::kLockedDuel); }},
        {"replay files", GlintmoorApp::kReplayFileDialog, [](PaintingApp& app) { app.ShowReplayBrowser(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintingApp app;
        Start(app);
        if (HasFatalFailure()) return;
        AtTheMainMenu(app, "Wren", 100);
        MainMenu* menu = app.mMainMenu;
        ASSERT_NE(menu, nullptr);
        const Rect bubble = menu->BubbleBounds();
        ASSERT_GT(bubble.mWidth, 0);
        // The bubble shows the player's name.
        const std::vector<uint32_t> wren = RepaintAll(app);
        app.mCurrentPlayer->mName = "Bartholomew";
        ASSERT_NE(RepaintAll(app), wren);
        app.mCurrentPlayer->mName = "Wren";

        c.open(app);
        GlintDialog* dialog = SettledDialog(app, c.id, 100);
        ASSERT_NE(dialog, nullptr);
        const Rect chain = dialog->ChainBounds();
        ASSERT_GT(chain.mWidth, 0) << "the dialog hangs from its chain";
        EXPECT_FALSE(Overlap(chain, bubble));

        const std::vector<uint32_t> before = RepaintAll(app);
        app.mCurrentPlayer->mName = "Bartholomew";
        const std::vector<uint32_t> renamed = RepaintAll(app);
        const Rect box = dialog->GetBounds();
        const int width = app.mDisplay->mWidth;
        int showing = 0;
        for (size_t i = 0; i < before.size(); ++i)
            showing += before[i] != renamed[i] && Inside(box, int(i) % width, int(i) / width);
        EXPECT_EQ(showing, 0);
    }
}

// The new player's certificate is centred on the screen, on a first start and when asked for from
// the players' roster. Its Cancel button, when there is one, sits on plain paper: the guild's
// signature, shown on a first start, is covered under it, with no edge of it left around.
TEST_F(GlintmoorAppPainting, TheCertificateIsCentredAndItsCancelSitsOnPlainPaper) {
    struct Case {
        const char* name;
        bool player;  // a player exists: the roster opens the certificate, which can be cancelled
    } cases[] = {{"first start", false}, {"from the roster", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintingApp app;
        Start(app);
        if (HasFatalFailure()) return;
        if (c.player) app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
        app.ShowMainMenu();
        if (c.player) {
            RunUntil(
                app, [] { return false; }, 50);
            app.ShowUserDialog();
            RunUntil(
                app, [] { return false; }, 100);
            app.ShowNewUserDialog();
        }
        NewUserDialog* certificate = SettledCertificate(app);
        ASSERT_NE(certificate, nullptr);
        const Rect at = certificate->GetBounds();
        EXPECT_EQ(at.mX, (app.mDisplay->mWidth - at.mWidth) / 2);
        EXPECT_EQ(at.mY, (app.mDisplay->mHeight - at.mHeight) / 2);

        const std::vector<uint32_t> screen = RepaintAll(app);
        const int width = app.mDisplay->mWidth;
        const auto pixel = [&](int x, int y) { return screen[size_t(y) * size_t(width) + size_t(x)]; };
        Rect signature = NewUserDialog::SignatureArea();
        signature.mX += at.mX;
        signature.mY += at.mY;
        const uint32_t paper = pixel(signature.mX, signature.mY);
        DialogButton* cancel = certificate->mNoButton;
        ASSERT_NE(cancel, nullptr);
        ASSERT_EQ(cancel->mVisible, c.player);
        if (!c.player) {
            int ink = 0;
            for (int y = signature.mY; y < signature.mY + signature.mHeight; ++y)
                for (int x = signature.mX; x < signature.mX + signature.mWidth; ++x) ink += !Near(pixel(x, y), paper);
            EXPECT_GT(ink, 100) << "the guild's signature shows";
            continue;
        }
        const Rect button = cancel->GetBounds();
        // The stamp button is the certificate's child, the name field a widget of the screen.
        Rect stamp = certificate->mStampButton->GetBounds();
        stamp.mX += at.mX;
        stamp.mY += at.mY;
        EXPECT_FALSE(Overlap(button, stamp));
        EXPECT_FALSE(Overlap(button, certificate->mNameField->GetBounds()));
        // Around the button and over the signature's place, nothing but paper.
        const Rect around = Grown(button, 2);
        int marks = 0;
        for (int y = std::min(around.mY, signature.mY); y < std::max(around.mY + around.mHeight, signature.mY + signature.mHeight); ++y)
            for (int x = std::min(around.mX, signature.mX); x < std::max(around.mX + around.mWidth, signature.mX + signature.mWidth); ++x)
                if ((Inside(around, x, y) || Inside(signature, x, y)) && !Inside(button, x, y)) marks += !Near(pixel(x, y), paper);
        EXPECT_EQ(marks, 0);
    }
}

// The middle window button says what it does: in a window it shows the maximise look and takes
// the game to the full screen, in the full screen the restore look and takes it back into a
// window.
TEST_F(GlintmoorAppPainting, TheWindowedButtonShowsAndDoesTheOtherScreenMode) {
    PaintingApp app;
    Start(app);
    if (HasFatalFailure()) return;
    ButtonWidget* button = app.mWindowedButton;
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->mFaceImage, nullptr);
    const int cell = button->mFaceImage->GetCellWidth();
    EXPECT_EQ(button->mWidth, cell);
    const int maximise = 1, restore = 0;
    for (bool windowed : {true, false, true}) {
        SCOPED_TRACE(windowed ? "in a window" : "full screen");
        app.SwitchScreenMode(windowed, app.Is3DAccelerated(), false);
        ASSERT_EQ(app.mWindowed, windowed);
        EXPECT_EQ(button->mFaceCel.mX / cell, windowed ? maximise : restore);
        app.OnButtonRelease(GlintmoorApp::kWindowedButtonId);
        EXPECT_EQ(app.mWindowed, !windowed);
        EXPECT_EQ(button->mFaceCel.mX / cell, windowed ? restore : maximise);
    }
}

// On every help page the pictures' frames lie on the screen and clear of the rows of text, the
// game modes' one tall picture as well as the icons of the other pages; every page's frames fill
// the same column, whose margin at the left is the rows' margin at the right. Above them the
// page's name and its two lines of introduction, in their fonts, do not run into each other.
TEST_F(GlintmoorAppPainting, HelpPicturesAreFramedClearOfTheRowsInOneBalancedColumn) {
    PaintingApp app;
    Start(app);
    if (HasFatalFailure()) return;
    app.ShowHelpScreen(false, false);
    HelpScreen* help = app.mHelpScreen;
    ASSERT_NE(help, nullptr);
    const Rect screen(0, 0, app.mDisplay->mWidth, app.mDisplay->mHeight);
    const Rect firstRow = HelpScreen::RowRect(0);
    Font* nameFont = FONT_OVERLOAD24OUTLINE;
    Font* introFont = FONT_PLAINOUTLINE;
    ASSERT_TRUE(nameFont && introFont);
    EXPECT_LE(HelpScreen::kNameBaseline - nameFont->GetAscent() + nameFont->GetHeight(), HelpScreen::kIntroTop);
    EXPECT_LE(HelpScreen::kIntroTop + HelpScreen::kLineStep + introFont->GetHeight(),
              HelpScreen::FrameAround(HelpScreen::RowRect(0)).mY);
    const int rightMargin = screen.mWidth - (firstRow.mX + firstRow.mWidth);
    for (int page = 1; page <= HelpScreen::kPages; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        help->SetPage(page);
        const std::vector<HelpScreen::Picture> pictures = help->Pictures();
        EXPECT_EQ(pictures.size(), page == 5 ? 1u : size_t(HelpScreen::kRows));
        for (const HelpScreen::Picture& picture : pictures) {
            const Rect frame = HelpScreen::FrameAround(picture.at);
            EXPECT_EQ(frame.Intersection(screen), frame);
            for (int row = 0; row < HelpScreen::kRows; ++row) EXPECT_FALSE(Overlap(frame, HelpScreen::RowRect(row))) << "row " << row;
            EXPECT_EQ(frame.mX, rightMargin);
            // The column ends where the rows begin, less the gap between them.
            EXPECT_LE(firstRow.mX - (frame.mX + frame.mWidth), 8);
        }
    }
}

// The duel's two opponent boxes look alike: one width and place across, their labels starting at
// one place right of the tick's socket, and the socket showing in both as the box picture has it;
// they stand clear of the players' character columns.
TEST_F(GlintmoorAppPainting, TheDuelsOpponentBoxesLookAlikeWithTheirSockets) {
    PaintingApp app;
    CharacterDialog* dialog = DuelSelection(app, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->mDuel);
    // Both unticked, so that both show the same face of the picture.
    GlintCheckbox* const boxes[] = {dialog->mBoxes[CharacterDialog::kFriendBox],
                                    dialog->mBoxes[CharacterDialog::kComputerBox]};
    for (GlintCheckbox* box : boxes) box->SetTicked(false, false);
    const std::vector<uint32_t> screen = RepaintAll(app);
    const int width = app.mDisplay->mWidth;
    const auto pixel = [&](int x, int y) { return screen[size_t(y) * size_t(width) + size_t(x)]; };
    const GlintCheckbox::LabelPlace friendLabel = boxes[0]->PlaceLabel();
    for (GlintCheckbox* box : boxes) {
        SCOPED_TRACE(box->mLabel);
        const GlintCheckbox::LabelPlace label = box->PlaceLabel();
        EXPECT_FALSE(label.coverSocket);
        EXPECT_GE(label.x, GlintCheckbox::kSocketRight);
        EXPECT_EQ(label.x, friendLabel.x);
        EXPECT_EQ(box->mX, boxes[0]->mX);
        EXPECT_EQ(box->mWidth, boxes[0]->mWidth);
        EXPECT_LE(label.x + box->mLabelFont->MeasureText(box->mLabel), box->mWidth);
        for (const auto& column : dialog->mColumns)
            for (const CharacterDialog::Entry& entry : column) EXPECT_FALSE(Overlap(box->GetBounds(), entry.button->GetBounds()));
    }
    // The sockets on the screen, pixel by pixel.
    const Rect at = dialog->GetBounds();
    int differing = 0;
    for (int y = 0; y < boxes[0]->mHeight; ++y)
        for (int x = GlintCheckbox::kSocketLeft; x < GlintCheckbox::kSocketRight; ++x)
            differing += !Near(pixel(at.mX + boxes[0]->mX + x, at.mY + boxes[0]->mY + y),
                               pixel(at.mX + boxes[1]->mX + x, at.mY + boxes[1]->mY + y));
    EXPECT_EQ(differing, 0);
}

// In "Two Player Selection" a character the player has reached keeps its colour, dimmed while it
// is not chosen, and only a locked one is a grey shadow: in both columns.
TEST_F(GlintmoorAppPainting, TheDuelsReachedCharactersKeepTheirColour) {
    PaintingApp app;
    CharacterDialog* dialog = DuelSelection(app, 2);  // characters 1 to 3 reached
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->mHeader, "Two Player Selection");
    const std::vector<uint32_t> screen = RepaintAll(app);
    const int width = app.mDisplay->mWidth;
    // The share of a cell's pixels in clear colour (channels apart by more than 40).
    const auto coloured = [&](const Rect& cell) {
        int count = 0;
        for (int y = cell.mY; y < cell.mY + cell.mHeight; ++y)
            for (int x = cell.mX; x < cell.mX + cell.mWidth; ++x) {
                const uint32_t p = screen[size_t(y) * size_t(width) + size_t(x)];
                const int r = int(p >> 16 & 0xFF), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                count += std::max({r, g, b}) - std::min({r, g, b}) > 40;
            }
        return double(count) / double(cell.mWidth * cell.mHeight);
    };
    for (int player = 0; player < 2; ++player) {
        for (int i = 0; i < 10; ++i) {
            const CharacterDialog::Entry& entry = dialog->mColumns[player][i];
            if (entry.selected) continue;
            SCOPED_TRACE(testing::Message() << "player " << player << ", character " << i);
            Rect cell = entry.button->GetBounds();
            cell.mX += dialog->mX;
            cell.mY += dialog->mY;
            if (i < 3)
                EXPECT_GT(coloured(cell), 0.15);
            else
                EXPECT_LT(coloured(cell), 0.1);
        }
    }
}

// A certificate asked for from the players' roster hides the roster, which hangs higher than the
// certificate reaches: no edge or chain of it shows. Cancelled, the certificate leaves the roster
// showing again.
TEST_F(GlintmoorAppPainting, TheRosterStepsAsideForItsCertificateAndComesBackOnCancel) {
    PaintingApp app;
    Start(app);
    if (HasFatalFailure()) return;
    AtTheMainMenu(app, "Wren", 50);
    app.ShowUserDialog();
    auto* roster = dynamic_cast<UserDialog*>(app.GetDialog(GlintmoorApp::kUserDialog));
    ASSERT_NE(roster, nullptr);
    RunUntil(
        app, [&] { return !roster->IsSliding(); }, 300);
    // Whether anything of the roster shows: moved far down, it leaves the screen as it was.
    const auto rosterShows = [&] {
        const std::vector<uint32_t> with = RepaintAll(app);
        const Rect at = roster->GetBounds();
        roster->SetBounds(at.mX, at.mY + 2000, at.mWidth, at.mHeight);
        const std::vector<uint32_t> without = RepaintAll(app);
        roster->SetBounds(at.mX, at.mY, at.mWidth, at.mHeight);
        return with != without;
    };
    ASSERT_TRUE(rosterShows());

    roster->OnButtonRelease(UserDialog::kCreateButton);
    NewUserDialog* certificate = SettledCertificate(app);
    ASSERT_NE(certificate, nullptr);
    ASSERT_FALSE(certificate->IsSliding());
    EXPECT_FALSE(rosterShows());

    app.OnDialogButtonRelease(GlintmoorApp::kNewUserDialog, Dialog::kNoButton);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kNewUserDialog), nullptr);
    RunUntil(
        app, [] { return false; }, 200);
    ASSERT_EQ(app.GetDialog(GlintmoorApp::kUserDialog), roster);
    EXPECT_TRUE(rosterShows());
}

// The name typed on the certificate stands in the middle of its line, short or long.
TEST_F(GlintmoorAppPainting, TheCertificatesNameIsCentredOnItsLine) {
    PaintingApp app;
    Start(app);
    if (HasFatalFailure()) return;
    app.ShowMainMenu();  // a first start: the certificate asks for a name
    NewUserDialog* certificate = SettledCertificate(app);
    ASSERT_NE(certificate, nullptr);
    const Rect at = certificate->GetBounds();
    const int centre = at.mX + at.mWidth / 2;
    EditWidget* field = certificate->mNameField;
    const int width = app.mDisplay->mWidth;
    for (const std::string name : {"Al", "Wren", "Bartholomew"}) {
        SCOPED_TRACE(name);
        field->SetContent("", false);
        for (char ch : name) field->OnChar(ch);
        ASSERT_EQ(field->mText, name);
        field->mCaretVisible = false;
        const std::vector<uint32_t> screen = RepaintAll(app);
        // The name's ink: dark blue on the paper, inside the field's outline.
        const Rect f = field->GetBounds();
        int left = INT_MAX, right = -1;
        for (int y = f.mY + 2; y < f.mY + f.mHeight - 2; ++y)
            for (int x = f.mX + 2; x < f.mX + f.mWidth - 2; ++x) {
                const uint32_t p = screen[size_t(y) * size_t(width) + size_t(x)];
                if (((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        ASSERT_GE(right, left);
        EXPECT_NEAR((left + right) / 2.0, centre, 2.0);
    }
}

// The dialogs of a list over buttons line their parts up in one column: the list's frame, the
// name field's frame (the field starts right of its word) and the buttons under them share their
// left and right edges, one above the other without touching.
TEST_F(GlintmoorAppPainting, ListFieldAndButtonsOfTheFileAndPlayerDialogsLineUp) {
    struct Parts {
        Rect list, field, firstButton, lastButton;
    };
    struct Case {
        const char* name;
        int id;
        std::function<void(PaintingApp&)> open;
        std::function<Parts(Dialog*)> parts;
    } cases[] = {
        {"replay files", GlintmoorApp::kReplayFileDialog, [](PaintingApp& app) { app.ShowReplayBrowser(); },
         [](Dialog* d) {
             auto* files = static_cast<ReplayFileDialog*>(d);
             return Parts{files->mFrame->GetBounds(), Grown(files->mNameField->GetBounds(), 8),
                          files->mRenameButton->GetBounds(), files->mDeleteButton->GetBounds()};
         }},
        {"players", GlintmoorApp::kUserDialog, [](PaintingApp& app) { app.ShowUserDialog(); },
         [](Dialog* d) {
             // The roster's parts are its children: its own coordinates.
             auto* roster = static_cast<UserDialog*>(d);
             const auto onScreen = [&](const Rect& r) { return Rect(r.mX + d->mX, r.mY + d->mY, r.mWidth, r.mHeight); };
             const Rect create = onScreen(roster->mCreateButton->GetBounds());
             return Parts{onScreen(roster->mFrame->GetBounds()), Rect(), create, create};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintingApp app;
        Start(app);
        if (HasFatalFailure()) return;
        AtTheMainMenu(app, "Wren", 50);
        c.open(app);
        auto* dialog = dynamic_cast<GlintDialog*>(app.GetDialog(c.id));
        ASSERT_NE(dialog, nullptr);
        RunUntil(
            app, [&] { return !dialog->IsSliding(); }, 300);
        ASSERT_FALSE(dialog->IsSliding());
        const Parts parts = c.parts(dialog);
        const int left = parts.firstButton.mX, right = parts.lastButton.mX + parts.lastButton.mWidth;
        EXPECT_EQ(parts.list.mX, left);
        EXPECT_EQ(parts.list.mX + parts.list.mWidth, right);
        const int below = parts.field.mWidth > 0 ? parts.field.mY : parts.firstButton.mY;
        EXPECT_LT(parts.list.mY + parts.list.mHeight, below);
        if (parts.field.mWidth == 0) continue;
        EXPECT_GT(parts.field.mX, left);
        EXPECT_EQ(parts.field.mX + parts.field.mWidth, right);
        EXPECT_LT(parts.field.mY + parts.field.mHeight, parts.firstButton.mY);
    }
}

}  // namespace

// The board's dialogs hang centred over the board. Under the dialogs that hold the board (the
// stage's introduction, the character's choice, the duel rules) the figure's box at the top stays
// empty and their chain runs down through it; under the others the figure shows, and their chain
// passes behind it: the screen shows the figure's own pixels where its face lies on the chain.
TEST_F(GlintmoorAppPainting, TheBoardsDialogsHangCentredWithTheirChainBehindTheFigure) {
    const Rect figure = CharacterMgr::FigureBox();
    struct Case {
        const char* name;
        int mode;  // 1 adventure: the stage's introduction opens; 2 quick play: the character's choice
        int id;
        std::function<void(PaintingApp&)> open;
        bool figureShown;
    } cases[] = {
        {"stage introduction", 1, GlintmoorApp::kStageDialogId, nullptr, false},
        {"character choice", 2, GlintmoorApp::kCharacterDialogId, nullptr, false},
        {"duel rules", 3, GlintmoorApp::kDuelRulesDialog, nullptr, false},
        {"board menu", 2, GlintmoorApp::kOptionsDialog, [](PaintingApp& app) { app.ShowOptionsDialog(); },
         true},
        {"save replay", 2, GlintmoorApp::kReplayFileDialog,
         [](PaintingApp& app) { app.OpenReplayFileDialog(app.GetBoard(), true, 0, false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintingApp app;
        StartAs(app, "Wren");
        if (HasFatalFailure()) return;
        app.mGameMode = c.mode;
        app.SetCurrentLevel(0, 0);
        app.ShowBoard(true);
        if (c.open) {
            // The character chosen as the level begins.
            GlintDialog* choice = SettledDialog(app, GlintmoorApp::kCharacterDialogId, 3000);
            ASSERT_NE(choice, nullptr);
            choice->OnButtonRelease(Dialog::kYesButton);
            ASSERT_TRUE(RunUntil(
                app, [&] { return app.GetDialogCount() == 0; }, 300));
            SettleBehindTheDialog(app);
            c.open(app);
        }
        GlintDialog* dialog = SettledDialog(app, c.id, 3000);
        ASSERT_NE(dialog, nullptr);
        EXPECT_LE(std::abs(dialog->mX + dialog->mWidth / 2 - 400), 1) << "centred";

        Board* board = app.GetBoard();
        const std::vector<uint32_t> screen = RepaintAll(app);
        EXPECT_EQ(board->characterMgr->drawnThisFrame, c.figureShown);
        // The same screen without the chain, with the figure and without it.
        dialog->mHangingConnector = false;
        const std::vector<uint32_t> withFigure = RepaintAll(app);
        const bool holding = board->blockingDialog;
        board->blockingDialog = true;
        const std::vector<uint32_t> withoutFigure = RepaintAll(app);
        board->blockingDialog = holding;
        dialog->mHangingConnector = true;
        // The links above the bracket, where they cross the figure's box.
        Rect links = DialogSlide::LinksArea(dialog->mWidth, dialog->mY, dialog->mSegmentSpacing,
                                            SkinImage("IMAGE_DLG_CONNECTOR"), SkinImage("IMAGE_DLG_SEGMENT"));
        links.mX += dialog->mX;
        links.mY += dialog->mY;
        const Rect crossing = links.Intersection(figure);
        ASSERT_GT(crossing.mWidth * crossing.mHeight, 0) << "the chain runs down through the figure's box";
        int face = 0, faceShown = 0, chainShown = 0;
        for (int y = crossing.mY; y < crossing.mY + crossing.mHeight; ++y) {
            for (int x = crossing.mX; x < crossing.mX + crossing.mWidth; ++x) {
                const size_t at = size_t(y) * 800 + size_t(x);
                const bool isFace = withFigure[at] != withoutFigure[at];
                face += isFace;
                faceShown += isFace && screen[at] == withFigure[at];
                chainShown += !isFace && screen[at] != withoutFigure[at];
            }
        }
        if (c.figureShown) {
            EXPECT_GT(chainShown, 0) << "the chain shows beside the figure";
            EXPECT_GT(face, 0) << "the figure's face lies where the chain runs";
            // (The figure's soft edge lies over the chain, which shows through it.)
            EXPECT_GE(faceShown, face * 9 / 10) << "the chain passes behind the figure";
        }
    }
}
