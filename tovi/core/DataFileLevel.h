#pragma once
#include <cstddef>
#include <string>

namespace Tovi {

// One open file of a data-file parse: the opened file or one it includes.
struct DataFileLevel {
    std::string text;  // the whole file, CR LF read as LF
    size_t position = 0;
    int line = 1;           // raised by each line feed read
    std::string name;       // file-name part of the path, for error texts
    std::string directory;  // includes of this file resolve against it ("" or ending in '/')
};

}  // namespace Tovi
