#pragma once
#include <memory>

namespace Tovi {

// A value of the descriptor language: one text or a list of values.
class DataElement {
public:
    explicit DataElement(bool isList) : mIsList(isList) {}
    virtual ~DataElement() = default;
    // A new deep copy.
    virtual std::unique_ptr<DataElement> Duplicate() const = 0;

    bool IsList() const { return mIsList; }

protected:
    DataElement(const DataElement&) = default;
    DataElement& operator=(const DataElement&) = default;

private:
    bool mIsList;
};

}  // namespace Tovi
