#include "saver/SaverCommandLine.h"

#include <cctype>

namespace Tovi {

int SaverCommandLine::ParseSaverMode(const std::string& text) {
    for (char c : text) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
            case 'A':
                return kPassword;
            case 'C':
                return kConfigure;
            case 'P':
                return kPreview;
            case 'S':
                return kRun;
            default:
                break;
        }
    }
    return kConfigure;
}

uint64_t SaverCommandLine::ParseWindowId(const std::string& text) {
    size_t start = 0;
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        start = 2;
        base = 16;
    }
    if (start >= text.size()) return 0;
    uint64_t value = 0;
    for (size_t i = start; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        int digit;
        if (std::isdigit(c))
            digit = c - '0';
        else if (base == 16 && std::isxdigit(c))
            digit = std::tolower(c) - 'a' + 10;
        else
            return 0;
        if (value > (UINT64_MAX - uint64_t(digit)) / uint64_t(base)) return 0;
        value = value * uint64_t(base) + uint64_t(digit);
    }
    return value;
}

SaverCommandLine SaverCommandLine::Parse(const std::vector<std::string>& args, const std::string& xWindow) {
    SaverCommandLine result;
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-install" || a == "-remove") {
            result.mode = a == "-install" ? kInstall : kRemove;
            return result;
        }
        if (a == "-root") {
            result.mode = kRun;
            return result;
        }
        if (a == "-window-id") {
            result.mode = kPreview;
            result.window = i + 1 < args.size() ? ParseWindowId(args[i + 1]) : 0;
            return result;
        }
        if (i) text += ' ';
        text += a;
    }
    if (!xWindow.empty() && args.empty()) {
        result.mode = kPreview;
        result.window = ParseWindowId(xWindow);
        return result;
    }
    result.mode = ParseSaverMode(text);
    if (result.mode == kPreview) {
        // The window's number follows the letter: "/p 1234" or "/p:1234".
        size_t p = text.find_first_of("Pp");
        size_t digits = text.find_first_of("0123456789", p);
        if (digits != std::string::npos) {
            size_t end = text.find_first_not_of("0123456789abcdefABCDEFxX", digits);
            result.window = ParseWindowId(text.substr(digits, end == std::string::npos ? end : end - digits));
        }
    }
    return result;
}

}  // namespace Tovi
