/*
 * Keeps one string behind the DataElement interface, with each new element passing false to the
 * base.
 */
#pragma once
#include <string>

#include "tovi/graphics/DataElement.h"

namespace Tovi {

// One text as written in the descriptor, quotes included.
class SingleDataElement : public DataElement {
public:
    SingleDataElement() : DataElement(false) {}
    // Taken by value and moved, so a temporary's text is not copied.
    explicit SingleDataElement(std::string text) : DataElement(false), mText(std::move(text)) {}
    SingleDataElement(const SingleDataElement&) = default;
    SingleDataElement& operator=(const SingleDataElement&) = default;

    std::unique_ptr<DataElement> Duplicate() const override;

    const std::string& Text() const { return mText; }
    // Edits through this reference change this element, not its earlier duplicates.
    std::string& Text() { return mText; }

private:
    std::string mText;
};

}  // namespace Tovi
