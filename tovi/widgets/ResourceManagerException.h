#pragma once
#include <exception>
#include <string>
#include <utility>

namespace Tovi {

// Raised by the throwing lookups of the resource manager. It carries the
// manager's error text at the moment of the throw, which is the first error
// of the series and not necessarily the failed lookup's own.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::string text) : mText(std::move(text)) {}

    std::string mText;
};

}  // namespace Tovi
