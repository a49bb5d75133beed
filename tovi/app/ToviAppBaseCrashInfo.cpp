#include "tovi/app/ToviAppBase.h"

#include <cctype>
#include <charconv>
#include <string>

#include "tovi/platform/Clock.h"

// The framework's lines of a crash report.
namespace Tovi {

namespace {

// As "%02d" writes a count that is not negative (the text is made once a second, so without
// the formatting functions of the C library).
std::string TwoDigits(uint32_t n) {
    std::string digits = std::to_string(n);
    return n < 10 ? "0" + digits : digits;
}

// As "%X" writes it.
std::string UpperHex(uint32_t n) {
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, n, 16).ptr;
    std::string hex(text, end);
    for (char& c : hex) c = char(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

}  // namespace

std::string ToviAppBase::GetCrashInfoText() {
    uint32_t elapsed = Platform::TickCount() - mLoadingTimeBase;
    std::string text = "Product: " + mProductName + "\r\n";
    text += "Version: " + mProductVersion + "\r\n";
    text += "Time Loaded: " + TwoDigits(elapsed / 3600000) + ":" + TwoDigits(elapsed / 60000 % 60) + ":" +
            TwoDigits(elapsed / 1000 % 60) + "\r\n";
    text += std::string("Fullscreen: ") + (mWindowed ? "No" : "Yes") + "\r\n";
    text += "Primary ThreadId: " + UpperHex(uint32_t(mMainThreadNumber)) + "\r\n";
    return text;
}

}  // namespace Tovi
