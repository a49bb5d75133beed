#pragma once
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovi {

// The crash reporter: a fault that nothing handles (a bad memory access, a
// bad instruction, a division by zero, an abort, a C++ exception that escapes)
// on any thread becomes a report in "crash.txt": what happened and where, the
// call stack, the registers, the system and what the application adds. Then
// the program is started again in its report mode, which shows the report and
// may send it; the crashed process ends.
//
// The handler runs in a failing process and inside a signal handler: it uses
// only buffers made beforehand and system calls that are safe there. What
// the application wants in the report it hands over ahead of time
// (SetAppInfo).
class CrashReporter {
public:
    // Texts and settings, process-wide. The application replaces the
    // built-in texts at initialisation; an empty host means that reports are
    // not uploaded.
    static std::wstring& ErrorText() {
        static std::wstring text = L"An unexpected error has occured!";
        return text;
    }
    static std::wstring& PleaseHelpText() {
        static std::wstring text =
            L"Please help out by providing as much information as you can about this crash.";
        return text;
    }
    static std::wstring& ConnectFailedText() {
        static std::wstring text = L"Failed to connect to server.";
        return text;
    }
    static std::string& ReportHost() {
        static std::string host;
        return host;
    }
    static bool& ShowReportWindow() {
        static bool show = true;
        return show;
    }
    static bool& OfferSending() {
        static bool offer = true;
        return offer;
    }
    // The product's name and version, sent with the report.
    static std::string& ProductName() {
        static std::string name;
        return name;
    }
    static std::string& ProductVersion() {
        static std::string version;
        return version;
    }

    static constexpr const char* kReportFileName = "crash.txt";
    // Codes of the report's first line for what has no code of its own.
    static constexpr uint32_t kCxxExceptionCode = 0xE06D7363;
    static constexpr uint32_t kAbortCode = 0x40000015;

    // The name of an exception code; null when the code has none.
    static const char* ExceptionName(uint32_t code);
    // The exception code of a signal and its si_code (nearStack: the fault
    // address lies next to the stack pointer, a stack overflow).
    static uint32_t CodeForSignal(int signal, int siCode, bool nearStack, bool terminated);

    // Installs the handlers for the process, and an alternate signal stack
    // for the calling thread. The report goes to reportPath; program is the
    // program started in report mode (empty: none). False when a handler
    // could not be installed.
    static bool Install(const std::string& reportPath, const std::string& program);
    static bool Installed();
    // An alternate signal stack for the calling thread, so that a stack
    // overflow can still be reported. Freed when the thread ends.
    static void PrepareThread();
    // Replaces the start of the report mode's command (tests).
    static void SetReportCommandPrefix(const std::vector<std::string>& prefix);
    // Rebuilds the report mode's command from the texts and settings above;
    // call after changing them.
    static void RefreshReportCommand();
    // The application's lines of the report (empty: no application).
    static void SetAppInfo(const std::string& text);
    // The application's own fields of the upload form, handed to the report
    // mode; call RefreshReportCommand afterwards.
    static void SetReportFields(const std::map<std::string, std::string>& fields);
    // Called after the report is written, before the report mode starts: it
    // may end a demo recording and name a file to send along. It runs under
    // a time limit, as it may not be safe in a failed process.
    using AfterReportHook = void (*)(char* attachPath, size_t size);
    static void SetAfterReportHook(AfterReportHook hook);

    // The report for a signal, into buffer; its length.
    static size_t FormatReport(char* buffer, size_t size, int signal, const siginfo_t* info,
                               const void* context);

    // The report mode's arguments after the program: the report file, the
    // attachment, the host, whether sending is offered, whether the
    // application existed, the three texts (UTF-8), the product and version,
    // then the application's fields, a name and a value each.
    struct ReportModeSettings {
        std::string reportPath, attachPath, host, product, version;
        bool offerSending = true, hadApplication = false;
        std::wstring errorText, pleaseHelpText, connectFailedText;
        std::map<std::string, std::string> fields;
    };
    static constexpr const char* kReportModeOption = "-crashreport";
    static bool ParseReportModeArguments(const std::vector<std::string>& args, ReportModeSettings& out);
    // "Exception at SSSS:OOOOOOOO" from the report's logical address.
    static std::string TitleOf(const std::string& report);
    // The report with its stored symbol names made readable.
    static std::string DemangleNames(const std::string& report);
    // The report as the report window shows it, from the text the handler
    // wrote (any bytes): without its last line ends, its names made readable,
    // and named from a linker map's text when there is one (empty: none).
    static std::string ReadableReport(std::string raw, const std::string& mapText);
};

}  // namespace Tovi
