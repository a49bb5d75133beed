/*
 * Walks a cursor through one value text and turns what it finds into integers, strings, free text
 * and booleans. ParseInt is the number scanner behind ReadInt and ReadIntOr, while ReadStringInto
 * serves ReadString, ReadBool and the quoted case of ReadText. The readers leave the cursor where
 * they stopped, so calls must follow the order of the text. Failures go through SetError, and a
 * held error makes later string reads answer false even when they find a good string.
 */
#include "tovi/core/DataFileValueReader.h"

#include "tovi/core/ParserException.h"
#include "tovi/core/TextUtil.h"

namespace Tovi {

namespace {
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string InvalidEscape(char c) {
    std::string text = "Invalid escape char: \\";
    // Peek gives NUL at the end of the text, so a trailing backslash is reported without a
    // character after it.
    if (c != '\0') text += c;
    return text;
}
}  // namespace

DataFileValueReader::DataFileValueReader(std::string_view text, bool throwOnError)
    : mText(text), mThrowOnError(throwOnError) {}

void DataFileValueReader::Reset(std::string_view text) {
    mText = text;
    mPos = 0;
    mError.clear();
}

bool DataFileValueReader::SetError(const std::string& text, bool mayThrow) {
    // Stored before the throw, so ErrorText still has the message after the exception is caught.
    mError = text;
    if (mThrowOnError && mayThrow) throw ParserException(text);
    return false;
}

void DataFileValueReader::SkipSpaces() {
    while (mPos < mText.size() && IsSpace(mText[mPos])) ++mPos;
}

bool DataFileValueReader::MatchChar(char ch) {
    // White space stays consumed even when the character does not match.
    SkipSpaces();
    if (mPos < mText.size() && mText[mPos] == ch) {
        ++mPos;
        return true;
    }
    return false;
}

bool DataFileValueReader::ExpectChar(char ch) {
    if (MatchChar(ch)) return true;
    return SetError(std::string("Expecting ") + ch);
}

int32_t DataFileValueReader::ParseInt(bool mayThrow) {
    SkipSpaces();
    bool negative = false;
    if (Peek() == '-') {
        negative = true;
        ++mPos;
    }
    // Accumulated unsigned: an overlong number wraps instead of overflowing.
    uint32_t value = 0;
    // "0x1F" gives 1, then 1 * 16 + 15 = 31. A leading 0 without an x is plain decimal, so "010"
    // gives 10.
    if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
        mPos += 2;
        int digits = 0;
        for (int d; (d = HexValue(Peek())) >= 0; ++mPos, ++digits) value = value * 16u + uint32_t(d);
        if (digits == 0) {
            SetError("Expecting Integer", mayThrow);
            return 0;
        }
    } else {
        int digits = 0;
        for (; IsDigit(Peek()); ++mPos, ++digits) value = value * 10u + uint32_t(Peek() - '0');
        // A lone '-' reads as 0 without an error.
        if (digits == 0 && !negative) {
            SetError("Expecting Integer", mayThrow);
            return 0;
        }
    }
    // Negating while unsigned avoids signed overflow: "-5" becomes 4294967291, which converts to
    // -5, and "-2147483648" also comes out exact.
    if (negative) value = 0u - value;
    return int32_t(value);
}

int32_t DataFileValueReader::ReadInt() {
    return ParseInt(true);
}

int32_t DataFileValueReader::ReadIntOr(int32_t defaultValue) {
    if (HasError()) return defaultValue;
    int32_t value = ParseInt(false);
    // An older error has already returned above, so this one belongs to this read and clearing it
    // loses nothing. The cursor is not moved back.
    if (HasError()) {
        ClearError();
        return defaultValue;
    }
    return value;
}

bool DataFileValueReader::ReadStringInto(std::string& out, bool stopAtBlank, bool trim) {
    out.clear();
    SkipSpaces();
    if (Peek() == '"') {
        ++mPos;
        while (mPos < mText.size()) {
            char c = mText[mPos++];
            if (c == '"') {
                // The '+' must directly follow the closing quote, though white space may come
                // after it: "ab"+ "cd" gives abcd.
                if (Peek() != '+') return !HasError();
                ++mPos;
                SkipSpaces();
                if (Peek() != '"') return SetError("Missing continued quote");
                ++mPos;
            } else if (c == '\\') {
                char e = Peek();
                if (e == '"' || e == '\\') {
                    out += e;
                } else if (e == 'n') {
                    out += '\n';
                } else if (e == 't') {
                    out += '\t';
                } else {
                    return SetError(InvalidEscape(e));
                }
                ++mPos;
            } else if (c == '\n') {
                return SetError("Missing end quote");
            } else {
                out += c;
            }
        }
        // The end of the text closes the string.
        return !HasError();
    }
    // The ',' is left unread for the caller to match: a b, c gives "a b", or just "a" with
    // stopAtBlank.
    while (mPos < mText.size() && mText[mPos] != ',') {
        if (stopAtBlank && IsSpace(mText[mPos])) return !HasError();
        out += mText[mPos++];
    }
    if (!stopAtBlank && trim) out = TrimWhitespace(out);
    return !HasError();
}

std::string DataFileValueReader::ReadString(bool stopAtBlank, bool trim) {
    std::string out;
    ReadStringInto(out, stopAtBlank, trim);
    return out;
}

bool DataFileValueReader::ReadText(std::string& out) {
    out.clear();
    SkipSpaces();
    if (Peek() == '"') return ReadStringInto(out, false, true);
    // White space is only noted here and written once another character follows, so blanks at the
    // end never reach the result.
    bool pendingBlank = false;
    bool afterBreak = false;  // white space after an escaped line break is dropped
    while (mPos < mText.size()) {
        char c = mText[mPos++];
        if (IsSpace(c)) {
            if (!afterBreak) pendingBlank = true;
            continue;
        }
        if (c == '\\') {
            char e = Peek();
            if (e == '\n') {
                ++mPos;
                // Blanks before the escaped line break are dropped here and those after it by
                // afterBreak, so the break stands alone between the words.
                pendingBlank = false;
                afterBreak = true;
                out += '\n';
                continue;
            }
            if (e != '\\') return SetError(InvalidEscape(e));
            ++mPos;
        }
        // "One. Two   three" becomes "One.  Two three": two blanks after the stop, one elsewhere.
        if (pendingBlank && !out.empty()) out += out.back() == '.' ? "  " : " ";
        pendingBlank = false;
        afterBreak = false;
        out += c;
    }
    return !HasError();
}

bool DataFileValueReader::ReadBool() {
    std::string word;
    ReadStringInto(word, true, true);
    word = ToLowerCase(word);
    if (word == "true" || word == "y") return true;
    if (word == "false" || word == "n") return false;
    // The false returned here looks like a read "false"; only HasError tells them apart.
    return SetError("Expecting Boolean");
}

}  // namespace Tovi
