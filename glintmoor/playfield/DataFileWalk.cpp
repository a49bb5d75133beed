/*
 * Runs the caller's walk over one data file and turns a ParserException from opening or walking
 * into the returned error text; other exception types pass through to the caller.
 */
#include "glintmoor/playfield/DataFileWalk.h"

#include "tovi/core/ParserException.h"

namespace Tovi {

std::string WalkDataFile(const std::string& path, const DataFileParser::FileReader& reader,
                         const std::string& errorPrefix, const std::function<void(DataFileParser&)>& walk) {
    DataFileParser parser(true);
    if (reader) parser.SetFileReader(reader);
    try {
        if (parser.OpenFile(path, true)) walk(parser);
    } catch (const ParserException&) {
    }
    return parser.ErrorText().empty() ? std::string() : errorPrefix + parser.ErrorText();
}

}  // namespace Tovi
