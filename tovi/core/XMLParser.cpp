#include "tovi/core/XMLParser.h"

#include <utility>

#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/TextCodec.h"

namespace Tovi {

namespace {

bool IsXmlSpace(wchar_t c) {
    return (c >= 9 && c <= 13) || c == 32;
}

template <typename Str>
Str DecodeEntitiesT(const Str& text) {
    using Ch = typename Str::value_type;
    Str out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != Ch('&')) {
            out += text[i++];
            continue;
        }
        size_t semi = text.find(Ch(';'), i + 1);
        if (semi == Str::npos) {
            // No ';' anywhere after: the rest stays as it is.
            out.append(text, i, Str::npos);
            break;
        }
        Str name = text.substr(i + 1, semi - i - 1);
        auto is = [&name](const char* entity) {
            size_t n = 0;
            for (; entity[n]; ++n)
                if (n >= name.size() || name[n] != Ch(entity[n])) return false;
            return n == name.size();
        };
        Ch c = Ch('&');
        if (is("lt"))
            c = Ch('<');
        else if (is("amp"))
            c = Ch('&');
        else if (is("gt"))
            c = Ch('>');
        else if (is("quot"))
            c = Ch('"');
        else if (is("apos"))
            c = Ch('\'');
        else if (is("nbsp"))
            c = Ch(' ');
        else if (is("cr"))
            c = Ch('\n');
        out += c;
        i = semi + 1;
    }
    return out;
}

}  // namespace

std::string DecodeEntities(const std::string& text) {
    return DecodeEntitiesT(text);
}
std::wstring DecodeEntitiesWide(const std::wstring& text) {
    return DecodeEntitiesT(text);
}

XMLParser::XMLParser() = default;
XMLParser::~XMLParser() = default;

