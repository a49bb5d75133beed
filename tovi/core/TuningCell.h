#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <string>

namespace Tovi {

// The value that a reparse of the sources stored for one tuning use. Created
// at the use's first access and never freed. The fields are atomics: the
// reparse writes them on the main thread while other threads read them.
struct TuningCell {
    std::atomic<bool> set{false};
    std::atomic<int32_t> integer{0};
    std::atomic<double> floating{0.0};
    std::atomic<const char*> text{""};
    // Every text stored (written under the tuning lock), kept so that a
    // pointer once handed out stays valid.
    std::deque<std::string> texts;
};

}  // namespace Tovi
