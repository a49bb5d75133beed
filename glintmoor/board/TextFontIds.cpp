/*
 * Maps two separate runs of font ids onto two name tables, subtracting a run's first id to get the
 * table index. Both functions use the same range tests, so an id is accepted exactly when it has a
 * name.
 */
#include "glintmoor/board/TextFontIds.h"

namespace Tovi {

namespace {

const char* const kLowFonts[] = {"FONT_OVERLOAD16", "FONT_OVERLOAD16OUTLINE", "FONT_OVERLOAD16OUTLINE2"};
// An entry's position is its id less kHighFirst, so the order must stay and new names go at the
// end: index 14, FONT_OVERLOAD12OUTLINE, is id 36.
const char* const kHighFonts[] = {"FONT_PLAIN",
                                  "FONT_HUGE",
                                  "FONT_SMALL",
                                  "FONT_SMALLMONO",
                                  "FONT_SCORE_DISP",
                                  "FONT_SMALL_DISP",
                                  "FONT_BALLSLEFT",
                                  "FONT_BUTTON",
                                  "FONT_OVERLOAD10",
                                  "FONT_OVERLOAD12",
                                  "FONT_OVERLOAD24",
                                  "FONT_OVERLOADMONO10",
                                  "FONT_OVERLOADMONO12",
                                  "FONT_OVERLOAD10OUTLINE",
                                  "FONT_OVERLOAD12OUTLINE",
                                  "FONT_OVERLOAD24OUTLINE",
                                  "FONT_OVERLOAD24GRAD1",
                                  "FONT_OVERLOAD24GRAD2",
                                  "FONT_PLAINOUTLINE",
                                  "FONT_SPEECHBUBBLE"};
constexpr int kLowFirst = 12;
constexpr int kHighFirst = 22;
// Counted from the array, so the accepted range grows with its table. The low run has room for
// seven more names before it meets id 22.
constexpr int kLowCount = int(sizeof kLowFonts / sizeof *kLowFonts);
constexpr int kHighCount = int(sizeof kHighFonts / sizeof *kHighFonts);

}  // namespace

bool IsTextFontId(int id) {
    return (id >= kLowFirst && id < kLowFirst + kLowCount) ||
           (id >= kHighFirst && id < kHighFirst + kHighCount);
}

std::string TextFontName(int id) {
    if (id >= kLowFirst && id < kLowFirst + kLowCount) return kLowFonts[id - kLowFirst];
    if (id >= kHighFirst && id < kHighFirst + kHighCount) return kHighFonts[id - kHighFirst];
    return {};
}

}  // namespace Tovi
