/*
 * Turns descriptor text into commands and gives command handlers the means to read their
 * arguments. Loading splits the text at semicolons outside quotes, parses each command into a tree
 * of texts and nested lists, and passes the tree to HandleCommand before the next command is read,
 * so a command sees only the defines made before it. Argument helpers then resolve names through
 * mDefines and convert the values. Failures travel up as false or null, which stops loading, while
 * ReportError keeps the message in mErrorText; some failures leave no message.
 */
#include "tovi/graphics/DescParser.h"

#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"

namespace Tovi {

namespace {

// Unchecked cast, like the one below: test IsList() before choosing either.
const SingleDataElement& AsSingle(const DataElement& e) {
    return static_cast<const SingleDataElement&>(e);
}
const ListDataElement& AsList(const DataElement& e) {
    return static_cast<const ListDataElement&>(e);
}

// Nesting depth (0 for a single element) and number of elements.
void Measure(const DataElement& e, int& depth, size_t& count) {
    // count adds up across the whole recursion, so the caller must start it at zero. For (a, (b,
    // c)) it reaches 5, both lists included, and depth is 2.
    ++count;
    depth = 0;
    if (!e.IsList()) return;
    const ListDataElement& list = AsList(e);
    for (size_t i = 0; i < list.Size(); ++i) {
        int d = 0;
        Measure(*list.At(i), d, count);
        if (d + 1 > depth) depth = d + 1;
    }
    // An empty list has no child to raise the depth, yet is itself one level.
    if (depth == 0) depth = 1;
}

// Converts each text in order; stops at the first that does not convert.
template <typename T>
bool ParseEach(const std::vector<std::string>& texts, std::vector<T>& out,
               bool (*parse)(const std::string&, T&)) {
    out.clear();
    for (const std::string& t : texts) {
        T v{};
        // On failure out keeps what came before: "1", "x", "3" leaves just 1.
        if (!parse(t, v)) return false;
        out.push_back(v);
    }
    return true;
}

}  // namespace

DescParser::DescParser() = default;
DescParser::~DescParser() = default;

bool DescParser::ReportError(const std::string& message) {
    mErrorText = message;
    return false;
}

// Names match in any letter case, provided the keys of mDefines are in upper case. The result
// still belongs to mDefines.
DataElement* DescParser::LookUpDefine(const std::string& name) {
    auto it = mDefines.find(ToUpperCase(name));
    return it == mDefines.end() ? nullptr : it->second.get();
}

bool DescParser::LoadDescriptor(const std::string& path) {
    mErrorText.clear();
    std::string data;
    if (!Platform::Files::ReadFile(path, data, true)) return false;
    return LoadDescriptorText(data);
}

bool DescParser::LoadDescriptorText(std::string_view data) {
    int line = 1;
    bool atLineStart = true;
    bool inComment = false;
    bool inSingle = false, inDouble = false, escaped = false;
    bool ok = true;
    mCommandText.clear();
    auto endCommand = [&] {
        if (!mCommandText.empty()) {
            std::string text = mCommandText;
            if (!HandleCommandText(text)) ok = false;
        }
        // Back at a line start, blanks after the semicolon are skipped and a # on the same line
        // opens a comment.
        mCommandText.clear();
        inSingle = inDouble = escaped = false;
        atLineStart = true;
    };

    for (size_t i = 0; i < data.size() && ok; ++i) {
        char c = data[i];
        if (c == '\r') continue;
        if (inComment) {
            if (c == '\n') {
                ++line;
                inComment = false;
                atLineStart = true;
            }
            continue;
        }
        if (atLineStart) {
            // Indentation and empty lines are dropped, even inside quotes.
            if (c == ' ' || c == '\t') continue;
            if (c == '\n') {
                ++line;
                continue;
            }
            // A # counts only as the first character after indentation or a semicolon; elsewhere
            // it is part of the command. A continued line inside quotes is no exception.
            if (c == '#') {
                inComment = true;
                continue;
            }
            atLineStart = false;
        }
        bool quoted = inSingle || inDouble;
        if (c == ';' && !quoted) {
            endCommand();
            continue;
        }
        if (mCommandText.empty()) mCommandLine = line;
        mCommandText += c;
        // Backslashes stay in the text for ParseToListAt to handle. Here they only stop an escaped
        // quote from closing the string, so a semicolon after it doesn't split the command.
        if (escaped) {
            escaped = false;
        } else if (quoted && c == '\\') {
            escaped = true;
        } else if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
        } else if (c == '"' && !inSingle) {
            inDouble = !inDouble;
        }
        // The newline itself was kept above, so it still separates words once the next line's
        // indentation is dropped.
        if (c == '\n') {
            ++line;
            atLineStart = true;
        }
    }
    // The last command may lack its semicolon. A quote left open also ends up here, and the parser
    // reports it.
    if (ok) endCommand();
    mCommandText.clear();
    mCommandLine = 0;
    return ok;
}

