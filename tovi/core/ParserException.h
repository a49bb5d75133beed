#pragma once
#include <exception>
#include <string>

namespace Tovi {

// Raised by the data-file parser and its value reader when they are told to
// throw on errors. Catchers usually show DataFileParser::ErrorText, which adds
// the file and line chain; the text here is the error as recorded.
class ParserException : public std::exception {
public:
    explicit ParserException(std::string text) : mText(std::move(text)) {}
    const std::string& Text() const { return mText; }
    const char* what() const noexcept override { return mText.c_str(); }

private:
    std::string mText;
};

}  // namespace Tovi
