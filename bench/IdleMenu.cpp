// The game idling at its main menu, measured by bench/idle_cpu.sh beside the
// do-nothing program: the game's program, with the loading screen's Play button
// taken for the player as soon as loading has completed. A run without players
// (a fresh folder) makes one first, so the menu is not covered by the new
// player's name entry and its blinking caret. ZUBO_IDLE_SCENE picks another
// still screen: "newplayer" keeps the name entry (as ZUBO_IDLE_NEW_PLAYER=1
// does), "character" starts a quick play of the first level, whose "Choose
// Character" dialog then stays up over the board (the bucket moving behind
// it), "paused" plays the first level without a player (so no dialog opens)
// and pauses it six seconds after it was shown, "editor" opens the level
// editor over the first level (as "-editor" does) and leaves it untouched.
// "options" opens the options dialog over the main menu. "aim" goes on from "character": it takes
// Play in the dialog once it has come to rest and leaves the player aiming at the first shot, the
// pointer sweeping to and fro across the field (a sweep in four seconds, a step each update, as a
// player turns the launcher) and never firing. ZUBO_IDLE_SCALING=sharp or smooth sets the scaling as the player would choose it
// in Options (bench/aim_cpu.sh). Every half second it
// prints the song that plays ("music: music/2.mp3", or "music: none"), for the
// yardstick that plays the same (bench/idle_cpu.sh).
// With ZUBO_IDLE_EXIT_AT_MENU=1 the program goes the player's way instead
// (bench/start_to_menu.sh): it waits on the loading screen until the Play
// button is shown, clicks it as soon as a frame has shown it, and ends once the
// main menu has slid in and stands still. It prints the wall clock
// (nanoseconds since the epoch) of the frames that showed the loading screen
// first, the Play button first and the settled main menu first, of the
// loading's completion, and its resident memory at the main menu.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/app/ResourceTable.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "tovi/graphics/ActiveFontLayer.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/platform/CommandLine.h"

namespace {

class MenuApp : public Tovi::GlintmoorApp {
public:
    void UpdateApp() override {
        GlintmoorApp::UpdateApp();
        if (mUpdateCount % 50 == 0) NoteMusic();
        if (mBoardShownAt != 0 && mBoard && !mBoard->IsPaused() && mUpdateCount - mBoardShownAt == 600)
            mBoard->SetPaused(true);
        if (mScene == "aim" && !mAiming) {
            auto* dialog = dynamic_cast<Tovi::GlintDialog*>(GetDialog(kCharacterDialogId));
            if (dialog && !dialog->IsSliding()) {
                dialog->OnButtonRelease(Tovi::Dialog::kYesButton);
                mAiming = true;
            }
        } else if (mAiming && mWidgetManager && GetDialogCount() == 0) {
            const int step = int(mUpdateCount % 800), along = step < 400 ? step : 800 - step;
            mWidgetManager->OnMouseMove(200 + along, 380);
        }
        if (mMenuShown || !mLoadingCompletionHandled) return;
        mMenuShown = true;
        if (const char* scaling = std::getenv("ZUBO_IDLE_SCALING")) SetSmoothScaling(std::string(scaling) == "smooth");
        if (!mCurrentPlayer && mScene != "newplayer" && mScene != "paused" && mScene != "editor")
            mCurrentPlayer = mProfileMgr.CreateProfile("Idle");
        if (mExitAtMenu) {
            Note("loaded");
            return;  // the player's way: through the loading screen's Play button
        }
        if (mScene == "character" || mScene == "aim" || mScene == "paused" || mScene == "editor") {
            mGameMode = 2;
            mOpenEditor = mScene == "editor";
            SetCurrentLevel(0, 0);
            ShowBoard(true);
            if (mScene == "paused") mBoardShownAt = mUpdateCount;
            return;
        }
        ShowMainMenu();
        if (mScene == "options") ShowOptionsDialog();
    }

