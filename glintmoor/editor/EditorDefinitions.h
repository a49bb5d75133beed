#pragma once

#include <map>
#include <string>
#include <vector>

#include "tovi/core/DataFileParser.h"

namespace Tovi {

class EditValObj;

// What the level editor's property panels show, read from "LevelEditor/LevelEditor.cfg": the type
// of every property key, the groups of up to eight rows a panel pages through, and the named
// choice lists a field offers. Also the text conversions between a field and a property.
class EditorDefinitions {
public:
    enum Kind { kNum = 1, kHex2 = 2, kHex4 = 3, kHex6 = 4, kHex8 = 5, kBool = 6, kString = 7 };

    struct Type {
        int kind = 0;
        bool global = false;
        std::string choice;
    };
    struct Row {
        int kind = 0;
        std::string key;  // lower case
        std::string label;
        std::string choice;
        bool global = false;
    };
    struct Group {
        std::string name;
        std::vector<Row> rows;
    };
    // An entry with an empty value is a separator.
    struct Choice {
        std::string value;
        std::string label;
    };
    using ChoiceList = std::vector<Choice>;

    static constexpr const char* kDefaultPath = "LevelEditor/LevelEditor.cfg";

    // Reads the file; false with ErrorText set (and no definitions) on the first error.
    bool Load(const std::string& path, const DataFileParser::FileReader& reader = nullptr);
    void Clear();

    const std::string& ErrorText() const { return error; }
    const std::vector<Group>& Groups() const { return groups; }
    // The row's list (by its choice name, else by its key); null when there is none.
    const ChoiceList* ChoicesFor(const Row& row) const;
    const ChoiceList* FindChoices(const std::string& name) const;

    // The field text of the row's property of obj ("" when obj lacks it), the choice label shown
    // for it when its list has the value.
    static std::string ShowValue(EditValObj* obj, const Row& row);
    std::string ShowWithLabel(EditValObj* obj, const Row& row) const;
    // Sets the row's property of obj from a field's text: "+n", "*n", "/n" change the current
    // number; anything else is the new value. False when the text does not parse.
    static bool ApplyValue(EditValObj* obj, const Row& row, const std::string& text, bool keepChildren);
    // Whether a text is a relative change that waits for Enter.
    static bool IsRelative(const std::string& text);

    // The entry Up (backward) or Down moves to from the field text and the shown index; -1 when
    // the list cannot be cycled. Stops at the ends, skips separators.
    static int CycleChoice(const ChoiceList& list, const std::string& text, int shownIndex, bool backward);

private:
    void ParseType(DataFileParser& parser);
    void ParseChoiceLine(DataFileParser& parser);
    void ParseRow(DataFileParser& parser);

    std::map<std::string, Type> types;
    std::vector<Group> groups;
    std::map<std::string, ChoiceList> choices;
    ChoiceList* currentChoice = nullptr;
    std::string error;
};

}  // namespace Tovi
