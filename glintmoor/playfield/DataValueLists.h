// Comma-separated lists in the values of the game's data files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tovi {

class DataFileValueReader;

// Strings, each quoted or an unquoted word ending at white space or a comma, trimmed; the list is
// emptied first when asked. Always true (a reader that throws raises its error instead).
bool ReadStringValues(DataFileValueReader& reader, std::vector<std::string>& list, bool clearFirst);
// Integers; false as soon as one cannot be read.
bool ReadIntValues(DataFileValueReader& reader, std::vector<int32_t>& list, bool clearFirst);

}  // namespace Tovi
