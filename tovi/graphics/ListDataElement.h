#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "tovi/graphics/DataElement.h"

namespace Tovi {

// An ordered list of values that it owns; copies are deep.
class ListDataElement : public DataElement {
public:
    ListDataElement() : DataElement(true) {}
    ListDataElement(const ListDataElement& other);
    ListDataElement& operator=(const ListDataElement& other);
    ~ListDataElement() override = default;

    std::unique_ptr<DataElement> Duplicate() const override;

    size_t Size() const { return mElements.size(); }
    bool Empty() const { return mElements.empty(); }
    DataElement* At(size_t index) const { return mElements[index].get(); }
    // Appends the element and returns it.
    DataElement* Append(std::unique_ptr<DataElement> element);
    void Clear() { mElements.clear(); }

private:
    std::vector<std::unique_ptr<DataElement>> mElements;
};

}  // namespace Tovi
