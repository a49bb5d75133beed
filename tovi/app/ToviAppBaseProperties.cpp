/*
 * Keeps the application's properties in one map per type, keyed by id, where a later set replaces
 * an earlier one. The getters fall back to the caller's default and add nothing to the map. A
 * properties file is read whole into a buffer, then handed to a parser that holds this object.
 */
#include "tovi/app/ToviAppBase.h"

#include "tovi/core/Buffer.h"
#include "tovi/app/PropertiesParser.h"
#include "tovi/core/TextUtil.h"

// The properties store of the application object.

namespace Tovi {

void ToviAppBase::SetStringProperty(const std::string& id, const std::wstring& value) {
    mStringProperties[id] = value;
}

void ToviAppBase::SetBoolProperty(const std::string& id, bool value) {
    mBoolProperties[id] = value;
}

void ToviAppBase::SetIntegerProperty(const std::string& id, int value) {
    mIntProperties[id] = value;
}

void ToviAppBase::SetDoubleProperty(const std::string& id, double value) {
    mDoubleProperties[id] = value;
}

// Strings are stored wide and narrowed on every read; the default comes back as given.
std::string ToviAppBase::GetStringProperty(const std::string& id, const std::string& defaultValue) const {
    auto it = mStringProperties.find(id);
    return it == mStringProperties.end() ? defaultValue : WideToNarrow(it->second);
}

bool ToviAppBase::GetBoolProperty(const std::string& id, bool defaultValue) const {
    auto it = mBoolProperties.find(id);
    return it == mBoolProperties.end() ? defaultValue : it->second;
}

bool ToviAppBase::LoadPropertiesFile(const std::string& fileName, bool required, bool checkSignature) {
    Buffer bytes;
    if (!ReadBufferFromFile(fileName, bytes)) {
        // An optional file that cannot be read counts as success, so true does not prove that
        // properties were loaded.
        if (!required) return true;
        // The message is itself a property: a file loaded earlier can replace the built-in
        // wording.
        FatalErrorNarrow(GetStringProperty("UNABLE_OPEN_PROPERTIES", "Unable to open properties file ") +
                         fileName);
        return false;
    }
    if (checkSignature && !CheckSignature(bytes, fileName)) {
        FatalErrorNarrow(GetStringProperty("PROPERTIES_SIG_FAILED", "Signature check failed on ") + fileName +
                         "'");
        return false;
    }
    PropertiesParser parser(this);
    if (!parser.ParseBuffer(bytes)) {
        FatalErrorNarrow(parser.ErrorText());
        return false;
    }
    return true;
}

bool ToviAppBase::CheckSignature(const Buffer&, const std::string&) {
    return false;
}

}  // namespace Tovi
