// The game idling at its main menu, measured by bench/idle_cpu.sh beside the
// do-nothing program: the game's program, with the loading screen's Play button
// taken for the player as soon as loading has completed. A run without players
// (a fresh folder) makes one first, so the menu is not covered by the new
// player's name entry and its blinking caret; ZUBO_IDLE_NEW_PLAYER=1 keeps
// that dialog. With ZUBO_IDLE_EXIT_AT_MENU=1 the program prints the wall clock
// (nanoseconds since the epoch) and its resident memory when the main menu's
// first frame has been presented, and ends (bench/start_to_menu.sh).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "tovi/platform/CommandLine.h"

namespace {

class MenuApp : public Tovi::GlintmoorApp {
public:
    void UpdateApp() override {
        GlintmoorApp::UpdateApp();
        if (mMenuShown || !mLoadingCompletionHandled) return;
        mMenuShown = true;
        if (!mCurrentPlayer && !std::getenv("ZUBO_IDLE_NEW_PLAYER"))
            mCurrentPlayer = mProfileMgr.CreateProfile("Idle");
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
    bool mMenuShown = false;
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
