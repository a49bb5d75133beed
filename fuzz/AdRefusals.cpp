// The list of advertisement files that failed is read back from the player's folder, where anything
// may have become of it. Any text gives at most the bounded number of names, each a simple file
// name with the size it is known to have (0 when none is), and what is written of it reads back
// the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/online/AdRefusals.h"
#include "tovi/online/InternetManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Tovi::AdRefusals refusals;
    refusals.Parse(text);
    if (refusals.Size() > Tovi::AdRefusals::kMaxEntries || refusals.Changed()) std::abort();
    const std::string written = refusals.Format();
    size_t lines = 0;
    for (size_t at = 0; at < written.size(); ++lines) {
        const size_t end = written.find('\n', at);
        const std::string line = written.substr(at, end - at);
        const std::string name = line.substr(0, line.find(' '));
        if (!Tovi::InternetManager::IsSafeFileName(name) || !refusals.Failed(name) ||
            line != name + " " + std::to_string(refusals.KnownSize(name)))
            std::abort();
        at = end + 1;
    }
    if (lines != refusals.Size()) std::abort();
    Tovi::AdRefusals again;
    again.Parse(written);
    if (again.Format() != written) std::abort();
    return 0;
}
