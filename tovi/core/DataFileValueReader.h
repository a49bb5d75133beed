#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Tovi {

// A cursor over one value text (a key's value in a data file, or any text of
// the caller's) that reads integers, strings, free text and booleans. At the
// end of the text a read sees NUL and does not advance. The text is not
// copied: it must outlive the reader's use of it.
class DataFileValueReader {
public:
    explicit DataFileValueReader(std::string_view text = {}, bool throwOnError = false);

    // Starts over on a new text, with the error cleared.
    void Reset(std::string_view text);
    void SetThrowOnError(bool throwOnError) { mThrowOnError = throwOnError; }

    // Moves past blank, tab, line feed, vertical tab, form feed and CR.
    void SkipSpaces();
    bool MatchChar(char ch);
    // MatchChar, or the error "Expecting <ch>".
    bool ExpectChar(char ch);
    // Decimal, "0x" hexadecimal, an optional '-' before either. Characters
    // after the number are left for the caller.
    int32_t ReadInt();
    // The default when an error is already held or no integer is found (the
    // error of this read is then cleared); never throws.
    int32_t ReadIntOr(int32_t defaultValue);
    // A quoted string (escapes \" \\ \n \t, parts joined by '+') or an
    // unquoted one up to ',' (or a blank with stopAtBlank).
    bool ReadStringInto(std::string& out, bool stopAtBlank, bool trim);
    std::string ReadString(bool stopAtBlank, bool trim);
    // Free text: the rest of the value with white space runs collapsed (two
    // blanks after a full stop), or a quoted string.
    bool ReadText(std::string& out);
    // "true"/"y" or "false"/"n", in any case.
    bool ReadBool();

    // Records the error (replacing an earlier one); throws ParserException
    // when the reader throws and mayThrow is set. Always false.
    bool SetError(const std::string& text, bool mayThrow = true);
    void ClearError() { mError.clear(); }
    bool HasError() const { return !mError.empty(); }
    const std::string& ErrorText() const { return mError; }

    size_t Position() const { return mPos; }
    bool AtEnd() const { return mPos >= mText.size(); }
    // The text not yet read.
    std::string_view Rest() const { return mText.substr(mPos < mText.size() ? mPos : mText.size()); }

private:
    char Peek(size_t ahead = 0) const { return mPos + ahead < mText.size() ? mText[mPos + ahead] : '\0'; }
    int32_t ParseInt(bool mayThrow);

    std::string_view mText;
    size_t mPos = 0;
    std::string mError;
    bool mThrowOnError;
};

}  // namespace Tovi
