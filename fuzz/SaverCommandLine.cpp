// The launcher's command line is outside input: any arguments give a known
// mode, and a window only for a preview.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzArguments.h"
#include "saver/SaverCommandLine.h"

// Feeds the same bytes to three parsers: split into arguments, whole as a mode text, and whole as
// a window id; a result out of bounds aborts, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> args = FuzzArguments::Split(text);
    // With two or more arguments, the last one is also tried alone, as Parse's second parameter
    // beside an empty list.
    const std::string xWindow = args.size() > 1 ? args.back() : std::string();
    for (const Tovi::SaverCommandLine& line :
         {Tovi::SaverCommandLine::Parse(args), Tovi::SaverCommandLine::Parse({}, xWindow)}) {
        if (line.mode < Tovi::SaverCommandLine::kConfigure || line.mode > Tovi::SaverCommandLine::kRemove)
            std::abort();
        // One-way check: a preview whose window is 0 passes.
        if (line.window != 0 && line.mode != Tovi::SaverCommandLine::kPreview) std::abort();
    }
    const int mode = Tovi::SaverCommandLine::ParseSaverMode(text);
    if (mode < 0 || mode > Tovi::SaverCommandLine::kPassword) std::abort();
    // The result is dropped because no value is wrong here; only a fault while parsing counts.
    Tovi::SaverCommandLine::ParseWindowId(text);
    return 0;
}
