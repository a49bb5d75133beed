/*
 * Turns the token stream of XMLParser into calls that store typed properties in the application.
 * ParseBuffer hands its bytes to ParseUtf8, which makes a parser for that one run; ParseDocument
 * then finds the Properties elements and ParseSection stores what is in them. The methods share
 * that parser, so each one must consume tokens up to its own element's end tag before it returns
 * true. Errors travel up as false, with the message kept by Fail.
 */
#include "tovi/app/PropertiesParser.h"

#include "tovi/core/Buffer.h"

#include "tovi/core/TextUtil.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/XMLParser.h"

namespace Tovi {

namespace {
// A missing id is no error here: the value goes on under an empty name.
std::string IdOf(const XMLToken& token) {
    auto it = token.attributes.find("id");
    return it == token.attributes.end() ? std::string() : it->second;
}
}  // namespace

// The application is not owned and must outlive every parse.
PropertiesParser::PropertiesParser(ToviAppBase* app) : mApp(app) {}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParseBuffer(const Buffer& buffer) {
    return ParseUtf8({reinterpret_cast<const char*>(buffer.Data()), buffer.ByteLength()});
}

// The parser exists only during this call. Fail copies the line and file name into mErrorText, so
// the message remains after the reset.
bool PropertiesParser::ParseUtf8(std::string_view bytes) {
    mErrorText.clear();
    mHasError = false;
    mXml = std::make_unique<XMLParser>();
    mXml->SetUtf8Source(bytes);
    ParseDocument();
    mXml.reset();
    return !mHasError;
}

bool PropertiesParser::Fail(const std::string& message) {
    if (mHasError) return false;
    mHasError = true;
    mErrorText = message;
    if (mXml && mXml->CurrentLine() > 0) mErrorText += FormatString(" on Line %d", mXml->CurrentLine());
    if (mXml && !mXml->FileName().empty()) mErrorText += " in File '" + mXml->FileName() + "'";
    return false;
}

bool PropertiesParser::ParseDocument() {
    XMLToken token;
    while (mXml->ReadNext(token)) {
        if (token.kind == XMLToken::kStartTag) {
            if (token.name != "Properties") {
                Fail("Invalid Section '" + token.name + "'");
                break;
            }
            if (!ParseSection()) break;
        } else if (token.kind == XMLToken::kText) {
            Fail("Element Not Expected '" + token.name + "'");
            break;
        }
    }
    // ReadNext gives false at the end of the input as well as on an error, so the parser is asked
    // which it was. If an error was already recorded, this call changes nothing.
    if (mXml->HasError()) Fail(mXml->ErrorText());
    return !mHasError;
}

bool PropertiesParser::ParseSection() {
    XMLToken token;
    while (mXml->ReadNext(token)) {
        // The readers below take their own end tags, so one seen here closes the section itself.
        if (token.kind == XMLToken::kEndTag) return true;
        if (token.kind == XMLToken::kText) return Fail("Element Not Expected '" + token.name + "'");
        if (token.kind != XMLToken::kStartTag) continue;

        std::string id = IdOf(token);
        if (token.name == "StringArray") {
            std::vector<std::wstring> list;
            // A failure inside the array returns before anything is stored, so no partial list
            // reaches the application.
            if (!ReadStringArray(list)) return false;
            // The first array given for an id stays.
            mApp->mStringArrayProperties.try_emplace(id, std::move(list));
            continue;
        }
        bool isString = token.name == "String", isBoolean = token.name == "Boolean";
        bool isInteger = token.name == "Integer", isDouble = token.name == "Double";
        if (!isString && !isBoolean && !isInteger && !isDouble)
            return Fail("Invalid Section '" + token.name + "'");
        std::string text;
        if (!ReadElementText(text)) return false;
        if (isString) {
            mApp->SetStringProperty(id, NarrowToWide(text));
        } else if (isBoolean) {
            // Case does not matter, and the error message shows the raised text: "maybe" is
            // reported as 'MAYBE'.
            std::string upper = ToUpperCase(text);
            if (upper == "1" || upper == "YES" || upper == "ON" || upper == "TRUE")
                mApp->SetBoolProperty(id, true);
            else if (upper == "0" || upper == "NO" || upper == "OFF" || upper == "FALSE")
                mApp->SetBoolProperty(id, false);
            else
                return Fail("Invalid Boolean Value: '" + upper + "'");
        } else if (isInteger) {
            int value = 0;
            if (!ParseInteger(text, value)) return Fail("Invalid Integer Value: '" + text + "'");
            mApp->SetIntegerProperty(id, value);
        } else {
            double value = 0;
            if (!ParseDouble(text, value)) return Fail("Invalid Double Value: '" + text + "'");
            mApp->SetDoubleProperty(id, value);
        }
    }
    // The tokens ran out inside the section. No message is made here, as ParseDocument takes it
    // from the parser.
    return false;
}

// An element without text gives an empty string and true. Each text token replaces the one before,
// so the last one counts.
bool PropertiesParser::ReadElementText(std::string& text) {
    text.clear();
    XMLToken token;
    while (mXml->ReadNext(token)) {
        if (token.kind == XMLToken::kEndTag) return true;
        if (token.kind == XMLToken::kText)
            text = token.name;
        else if (token.kind == XMLToken::kStartTag)
            return Fail("Unexpected Section: '" + token.name + "'");
    }
    return false;
}

// Accepts an array with no entries. The entries keep their order and duplicates, and an id on an
// inner String is ignored.
bool PropertiesParser::ReadStringArray(std::vector<std::wstring>& list) {
    list.clear();
    XMLToken token;
    while (mXml->ReadNext(token)) {
        if (token.kind == XMLToken::kEndTag) return true;
        if (token.kind == XMLToken::kText) return Fail("Element Not Expected '" + token.name + "'");
        if (token.kind != XMLToken::kStartTag) continue;
        if (token.name != "String") return Fail("Invalid Section '" + token.name + "'");
        std::string text;
        if (!ReadElementText(text)) return false;
        list.push_back(NarrowToWide(text));
    }
    return false;
}

}  // namespace Tovi
