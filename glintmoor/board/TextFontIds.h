#pragma once

#include <string>

namespace Tovi {

// The fonts that floating texts may name by resource id (12..14 and 22..41); the ids are fixed
// because board states store them. 22 is "FONT_PLAIN".
constexpr int kPlainFontId = 22;
// The fonts the rules write in.
constexpr int kFontOverload16 = 12;
constexpr int kFontOverload16Outline = 13;
constexpr int kFontOverload12Outline = 36;
constexpr int kFontOverload24Outline = 37;
constexpr int kFontOverload24Grad2 = 39;

// Whether id names one of those fonts.
bool IsTextFontId(int id);
// The resource name of a text font id; empty for any other id.
std::string TextFontName(int id);

}  // namespace Tovi
