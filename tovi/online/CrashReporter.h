#pragma once
#include <string>

namespace Tovi {

// The crash reporter's texts and upload host, process-wide. The application
// replaces the built-in texts at initialisation; an empty host means that
// reports are not uploaded.
class CrashReporter {
public:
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
};

}  // namespace Tovi
