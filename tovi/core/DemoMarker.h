#pragma once
#include <cstdint>
#include <string>

namespace Tovi {

// A named position of a demo: the update count it marks.
struct DemoMarker {
    std::string name;
    int32_t updateCount = 0;
};

}  // namespace Tovi
