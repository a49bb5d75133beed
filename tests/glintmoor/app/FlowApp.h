// The game run as the program runs it, for the tests that follow the player's paths: the
// application started on the built content (window, display and sound on SDL's dummy drivers, the
// music recorded), its loading run completed, one player, and the player's keys and clicks pushed
// as window events through the event queue, the window procedure and the widget manager.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "LevelPlay.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "tovi/graphics/ImageLib/Image.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/WidgetManager.h"

namespace ZuboTest {

using namespace Tovi;

// Updates a screen slide takes (the bound on what a path may take is kManyUpdates).
inline constexpr int kSlideUpdates = 20;

// The tracks the game starts, in order.
class RecordingMusic : public MusicInterface {
public:
    explicit RecordingMusic(std::vector<int>& started) : mStarted(started) {}
    bool LoadSong(int, const std::string&) override { return true; }
    void StartSong(int track, int, bool) override { mStarted.push_back(track); }

private:
    std::vector<int>& mStarted;
};

class FlowApp : public GlintmoorApp {
public:
    FlowApp() { mRegistryKey = "Test\\Flow"; }
    ~FlowApp() override { Shutdown(); }
    MusicInterface* CreateMusicInterface(uint32_t) override { return new RecordingMusic(tracks); }
    void FatalErrorNarrow(const std::string& text) override { errors += text + "\n"; }

