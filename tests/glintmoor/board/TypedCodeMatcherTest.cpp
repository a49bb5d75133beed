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
        const char* typed;
        int matches;
    };
    for (const Case c : {Case{"vixt", 1}, Case{"VixT", 1}, Case{"vivixt", 1}, Case{"vixvixt", 1},
                         Case{"vixtvixt", 2}, Case{"vi xt", 0}, Case{"vix", 0}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Matches("vixt", c.typed), c.matches);
    }
}

}  // namespace
