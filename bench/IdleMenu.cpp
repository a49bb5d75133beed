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
// With ZUBO_IDLE_EXIT_AT_MENU=1 the program prints the wall clock
// (nanoseconds since the epoch) and its resident memory when the main menu's
// first frame has been presented, and ends (bench/start_to_menu.sh).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "tovi/platform/CommandLine.h"

namespace {

class MenuApp : public Tovi::GlintmoorApp {
public:
    void UpdateApp() override {
        GlintmoorApp::UpdateApp();
        if (mBoardShownAt != 0 && mBoard && !mBoard->IsPaused() && mUpdateCount - mBoardShownAt == 600)
            mBoard->SetPaused(true);
        if (mMenuShown || !mLoadingCompletionHandled) return;
        mMenuShown = true;
        if (!mCurrentPlayer && mScene != "newplayer" && mScene != "paused" && mScene != "editor")
            mCurrentPlayer = mProfileMgr.CreateProfile("Idle");
        if (mScene == "character" || mScene == "paused" || mScene == "editor") {
            mGameMode = 2;
            mOpenEditor = mScene == "editor";
            SetCurrentLevel(0, 0);
            ShowBoard(true);
            if (mScene == "paused") mBoardShownAt = mUpdateCount;
            return;
        }
        ShowMainMenu();
    }

    bool DrawFrame() override {
        const bool presented = GlintmoorApp::DrawFrame();
        if (presented && mMenuShown && mExitAtMenu && !mQuit) {
            timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            std::string rss;
            std::ifstream status("/proc/self/status");
            for (std::string line; std::getline(status, line);)
                if (line.rfind("VmRSS:", 0) == 0) rss = line.substr(6);
            std::printf("menu frame at %lld ns, resident%s\n",
                        static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, rss.c_str());
            std::fflush(stdout);
            mShutdownRequested = true;
        }
        return presented;
    }

private:
    static std::string Scene() {
        if (const char* scene = std::getenv("ZUBO_IDLE_SCENE")) return scene;
        return std::getenv("ZUBO_IDLE_NEW_PLAYER") ? "newplayer" : "menu";
    }

    const std::string mScene = Scene();
    bool mMenuShown = false;
    int mBoardShownAt = 0;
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
