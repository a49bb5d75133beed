#pragma once

#include <string>

namespace Tovi {

// The fonts that floating texts may name by resource id (12..14 and 22..41); the ids are fixed
// because board states store them. 22 is "FONT_PLAIN".
constexpr int kPlainFontId = 22;

// Whether id names one of those fonts.
bool IsTextFontId(int id);
// The resource name of a text font id; empty for any other id.
std::string TextFontName(int id);
// The id of a text font's resource name; kPlainFontId for any other name.
int TextFontId(const std::string& name);

}  // namespace Tovi
