/*
 * Reads comma-separated values through a DataFileValueReader and appends them to the caller's
 * list, going on only while a comma follows.
 */
#include "glintmoor/playfield/DataValueLists.h"

#include "tovi/core/DataFileValueReader.h"

namespace Tovi {

bool ReadStringValues(DataFileValueReader& reader, std::vector<std::string>& list, bool clearFirst) {
    if (clearFirst) list.clear();
    for (;;) {
        reader.SkipSpaces();
        // Accepts a trailing comma: after the comma in "a," the loop ends here with one entry.
        if (reader.AtEnd()) break;
        std::string value;
        if (!reader.ReadStringInto(value, true, true)) break;
        list.push_back(std::move(value));
        reader.SkipSpaces();
        if (!reader.MatchChar(',')) break;
    }
    return true;
}

bool ReadIntValues(DataFileValueReader& reader, std::vector<int32_t>& list, bool clearFirst) {
    if (clearFirst) list.clear();
    for (;;) {
        int32_t value = reader.ReadInt();
        // Values read before the failing one stay in the list.
        if (reader.HasError()) return false;
        list.push_back(value);
        reader.SkipSpaces();
        if (!reader.MatchChar(',')) break;
    }
    return true;
}

}  // namespace Tovi
