#include "TuningFixture.h"

#include "tovi/core/TuningValues.h"

#define ITEM(x) (x)

// The layout below is the test's data: keep the formatter off it.
// clang-format off
namespace TuningFixture {
// The line numbers below are those of the text the test writes.
#line 1 "tuning-fixture.txt"
int Int() { return M(5); }
double Double() { return M1(2.5); }
float Float() { return M9(1.5f); }
const char* Text() { return M("plain"); }
int PairFirst() { return M(1); } int PairSecond() { return M(2); }
int Tricky() { return ITEM(7) + M(3); }
int AfterString() { const char* s = "x M(9) \" y"; return s[0] == 'x' ? M(4) : 0; }
int Edited() { return M(6); }
int Constant() { return M(8); }
int Hex() { return M(0x10); }
int Underscore() { return M(11); }
int CharQuote(char c) { return c == '"' ? 0 : M(12); }
// a comment line
int InComment() { return M(14); }
// a comment line
int Block() { return M(16); }
#line 1 "tuning-unused.txt"
int Unused() { return M(1); }
} // namespace TuningFixture
