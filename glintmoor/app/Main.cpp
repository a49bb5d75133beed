// Program entry of Zubo.
#include <cstdio>
#include <cstring>

#include <filesystem>
#include <string>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "tovi/app/CrashReportMode.h"
#include "tovi/app/ToviApp.h"
#include "tovi/online/CrashReporter.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"

int main(int argc, char** argv) {
    // Answered before anything starts: no display, no player's folder, no lock.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-version") == 0) {
            std::fputs(Tovi::ToviApp::VersionInfo("Zubo", ZUBO_VERSION).c_str(), stdout);
            return 0;
        }
    }
    // Started again after a crash: the report window, and nothing else.
    if (argc > 1 && std::strcmp(argv[1], Tovi::CrashReporter::kReportModeOption) == 0) {
        Tovi::CrashReporter::ReportModeSettings settings;
        if (!Tovi::CrashReporter::ParseReportModeArguments(std::vector<std::string>(argv + 1, argv + argc),
                                                           settings))
            return 1;
        return Tovi::CrashReportMode(settings).Run();
    }
    {
        // The product's own name on a report of a crash even before the
        // application exists.
        Tovi::CrashReporter::ProductName() = "Zubo";
        Tovi::CrashReporter::ProductVersion() = ZUBO_VERSION;
        std::error_code ec;
        std::filesystem::create_directories(Tovi::Platform::Paths::UserDir(), ec);
        Tovi::CrashReporter::Install(
            (Tovi::Platform::Paths::UserDir() / Tovi::CrashReporter::kReportFileName).string(),
            Tovi::Platform::Paths::ProgramPath().string());
    }
    Tovi::Platform::CommandLine::Set(argc, argv);
    int code = 0;
    {
        Tovi::GlintmoorApp app;
        app.Init();
        app.Start();
        app.Shutdown();
        code = app.ExitCode();
    }
    // Else non-zero when the settings or the player's data could not be saved.
    return code != 0 ? code : Tovi::Platform::SaveFailures::ExitCode();
}
