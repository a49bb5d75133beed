// Program entry of Zubo.
#include <cstdio>
#include <cstring>

#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-version") == 0) {
            std::printf("Zubo %s\n", ZUBO_VERSION);
            return 0;
        }
    }
    Tovi::Platform::Log::Write("Zubo " ZUBO_VERSION " starting; content in " +
                               Tovi::Platform::Paths::ContentDir().string() + "\n");
    Tovi::Platform::Log::Write("The game itself is not built yet: nothing to show.\n");
    return 0;
}
