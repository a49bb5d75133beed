// The game idling at its main menu, measured by bench/idle_cpu.sh beside the
// do-nothing program: the game's program, with the loading screen's Play button
// taken for the player as soon as loading has completed.
#include "glintmoor/app/GlintmoorApp.h"
#include "tovi/platform/CommandLine.h"

namespace {

class MenuApp : public Tovi::GlintmoorApp {
public:
    void UpdateApp() override {
        GlintmoorApp::UpdateApp();
        if (mMenuShown || !mLoadingCompletionHandled) return;
        mMenuShown = true;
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