    // Started and loaded, with Wren as the current player.
    void Start() override {
        Init();
        ASSERT_NE(mMainWindow, nullptr);
        LoadingThreadBody();
        mLoadingFinished = true;
        // A case before in the same player's folder left its player's file without a list of
        // players (each start makes its player anew): what the start tells of that, and the player
        // it listed again from the files, are no part of the paths under test.
        mPlayerNotices.clear();
        if (mProfileMgr.Find("Wren")) mProfileMgr.Reset();
        mCurrentPlayer = mProfileMgr.CreateProfile("Wren");
        ASSERT_NE(mCurrentPlayer, nullptr);
    }
    // A quick-play board on the first level, settled in place.
    void AtBoard() {
        mGameMode = 2;
        SetCurrentLevel(0, 0);
        ShowBoard(true);
        Updates(kSlideUpdates);
    }
    // Application updates as the main loop runs them.
    void Updates(int count) {
        for (int i = 0; i < count; ++i) {
            UpdateApp();
            ProcessDeferredDeletes();
        }
    }
    bool RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < kManyUpdates && !done(); ++i) Updates(1);
        return done();
    }
    // The main menu, settled, with nothing but the menu's track recorded.
    void AtMainMenu() {
        ShowMainMenu();
        Updates(kSlideUpdates);
        tracks.clear();
    }

    // ---- The player's input, as window events ----
    uint32_t WindowId() { return SDL_GetWindowID(mMainWindow->Native()); }
    void Pump() {
        DrainWindowMessages();
        ProcessDeferredMessages(false);
        ProcessDeferredDeletes();
    }
    void PushKey(bool down, SDL_Keycode key, uint16_t mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = WindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // A key pressed and released; a letter or Space also types itself, as the keyboard does.
    void Press(SDL_Keycode key) {
        PushKey(true, key);
        if ((key >= 'a' && key <= 'z') || key == SDLK_SPACE) {
            SDL_Event text{};
            text.type = SDL_TEXTINPUT;
            text.text.windowID = WindowId();
            text.text.text[0] = char(key);
            SDL_PushEvent(&text);
        }
        PushKey(false, key);
        Pump();
    }
    // A key pressed and released with the modifiers held (Shift, say), typing the text.
    void PressTyping(SDL_Keycode key, uint16_t mod, const char* typed) {
        PushKey(true, key, mod);
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        text.text.windowID = WindowId();
        std::snprintf(text.text.text, sizeof text.text.text, "%s", typed);
        SDL_PushEvent(&text);
        PushKey(false, key, mod);
        Pump();
    }
    // A key pressed with Ctrl held: the control character it types comes with it.
    void PressCtrl(SDL_Keycode key) {
        PushKey(true, SDLK_LCTRL, KMOD_LCTRL);
        PushKey(true, key, KMOD_LCTRL);
        PushKey(false, key, KMOD_LCTRL);
        PushKey(false, SDLK_LCTRL);
        Pump();
    }
    // A click with Ctrl held.
    void CtrlClick(int x, int y) {
        PushKey(true, SDLK_LCTRL, KMOD_LCTRL);
        Pump();
        Click(x, y);
        PushKey(false, SDLK_LCTRL);
        Pump();
    }
    void PushMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = WindowId();
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    void Click(int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        PushMove(x, y);
        for (bool down : {true, false}) {
            SDL_Event b{};
            b.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            b.button.windowID = WindowId();
            b.button.button = button;
            b.button.state = down ? SDL_PRESSED : SDL_RELEASED;
            b.button.clicks = 1;
            b.button.x = x;
            b.button.y = y;
            SDL_PushEvent(&b);
        }
        Pump();
    }
    // The middle of a widget on the screen (a child's place is its parent's plus its own).
    static Point Centre(Widget* widget) {
        Point at(widget->mWidth / 2, widget->mHeight / 2);
        for (WidgetContainer* w = widget; w; w = w->mParent) {
            at.mX += w->mX;
            at.mY += w->mY;
        }
        return at;
    }
    void ClickCentre(Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const Point at = Centre(widget);
        Click(at.mX, at.mY);
    }
    Widget* Focus() { return mWidgetManager->mFocusWidget; }
    // The dialog of the id once it has come and come to rest; null when none comes.
    GlintDialog* AtRest(int id) {
        if (!RunUntil([&] { return GetDialog(id) != nullptr; })) return nullptr;
        auto* dialog = dynamic_cast<GlintDialog*>(GetDialog(id));
        if (!dialog || !RunUntil([&] { return !dialog->IsSliding(); })) return nullptr;
        return dialog;
    }
    // The player's shot at a point of the field, once the ball is loaded; true when it has ended.
    bool Shoot(int x, int y) {
        LogicMgr& rules = *mBoard->logicMgr;
        if (!RunUntil([&] { return rules.state == LogicMgr::kStateAiming && rules.fireLock == 0; }))
            return false;
        PushMove(x, y);  // the pointer over the field aims
        Pump();
        Updates(2);
        const int shots = rules.shotStats[0].mShots;
        Click(x, y);
        return RunUntil([&] {
            return rules.shotStats[0].mShots > shots &&
                   (rules.state == LogicMgr::kStateAiming || rules.state == LogicMgr::kStateLevelOver);
        });
    }

    // ---- What the player sees ----
    // The whole screen painted afresh, as the display would show it.
    MemoryImage& Painted() {
        for (Widget* widget : mWidgetManager->Children()) widget->InvalidateFull();
        mWidgetManager->PaintDirty();
        return *dynamic_cast<MemoryImage*>(mWidgetManager->mScreenImage);
    }
    // Keeps a picture as test-artifacts/player_faults/<name>.png, to look at.
    static void Keep(MemoryImage& screen, const std::string& name) {
        const std::filesystem::path folder = std::filesystem::path(ZUBO_TEST_ARTIFACTS) / "player_faults";
        std::filesystem::create_directories(folder);
        std::unique_ptr<ImageLib::Image> copy = ImageLib::Image::Create(screen.GetWidth(), screen.GetHeight());
        ASSERT_NE(copy, nullptr);
        for (size_t i = 0; i < copy->PixelCount(); ++i) copy->GetBits()[i] = screen.GetPixels()[i] | 0xFF000000u;
        EXPECT_TRUE(ImageLib::SavePNGFile((folder / (name + ".png")).string(), *copy));
    }
    // The screen as it stands now, kept under the name.
    void KeepScreen(const std::string& name) { Keep(Painted(), name); }
    // The pixels of the whole screen painted afresh (800 x 600, row by row).
    std::vector<uint32_t> PaintedPixels() {
        MemoryImage& screen = Painted();
        return std::vector<uint32_t>(screen.GetPixels(),
                                     screen.GetPixels() + size_t(screen.GetWidth()) * size_t(screen.GetHeight()));
    }
    // The smallest rectangle of area that holds every pixel that differs between two paintings of
    // the screen; empty when none does.
    static Rect ChangedArea(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, const Rect& area) {
        int left = area.mX + area.mWidth, top = area.mY + area.mHeight, right = area.mX - 1, bottom = area.mY - 1;
        for (int y = area.mY; y < area.mY + area.mHeight; ++y)
            for (int x = area.mX; x < area.mX + area.mWidth; ++x) {
                if (a[size_t(y) * 800 + size_t(x)] == b[size_t(y) * 800 + size_t(x)]) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        return right < left ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
    }

    // The first adventure level after (stage 0, level 0) whose introduction the stage table gives.
    const LevelInfo* FirstLevelWithIntroduction() {
        for (int s = 0; s < mStageMgr.GetStageCount(); ++s)
            for (int l = 0; StageInfo* stage = mStageMgr.GetStage(s); ++l) {
                const LevelInfo* level = stage->GetLevel(l);
                if (!level) break;
                if ((s > 0 || l > 0) && !level->mIntroText.empty()) return level;
            }
        return nullptr;
    }

    std::vector<int> tracks;
    std::string errors;
};

// A dialog the player meets, and the steps that lead to it in a started game.
struct DialogOnTheWay {
    const char* what;
    int id;
    std::function<void(FlowApp&)> steps;
    // The game started, the steps taken and the dialog come to rest; null when it did not come.
    GlintDialog* Open(FlowApp& app) const {
        app.Start();
        steps(app);
        return app.AtRest(id);
    }
};

}  // namespace ZuboTest