bool DescParser::HandleCommandText(const std::string& text) {
    ListDataElement command;
    size_t pos = 0;
    if (!ParseToList(text, command, false, pos)) return false;
    // Text made only of separators, such as a lone comma, is accepted as no command.
    if (command.Empty()) return true;
    if (command.At(0)->IsList()) return ReportError("Missing Command");
    return HandleCommand(command);
}

// With insideList set, pos must already be past the opening parenthesis, and that list counts as
// the first level.
bool DescParser::ParseToList(const std::string& text, ListDataElement& list, bool insideList, size_t& pos) {
    return ParseToListAt(text, list, insideList, pos, insideList ? 1 : 0);
}

bool DescParser::ParseToListAt(const std::string& text, ListDataElement& list, bool insideList, size_t& pos,
                               int depth) {
    bool inSingle = false, inDouble = false;
    SingleDataElement* value = nullptr;
    auto append = [&](char c) {
        // An element is created at its first character, so runs of separators add no empty ones:
        // "a, ,b" gives two.
        if (!value)
            value = static_cast<SingleDataElement*>(list.Append(std::make_unique<SingleDataElement>()));
        value->Text() += c;
    };
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '\\') {
            if (pos < text.size()) append(text[pos++]);
            continue;
        }
        if (c == '\'' && !inDouble) {
            inSingle = !inSingle;
            // Quotes stay in the text, because GetValuesAt later tells strings from names by them.
            append(c);
        } else if (c == '"' && !inSingle) {
            inDouble = !inDouble;
            append(c);
        } else if (inSingle || inDouble) {
            append(c);
        } else if (c == ')') {
            if (insideList) return true;
            return ReportError("Unexpected List End");
        } else if (c == '(') {
            if (value) return ReportError("Unexpected List Start");
            // Bounds the recursion, so deeply nested input ends in an error instead of exhausting
            // the stack.
            if (depth >= kMaxListDepth) return ReportError("List Nested Too Deeply");
            auto* nested = static_cast<ListDataElement*>(list.Append(std::make_unique<ListDataElement>()));
            // pos is shared, so this level goes on right after the nested list's closing
            // parenthesis.
            if (!ParseToListAt(text, *nested, true, pos, depth + 1)) return false;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == ',') {
            value = nullptr;
        } else {
            append(c);
        }
    }
    // Quotes are checked before the list, since an open quote swallows the closing parenthesis: (a
    // 'b) is reported as a quote error.
    if (inSingle) return ReportError("Unterminated Single Quotes");
    if (inDouble) return ReportError("Unterminated Double Quotes");
    if (insideList) return ReportError("Unterminated List");
    return true;
}

