#pragma once
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tovi/graphics/DataElement.h"
#include "tovi/graphics/ListDataElement.h"
#include "tovi/graphics/SingleDataElement.h"

namespace Tovi {

// Reader of descriptor files (font descriptors): commands end at ';' outside
// quotes, a line whose first non-blank character is '#' is a comment, and each
// command is a command word followed by arguments (words, quoted texts,
// numbers, parenthesised lists) separated by blanks, newlines or ','. Each
// command is cut into a list of data elements and handed to HandleCommand of
// the derived class, which reads its arguments with the DataTo... readers.
// Named values (defines, upper-case names) are kept for the life of the parser.
class DescParser {
public:
    DescParser();
    virtual ~DescParser();
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Stores the message as the error text; returns false.
    virtual bool ReportError(const std::string& message);
    // The define of the upper-cased name, or none.
    virtual DataElement* LookUpDefine(const std::string& name);
    // One command; its first element is the command word.
    virtual bool HandleCommand(ListDataElement& command) = 0;

    // Reads and handles the whole file; true when it opened and every command
    // succeeded. Reading stops at the first failed command.
    bool LoadDescriptor(const std::string& path);
    // The same for the text of a descriptor already read.
    bool LoadDescriptorText(std::string_view data);
    // Tokenises one command and hands it to HandleCommand; an empty command
    // succeeds without doing anything.
    bool HandleCommandText(const std::string& text);
    // The tokeniser, from pos (shared with nested lists) to the end of the
    // text or, inside a list, to its ')'.
    bool ParseToList(const std::string& text, ListDataElement& list, bool insideList, size_t& pos);

    // A number or a quoted text: the first character is a digit, '-', '+',
    // '\'' or '"'.
    static bool IsLiteral(const std::string& text);
    // 'ab'cd gives abcd, 'it''s' gives it's; a text without a leading quote is
    // returned as it is.
    static std::string Unquote(const std::string& text);
    // Resolves every element: lists recursively, quoted texts unquoted,
    // numbers as they are, names replaced by a copy of their define.
    bool GetValues(const ListDataElement& source, ListDataElement& destination);

    // Argument readers; each returns true on success and leaves its output
    // empty or partly filled on failure.
    bool DataToString(const DataElement& element, std::string& out);
    bool DataToStringVector(const DataElement& element, std::vector<std::string>& out);
    bool DataToIntVector(const DataElement& element, std::vector<int>& out);
    bool DataToDoubleVector(const DataElement& element, std::vector<double>& out);
    bool DataToList(const DataElement& element, ListDataElement& out);
    // A single element's text; a list as "(a, b, (c, d))".
    static std::string DataElementToString(const DataElement& element);

    const std::string& ErrorText() const { return mErrorText; }
    // Line (from 1) of the first character of the command being handled; 0
    // outside LoadDescriptor.
    int CommandLine() const { return mCommandLine; }
    const std::string& CommandText() const { return mCommandText; }

    // Lists nest at most this deep, and one resolved list holds at most this
    // many elements, so a descriptor cannot exhaust the stack or the memory.
    static constexpr int kMaxListDepth = 64;
    static constexpr size_t kMaxListElements = 100000;

protected:
    std::string mErrorText;
    int mCommandLine = 0;
    std::string mCommandText;
    // Upper-case name to its value.
    std::map<std::string, std::unique_ptr<DataElement>> mDefines;

private:
    bool ParseToListAt(const std::string& text, ListDataElement& list, bool insideList, size_t& pos,
                       int depth);
    bool GetValuesAt(const ListDataElement& source, ListDataElement& destination, int depth,
                     size_t& elements);
    // The list an argument stands for: the resolved list itself (kept in
    // holder), or for a single element the list of the define it names.
    const ListDataElement* ArgumentList(const DataElement& element, ListDataElement& holder,
                                        bool reportUndefined);
};

}  // namespace Tovi
