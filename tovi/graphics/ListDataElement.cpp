/*
 * Copies a list by asking each element to duplicate itself, so the copy keeps the elements' real
 * types and shares none of them.
 */
#include "tovi/graphics/ListDataElement.h"

namespace Tovi {

ListDataElement::ListDataElement(const ListDataElement& other) : DataElement(true) {
    mElements.reserve(other.mElements.size());
    for (const auto& e : other.mElements) mElements.push_back(e->Duplicate());
}

ListDataElement& ListDataElement::operator=(const ListDataElement& other) {
    if (this == &other) return *this;
    // Copy first: the other list may be an element of this one.
    std::vector<std::unique_ptr<DataElement>> copy;
    copy.reserve(other.mElements.size());
    for (const auto& e : other.mElements) copy.push_back(e->Duplicate());
    mElements = std::move(copy);
    return *this;
}

std::unique_ptr<DataElement> ListDataElement::Duplicate() const {
    return std::make_unique<ListDataElement>(*this);
}

// The returned pointer survives later appends, as only the owning pointers move. The element must
// not be null, because copying calls Duplicate on each.
DataElement* ListDataElement::Append(std::unique_ptr<DataElement> element) {
    mElements.push_back(std::move(element));
    return mElements.back().get();
}

}  // namespace Tovi
