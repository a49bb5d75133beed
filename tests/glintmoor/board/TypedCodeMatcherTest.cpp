#include "glintmoor/board/TypedCodeMatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How many times the typed text completes the code.
int Matches(const std::string& code, const std::string& typed) {
    Tovi::TypedCodeMatcher matcher(code);
    int count = 0;
    for (char ch : typed) count += matcher.Feed(ch) ? 1 : 0;
    return count;
}

TEST(TypedCodeMatcher, CompletesTheCodeInAnyCaseAndRestartsOnAWrongLetter) {
    struct Case {
        const char* code;
        const char* typed;
        int matches;
    };
    for (const Case c : {Case{"vixt", "vixt", 1}, Case{"vixt", "VixT", 1}, Case{"vixt", "vixtvixt", 2},
                         Case{"vixt", "vi xt", 0}, Case{"vixt", "vix", 0},
                         // A wrong letter that is the code's first letter does not begin it again.
                         Case{"vixt", "vivixt", 0}, Case{"vixt", "vixvixt", 0}, Case{"vixt", "vixqvixt", 1},
                         // A repeated letter of the code: the second 'm' of "mm" is wrong.
                         Case{"mirel", "mmirel", 0}, Case{"", "", 0}, Case{"", "abc", 0}}) {
        SCOPED_TRACE(std::string(c.code) + " <- " + c.typed);
        EXPECT_EQ(Matches(c.code, c.typed), c.matches);
    }
}

TEST(TypedCodeMatcher, ResetWatchesANewCodeFromItsStart) {
    Tovi::TypedCodeMatcher matcher("tufek");
    for (char ch : std::string("tuf")) matcher.Feed(ch);
    matcher.Reset("brelm");
    bool done = false;
    for (char ch : std::string("BRELM")) done = matcher.Feed(ch);
    EXPECT_TRUE(done);
    EXPECT_EQ(matcher.Code(), "brelm");
}

}  // namespace
