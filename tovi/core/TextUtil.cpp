/*
 * Composes, converts and parses text without consulting the locale for letter case, blanks or
 * digits. FormatString and DebugTrace are thin wrappers over FormatStringV, which measures the
 * result before it allocates. The ParseInteger and ParseDouble overloads share one template each
 * for narrow and wide text, and set the output to 0 when they fail. Case folding touches ASCII
 * letters alone, so other bytes and characters compare by exact value.
 */
#include "tovi/core/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "tovi/platform/Log.h"

namespace Tovi {

namespace {
constexpr size_t kStackBuffer = 160;
// The longest text a composition may give; longer results are cut.
constexpr size_t kMaxComposed = 1310720;

// Explicit comparisons avoid isspace, which is undefined for negative char values.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// The integer and number rules work on narrow and wide text alike; a wide
// character above 255 is simply not a digit.
template <typename Ch>
int DigitValue(Ch c, bool hex) {
    if (c >= '0' && c <= '9') return int(c - '0');
    if (hex && c >= 'a' && c <= 'f') return int(c - 'a' + 10);
    if (hex && c >= 'A' && c <= 'F') return int(c - 'A' + 10);
    return -1;
}

template <typename Str>
bool ParseIntegerT(const Str& text, int& out) {
    out = 0;
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    bool hex = false;
    // The sign and the 0x prefix exclude each other: in "-0x10" the x is no digit, so parsing
    // fails.
    if (text[0] == '-') {
        negative = true;
        i = 1;
    } else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        hex = true;
        i = 2;
    }
    // Unsigned accumulation: an overlong number wraps instead of being undefined.
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        int d = DigitValue(text[i], hex);
        if (d < 0) {
            out = 0;
            return false;
        }
        value = value * (hex ? 16u : 10u) + uint32_t(d);
    }
    // Negating in unsigned arithmetic also covers the lowest int: "-2147483648" gives 2147483648,
    // which is its own negation and converts to the minimum. Hexadecimal text can reach negative
    // values too, as "0xFFFFFFFF" gives -1.
    if (negative) value = 0u - value;
    out = int(int32_t(value));
    return true;
}

template <typename Str>
bool ParseDoubleT(const Str& text, double& out) {
    out = 0;
    if (text.empty()) return false;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '-') {
        negative = true;
        i = 1;
    }
    double value = 0;
    bool fraction = false;
    double weight = 0.1;
    for (; i < text.size(); ++i) {
        // A second point falls through to the digit test and fails the parse.
        if (text[i] == '.' && !fraction) {
            fraction = true;
            continue;
        }
        int d = DigitValue(text[i], false);
        if (d < 0) {
            out = 0;
            return false;
        }
        if (fraction) {
            // Each fraction digit counts a tenth of the one before: "12.25" builds 12, then adds 2
            // * 0.1 and 5 * 0.01, up to floating-point rounding.
            value += d * weight;
            weight *= 0.1;
        } else {
            value = value * 10 + d;
        }
    }
    out = negative ? -value : value;
    return true;
}
}  // namespace

std::string FormatStringV(const char* format, va_list args) {
    char buf[kStackBuffer];
    va_list copy;
    // vsnprintf uses up the list it is given, so each of the two passes gets its own copy and the
    // caller's args stays usable.
    va_copy(copy, args);
    int needed = std::vsnprintf(buf, sizeof buf, format, copy);
    va_end(copy);
    if (needed < 0) return std::string();
    // The count excludes the terminator: 159 characters still fit the 160-byte buffer, while 160
    // go to the heap. Measuring with strlen ends the text at an embedded null character, as the
    // heap path does.
    if (size_t(needed) < sizeof buf) return std::string(buf, std::strlen(buf));
    // One extra byte holds the terminator, so a cut result keeps exactly kMaxComposed characters.
    size_t size = std::min(size_t(needed) + 1, kMaxComposed + 1);
    std::vector<char> heap(size);
    va_copy(copy, args);
    std::vsnprintf(heap.data(), size, format, copy);
    va_end(copy);
    return std::string(heap.data(), strnlen(heap.data(), size - 1));
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatStringV(format, args);
    va_end(args);
    return s;
}

void DebugTrace(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string s = FormatStringV(format, args);
    va_end(args);
    Platform::Log::Write(s);
}

std::string TrimWhitespace(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && IsBlank(text[start])) ++start;
    // Stopping at start keeps the length from going below zero; text of blanks alone gives an
    // empty string.
    size_t end = text.size();
    while (end > start && IsBlank(text[end - 1])) --end;
    return text.substr(start, end - start);
}

std::string ToUpperCase(const std::string& text) {
    std::string s = text;
    for (char& c : s) c = AsciiUpper(c);
    return s;
}

std::string ToLowerCase(const std::string& text) {
    std::string s = text;
    for (char& c : s) c = AsciiLower(c);
    return s;
}

std::wstring ToUpperCase(const std::wstring& text) {
    std::wstring s = text;
    for (wchar_t& c : s)
        if (c >= L'a' && c <= L'z') c = wchar_t(c - L'a' + L'A');
    return s;
}

std::wstring ToLowerCase(const std::wstring& text) {
    std::wstring s = text;
    for (wchar_t& c : s)
        if (c >= L'A' && c <= L'Z') c = wchar_t(c - L'A' + L'a');
    return s;
}

std::string UpperCased(const std::string& text) {
    return ToUpperCase(text);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    // Equal lengths also keep b[i] in range below.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

int FindIgnoringCase(const std::string& text, const std::string& pattern) {
    if (text.empty()) return -1;
    if (pattern.size() > text.size()) return -1;
    // Adding on the left avoids an unsigned subtraction that could wrap. An empty pattern matches
    // at index 0 of any non-empty text.
    for (size_t i = 0; i + pattern.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < pattern.size() && AsciiLower(text[i + j]) == AsciiLower(pattern[j])) ++j;
        if (j == pattern.size()) return int(i);
    }
    return -1;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix, int n) {
    if (n <= 0) return true;
    for (size_t i = 0; i < size_t(n); ++i) {
        // Compares at most n characters, and the end of the prefix is tested before the end of the
        // text. With n = 5, "ab" starts with "ab", but it does not start with "abc".
        if (i >= prefix.size()) return true;
        if (i >= text.size()) return false;
        if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

bool ParseInteger(const std::string& text, int& out) {
    return ParseIntegerT(text, out);
}
bool ParseInteger(const std::wstring& text, int& out) {
    return ParseIntegerT(text, out);
}
bool ParseDouble(const std::string& text, double& out) {
    return ParseDoubleT(text, out);
}
bool ParseDouble(const std::wstring& text, double& out) {
    return ParseDoubleT(text, out);
}

std::string FormatWithCommas(int value) {
    if (value < 0) return std::string();
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one before
        // index 1 (6 left) and index 4 (3 left). The test on i keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::wstring NarrowToWide(const std::string& text) {
    std::wstring w;
    w.reserve(text.size());
    // Without the unsigned step, a byte such as 0xE9 would be sign-extended where char is signed
    // instead of becoming 233.
    for (char c : text) w += wchar_t(static_cast<unsigned char>(c));
    return w;
}

std::string WideToNarrow(const std::wstring& text) {
    std::string s;
    s.reserve(text.size());
    // wchar_t is signed on some platforms, so negative values are tested for and become '?' as
    // well.
    for (wchar_t c : text) s += (c >= 0 && c < 256) ? char(c) : '?';
    return s;
}

}  // namespace Tovi
