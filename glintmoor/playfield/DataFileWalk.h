#pragma once

#include <functional>
#include <string>

#include "tovi/core/DataFileParser.h"

namespace Tovi {

// Opens path with a parser that throws on errors (reading files through reader when it is set),
// runs walk on it and catches what it raises. Returns "" when the whole file was read, else
// errorPrefix followed by the parser's error text with its file and line.
std::string WalkDataFile(const std::string& path, const DataFileParser::FileReader& reader,
                         const std::string& errorPrefix, const std::function<void(DataFileParser&)>& walk);

}  // namespace Tovi
