#pragma once
#include <string>
#include <vector>

#include "tovi/online/CrashReporter.h"

namespace Tovi {

// The program's report mode, started by the crash reporter in a fresh
// process: the report window ("Fatal Error!"), and from it the window that
// asks the user what happened ("Error Details") and the upload's progress
// window ("Submitting Report"). Without a display the report's place is
// printed and nothing waits.
class CrashReportMode {
public:
    struct ButtonDef {
        std::string label;
        int x, y, width, height;
        bool enabled;
        bool operator==(const ButtonDef&) const = default;
    };

    explicit CrashReportMode(CrashReporter::ReportModeSettings settings) : mSettings(std::move(settings)) {}
    // Runs the windows until the user is done; the exit code.
    int Run();

    // "Send Report" and "Close Now", or "Close Now" alone when sending is
    // not offered or no host is set. Sending needs the application to have
    // existed.
    static std::vector<ButtonDef> ReportButtons(bool offerSending, const std::string& host,
                                                 bool hadApplication);
    // "Continue" and "Abort".
    static std::vector<ButtonDef> SubmitButtons(bool hadApplication);

private:
    enum class Next { Close, Submit, Upload };
    Next ShowReport();
    Next AskDetails();
    // Sends the report; a failed try asks whether to try again, and the
    // next try waits (UploadProgress).
    void Upload();
    // "Connection Failed": true for Retry; Cancel, Escape, the close button
    // and a window that cannot open give false.
    bool AskRetry();

    CrashReporter::ReportModeSettings mSettings;
    std::string mTitle, mReport, mUserText;
};

}  // namespace Tovi