bool XMLParser::OpenFile(const std::string& name) {
    std::string bytes;
    mPending.clear();
    SetByteSource({}, Reader::kNone);
    if (!Platform::Files::ReadFile(name, bytes)) {
        mFileName = name;
        ResetPosition();
        SetError("Unable to open file " + name);
        mLine = 0;
        return false;
    }
    Reader reader = Reader::kUtf8;
    if (bytes.size() >= 2) {
        unsigned char b0 = static_cast<unsigned char>(bytes[0]);
        unsigned char b1 = static_cast<unsigned char>(bytes[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) reader = Reader::kUtf16;
    }
    SetByteSource(std::move(bytes), reader);
    mFileName = name;
    ResetPosition();
    return true;
}

void XMLParser::SetTextSource(const std::wstring& text) {
    SetByteSource({}, Reader::kNone);
    mFileName.clear();
    mPending.assign(text.rbegin(), text.rend());
    ResetPosition();
}

void XMLParser::SetUtf8Source(std::string_view bytes) {
    mPending.clear();
    SetByteSource(std::string(bytes), Reader::kUtf8);
    mFileName.clear();
    ResetPosition();
}

void XMLParser::SetByteSource(std::string bytes, Reader reader) {
    mBytes = std::move(bytes);
    mBytePos = 0;
    mReader = reader;
    mBigEndian = false;
    mAtFileStart = true;
    mCutMessage = nullptr;
}

void XMLParser::SetError(const std::string& text) {
    mHasError = true;
    mErrorText = text;
}

void XMLParser::ResetPosition() {
    mSection.clear();
    mLine = 1;
    mHasError = false;
    mErrorText.clear();
}

bool XMLParser::ReadUtf8Char(wchar_t& out) {
    for (;;) {
        if (mBytePos >= mBytes.size()) return false;
        size_t pos = mBytePos;
        char32_t cp = 0;
        if (!Platform::TextCodec::DecodeUtf8(mBytes, pos, cp) || cp == 0xFFFE || cp == 0xFFFF) {
            mCutMessage = "Invalid UTF-8";
            mBytePos = mBytes.size();
            return false;
        }
        mBytePos = pos;
        bool first = mAtFileStart;
        mAtFileStart = false;
        if (first && cp == 0xFEFF) continue;
        // A text file written on Windows: the CR of CRLF is not part of the text.
        if (cp == '\r' && mBytePos < mBytes.size() && mBytes[mBytePos] == '\n') continue;
        out = wchar_t(cp);
        return true;
    }
}

bool XMLParser::PeekUtf16Unit(uint32_t& unit) const {
    if (mBytes.size() - mBytePos < 2) return false;
    uint32_t a = static_cast<unsigned char>(mBytes[mBytePos]);
    uint32_t b = static_cast<unsigned char>(mBytes[mBytePos + 1]);
    unit = mBigEndian ? (a << 8 | b) : (b << 8 | a);
    return true;
}

bool XMLParser::ReadUtf16Unit(uint32_t& unit) {
    if (mBytePos >= mBytes.size()) return false;
    if (!PeekUtf16Unit(unit)) {
        // An odd byte at the end is half a character.
        mCutMessage = "Invalid UTF-16";
        mBytePos = mBytes.size();
        return false;
    }
    mBytePos += 2;
    return true;
}

bool XMLParser::ReadUtf16Char(wchar_t& out) {
    if (mAtFileStart) {
        // The first unit is the byte-order signature.
        mAtFileStart = false;
        if (mBytes.size() < 2) return false;
        mBigEndian = static_cast<unsigned char>(mBytes[0]) == 0xFE;
        mBytePos = 2;
    }
    for (;;) {
        uint32_t unit = 0;
        if (!ReadUtf16Unit(unit)) return false;
        uint32_t cp = unit;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            uint32_t low = 0;
            if (!PeekUtf16Unit(low) || low < 0xDC00 || low > 0xDFFF) {
                mCutMessage = "Invalid UTF-16";
                mBytePos = mBytes.size();
                return false;
            }
            mBytePos += 2;
            cp = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
        uint32_t next = 0;
        if (cp == '\r' && PeekUtf16Unit(next) && next == '\n') continue;
        out = wchar_t(cp);
        return true;
    }
}

bool XMLParser::NextChar(wchar_t& c) {
    if (!mPending.empty()) {
        c = mPending.back();
        mPending.pop_back();
        return true;
    }
    switch (mReader) {
        case Reader::kUtf8:
            return ReadUtf8Char(c);
        case Reader::kUtf16:
            return ReadUtf16Char(c);
        case Reader::kNone:
            break;
    }
    return false;
}

bool XMLParser::NextCounted(wchar_t& c) {
    if (!NextChar(c)) return false;
    if (c == L'\n') ++mLine;
    return true;
}

bool XMLParser::Follows(std::wstring_view text) {
    std::wstring read;
    wchar_t c = 0;
    while (read.size() < text.size() && NextChar(c)) {
        read += c;
        if (c != text[read.size() - 1]) break;
    }
    if (read == text) {
        for (wchar_t r : read)
            if (r == L'\n') ++mLine;
        return true;
    }
    // Not there: everything read goes back, to be read again.
    mPending.append(read.rbegin(), read.rend());
    return false;
}

bool XMLParser::ReadUntil(std::wstring_view end, std::wstring* text) {
    // Without a text only the last few characters are kept, to find the end by.
    std::wstring read;
    wchar_t c = 0;
    while (NextCounted(c)) {
        read += c;
        if (read.size() >= end.size() && read.compare(read.size() - end.size(), end.size(), end) == 0) {
            if (text) text->assign(read, 0, read.size() - end.size());
            return true;
        }
        if (!text && read.size() > end.size()) read.erase(0, 1);
    }
    SetError("Unexpected End of File");
    return false;
}

bool XMLParser::SkipDoctype() {
    // Its quoted names, and an internal subset in brackets whose declarations, comments and
    // instructions may hold any of '<', '>', '[' or ']'.
    wchar_t quote = 0;
    bool inSubset = false;
    wchar_t c = 0;
    while (NextCounted(c)) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (!inSubset) {
            if (c == L'[') inSubset = true;
            if (c == L'>') return true;
        } else if (c == L']') {
            inSubset = false;
        } else if (c == L'<' && Follows(L"!--")) {
            if (!ReadUntil(L"-->")) return false;
        } else if (c == L'<' && Follows(L"?")) {
            if (!ReadUntil(L"?>")) return false;
        }
    }
    SetError("Unexpected End of File");
    return false;
}

bool XMLParser::ReadCData(std::string& into) {
    std::wstring text;
    if (!ReadUntil(L"]]>", &text)) return false;
    into += WideToNarrow(text);
    return true;
}

