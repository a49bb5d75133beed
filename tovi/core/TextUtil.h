#pragma once
#include <cstdarg>
#include <string>

namespace Tovi {

// printf-style composition. Results longer than 1,310,720 characters are cut.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string FormatStringV(const char* format, va_list args);
// Composes like FormatString and sends the text to the debug log.
void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string TrimWhitespace(const std::string& text);
// Only the ASCII letters change.
std::string ToUpperCase(const std::string& text);
std::string ToLowerCase(const std::string& text);
std::wstring ToUpperCase(const std::wstring& text);
std::wstring ToLowerCase(const std::wstring& text);
std::string UpperCased(const std::string& text);
// Index of the first match ignoring case; -1 when none or text is empty.
int FindIgnoringCase(const std::string& text, const std::string& pattern);
bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix, int n);
// The same text with the ASCII letters' case ignored.
bool EqualsIgnoringCase(const std::string& a, const std::string& b);

// Strict decimal or 0x-hexadecimal integer ("-" allowed for decimal).
bool ParseInteger(const std::string& text, int& out);
bool ParseInteger(const std::wstring& text, int& out);
// Strict decimal number: optional '-', digits, optional '.' and digits.
bool ParseDouble(const std::string& text, double& out);
bool ParseDouble(const std::wstring& text, double& out);
// "1,234,567"; "" for negative values.
std::string FormatWithCommas(int value);

// Each byte becomes the wide character of the same value.
std::wstring NarrowToWide(const std::string& text);
// Each wide character below 256 becomes that byte; a character above 255
// becomes '?'.
std::string WideToNarrow(const std::wstring& text);

}  // namespace Tovi