// Judges by the first character alone; whether "-x" is a number is left to the later conversion.
bool DescParser::IsLiteral(const std::string& text) {
    if (text.empty()) return false;
    char c = text[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '\'' || c == '"';
}

std::string DescParser::Unquote(const std::string& text) {
    if (text.empty() || (text[0] != '\'' && text[0] != '"')) return text;
    char q = text[0];
    std::string out;
    bool afterQuote = false;
    for (char c : text) {
        // Single quote marks are dropped and the other kind is kept: 'a''b' becomes a'b, and
        // "it's" becomes it's.
        if (c != q) {
            out += c;
            afterQuote = false;
        } else if (afterQuote) {
            // A doubled quote stands for one quote character.
            out += c;
            afterQuote = false;
        } else {
            afterQuote = true;
        }
    }
    return out;
}

bool DescParser::GetValues(const ListDataElement& source, ListDataElement& destination) {
    size_t elements = 0;
    return GetValuesAt(source, destination, 1, elements);
}

bool DescParser::GetValuesAt(const ListDataElement& source, ListDataElement& destination, int depth,
                             size_t& elements) {
    // The source must be a different list, or this would empty it before it is read.
    destination.Clear();
    for (size_t i = 0; i < source.Size(); ++i) {
        const DataElement& e = *source.At(i);
        if (++elements > kMaxListElements) return ReportError("List Too Large");
        if (e.IsList()) {
            if (depth >= kMaxListDepth) return ReportError("List Nested Too Deeply");
            auto* nested =
                static_cast<ListDataElement*>(destination.Append(std::make_unique<ListDataElement>()));
            if (!GetValuesAt(AsList(e), *nested, depth + 1, elements)) return false;
            continue;
        }
        const std::string& text = AsSingle(e).Text();
        if (text.empty()) continue;
        if (text[0] == '\'' || text[0] == '"') {
            // Without its quotes the text looks like a name, so a result must not be resolved a
            // second time.
            destination.Append(std::make_unique<SingleDataElement>(Unquote(text)));
        } else if (IsLiteral(text)) {
            destination.Append(std::make_unique<SingleDataElement>(text));
        } else {
            const DataElement* define = LookUpDefine(text);
            if (!define) return ReportError("Unable to Dereference \"" + text + "\"");
            int defineDepth = 0;
            size_t defineCount = 0;
            Measure(*define, defineDepth, defineCount);
            // Depth and size are checked before copying, so short text that repeats a large define
            // can't grow without bound.
            if (depth + defineDepth > kMaxListDepth) return ReportError("List Nested Too Deeply");
            // The name was already counted as one element: a define of (1, 2, 3) measures 4 and
            // adds 3.
            elements += defineCount - 1;
            if (elements > kMaxListElements) return ReportError("List Too Large");
            destination.Append(define->Duplicate());
        }
    }
    return true;
}

// A written list is resolved into holder, while a name yields the define's own list, uncopied. The
// result is valid only as long as its owner. A define that is no list gives null without a
// message.
const ListDataElement* DescParser::ArgumentList(const DataElement& element, ListDataElement& holder,
                                                bool reportUndefined) {
    if (element.IsList()) return GetValues(AsList(element), holder) ? &holder : nullptr;
    const std::string& text = AsSingle(element).Text();
    const DataElement* define = LookUpDefine(text);
    if (!define) {
        if (reportUndefined) ReportError("Unable to Dereference \"" + text + "\"");
        return nullptr;
    }
    return define->IsList() ? &AsList(*define) : nullptr;
}

bool DescParser::DataToString(const DataElement& element, std::string& out) {
    out.clear();
    if (element.IsList()) return false;
    const DataElement* define = LookUpDefine(AsSingle(element).Text());
    if (define && define->IsList()) return false;
    // An undefined word stands for itself here, whereas GetValues fails on it.
    out = Unquote(AsSingle(define ? *define : element).Text());
    return true;
}

bool DescParser::DataToStringVector(const DataElement& element, std::vector<std::string>& out) {
    out.clear();
    ListDataElement holder;
    const ListDataElement* list = ArgumentList(element, holder, true);
    if (!list) return false;
    for (size_t i = 0; i < list->Size(); ++i) {
        // Only flat lists convert; a nested one discards the texts gathered so far.
        if (list->At(i)->IsList()) {
            out.clear();
            return false;
        }
        out.push_back(AsSingle(*list->At(i)).Text());
    }
    return true;
}

bool DescParser::DataToIntVector(const DataElement& element, std::vector<int>& out) {
    out.clear();
    std::vector<std::string> texts;
    return DataToStringVector(element, texts) && ParseEach(texts, out, ParseInteger);
}

bool DescParser::DataToDoubleVector(const DataElement& element, std::vector<double>& out) {
    out.clear();
    std::vector<std::string> texts;
    return DataToStringVector(element, texts) && ParseEach(texts, out, ParseDouble);
}

bool DescParser::DataToList(const DataElement& element, ListDataElement& out) {
    if (element.IsList()) return GetValues(AsList(element), out);
    out.Clear();
    ListDataElement unused;
    // An undefined name gives false without a message, so a caller can try another reading of the
    // argument.
    const ListDataElement* list = ArgumentList(element, unused, false);
    if (!list) return false;
    out = *list;
    return true;
}

// Writes the element as stored, with names unresolved and quotes kept: (a (b c)) gives "(a, (b,
// c))".
std::string DescParser::DataElementToString(const DataElement& element) {
    if (!element.IsList()) return AsSingle(element).Text();
    const ListDataElement& list = AsList(element);
    std::string out = "(";
    for (size_t i = 0; i < list.Size(); ++i) {
        if (i) out += ", ";
        out += DataElementToString(*list.At(i));
    }
    return out + ")";
}

}  // namespace Tovi
