/*
 * Keeps an argument list and a fixed text behind one mutex and builds the command line on request.
 * Text prefers the fixed text, then the stored arguments, then the kernel's record of this
 * process; the last two pass through Join.
 */
#include "tovi/platform/CommandLine.h"

#include <mutex>

#include "tovi/platform/Files.h"

namespace Tovi::Platform {

namespace {
std::mutex gMutex;
std::vector<std::string> gArguments;
bool gHasText = false;
std::string gText;
}  // namespace

std::string CommandLine::Join(const std::vector<std::string>& arguments) {
    std::string text;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (i > 0) text += ' ';
        // The program path is quoted even without a blank: game, -a and "b c" become "game" -a "b
        // c".
        bool quote = i == 0 || a.empty() || a.find(' ') != std::string::npos;
        text += quote ? "\"" + a + "\"" : a;
    }
    return text;
}

void CommandLine::Set(std::vector<std::string> arguments) {
    std::lock_guard<std::mutex> lock(gMutex);
    gArguments = std::move(arguments);
    gHasText = false;
}

void CommandLine::SetText(std::string text) {
    std::lock_guard<std::mutex> lock(gMutex);
    gText = std::move(text);
    gHasText = true;
}

void CommandLine::Set(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
    Set(std::move(arguments));
}

std::string CommandLine::Text() {
    std::vector<std::string> arguments;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gHasText) return gText;
        arguments = gArguments;
    }
    if (arguments.empty()) {
        std::string raw;
        if (Files::ReadFile("/proc/self/cmdline", raw)) {
            // The record ends each argument with a zero byte. Two zero bytes in a row give an
            // empty argument, which Join then quotes.
            size_t pos = 0;
            while (pos < raw.size()) {
                size_t end = raw.find('\0', pos);
                if (end == std::string::npos) end = raw.size();
                arguments.push_back(raw.substr(pos, end - pos));
                pos = end + 1;
            }
        }
    }
    return Join(arguments);
}

}  // namespace Tovi::Platform
