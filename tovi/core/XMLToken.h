#pragma once
#include <map>
#include <string>
#include <vector>

namespace Tovi {

// One token delivered by XMLParser::ReadNext.
class XMLToken {
public:
    enum Kind : int {
        kNone = 0,
        kStartTag = 1,
        kEndTag = 2,
        kText = 3,
        kInstruction = 4,
        kComment = 5,  // only while it is read; never delivered
    };

    XMLToken() = default;
    ~XMLToken() = default;

    // Inserts the pair; a name already present gets the new value and the
    // result is false. Every name but "/" is appended to the attribute order,
    // so a name given twice is listed twice.
    bool AddAttribute(const std::string& name, const std::string& value);
    void Clear();

    int kind = kNone;
    // The parser's open elements when the token began, outermost first,
    // joined by "/".
    std::string section;
    // Tag name, the text itself, or an instruction's target.
    std::string name;
    // Everything after an instruction's target.
    std::string value;
    std::map<std::string, std::string> attributes;
    // Attribute names in order of appearance; each names an entry of the map.
    std::vector<std::string> attributeOrder;
};

}  // namespace Tovi
