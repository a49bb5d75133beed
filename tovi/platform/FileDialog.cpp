/*
 * Asks for files through zenity, or through a hook that replaces it. Show resolves the start
 * folder, turns the request into arguments, runs the program and parses its output into the
 * result. The hook and the mark of a failed zenity share one mutex, which is released before a
 * hook or a program runs. Available consults the same state, and SetHook clears the mark.
 */
#include "tovi/platform/FileDialog.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "tovi/platform/Paths.h"
#include "tovi/platform/Process.h"
#include "tovi/platform/TextCodec.h"

namespace Tovi::Platform {

namespace {

std::mutex gMutex;
FileDialog::Hook gHook;
// Set once zenity could not be run: the program asks in a window of its own from then on.
bool gZenityFailed = false;

constexpr char kSeparator = '\n';

std::string Utf8(const std::string& text) {
    return TextCodec::Cp1252ToUtf8(text);
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Cuts before the last slash: "/a/x" gives "/a", while "/x" and "x" both give an empty text.
std::string DirectoryOf(const std::string& path) {
    size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

}  // namespace

std::vector<std::string> FileDialog::ZenityArguments(const Request& request) {
    std::vector<std::string> args{"zenity", "--file-selection"};
    if (request.save) {
        args.push_back("--save");
        if (request.overwritePrompt) args.push_back("--confirm-overwrite");
    }
    if (request.pickFolder) args.push_back("--directory");
    if (request.multiSelect) {
        args.push_back("--multiple");
        // A newline replaces zenity's usual bar, so a name holding a bar stays whole.
        // ParseZenityOutput splits at the same character.
        args.push_back(std::string("--separator=") + kSeparator);
    }
    if (!request.title.empty()) args.push_back("--title=" + Utf8(request.title));
    std::string start;
    if (!request.directory.empty()) {
        start = request.directory;
        // The closing slash makes this a folder to start in: without it and with no file name,
        // "saves" would be taken as a name to select in its parent.
        if (start.back() != '/' && start.back() != '\\') start += '/';
    }
    start += request.fileName;
    for (char& c : start)
        if (c == '\\') c = '/';
    if (!start.empty()) args.push_back("--filename=" + Utf8(start));
    for (const auto& [pattern, description] : request.filters) {
        std::string patterns = pattern;
        // Zenity separates wildcards by blanks: the pattern "*.a;*.b" described as "Demos" becomes
        // "Demos | *.a *.b".
        for (char& c : patterns)
            if (c == ';') c = ' ';
        args.push_back("--file-filter=" + Utf8(description) + " | " + Utf8(patterns));
    }
    return args;
}

bool FileDialog::ParseZenityOutput(const std::string& output, bool multiSelect, std::string& result) {
    result.clear();
    std::vector<std::string> paths;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find(kSeparator, start);
        if (end == std::string::npos) end = output.size();
        if (end > start) {
            // A name the narrow text cannot hold would name another file
            // (or none); it is left out.
            const std::string utf8 = output.substr(start, end - start);
            std::string narrow = TextCodec::Utf8ToCp1252(utf8);
            // Converting back and comparing shows whether a character was lost on the way to
            // Windows-1252.
            if (TextCodec::Cp1252ToUtf8(narrow) == utf8) paths.push_back(std::move(narrow));
        }
        start = end + 1;
    }
    if (paths.empty()) return false;
    // A single path keeps its full form even with multi-select, so the caller tells the two forms
    // apart by the zero bytes.
    if (!multiSelect || paths.size() == 1) {
        result = paths[0];
        return true;
    }
    std::string folder = DirectoryOf(paths[0]);
    // The first path sets the folder. "/a/x" and "/a/y" give "/a", "x" and "y", each ended by a
    // zero byte, and then one more zero byte.
    result = folder + '\0';
    for (const std::string& path : paths) {
        if (DirectoryOf(path) != folder) continue;  // one folder per choice
        result += path.substr(folder.size() + 1) + '\0';
    }
    result += '\0';
    return true;
}

std::string FileDialog::StartFolder(const Request& request) {
    const std::string folder = Paths::ToSlashes(request.directory);
    if (folder.empty() || std::filesystem::path(folder).is_absolute()) return folder;
    if (request.save) {
        const std::filesystem::path mine = Paths::ForWrite(folder);
        // A failure here is not reported; the folder's path is answered all the same.
        std::error_code error;
        std::filesystem::create_directories(mine, error);
        return mine.string();
    }
    return Paths::ForRead(folder).string();
}

bool FileDialog::Available() {
    {
        std::lock_guard<std::mutex> lock(gMutex);
        if (gHook) return true;
        if (gZenityFailed) return false;
    }
    // Looked up outside the lock, since the search for the program needs none of the shared state.
    return HasDisplay() && Process::IsInstalled("zenity");
}

bool FileDialog::Show(const Request& request, std::string& result) {
    result.clear();
    Hook hook;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        hook = gHook;
    }
    if (hook) return hook(request, result);
    if (!Available()) return false;
    Request asked = request;
    // The caller's request is const, so the resolved folder goes into a copy.
    asked.directory = StartFolder(request);
    std::string output;
    int exitCode = -1;
    const bool started = Process::Run(ZenityArguments(asked), output, exitCode);
    // Zenity answers 0 (chosen) or 1 (cancelled), and other small codes of its own. A program
    // that does not start, that its shell cannot find or run (127, 126) or that dies of a
    // signal (no code) asked nobody: it is not asked again.
    if (!started || exitCode < 0 || exitCode == 126 || exitCode == 127) {
        std::lock_guard<std::mutex> lock(gMutex);
        gZenityFailed = true;
        return false;
    }
    if (exitCode != 0) return false;
    // An output without a usable name answers false, just as a cancel does.
    return ParseZenityOutput(output, request.multiSelect, result);
}

void FileDialog::SetHook(Hook hook) {
    std::lock_guard<std::mutex> lock(gMutex);
    gHook = std::move(hook);
    gZenityFailed = false;
}

}  // namespace Tovi::Platform
