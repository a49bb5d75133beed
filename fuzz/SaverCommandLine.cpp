// The launcher's command line is outside input: any arguments give a known
// mode, and a window only for a preview.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "saver/SaverCommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string xWindow = args.size() > 1 ? args.back() : std::string();
    for (const Tovi::SaverCommandLine& line :
         {Tovi::SaverCommandLine::Parse(args), Tovi::SaverCommandLine::Parse({}, xWindow)}) {
        if (line.mode < Tovi::SaverCommandLine::kConfigure || line.mode > Tovi::SaverCommandLine::kRemove)
            std::abort();
        if (line.window != 0 && line.mode != Tovi::SaverCommandLine::kPreview) std::abort();
    }
    const int mode = Tovi::SaverCommandLine::ParseSaverMode(text);
    if (mode < 0 || mode > Tovi::SaverCommandLine::kPassword) std::abort();
    Tovi::SaverCommandLine::ParseWindowId(text);
    return 0;
}
