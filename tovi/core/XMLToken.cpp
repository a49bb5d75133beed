/*
 * Keeps a token's attributes both by name and in reading order.
 */
#include "tovi/core/XMLToken.h"

namespace Tovi {

bool XMLToken::AddAttribute(const std::string& name, const std::string& value) {
    auto [it, inserted] = attributes.insert_or_assign(name, value);
    (void)it;
    if (name != "/") attributeOrder.push_back(name);
    return inserted;
}

// ReadNext also restarts here after a skipped comment, so every field must reset.
void XMLToken::Clear() {
    kind = kNone;
    section.clear();
    name.clear();
    value.clear();
    attributes.clear();
    attributeOrder.clear();
}

}  // namespace Tovi
