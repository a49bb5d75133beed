// The game idling at its main menu, measured by bench/idle_cpu.sh beside the
// do-nothing program: the game's program, with the loading screen's Play button
// taken for the player as soon as loading has completed. A run without players
// (a fresh folder) makes one first, so the menu is not covered by the new
// player's name entry and its blinking caret; ZUBO_IDLE_NEW_PLAYER=1 keeps
// that dialog.
#include <cstdlib>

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

private:
    bool mMenuShown = false;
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
