#include "tovi/core/DataFileParser.h"

#include "tovi/core/ParserException.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

namespace {
bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsAbsolute(const std::string& path) {
    return (!path.empty() && (path[0] == '/' || path[0] == '\\')) || (path.size() > 1 && path[1] == ':');
}

// Removes empty and "." components and each "dir/.."; false when a ".." would
// climb above the start of the path.
bool NormalizeIncludePath(std::string& path) {
    std::string clean = "/";  // a leading separator lets a first directory collapse too
    size_t start = path[0] == '/' ? 1 : 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (clean.size() > 1) clean += '/';
            clean += part;
        }
        start = end + 1;
    }
    if (clean.size() >= 3 && clean.compare(clean.size() - 3, 3, "/..") == 0) clean += '/';
    if (!CollapseParentDirs(clean) || clean.find("/../") != std::string::npos) return false;
    path = path[0] == '/' ? clean : clean.substr(1);
    return true;
}
}  // namespace

DataFileParser::DataFileParser(bool throwOnError)
    : mThrowOnError(throwOnError), mReader(std::string_view(), throwOnError) {
    mLevels.reserve(kMaxLevels);
    mLevels.emplace_back();
}

DataFileParser::~DataFileParser() = default;

void DataFileParser::SetFileReader(FileReader reader) {
    mFileReader = std::move(reader);
}

bool DataFileParser::OpenFile(const std::string& path, bool reportMissing) {
    const std::string slashed = Platform::Paths::ToSlashes(path);
    mLevels.clear();
    mLevels.emplace_back();
    mLevels.back().name = PathFileName(slashed);
    mLevels.back().directory = PathDirectory(slashed, true);
    mGroups.clear();
    mError.clear();
    mKind = kNone;
    mKeyName.clear();
    mKeyLine = 0;
    mValue.clear();
    mReader.Reset(std::string_view());
    const bool ok = mFileReader ? mFileReader(path, mLevels.back().text)
                                : Platform::Files::ReadFile(path, mLevels.back().text, true);
    if (!ok) {
        mLevels.back().text.clear();
        if (reportMissing) Fail("Unable to open file: " + path, false, true);
        return false;
    }
    return true;
}

int DataFileParser::GetChar() {
    DataFileLevel& level = Current();
    if (level.position >= level.text.size()) return -1;
    const int c = static_cast<unsigned char>(level.text[size_t(level.position++)]);
    if (c == '\n') ++level.line;
    return c;
}

int DataFileParser::PeekChar() const {
    const DataFileLevel& level = mLevels.back();
    if (level.position >= level.text.size()) return -1;
    return static_cast<unsigned char>(level.text[level.position]);
}

void DataFileParser::PutBack() {
    DataFileLevel& level = Current();
    if (level.position <= 0) return;
    --level.position;
    if (level.text[level.position] == '\n') --level.line;
}

void DataFileParser::ReadList(std::string& out) {
    for (int c; (c = GetChar()) >= 0;) {
        if (c == '/' && PeekChar() == '/') {
            while (PeekChar() >= 0 && PeekChar() != '\n') GetChar();
        } else if (c == '/' && PeekChar() == '*') {
            GetChar();
            for (int prev = 0, d; (d = GetChar()) >= 0; prev = d)
                if (prev == '*' && d == '/') break;
        } else if (c == ']') {
            // Only the ']' that ends its line closes the list.
            const DataFileLevel& level = Current();
            size_t p = level.position;
            while (p < level.text.size() &&
                   (level.text[p] == ' ' || level.text[p] == '\t' || level.text[p] == '\r'))
                ++p;
            if (p >= level.text.size() || level.text[p] == '\n') {
                while (GetChar() >= 0 && Current().position <= p) {
                }
                return;
            }
            out += ']';
        } else {
            out += char(c);
        }
    }
}

bool DataFileParser::ReadToken(std::string& out, Mode mode) {
    const bool valueMode = mode == Mode::kValue;
    for (;;) {
        out.clear();
        while (IsSpace(PeekChar())) GetChar();
        bool ended = false;
        for (int c; !ended && (c = GetChar()) >= 0;) {
            if (c == '/' && PeekChar() == '/') {
                while (PeekChar() >= 0 && PeekChar() != '\n') GetChar();
            } else if (c == '/' && PeekChar() == '*') {
                GetChar();
                const int startLine = Current().line;
                for (int prev = 0, d; (d = GetChar()) >= 0; prev = d)
                    if (prev == '*' && d == '/') break;
                // A comment spanning lines ends the value it follows.
                if (valueMode && Current().line > startLine) ended = true;
            } else if (c == '"') {
                out += '"';
                for (int d; (d = GetChar()) >= 0;) {
                    if (d == '\n') {
                        Fail("Carriage return found in quote", false, true);
                        return false;
                    }
                    out += char(d);
                    if (d == '"') break;
                }
            } else if (c == '{' || c == '}') {
                if (!out.empty()) {
                    PutBack();
                } else {
                    out = char(c);
                }
                return true;
            } else if (c == '[' && valueMode) {
                // A list ends the value at its closing line.
                ReadList(out);
                ended = true;
            } else if (c == '\\' && PeekChar() == '\n') {
                GetChar();
            } else if (IsSpace(c)) {
                if (!valueMode) {
                    if (!out.empty()) return true;
                } else if (c == '\n') {
                    ended = true;
                } else {
                    out += char(c);
                }
            } else if (c == ';' && valueMode) {
                ended = true;
            } else {
                out += char(c);
                if (!valueMode && c == ':') return true;
            }
        }
        if (valueMode) out = TrimWhitespace(out);
        // An included file that is used up hands back to the file including it.
        if (out.empty() && PeekChar() < 0 && mLevels.size() > 1) {
            mLevels.pop_back();
            continue;
        }
        return true;
    }
}

