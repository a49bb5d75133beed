// The system's file dialog answers on its standard output: UTF-8 paths, one a
// line. Any answer gives nothing or a path in the caller's form; several
// names give their folder, then the names, each ended by a zero byte, with
// one more zero byte at the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/platform/FileDialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tovi::Platform::FileDialog;
    const std::string answer(reinterpret_cast<const char*>(data), size);
    std::string one;
    if (FileDialog::ParseZenityOutput(answer, false, one)) {
        if (one.empty() || one.find('\n') != std::string::npos) std::abort();
    }
    std::string several;
    if (FileDialog::ParseZenityOutput(answer, true, several)) {
        // One name is given as the single dialog gives it; a list ends in two
        // zero bytes (the last name's and the list's).
        const bool list =
            several.size() >= 2 && several.compare(several.size() - 2, 2, std::string(2, '\0')) == 0;
        if (several != one && !list) std::abort();
    }
    return 0;
}
