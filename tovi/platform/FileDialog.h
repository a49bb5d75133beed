#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Tovi::Platform {

// The system's dialog for choosing files: "zenity --file-selection", started
// with an argument vector, when a display and zenity are there; otherwise the
// answer of the test hook (or a cancel when none is set). Texts are narrow
// (Windows-1252); zenity gets and gives UTF-8.
class FileDialog {
public:
    struct Request {
        bool save = false;
        bool mustExist = false;
        bool pickFolder = false;
        bool multiSelect = false;
        bool overwritePrompt = false;
        // (pattern, description) pairs; a pattern may list several
        // wildcards separated by ';'.
        std::vector<std::pair<std::string, std::string>> filters;
        std::string title;
        std::string okText;
        std::string fileName;   // put into the name field
        std::string directory;  // start folder; empty for none
    };

    // Runs the dialog. True when something was chosen; result is then one
    // full path, or, for several names chosen with multi-select, the folder
    // followed by the names, each ended by a zero byte, with one more zero
    // byte at the end. A zenity that could not be run counts as absent from
    // then on.
    static bool Show(const Request& request, std::string& result);
    // Whether Show can ask someone: the test hook is set, or a display and
    // zenity are there and zenity has not failed to run. Without, the
    // program asks in a window of its own.
    static bool Available();
    // The folder zenity starts in: a relative folder is the game's folder of
    // that name, the player's copy when there is one (always for saving, made
    // when missing), else the content's; absolute and empty ones stay.
    static std::string StartFolder(const Request& request);

    // Tests: answers every request in place of the system's dialog (null
    // restores the system's dialog, with a zenity that failed tried anew).
    using Hook = std::function<bool(const Request& request, std::string& result)>;
    static void SetHook(Hook hook);

    // The zenity command line of a request, and its answer in the form of
    // Show (false for no name). Names without a Windows-1252 form are left
    // out.
    static std::vector<std::string> ZenityArguments(const Request& request);
    static bool ParseZenityOutput(const std::string& output, bool multiSelect, std::string& result);
};

}  // namespace Tovi::Platform
