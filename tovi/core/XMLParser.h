#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tovi/core/XMLToken.h"

namespace Tovi {

// A small pull parser for the framework's XML files (the resource manifest,
// properties files). It accepts a simple dialect, not full XML: attribute
// values are quoted with double or single quotes, or unquoted up to white
// space; a bare attribute gets the empty value; a quoted value's line breaks
// and tabs read as blanks, as XML normalises them; text white space collapses
// to single blanks except inside a double-quoted stretch, whose quotes are
// kept (a quote in text never hides the '<' of the next tag); a CDATA section
// is text taken as it is; a tag closed by a '/' outside quotes before its '>'
// (in any spelling) is delivered as a start tag followed by its end tag;
// comments need white space after "<!--". A document type declaration is
// passed over whole, its internal subset included: DTDs are not read, and the
// entities they declare are not known. The first error stops parsing and is
// kept as a text without line or file; callers add those.
//
// Characters are read as Unicode code points. Tag names, text and attribute
// values are byte strings: a character up to U+00FF becomes the byte of the
// same value, anything above becomes '?'.
class XMLParser {
public:
    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Reads the file (through the path resolver) as UTF-8, or as UTF-16 when it
    // starts with FF FE or FE FF. The CR of each CRLF pair is dropped. On
    // failure records "Unable to open file <name>", sets the line to 0 and
    // returns false.
    bool OpenFile(const std::string& name);
    // The text becomes the whole input.
    void SetTextSource(const std::wstring& text);
    // UTF-8 bytes held in memory become the whole input, read as a UTF-8 file
    // without a name: a leading signature is skipped and CRLF read as LF.
    void SetUtf8Source(std::string_view bytes);

    // Reads the next token. False at the end of the input (no error) or on an
    // error (HasError). Elements still open at the end are no error. Input
    // that is not valid UTF-8 (or UTF-16) ends the input where it goes wrong:
    // inside a token that gives "Unexpected End of File", between tokens
    // "Invalid UTF-8" ("Invalid UTF-16"), so a cut input is never taken for a
    // complete one.
    bool ReadNext(XMLToken& token);

    bool HasError() const { return mHasError; }
    std::string ErrorText() const { return mErrorText; }
    std::string FileName() const { return mFileName; }
    // 1 at the start, plus 1 for every LF read; 0 after a failed open.
    int CurrentLine() const { return mLine; }
    void SetError(const std::string& text);
    // Section empty, line 1, no error.
    void ResetPosition();

protected:
    // The two character readers of a byte source; false at its end or at a
    // malformed sequence.
    bool ReadUtf8Char(wchar_t& out);
    bool ReadUtf16Char(wchar_t& out);

private:
    enum class Reader { kNone, kUtf8, kUtf16 };

    void SetByteSource(std::string bytes, Reader reader);
    bool NextChar(wchar_t& c);
    // The next character, counted in the line number.
    bool NextCounted(wchar_t& c);
    // True when text follows, which is then read; otherwise nothing is taken.
    bool Follows(std::wstring_view text);
    // Reads up to and including end, what came before it into text when one is given; false
    // ("Unexpected End of File") when the input ends first.
    bool ReadUntil(std::wstring_view end, std::wstring* text = nullptr);
    // Passes over a document type declaration after "<!DOCTYPE" and its blank.
    bool SkipDoctype();
    // Appends a CDATA section's characters after "<![CDATA[" up to its "]]>".
    bool ReadCData(std::string& into);
    bool ReadUtf16Unit(uint32_t& unit);
    bool PeekUtf16Unit(uint32_t& unit) const;

    std::string mFileName;
    std::string mErrorText;
    bool mHasError = false;
    int mLine = 1;
    // Characters read before anything of the byte source; the top is the
    // back. A text source is held here whole, last character first.
    std::wstring mPending;
    std::string mSection;
    // The byte source (file or UTF-8 text) and the reader that decodes it.
    std::string mBytes;
    size_t mBytePos = 0;
    Reader mReader = Reader::kNone;
    bool mBigEndian = false;
    bool mAtFileStart = false;
    // Set when the byte source stopped at a malformed sequence.
    const char* mCutMessage = nullptr;
};

// Replaces the entities lt, amp, gt, quot, apos, nbsp (a blank) and cr (an
// LF); any other name between '&' and ';' gives '&' alone. An '&' with no ';'
// after it stays. Numeric references are not recognised.
std::string DecodeEntities(const std::string& text);
std::wstring DecodeEntitiesWide(const std::wstring& text);

}  // namespace Tovi
