#pragma once
#include <map>
#include <string>
#include <vector>

namespace Tovi {

// The application object. For now it holds the store of named properties:
// texts, lists of texts, booleans, integers and doubles, each under a
// case-sensitive text id. Setting an id that exists replaces its value; ids
// are never removed.
class ToviAppBase {
public:
    ToviAppBase() = default;
    virtual ~ToviAppBase() = default;
    ToviAppBase(const ToviAppBase&) = delete;
    ToviAppBase& operator=(const ToviAppBase&) = delete;

    void SetStringProperty(const std::string& id, const std::wstring& value);
    void SetBoolProperty(const std::string& id, bool value);
    void SetIntegerProperty(const std::string& id, int value);
    void SetDoubleProperty(const std::string& id, double value);
    // The value as narrow text (a character above U+00FF becomes '?'), or the
    // default when the id is absent.
    std::string GetStringProperty(const std::string& id, const std::string& defaultValue) const;
    bool GetBoolProperty(const std::string& id, bool defaultValue) const;

    std::map<std::string, std::wstring> mStringProperties;
    // Filled by the properties parser; there is no lookup for it.
    std::map<std::string, std::vector<std::wstring>> mStringArrayProperties;
    std::map<std::string, bool> mBoolProperties;
    std::map<std::string, int> mIntProperties;
    std::map<std::string, double> mDoubleProperties;
};

} // namespace Tovi
