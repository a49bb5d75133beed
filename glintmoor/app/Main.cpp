// Program entry of Zubo.
#include <cstdio>
#include <cstring>

#include "glintmoor/app/GlintmoorApp.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/SaveFailures.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-version") == 0) {
            std::printf("Zubo %s\n", ZUBO_VERSION);
            return 0;
        }
    }
    Tovi::Platform::CommandLine::Set(argc, argv);
    {
        Tovi::GlintmoorApp app;
        app.Init();
        app.Start();
        app.Shutdown();
    }
    // Non-zero when the settings or the player's data could not be saved.
    return Tovi::Platform::SaveFailures::ExitCode();
}
