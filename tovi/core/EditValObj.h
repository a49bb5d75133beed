#pragma once
#include <cstdint>
#include <string>

#include "tovi/core/PropertyValue.h"
#include "tovi/core/RefCount.h"

namespace Tovi {

// A shared object whose members are read and written by a text key through a
// PropertyValue (the level editor's property panel drives the play-field
// objects this way). A derived class overrides ExchangeProperty to recognise
// its keys and moves the named member with one of the Exchange* helpers.
class EditValObj : public RefCount {
public:
    static constexpr int kGetMode = 0;
    static constexpr int kSetMode = 1;

    EditValObj();
    ~EditValObj() override;

    // Sets the member named by key from value; false when the key is unknown.
    bool SetProperty(const std::string& key, PropertyValue value, bool flag = false);
    // Stores the member named by key into value; false (value untouched) when
    // the key is unknown.
    bool GetProperty(const std::string& key, PropertyValue& value);
    bool Exchange(const std::string& key, PropertyValue& value, int mode, bool flag);

    static bool KeyHasPrefix(const std::string& key, const std::string& prefix);

protected:
    // Recognises key and exchanges its member; the base knows no key.
    virtual bool ExchangeProperty(const std::string& key, int mode);

    // Runs the exchange in progress on a child object with the same key.
    bool ExchangeWithChild(EditValObj* child, const std::string& key);
    // The number of the exchanged value; 0 outside an exchange.
    double ExchangedNumber() const;
    // Replaces the exchanged value by number; false outside an exchange.
    bool SetExchangedNumber(double number);
    bool InExchange() const { return mExchangeValue != nullptr; }
    int ExchangeMode() const { return mExchangeMode; }
    bool ExchangeFlag() const { return mExchangeFlag; }

    // The member helpers: each does nothing outside an exchange and returns true.
    // Numbers are truncated toward zero into a 64-bit integer (NaN gives 0,
    // values beyond the range give its nearest end) of which the low 32 bits
    // are kept.
    bool ExchangeInt(int32_t& member);
    bool ExchangeIntClamped(int32_t& member, int32_t low, int32_t high);
    bool ExchangeUInt(uint32_t& member);
    bool ExchangeFloat(float& member);
    bool ExchangeFloatClamped(float& member, float low, float high);
    // A float shown in other units (degrees, percent): set stores number * setFactor, get shows
    // member * getFactor. A set that gives no finite value leaves the member as it was.
    bool ExchangeFloatScaled(float& member, double setFactor, double getFactor);
    bool ExchangeBool(bool& member);
    bool ExchangeString(std::string& member);

private:
    bool Setting() const { return mExchangeMode == kSetMode; }
    uint32_t ExchangedLow32() const;

    PropertyValue* mExchangeValue = nullptr;
    int mExchangeMode = kGetMode;
    bool mExchangeFlag = false;
};

}  // namespace Tovi
