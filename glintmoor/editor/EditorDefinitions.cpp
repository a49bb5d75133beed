/*
 * Parses the editor's definition file into types, groups and choice lists, and converts property
 * values to and from field text. Load sends each key line on by where it stands: outside a group
 * it declares a type, in a Group a row, in a Choice a list entry. Names are resolved as the lines
 * are read, so a choice list must come before the types that name it, and a type before the rows
 * that use it. Each row gets its own copy of the type's data, so ShowValue and ApplyValue need no
 * lookup.
 */
#include "glintmoor/editor/EditorDefinitions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <strings.h>

#include "glintmoor/playfield/DataFileWalk.h"
#include "tovi/core/EditValObj.h"
#include "tovi/core/PropertyValue.h"
#include "tovi/core/TextUtil.h"

namespace Tovi {

namespace {

// The order matters: a name's index plus 1 is its Kind, so "hex4" at index 2 becomes kHex4, which
// is 3.
constexpr const char* kKindNames[] = {"num", "hex2", "hex4", "hex6", "hex8", "bool", "string"};

// The comma-separated parts of a value, each trimmed.
std::vector<std::string> SplitCommas(const std::string& text) {
    // Even empty text gives one part, which lets ParseType read parts[0] unchecked. "a,,b" gives
    // three parts, the middle one empty.
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        parts.push_back(TrimWhitespace(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace

void EditorDefinitions::Clear() {
    types.clear();
    groups.clear();
    choices.clear();
    currentChoice = nullptr;
}

bool EditorDefinitions::Load(const std::string& path, const DataFileParser::FileReader& reader) {
    error.clear();
    Clear();
    // Put in before the file is read, so that a bool type without a list of its own passes the
    // choice check in ParseType.
    choices["choice_bool"] = {{"y", "y"}, {"n", "n"}};
    error = WalkDataFile(path, reader, "", [this](DataFileParser& parser) {
        enum { kTop, kInGroup, kInChoice } where = kTop;
        while (parser.NextElement()) {
            switch (parser.ElementKind()) {
                case DataFileParser::kKey:
                    if (where == kInGroup)
                        ParseRow(parser);
                    else if (where == kInChoice)
                        ParseChoiceLine(parser);
                    else
                        ParseType(parser);
                    break;
                case DataFileParser::kGroupStart: {
                    const bool isGroup = parser.IsGroup("Group", 1);
                    if (!isGroup && !parser.IsGroup("Choice", 1)) parser.FailUnexpectedGroup();
                    const std::string name = TrimWhitespace(parser.CurrentGroup()->label);
                    if (name.empty()) parser.Fail("Need Group Name", true, true);
                    if (isGroup) {
                        groups.push_back({name, {}});
                        where = kInGroup;
                    } else {
                        // A map element keeps its address while others are added, so the pointer
                        // holds until the group ends. A name used a second time continues the same
                        // list.
                        currentChoice = &choices[name];
                        where = kInChoice;
                    }
                    break;
                }
                case DataFileParser::kGroupEnd:
                    where = kTop;
                    currentChoice = nullptr;
                    break;
                default:
                    break;
            }
        }
    });
    // Drops what was read before the error as well; Clear leaves the error text alone.
    if (!error.empty()) Clear();
    return error.empty();
}

void EditorDefinitions::ParseType(DataFileParser& parser) {
    const std::string kindName = ToLowerCase(parser.KeyName());
    const auto* found = std::find(std::begin(kKindNames), std::end(kKindNames), kindName);
    if (found == std::end(kKindNames)) {
        parser.FailUnexpectedKey();
        return;
    }
    // The value is a key, then optionally local or global, then optionally a choice name. The key
    // is lowered, while the choice name keeps its case and must match the list's name exactly.
    const std::vector<std::string> parts = SplitCommas(parser.ValueText());
    const std::string key = ToLowerCase(parts[0]);
    Type type;
    type.kind = int(found - std::begin(kKindNames)) + 1;
    if (parts.size() > 1) {
        if (EqualsIgnoringCase(parts[1], "global"))
            type.global = true;
        else if (!EqualsIgnoringCase(parts[1], "local"))
            parser.Fail("Expection local or global", true, true);
    }
    if (parts.size() > 2) type.choice = parts[2];
    if (type.kind == kBool && type.choice.empty()) type.choice = "choice_bool";
    if (!type.choice.empty() && !choices.count(type.choice))
        parser.Fail("Choice undefinded: " + type.choice, true, true);
    if (types.count(key)) parser.Fail("Type already defined above: " + key, true, true);
    types[key] = type;
}

void EditorDefinitions::ParseChoiceLine(DataFileParser& parser) {
    const std::string name = ToLowerCase(parser.KeyName());
    const std::string text = TrimWhitespace(parser.ValueText());
    // Only the first comma divides, so a label may contain more of them. For "3, Red" the value is
    // 3 either way, but val makes the label "3 - Red" and val1 makes it "Red".
    const size_t comma = text.find(',');
    const std::string head = TrimWhitespace(text.substr(0, comma));
    const std::string tail =
        comma == std::string::npos ? std::string() : TrimWhitespace(text.substr(comma + 1));
    ChoiceList& list = *currentChoice;
    if (name == "val") {
        list.push_back({head, comma == std::string::npos ? head : head + " - " + tail});
    } else if (name == "val1") {
        list.push_back({head, tail});
    } else if (name == "vals") {
        for (const std::string& v : SplitCommas(text)) list.push_back({v, v});
    } else if (name == "sep") {
        // The number is the length of the line in dashes, held to 0..100; text that is not a
        // number gives 0.
        list.push_back({"", std::string(size_t(std::clamp(std::atoi(text.c_str()), 0, 100)), '-')});
    } else if (name == "sepname") {
        list.push_back({"", text});
    } else {
        parser.FailUnexpectedKey();
    }
}

void EditorDefinitions::ParseRow(DataFileParser& parser) {
    if (ToLowerCase(parser.KeyName()) != "val") {
        parser.FailUnexpectedKey();
        return;
    }
    const std::string text = parser.ValueText();
    const size_t comma = text.find(',');
    Row row;
    row.label = TrimWhitespace(text.substr(0, comma));
    row.key =
        comma == std::string::npos ? std::string() : ToLowerCase(TrimWhitespace(text.substr(comma + 1)));
    auto type = types.find(row.key);
    if (type == types.end()) {
        parser.Fail("Undefined val - " + row.key, true, true);
        return;
    }
    row.kind = type->second.kind;
    row.choice = type->second.choice;
    row.global = type->second.global;
    // Load calls this only after a Group has been opened, so back() exists.
    groups.back().rows.push_back(row);
}

const EditorDefinitions::ChoiceList* EditorDefinitions::FindChoices(const std::string& name) const {
    auto it = choices.find(name);
    return it == choices.end() ? nullptr : &it->second;
}

const EditorDefinitions::ChoiceList* EditorDefinitions::ChoicesFor(const Row& row) const {
    return FindChoices(row.choice.empty() ? row.key : row.choice);
}

std::string EditorDefinitions::ShowValue(EditValObj* obj, const Row& row) {
    if (!obj) return {};
    PropertyValue value;
    if (!obj->GetProperty(row.key, value)) return {};
    char text[64];
    switch (row.kind) {
        case kNum:
            // %g keeps six significant digits and drops trailing zeros, so 2.50 shows as 2.5.
            std::snprintf(text, sizeof(text), "%g", value.GetNumber());
            return text;
        case kHex2:
        case kHex4:
        case kHex6:
        case kHex8: {
            const double number = value.GetNumber();
            // A negative number becomes its 32-bit pattern, so -1 shows as FFFFFFFF; a number too
            // large for 32 bits is held at the same FFFFFFFF.
            const uint32_t bits =
                number < 0 ? uint32_t(int64_t(number)) : uint32_t(int64_t(std::min(number, 4294967295.0)));
            // The kind sets the least number of digits: kHex4 is 3, so the width is 2 * (3 - 1) =
            // 4 and 255 shows as 00FF. Longer values are not cut.
            std::snprintf(text, sizeof(text), "%0*X", 2 * (row.kind - 1), bits);
            return text;
        }
        case kBool:
            return value.GetNumber() != 0 ? "y" : "n";
        case kString:
            return value.GetText();
        default:
            return {};
    }
}

std::string EditorDefinitions::ShowWithLabel(EditValObj* obj, const Row& row) const {
    std::string text = ShowValue(obj, row);
    if (text.empty()) return text;
    if (const ChoiceList* list = ChoicesFor(row)) {
        // The match is by exact text, and where two entries share a value the first one's label is
        // shown.
        for (const Choice& entry : *list)
            if (!entry.value.empty() && entry.value == text) return entry.label;
    }
    return text;
}

bool EditorDefinitions::IsRelative(const std::string& text) {
    // A leading minus is not relative, so "-5" sets minus five, while "+-5" subtracts 5.
    return !text.empty() && (text[0] == '*' || text[0] == '/' || (text[0] == '+' && text.size() > 1));
}

bool EditorDefinitions::ApplyValue(EditValObj* obj, const Row& row, const std::string& text,
                                   bool keepChildren) {
    if (!obj) return false;
    switch (row.kind) {
        case kNum: {
            if (IsRelative(text)) {
                PropertyValue current;
                if (!obj->GetProperty(row.key, current)) return false;
                const double operand = std::atof(text.c_str() + 1);
                double result = current.GetNumber();
                // With 10 in the property, "+5" gives 15, "*2" gives 20 and "/4" gives 2.5. A zero
                // divisor, which is also what atof makes of unreadable text, returns false and
                // leaves the property as it was.
                if (text[0] == '+')
                    result += operand;
                else if (text[0] == '*')
                    result *= operand;
                else if (operand != 0)
                    result /= operand;
                else
                    return false;
                return obj->SetProperty(row.key, PropertyValue::PropertyValueFromNumber(result),
                                        keepChildren);
            }
            double number = 0;
            if (std::sscanf(text.c_str(), "%lf", &number) != 1) return false;
            return obj->SetProperty(row.key, PropertyValue::PropertyValueFromNumber(number), keepChildren);
        }
        case kHex2:
        case kHex4:
        case kHex6:
        case kHex8: {
            unsigned int bits = 0;
            // The text may carry a 0x prefix: "FF" and "0xFF" both give 255.
            if (std::sscanf(text.c_str(), "%x", &bits) != 1) return false;
            return obj->SetProperty(row.key, PropertyValue::PropertyValueFromNumber(double(bits)),
                                    keepChildren);
        }
        case kBool:
            // "y" in either case sets 1; any other text sets 0 rather than being refused.
            return obj->SetProperty(
                row.key, PropertyValue::PropertyValueFromNumber(strcasecmp(text.c_str(), "y") == 0),
                keepChildren);
        case kString:
            return obj->SetProperty(row.key, PropertyValue::PropertyValueFromText(text), keepChildren);
        default:
            return false;
    }
}

int EditorDefinitions::CycleChoice(const ChoiceList& list, const std::string& text, int shownIndex,
                                   bool backward) {
    // A separator in first place keeps the whole list from being cycled.
    if (list.empty() || list[0].value.empty()) return -1;
    const int n = int(list.size());
    int current = -1;
    // The shown index is tried first because entries may share a value, and the search by text
    // stops at the first of them. Text that is found nowhere counts as entry 0.
    if (shownIndex >= 0 && shownIndex < n && EqualsIgnoringCase(list[size_t(shownIndex)].value, text))
        current = shownIndex;
    for (int i = 0; current < 0 && i < n; ++i)
        if (list[size_t(i)].value == text) current = i;
    if (current < 0) current = 0;
    const int step = backward ? -1 : 1;
    // With the entries a, separator, b, Down from a skips index 1 and returns 2. Down from b runs
    // off the end, and the second loop, walking back from there, returns 2 again.
    for (int i = current + step; i >= 0 && i < n; i += step)
        if (!list[size_t(i)].value.empty()) return i;
    // None further: the last (Down) or first (Up) real entry.
    for (int i = backward ? 0 : n - 1; i >= 0 && i < n; i -= step)
        if (!list[size_t(i)].value.empty()) return i;
    return -1;
}

}  // namespace Tovi
