/*
 * Clones through the copy constructor, so the duplicate has its own text.
 */
#include "tovi/graphics/SingleDataElement.h"

namespace Tovi {

std::unique_ptr<DataElement> SingleDataElement::Duplicate() const {
    return std::make_unique<SingleDataElement>(*this);
}

}  // namespace Tovi