bool XMLParser::ReadNext(XMLToken& token) {
    // Per-token state.
    std::wstring name;         // tag name, text, or an instruction's target
    std::string literal;       // a text's beginning taken as it is: decoded, or from CDATA sections
    std::wstring value;        // an instruction's remainder
    std::wstring pendingName;  // the attribute being read
    std::wstring pendingValue;
    std::string lastAttribute;  // the attribute added by the closing '>'
    bool inQuotes = false;
    wchar_t quote = 0;  // the quote character that opened the quoted stretch
    bool quoteClosed = false;
    // Where in a text's name the quoted stretch open now began (at its quote).
    size_t textQuote = std::wstring::npos;
    // The last character of a start tag other than white space was a '/'
    // outside quotes: only such a slash makes an empty-element tag.
    bool slashOutside = false;
    bool spaceSeen = false;
    bool inAttributes = false;
    bool equalsSeen = false;
    wchar_t commentTail[2] = {0, 0};  // the two characters before the current one

    auto begin = [&] {
        token.Clear();
        token.section = mSection;
        name.clear();
        literal.clear();
        value.clear();
        pendingName.clear();
        pendingValue.clear();
        lastAttribute.clear();
        inQuotes = quoteClosed = spaceSeen = inAttributes = equalsSeen = slashOutside = false;
        quote = 0;
        textQuote = std::wstring::npos;
        commentTail[0] = commentTail[1] = 0;
    };
    auto addPending = [&] {
        std::string n = WideToNarrow(DecodeEntitiesWide(pendingName));
        token.AddAttribute(n, WideToNarrow(DecodeEntitiesWide(pendingValue)));
        pendingName.clear();
        pendingValue.clear();
        lastAttribute.clear();
        equalsSeen = false;
        return n;
    };
    // Stores one character of a name, text or attribute; quoted tells a
    // character inside double quotes, where '=' is an ordinary character.
    auto store = [&](wchar_t c, bool quoted) {
        if (token.kind == XMLToken::kNone) token.kind = XMLToken::kText;
        if (token.kind == XMLToken::kText || token.kind == XMLToken::kEndTag) {
            if (spaceSeen) {
                name += L' ';
                spaceSeen = false;
            }
            name += c;
            return;
        }
        // A start tag.
        if (spaceSeen) {
            if (!inAttributes) {
                inAttributes = true;
                equalsSeen = false;
            } else if ((equalsSeen && (!pendingValue.empty() || quoteClosed)) || (!equalsSeen && c != L'=')) {
                addPending();
            }
            spaceSeen = false;
        }
        if (!inAttributes) {
            name += c;
        } else if (c == L'=' && !quoted) {
            equalsSeen = true;
            quoteClosed = false;
        } else if (equalsSeen) {
            // A value's line breaks and tabs are blanks, as XML normalises them.
            pendingValue += quoted && IsXmlSpace(c) ? L' ' : c;
        } else {
            pendingName += c;
        }
    };
    // A quote in text that no second quote closes before the text ends is a character like any
    // other: the blanks after it collapse as in the rest of the text.
    auto endOpenQuote = [&] {
        if (!inQuotes || textQuote == std::wstring::npos) return;
        std::wstring tail;
        bool blank = false;
        for (size_t i = textQuote; i < name.size(); ++i) {
            if (IsXmlSpace(name[i])) {
                blank = true;
                continue;
            }
            if (blank) tail += L' ';
            blank = false;
            tail += name[i];
        }
        name.replace(textQuote, std::wstring::npos, tail);
        inQuotes = false;
        quote = 0;
        textQuote = std::wstring::npos;
    };
    // A CDATA section joins the text: what came before is decoded, and the section's characters
    // are taken as they are, blanks and all.
    auto readCData = [&] {
        endOpenQuote();
        token.kind = XMLToken::kText;
        literal += DecodeEntities(WideToNarrow(name));
        if (spaceSeen) literal += ' ';
        name.clear();
        spaceSeen = false;
        return ReadCData(literal);
    };

    begin();
    for (;;) {
        wchar_t c = 0;
        if (!NextChar(c)) {
            if (token.kind != XMLToken::kNone) {
                SetError("Unexpected End of File");
            } else if (mCutMessage) {
                SetError(mCutMessage);
            }
            return false;
        }
        if (c == L'\n') ++mLine;

        bool complete = false;
        // Double quotes delimit a stretch in a tag or in text; in a start tag
        // a single quote does too where it begins an attribute value (so an
        // apostrophe inside an unquoted value or in text is a character).
        const bool opensQuote = !inQuotes && (c == L'"' || (c == L'\'' && token.kind == XMLToken::kStartTag &&
                                                            equalsSeen && pendingValue.empty()));
        const bool closesQuote = inQuotes && c == quote;
        if (token.kind == XMLToken::kStartTag && c != L'>' && !IsXmlSpace(c))
            slashOutside = c == L'/' && !inQuotes;
        if (token.kind == XMLToken::kComment) {
            complete = c == L'>' && commentTail[0] == L'-' && commentTail[1] == L'-';
            commentTail[0] = commentTail[1];
            commentTail[1] = c;
        } else if (token.kind == XMLToken::kInstruction) {
            std::wstring& target = (value.empty() && !IsXmlSpace(c)) ? name : value;
            target += c;
            if (c == L'>' && target.size() >= 2 && target[target.size() - 2] == L'?') {
                target.resize(target.size() - 2);
                complete = true;
            }
        } else if (opensQuote || closesQuote) {
            inQuotes = opensQuote;
            quote = opensQuote ? c : 0;
            if (closesQuote) quoteClosed = true;
            if (token.kind != XMLToken::kStartTag && token.kind != XMLToken::kEndTag) {
                store(c, true);
                textQuote = opensQuote ? name.size() - 1 : std::wstring::npos;
            }
        } else if (inQuotes && !(c == L'<' && token.kind == XMLToken::kText)) {
            // Quotes matter inside tags; in text a quoted stretch keeps its
            // blanks but a '<' still starts the next tag.
            store(c, true);
        } else if (c == L'<') {
            if ((token.kind == XMLToken::kText || token.kind == XMLToken::kNone) && Follows(L"![CDATA[")) {
                if (!readCData()) return false;
            } else if (token.kind == XMLToken::kText) {
                mPending.push_back(c);
                complete = true;
            } else if (token.kind == XMLToken::kNone) {
                token.kind = XMLToken::kStartTag;
            } else {
                SetError("Unexpected '<'");
                return false;
            }
        } else if (c == L'>') {
            if (token.kind == XMLToken::kStartTag) {
                quoteClosed = false;
                bool emptyElement = false;
                if (pendingName == L"/") {
                    emptyElement = slashOutside;
                } else {
                    if (!pendingName.empty()) lastAttribute = addPending();
                    if (!lastAttribute.empty()) {
                        // A '/' inside quotes is part of the value.
                        std::string& v = token.attributes[lastAttribute];
                        if (slashOutside && !v.empty() && v.back() == '/') {
                            v = DecodeEntities(v.substr(0, v.size() - 1));
                            emptyElement = true;
                        }
                    } else if (slashOutside && !name.empty() && name.back() == L'/') {
                        name.pop_back();
                        emptyElement = true;
                    }
                }
                if (emptyElement) {
                    // The matching end tag is read next.
                    std::wstring end = L"</" + name + L">";
                    mPending.append(end.rbegin(), end.rend());
                    pendingName.clear();
                }
                if (!mSection.empty()) mSection += '/';
                mSection += WideToNarrow(name);
                complete = true;
            } else if (token.kind == XMLToken::kEndTag) {
                std::string tag = WideToNarrow(name);
                size_t slash = mSection.rfind('/');
                std::string last = slash == std::string::npos ? mSection : mSection.substr(slash + 1);
                if (mSection.empty()) {
                    SetError("Unexpected End");
                    return false;
                }
                if (last != tag) {
                    SetError("End '" + tag + "' Doesn't Match Start '" + last + "'");
                    return false;
                }
                mSection.resize(slash == std::string::npos ? 0 : slash);
                complete = true;
            } else {
                SetError("Unexpected '>'");
                return false;
            }
        } else if (c == L'/' && token.kind == XMLToken::kStartTag && name.empty()) {
            token.kind = XMLToken::kEndTag;
        } else if (c == L'?' && token.kind == XMLToken::kStartTag && name.empty()) {
            token.kind = XMLToken::kInstruction;
        } else if (IsXmlSpace(c)) {
            if (!name.empty() || !literal.empty()) spaceSeen = true;
            if (token.kind == XMLToken::kStartTag && name == L"!--") token.kind = XMLToken::kComment;
            // A document type declaration is passed over whole, its internal subset included:
            // DTDs are not read.
            if (token.kind == XMLToken::kStartTag && name == L"!DOCTYPE") {
                if (!SkipDoctype()) return false;
                begin();
                continue;
            }
        } else if (c <= 32) {
            SetError("Illegal Character");
            return false;
        } else {
            store(c, false);
        }

        if (!complete) continue;
        if (!pendingName.empty()) addPending();
        if (token.kind == XMLToken::kText) endOpenQuote();
        token.name = literal + DecodeEntities(WideToNarrow(name));
        // Comments, and text made only of empty CDATA sections, are not delivered.
        if (token.kind == XMLToken::kComment || (token.kind == XMLToken::kText && token.name.empty())) {
            begin();
            continue;
        }
        token.value = WideToNarrow(value);
        return true;
    }
}

}  // namespace Tovi
