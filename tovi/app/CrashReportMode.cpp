/*
 * Shows a saved crash report to the user and sends it if asked to. Run reads the report file,
 * improves its text and writes it back, then leads through the windows: each window method blocks
 * in its own loop and returns a Next value that decides whether another window follows. ShowReport
 * can lead to AskDetails, and only AskDetails can lead to Upload. The report, its title and the
 * user's words pass between the steps in members, so they must be set before Upload builds its
 * form.
 */
#include "tovi/app/CrashReportMode.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tovi/online/CrashMapFile.h"
#include "tovi/online/CrashUpload.h"
#include "tovi/online/HTTPTransfer.h"
#include "tovi/online/UploadProgress.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/TextCodec.h"
#include "tovi/platform/sdl/Clipboard.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/sdl/PlainWindow.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi {

using Platform::PlainWindow;

namespace {

constexpr size_t kMaxAttachBytes = 64u << 20;
constexpr size_t kMaxMapBytes = 64u << 20;

// Goes through UTF-8 because the codec converts to code page 1252 from there.
std::string Narrow(const std::wstring& text) {
    return Platform::TextCodec::Utf8ToCp1252(Platform::TextCodec::WideToUtf8(text));
}

// False means only that the file could not be opened. A file over the limit is still read whole,
// and then gives true with no bytes, so a caller cannot tell it from an empty file.
bool ReadWhole(const std::string& path, std::string& bytes, size_t limit) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    bytes = s.str();
    if (bytes.size() > limit) bytes.clear();
    return true;
}

// Appends the ids in the order of the buttons, so with an empty list at the start ids[i] belongs
// to buttons[i]; the window loops rely on this.
void AddButtons(PlainWindow& window, const std::vector<CrashReportMode::ButtonDef>& buttons,
                std::vector<int>& ids) {
    for (const CrashReportMode::ButtonDef& b : buttons)
        ids.push_back(
            window.Add({PlainWindow::Kind::Button, b.x, b.y, b.width, b.height, b.label, b.enabled}));
}

}  // namespace

// Both layouts span the same width in the 400 wide window: two buttons of 188 with a gap of 8
// between them run from 8 to 392, as the single one of 384 does. Without an application "Send
// Report" is still shown, but disabled.
std::vector<CrashReportMode::ButtonDef> CrashReportMode::ReportButtons(bool offerSending,
                                                                        const std::string& host,
                                                                        bool hadApplication) {
    if (!offerSending || host.empty()) return {{"Close Now", 8, 268, 384, 24, true}};
    return {{"Send Report", 8, 268, 188, 24, hadApplication}, {"Close Now", 204, 268, 188, 24, true}};
}

// AskDetails tells these apart by position, ids[0] for going on and ids[1] for stopping, so their
// order must stay.
std::vector<CrashReportMode::ButtonDef> CrashReportMode::SubmitButtons(bool hadApplication) {
    return {{"Continue", 8, 268, 188, 24, hadApplication}, {"Abort", 204, 268, 188, 24, true}};
}

int CrashReportMode::Run() {
    std::string raw;
    if (!ReadWhole(mSettings.reportPath, raw, 1u << 20)) {
        Platform::Log::Write("The crash report could not be read: " + mSettings.reportPath + "\n");
        return 1;
    }
    while (!raw.empty() && raw.back() == '\n') raw.pop_back();
    // The report as the reporter wrote it, its names made readable, and
    // named from a linker map beside the program when there is one.
    mReport = CrashReporter::DemangleNames(raw);
    // With the error code passed, a program folder that cannot be opened gives an empty loop
    // instead of an exception. Only the first .map file met is used, and the order of a
    // directory's entries is not specified.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Platform::Paths::ProgramDir(), ec)) {
        if (entry.path().extension() != ".map") continue;
        std::string map;
        if (ReadWhole(entry.path().string(), map, kMaxMapBytes)) CrashMapFile::AddMapFileLines(mReport, map);
        break;
    }
    // The trailing newlines were stripped above, so one is put back. A report that nothing changed
    // leaves the file untouched.
    if (mReport != raw) Platform::Files::WriteFile(mSettings.reportPath, mReport + "\n");
    mTitle = CrashReporter::TitleOf(mReport);

    std::string error;
    // The order matters: video is started before the window class is asked whether it can show
    // anything. The result is still 0, since the report itself is on disk.
    if (!Platform::Window::StartVideo(&error) || !PlainWindow::CanShow() ||
        !CrashReporter::ShowReportWindow()) {
        Platform::Log::Write("The program stopped after an error. Its report is in " + mSettings.reportPath +
                             "\n");
        return 0;
    }
    Platform::Clipboard::SetText(mReport);
    Next next = ShowReport();
    // Close falls through both tests, so closing either window ends the run without an upload.
    if (next == Next::Submit) next = AskDetails();
    if (next == Next::Upload) Upload();
    Platform::Window::StopVideo();
    return 0;
}

