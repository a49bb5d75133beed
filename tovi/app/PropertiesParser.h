#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovi {

class Buffer;
class ToviAppBase;
class XMLParser;

// Reads a properties file (XML in UTF-8) into the application's properties:
//   <Properties>
//     <String id="ProdName">Zubo</String>
//     <StringArray id="Names"><String>a</String><String>b</String></StringArray>
//     <Boolean id="DefaultWindowed">no</Boolean>
//     <Integer id="Count">0x1F</Integer>
//     <Double id="Speed">1.5</Double>
//   </Properties>
// It stops at the first error and keeps one message naming its line; values
// stored before the error stay stored.
class PropertiesParser {
public:
    explicit PropertiesParser(ToviAppBase* app);
    virtual ~PropertiesParser();
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;

    // Parses a whole properties file held as UTF-8 bytes; true when no error
    // was recorded. A leading UTF-8 signature is skipped and CRLF read as LF.
    // Bytes that are not UTF-8 end the input there and are reported ("Invalid
    // UTF-8 on Line N" between tokens, "Unexpected End of File on Line N"
    // inside one); the values read before stay stored.
    bool ParseUtf8(std::string_view bytes);
    // The same over the bytes of a buffer (a whole properties file).
    bool ParseBuffer(const Buffer& buffer);
    std::string ErrorText() const { return mErrorText; }

protected:
    bool ParseDocument();
    bool ParseSection();
    bool ReadElementText(std::string& text);
    bool ReadStringArray(std::vector<std::wstring>& list);
    // Records the first error of a parse with " on Line %d" (and " in File
    // '%s'" for a file); later ones are ignored. Returns false.
    bool Fail(const std::string& message);

private:
    ToviAppBase* mApp;
    std::unique_ptr<XMLParser> mXml;
    std::string mErrorText;
    bool mHasError = false;
};

}  // namespace Tovi