bool DataFileParser::ReadElement() {
    mKind = kNone;
    // A loop rather than recursion: any number of includes may follow in a row.
    for (;;) {
        std::string word;
        if (!ReadToken(word, Mode::kWord) || word.empty()) return false;

        if (word.back() == ':') {
            mKeyName = word.substr(0, word.size() - 1);
            mKeyLine = Current().line;
            mKind = kKey;
            if (!ReadToken(mValue, Mode::kValue)) return false;
            if (EqualsIgnoringCase(mKeyName, "IncludeFile")) {
                if (!PushInclude(mValue)) return false;
                continue;
            }
            return true;
        }

        if (word == "}") {
            if (mGroups.empty()) {
                Fail("Unexpected }", false, true);
                return false;
            }
            mKind = kGroupEnd;
            return true;
        }

        std::string rest;
        if (!ReadToken(rest, Mode::kValue)) return false;
        std::string label;
        if (rest != "{") {
            if (!rest.empty() && rest[0] == '"') {
                DataFileValueReader labelReader(rest, mThrowOnError);
                mReader.Reset(std::string_view());
                try {
                    labelReader.ReadStringInto(label, false, true);
                } catch (const ParserException& e) {
                    mReader.SetError(e.Text(), false);
                    throw;
                }
                if (labelReader.HasError()) mReader.SetError(labelReader.ErrorText(), false);
            } else {
                label = rest;
            }
            std::string brace;
            if (!ReadToken(brace, Mode::kWord)) return false;
            if (brace != "{") {
                Fail("Expecting {", false, true);
                return false;
            }
        }
        mGroups.push_back(DataFileGroup{word, label});
        mKind = kGroupStart;
        return true;
    }
}

bool DataFileParser::NextElement() {
    if (!mError.empty() && !mReader.HasError()) return false;
    if (mKind == kGroupEnd && !mGroups.empty()) mGroups.pop_back();
    if (ReadElement()) return true;
    mKind = kNone;
    // The input ended inside a group: the walk stops with an error.
    if (mError.empty() && !mGroups.empty())
        Fail("Unexpected end of file - " + mGroups.back().type, false, true);
    return false;
}

bool DataFileParser::PushInclude(const std::string& path) {
    if (mLevels.size() >= size_t(kMaxLevels)) {
        Fail(FormatString("Include files nested too deep: %s\n", path.c_str()), false, true);
        return false;
    }
    // Includes resolve against the including file and stay below the opened
    // file's root: no absolute path, no climbing above it.
    std::string full = Current().directory + Platform::Paths::ToSlashes(path);
    if (path.empty() || IsAbsolute(path) || !NormalizeIncludePath(full)) {
        Fail(FormatString("Invalid include path: %s\n", path.c_str()), false, true);
        return false;
    }
    DataFileLevel level;
    const bool ok =
        mFileReader ? mFileReader(full, level.text) : Platform::Files::ReadFile(full, level.text, true);
    if (!ok) {
        Fail(FormatString("File not found: %s\n", path.c_str()), false, true);
        return false;
    }
    level.name = PathFileName(path);
    level.directory = PathDirectory(full, true);
    mLevels.push_back(std::move(level));
    return true;
}

bool DataFileParser::Fail(const std::string& text, bool atKeyLine, bool mayThrow) {
    if (!mError.empty()) return false;
    std::string error = text + " ";
    for (size_t i = 0; i < mLevels.size(); ++i) {
        const bool current = i + 1 == mLevels.size();
        const int line = current && atKeyLine ? mKeyLine : mLevels[i].line;
        error += FormatString("(%s:%d)", mLevels[i].name.c_str(), line);
    }
    mError = error;
    if (mThrowOnError && mayThrow) throw ParserException(mError);
    return false;
}

bool DataFileParser::FailQuietly(const std::string& text) {
    // A value's error belongs to its key's line.
    return Fail(text, mKind == kKey, false);
}

const std::string& DataFileParser::ErrorText() {
    if (mError.empty() && mReader.HasError()) FailQuietly(mReader.ErrorText());
    return mError;
}

bool DataFileParser::IsGroup(const std::string& name, int depth) {
    if (depth >= 0 && depth != int(mGroups.size())) return FailUnexpectedGroup();
    const std::string type = mGroups.empty() ? std::string() : mGroups.back().type;
    return EqualsIgnoringCase(type, name);
}

bool DataFileParser::IsKey(const std::string& name) const {
    return EqualsIgnoringCase(mKeyName, name);
}

DataFileValueReader& DataFileParser::ValueReader() {
    mReader.Reset(mValue);
    return mReader;
}

bool DataFileParser::FailUnexpectedGroup() {
    return Fail("Unexpected Group - " + (mGroups.empty() ? std::string() : mGroups.back().type), false, true);
}

bool DataFileParser::FailUnexpectedKey() {
    return Fail("Unexpected Key - " + mKeyName, true, true);
}

}  // namespace Tovi