CrashReportMode::Next CrashReportMode::ShowReport() {
    PlainWindow window;
    if (!window.Create("Fatal Error!", 64, 64, 400, 300)) return Next::Close;
    window.Add({PlainWindow::Kind::Label, 8, 8, 384, 84, Narrow(mSettings.errorText), true});
    window.Add({PlainWindow::Kind::ReadOnlyText, 8, 92, 384, 168, mReport, true});
    std::vector<ButtonDef> buttons =
        ReportButtons(mSettings.offerSending, mSettings.host, mSettings.hadApplication);
    std::vector<int> ids;
    AddButtons(window, buttons, ids);
    for (;;) {
        int hit = window.Run(100);
        if (hit == PlainWindow::kClose) return Next::Close;
        // The choice goes by the label's text, so a new wording in ReportButtons must be made here
        // too, or the button would merely close the window.
        for (size_t i = 0; i < ids.size(); ++i)
            if (hit == ids[i]) return buttons[i].label == "Send Report" ? Next::Submit : Next::Close;
    }
}

CrashReportMode::Next CrashReportMode::AskDetails() {
    PlainWindow window;
    if (!window.Create("Error Details", 80, 80, 400, 300)) return Next::Close;
    window.Add({PlainWindow::Kind::Label, 8, 8, 384, 84, Narrow(mSettings.pleaseHelpText), true});
    int edit = window.Add({PlainWindow::Kind::Edit, 8, 92, 384, 168, "", true});
    window.SetFocus(edit);
    std::vector<int> ids;
    AddButtons(window, SubmitButtons(mSettings.hadApplication), ids);
    for (;;) {
        int hit = window.Run(100);
        if (hit == PlainWindow::kClose || hit == ids[1]) return Next::Close;
        if (hit == ids[0]) {
            mUserText = window.Text(edit).substr(0, PlainWindow::kMaxEditLength);
            return Next::Upload;
        }
    }
}

bool CrashReportMode::AskRetry() {
    PlainWindow window;
    if (!window.Create("Connection Failed", 96, 96, 320, 120)) return false;  // nobody to ask: Cancel
    window.Add({PlainWindow::Kind::Label, 8, 8, 304, 72, Narrow(mSettings.connectFailedText), true});
    int retry = window.Add({PlainWindow::Kind::Button, 8, 88, 148, 24, "Retry", true});
    int cancel = window.Add({PlainWindow::Kind::Button, 164, 88, 148, 24, "Cancel", true});
    for (;;) {
        int hit = window.Run(100);
        if (hit == retry) return true;
        if (hit == cancel || hit == PlainWindow::kClose) return false;
    }
}

// The form is filled once and reused for each try. The outer loop opens a progress window per
// round, and the inner one runs until the transfer is finished or has failed.
void CrashReportMode::Upload() {
    CrashUpload::Form form;
    form.fields = mSettings.fields;
    form.product = mSettings.product;
    form.version = mSettings.version;
    form.userText = mUserText;
    form.title = mTitle;
    form.text = mReport;
    if (!mSettings.attachPath.empty()) {
        form.attach = true;
        ReadWhole(mSettings.attachPath, form.attachBytes, kMaxAttachBytes);  // unreadable: no bytes
    }
    HTTPTransfer transfer;
    UploadProgress progress;
    CrashUpload::Start(transfer, mSettings.host, form);
    for (;;) {
        PlainWindow window;
        if (!window.Create("Submitting Report", 64, 64, 240, 64)) return;
        int text = window.Add({PlainWindow::Kind::Label, 24, 10, 224, 24, progress.Text(), true});
        int abort = window.Add({PlainWindow::Kind::Button, 72, 36, 96, 22, "Abort", true});
        // Advanced by exactly 1000 instead of being set to the current time, so late checks do not
        // add up: a tick noticed after 1015 ms leaves the next one due at 2000, not 2015. The
        // unsigned subtraction also stays right when the tick count wraps round.
        uint32_t second = Platform::TickCount();
        UploadProgress::Action action = UploadProgress::Action::None;
        while (action == UploadProgress::Action::None || action == UploadProgress::Action::Retry) {
            // The short wait keeps the transfer polled often while the window still answers the
            // user.
            int hit = window.Run(20);
            // Abort, the close button and a request to end the program stop it.
            if (hit == PlainWindow::kClose || hit == abort) progress.Stop(transfer);
            if (Platform::TickCount() - second >= 1000) {
                second += 1000;
                window.SetText(text, progress.Tick());
            }
            action = progress.Poll(transfer, Platform::TickCount());
            // Retry keeps the inner loop going, so the new transfer runs in the same window.
            if (action == UploadProgress::Action::Retry) CrashUpload::Start(transfer, mSettings.host, form);
        }
        if (action == UploadProgress::Action::Close) return;
        // Failed: the window goes while the question is asked.
        if (!AskRetry()) return;
        // Nothing is sent at this point. The next round's Poll gives Retry when the try is due,
        // and that starts the transfer.
        progress.RetryChosen(Platform::TickCount());
    }
}

}  // namespace Tovi
