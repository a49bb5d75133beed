#pragma once
#include <string>
#include <string_view>

namespace Tovi::Platform {

// Conversions at the platform boundary. The framework's narrow text is
// Windows-1252 bytes; its wide text holds Unicode code points.
class TextCodec {
public:
    // Windows-1252 bytes to UTF-8 (the five unassigned bytes map to U+FFFD).
    static std::string Cp1252ToUtf8(std::string_view bytes);
    // UTF-8 to Windows-1252; characters without a byte, and malformed
    // sequences, are dropped.
    static std::string Utf8ToCp1252(std::string_view utf8);
    // The Unicode code point of a Windows-1252 byte (0xFFFD for unassigned).
    static char32_t Cp1252ToCodePoint(unsigned char byte);
    // The Windows-1252 byte of a code point, or -1 when there is none.
    static int CodePointToCp1252(char32_t cp);

    static std::string WideToUtf8(std::wstring_view wide);
    // Malformed sequences become U+FFFD.
    static std::wstring Utf8ToWide(std::string_view utf8);
    // Decodes one UTF-8 sequence at pos; advances pos. Returns false for a
    // malformed or cut sequence (pos then moves past one byte).
    static bool DecodeUtf8(std::string_view utf8, size_t& pos, char32_t& cp);
    static void AppendUtf8(std::string& out, char32_t cp);
};

}  // namespace Tovi::Platform
