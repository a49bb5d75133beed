/*
 * Converts between Windows-1252, UTF-8 and wide text, with single code points as the common step.
 * The whole-string methods loop over DecodeUtf8 or AppendUtf8 and the byte table; no state is kept
 * between calls. Their loops end because DecodeUtf8 moves pos forward even when it fails.
 */
#include "tovi/platform/TextCodec.h"

namespace Tovi::Platform {

namespace {
// Code points of the bytes 0x80..0x9F; 0 marks the unassigned ones.
constexpr char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

char32_t TextCodec::Cp1252ToCodePoint(unsigned char byte) {
    if (byte < 0x80 || byte >= 0xA0) return byte;
    char16_t cp = kHigh[byte - 0x80];
    return cp ? char32_t(cp) : char32_t(0xFFFD);
}

int TextCodec::CodePointToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
    // Searches the table backwards from code point to byte: U+20AC is found at i = 0 and gives
    // 0x80. U+0080 to U+009F are not in it and give -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && char32_t(kHigh[i]) == cp) return 0x80 + i;
    return -1;
}

void TextCodec::AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values above U+10FFFF have no valid UTF-8 form, so the replacement character
    // is written instead.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC takes this branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C give E2 82 AC.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

bool TextCodec::DecodeUtf8(std::string_view s, size_t& pos, char32_t& cp) {
    // The caller must make sure that pos is below s.size(). After a failure cp may be unset or
    // half built and must not be used.
    unsigned char c = static_cast<unsigned char>(s[pos]);
    int extra;
    char32_t min;
    if (c < 0x80) {
        cp = c;
        ++pos;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++pos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        if (pos + i >= s.size()) {
            ++pos;
            return false;
        }
        unsigned char n = static_cast<unsigned char>(s[pos + i]);
        if ((n & 0xC0) != 0x80) {
            // Skipping only the lead byte keeps what follows: in E2 41 the E2 fails and the next
            // call still decodes 'A'.
            ++pos;
            return false;
        }
        cp = (cp << 6) | (n & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return false;
    }
    pos += extra + 1;
    return true;
}

std::string TextCodec::Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) AppendUtf8(out, Cp1252ToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

std::string TextCodec::Utf8ToCp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp;
        if (!DecodeUtf8(utf8, pos, cp)) continue;
        int b = CodePointToCp1252(cp);
        if (b >= 0) out += char(b);
    }
    return out;
}

std::string TextCodec::WideToUtf8(std::wstring_view wide) {
    std::string out;
    out.reserve(wide.size());
    for (wchar_t w : wide) AppendUtf8(out, char32_t(w));
    return out;
}

std::wstring TextCodec::Utf8ToWide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp;
        // Each failed step gives one U+FFFD, so a text ending in the cut sequence E2 82 yields
        // two.
        if (!DecodeUtf8(utf8, pos, cp)) cp = 0xFFFD;
        out += wchar_t(cp);
    }
    return out;
}

}  // namespace Tovi::Platform
