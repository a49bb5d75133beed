#pragma once
#include <string>
#include <vector>

namespace Tovi::Platform {

// The process command line as one text, the way the framework parses it: the
// program path in double quotes, then each argument after one blank, in double
// quotes when it holds a blank or is empty. The shell has already removed the
// user's own quotes; quoting again keeps "-demofile=my demo.dmo" one option.
// An argument that itself holds a double quote cannot be represented: its
// quotes are kept as they are and the parser will read them as grouping.
class CommandLine {
public:
    // The rebuilt text of the arguments given by Set, else of this process
    // (/proc/self/cmdline).
    static std::string Text();
    // Replaces the process arguments (program entry, tests); an empty list
    // returns to /proc/self/cmdline.
    static void Set(std::vector<std::string> arguments);
    static void Set(int argc, char** argv);
    // Tests: Text gives exactly this until Set is called.
    static void SetText(std::string text);
    // The rule used by Text.
    static std::string Join(const std::vector<std::string>& arguments);
};

}  // namespace Tovi::Platform
