#pragma once
#include <exception>
#include <string>

namespace Tovi {

// Raised by the binary readers when the data ends early or does not make
// sense. The readers leave the message empty; a loader that catches it puts
// its own text in place of an empty one.
class DataReaderException : public std::exception {
public:
    explicit DataReaderException(std::string message = std::string()) : mMessage(std::move(message)) {}
    const char* what() const noexcept override { return mMessage.c_str(); }
    const std::string& Message() const { return mMessage; }

private:
    std::string mMessage;
};

}  // namespace Tovi