    bool DrawFrame() override {
        const bool presented = GlintmoorApp::DrawFrame();
        if (presented && mExitAtMenu && !mQuit) FollowThePlayersWay();
        return presented;
    }

private:
    // After a presented frame: notes what it showed first, clicks Play once a frame has shown it
    // and ends at the first frame of a settled main menu.
    void FollowThePlayersWay() {
        if (mLoadingScreen && !mLoadingScreenShown) {
            mLoadingScreenShown = true;
            Note("loading screen");
        }
        Tovi::GlintButton* play = mLoadingScreen ? mLoadingScreen->mPlayButton : nullptr;
        if (play && play->mVisible && !mPlayClicked && mWidgetManager) {
            mPlayClicked = true;
            Note("play shown");
            const Tovi::Point at = play->AbsolutePosition();
            const int x = at.mX + play->mWidth / 2, y = at.mY + play->mHeight / 2;
            mWidgetManager->OnMouseMove(x, y);
            mWidgetManager->OnMouseDown(x, y, 1);
            mWidgetManager->OnMouseUp(x, y, 1);
        }
        if (mMainMenu && !mWidgetMover.FindEntry(mMainMenu, false) && !mLoadingScreen) {
            std::string rss;
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmRSS:", 0) == 0) rss = line.substr(6);
            Note("menu at rest", rss);
            NotePictureMemory();
            mShutdownRequested = true;
        }
    }

    // What the pictures and fonts hold: their pixels and the tables the software blits make of them.
    void NotePictureMemory() {
        std::set<const Tovi::Image*> fontLayers;
        for (const Tovi::ResourceEntry& entry : Tovi::kResourceTable) {
            if (entry.kind != Tovi::ResourceKind::Font) continue;
            auto* font = dynamic_cast<Tovi::ImageFont*>(*static_cast<Tovi::Font**>(Tovi::GetResourceVariable(entry.id)));
            if (font)
                for (const auto& layer : font->mActiveLayers) fontLayers.insert(layer->mImage);
        }
        ImageMemory all, fonts;
        {
            std::lock_guard<std::recursive_mutex> lock(GetDisplayLock());
            for (Tovi::MemoryImage* image : ImageSet()) {
                const ImageMemory m = MemoryOfImage(image);
                for (ImageMemory* sum : {&all, &fonts}) {
                    if (sum == &fonts && !fontLayers.count(image)) continue;
                    sum->pixels += m.pixels + m.palette;
                    sum->nativeAlpha += m.nativeAlpha;
                    sum->rlAlpha += m.rlAlpha + m.rlAdditive;
                    sum->surface += m.surface + m.texture;
                }
            }
        }
        for (const auto& [name, sum] : {std::pair{"pictures", all}, std::pair{"fonts", fonts}})
            std::printf("%s: %lld kB pixels, %lld kB display-format copies, %lld kB run tables, %lld kB surfaces\n",
                        name, static_cast<long long>(sum.pixels / 1024), static_cast<long long>(sum.nativeAlpha / 1024),
                        static_cast<long long>(sum.rlAlpha / 1024), static_cast<long long>(sum.surface / 1024));
        std::fflush(stdout);
    }

    // The song playing, when it changed.
    void NoteMusic() {
        std::string playing = "none";
        for (int track = 0; mMusicInterface && track < kSongCount; ++track)
            if (mMusicInterface->IsSongPlaying(track))
                playing = track == 0 ? "music/odetojoy.ogg" : "music/" + std::to_string(track) + ".mp3";
        if (playing == mMusic) return;
        mMusic = playing;
        std::printf("music: %s\n", playing.c_str());
        std::fflush(stdout);
    }

    static void Note(const char* what, const std::string& resident = {}) {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%s at %lld ns%s%s\n", what, static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                    resident.empty() ? "" : ", resident", resident.c_str());
        std::fflush(stdout);
    }

    static std::string Scene() {
        if (const char* scene = std::getenv("ZUBO_IDLE_SCENE")) return scene;
        return std::getenv("ZUBO_IDLE_NEW_PLAYER") ? "newplayer" : "menu";
    }

    const std::string mScene = Scene();
    bool mMenuShown = false;
    bool mAiming = false;
    int mBoardShownAt = 0;
    bool mLoadingScreenShown = false;
    bool mPlayClicked = false;
    std::string mMusic;
    const bool mExitAtMenu = std::getenv("ZUBO_IDLE_EXIT_AT_MENU") != nullptr;
};

}  // namespace

int main(int argc, char** argv) {
    Tovi::Platform::CommandLine::Set(argc, argv);
    MenuApp app;
    app.Init();
    app.Start();
    app.Shutdown();
    return 0;
}
