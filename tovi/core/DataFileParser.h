#pragma once
#include <functional>
#include <string>
#include <vector>

#include "tovi/core/DataFileGroup.h"
#include "tovi/core/DataFileLevel.h"
#include "tovi/core/DataFileValueReader.h"

namespace Tovi {

// Reads the group/key text files of the game (stage, challenge and character
// tables, the level editor's definitions):
//
//     Type [label] {          groups, nested
//         Name: value         a key; the value runs to the end of the line or ';'
//         IncludeFile: x.cfg  another file, relative to this one
//     }                       // and /* */ comments
//
// The walk goes element by element; a DataFileValueReader reads the values.
// Errors name the file and line with the chain of including files, e.g.
// "Unexpected } (stages.cfg:12)(stage3.cfg:4)", and are raised as
// ParserException when the parser throws on errors.
class DataFileParser {
public:
    enum Kind { kNone = 0, kGroupStart = 1, kKey = 2, kGroupEnd = 3 };
    // Include files nest at most this deep (counting the opened file).
    static constexpr int kMaxLevels = 100;

    // Reads a whole file as text into out; false when it cannot be read.
    using FileReader = std::function<bool(const std::string& path, std::string& out)>;

    explicit DataFileParser(bool throwOnError = true);
    virtual ~DataFileParser();

    // Reads files through this instead of Files::ReadFile (text mode).
    void SetFileReader(FileReader reader);

    bool OpenFile(const std::string& path, bool reportMissing);
    bool NextElement();

    Kind ElementKind() const { return mKind; }
    const std::string& KeyName() const { return mKeyName; }
    int KeyLine() const { return mKeyLine; }
    const std::string& ValueText() const { return mValue; }
    int GroupDepth() const { return int(mGroups.size()); }
    // The innermost open group (the one just started for kGroupStart).
    const DataFileGroup* CurrentGroup() const { return mGroups.empty() ? nullptr : &mGroups.back(); }

    // With depth 0 or more, a different number of open groups fails with
    // "Unexpected Group - ". Else whether the innermost group's type is name.
    bool IsGroup(const std::string& name, int depth);
    bool IsKey(const std::string& name) const;
    // The value reader at the start of the current value, error cleared.
    DataFileValueReader& ValueReader();

    // The first error, with its chain; a value reader's error is taken over
    // when the parser has none.
    const std::string& ErrorText();
    bool HasError() const { return !mError.empty(); }

    bool Fail(const std::string& text, bool atKeyLine, bool mayThrow);
    bool FailUnexpectedGroup();
    bool FailUnexpectedKey();

private:
    enum class Mode { kWord, kValue };

    DataFileLevel& Current() { return mLevels.back(); }
    int GetChar();
    int PeekChar() const;
    void PutBack();
    bool ReadToken(std::string& out, Mode mode);
    void ReadList(std::string& out);
    bool ReadElement();
    bool PushInclude(const std::string& path);
    bool FailQuietly(const std::string& text);

    std::vector<DataFileLevel> mLevels;
    std::vector<DataFileGroup> mGroups;
    std::string mError;
    Kind mKind = kNone;
    std::string mKeyName;
    int mKeyLine = 0;
    std::string mValue;
    bool mThrowOnError;
    DataFileValueReader mReader;
    FileReader mFileReader;
};

}  // namespace Tovi
