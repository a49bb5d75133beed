// The command line is outside input. Any text splits into options (a name,
// and a value after '='), which never hold the grouping quotes; and the
// arguments of a process, joined the way the program joins them, read back
// as the same options (up to a value without a name, which swallows the
// rest).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "FuzzArguments.h"
#include "FuzzFolder.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"

namespace fs = std::filesystem;

namespace {

// Records each option; the known ones also take effect (numbered demos are
// looked up in an empty folder), but not the deliberate crash nor the fatal
// error of an unknown option.
class App : public Tovi::ToviAppBase {
public:
    void HandleCommandLineParam(const std::string& name, const std::string& value) override {
        options.emplace_back(name, value);
        if (name == "-play" || name == "-record" || name == "-recnum" || name == "-playnum" ||
            name == "-demofile" || name == "-screensaver")
            ToviAppBase::HandleCommandLineParam(name, value);
    }
    std::vector<std::pair<std::string, std::string>> options;
};

App& TheApp() {
    static App* app = [] {
        Tovi::Platform::Log::SetQuiet(true);
        const fs::path folder = FuzzFolder::Make("fuzz-cmdline");
        Tovi::Platform::Paths::SetUserDir(folder);
        Tovi::Platform::Paths::SetContentDir(folder);
        return new App();
    }();
    return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    App& app = TheApp();
    const std::string text(reinterpret_cast<const char*>(data), size);

    app.options.clear();
    Tovi::Platform::CommandLine::SetText(text);
    app.ReadCommandLine();
    for (const auto& [name, value] : app.options)
        if (name.empty() || name.find('"') != std::string::npos || value.find('"') != std::string::npos)
            std::abort();

    // The same bytes as the arguments of a process, one a line.
    const std::vector<std::string> arguments = FuzzArguments::Split(text);
    std::vector<std::pair<std::string, std::string>> expected;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument.find('"') != std::string::npos || argument.find('\0') != std::string::npos) return 0;
        if (i == 0) continue;
        const size_t equals = argument.find('=');
        std::string name = argument.substr(0, equals), value;
        if (equals != std::string::npos)
            for (char c : argument.substr(equals + 1))
                if (c != '=') value += c;
        if (!name.empty()) expected.emplace_back(name, value);
    }
    // A value without a name carries over and swallows the options after it.
    for (size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i][0] == '=') {
            size_t named = 0;
            for (size_t j = 1; j < i; ++j) named += arguments[j][0] != '=' && !arguments[j].empty();
            expected.resize(named);
            break;
        }
    app.options.clear();
    Tovi::Platform::CommandLine::Set(arguments);
    app.ReadCommandLine();
    Tovi::Platform::CommandLine::Set(std::vector<std::string>());
    if (app.options != expected) std::abort();
    return 0;
}
