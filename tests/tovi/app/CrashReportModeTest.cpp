/*
 * Checks the rows of buttons on the crash report page as plain data: which are offered, where they
 * lie and whether they can be pressed.
 */
#include "tovi/app/CrashReportMode.h"

#include <gtest/gtest.h>

namespace {

using Button = Tovi::CrashReportMode::ButtonDef;
using Tovi::CrashReportMode;

TEST(CrashReportMode, SendingIsOfferedOnlyWithAHost) {
    const Button closeAlone{"Close Now", 8, 268, 384, 24, true};
    EXPECT_EQ(CrashReportMode::ReportButtons(true, "", true), std::vector<Button>{closeAlone});
    EXPECT_EQ(CrashReportMode::ReportButtons(false, "reports.example", true),
              std::vector<Button>{closeAlone});
    // Two buttons fill the width of the single one: 8 + 188 + a gap of 8 gives 204, and 204 + 188
    // ends at 392, as 8 + 384 does.
    EXPECT_EQ(CrashReportMode::ReportButtons(true, "reports.example", true),
              (std::vector<Button>{{"Send Report", 8, 268, 188, 24, true},
                                   {"Close Now", 204, 268, 188, 24, true}}));
    // A crash before the application existed: nothing to send with.
    EXPECT_FALSE(CrashReportMode::ReportButtons(true, "reports.example", false)[0].enabled);
    EXPECT_FALSE(CrashReportMode::SubmitButtons(false)[0].enabled);
    EXPECT_TRUE(CrashReportMode::SubmitButtons(true)[0].enabled);
}

}  // namespace
