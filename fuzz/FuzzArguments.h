#pragma once
// A fuzz input as the arguments of a process, one a line.
#include <cstddef>
#include <string>
#include <vector>

namespace FuzzArguments {

inline std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> arguments;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        arguments.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

}  // namespace FuzzArguments
