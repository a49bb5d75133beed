/*
 * Sends debug text to a sink or to standard error, and also to a file if one is open. One
 * process-wide state holds the destinations, and each call takes its lock, so texts from several
 * threads do not mix.
 */
#include "tovi/platform/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace Tovi::Platform {

namespace {
struct LogState {
    std::mutex lock;
    std::function<void(std::string_view)> sink;
    std::FILE* file = nullptr;
    bool quiet = false;
    bool atLineStart = true;
};

LogState& State() {
    static LogState* state = new LogState;  // never destroyed: logging may happen during exit
    return *state;
}
}  // namespace

void Log::Write(std::string_view text) {
    // Lines end in a line feed alone, whatever the caller wrote.
    std::string unixText;
    if (text.find("\r\n") != std::string_view::npos) {
        unixText.reserve(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) unixText += text[i];
        // The view now points into unixText, which is why that string is declared outside the
        // block.
        text = unixText;
    }
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.sink) {
        // Runs with the lock held, and the mutex is not recursive, so a sink must not call back
        // into Log.
        s.sink(text);
    } else if (!s.quiet) {
        // Prefix each new line so that the framework's output stands out.
        size_t pos = 0;
        // "a\nb" followed by "c\n" prints "zubo: a", then "zubo: bc": atLineStart carries over
        // between calls. Sink and file get the text without a prefix.
        while (pos < text.size()) {
            if (s.atLineStart) std::fputs("zubo: ", stderr);
            size_t end = text.find('\n', pos);
            size_t stop = end == std::string_view::npos ? text.size() : end + 1;
            std::fwrite(text.data() + pos, 1, stop - pos, stderr);
            s.atLineStart = end != std::string_view::npos;
            pos = stop;
        }
    }
    if (s.file) {
        std::fwrite(text.data(), 1, text.size(), s.file);
        std::fflush(s.file);
    }
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (s.file) std::fclose(s.file);
    // Appends to what the file already holds. If it cannot be opened the pointer is null, and
    // Write simply skips the file.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetSink(std::function<void(std::string_view)> sink) {
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.sink = std::move(sink);
}

void Log::SetQuiet(bool quiet) {
    LogState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.quiet = quiet;
}

}  // namespace Tovi::Platform
