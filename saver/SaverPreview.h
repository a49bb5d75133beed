#pragma once
#include <cstdint>

namespace Tovi {

// Shows the launcher's picture over the whole of a window until the program
// is asked to end: the window of the system's screen-saver chooser (its X
// window id), or a small window of its own when none is given.
class SaverPreview {
public:
    // False when no window could be had (the reason went to standard error).
    static bool Show(uint64_t window);
};

}  // namespace Tovi
