#pragma once
#include <string>

namespace Tovi {

// An open group of a data file: "Type [label] {".
struct DataFileGroup {
    std::string type;
    std::string label;
};

}  // namespace Tovi
