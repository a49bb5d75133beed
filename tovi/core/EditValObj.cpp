/*
 * Moves a value between a PropertyValue and an object's member chosen by a text key. SetProperty
 * and GetProperty both enter Exchange, which notes the value, mode and flag in the object and
 * calls the virtual ExchangeProperty. An override picks the member and passes it to a helper,
 * which reads the noted state to decide the direction of the copy. That state holds only while
 * Exchange runs.
 */
#include "tovi/core/EditValObj.h"

#include <cmath>
#include <utility>

namespace Tovi {

EditValObj::EditValObj() = default;

EditValObj::~EditValObj() = default;

bool EditValObj::SetProperty(const std::string& key, PropertyValue value, bool flag) {
    // value is this method's own copy, so whatever a handler does to it stays hidden from the
    // caller.
    return Exchange(key, value, kSetMode, flag);
}

bool EditValObj::GetProperty(const std::string& key, PropertyValue& value) {
    return Exchange(key, value, kGetMode, false);
}

bool EditValObj::Exchange(const std::string& key, PropertyValue& value, int mode, bool flag) {
    // Restores the outer exchange (none, normally) even when the handler throws.
    struct Scope {
        // The first field refers to the object, and the rest keep its state as it was before this
        // exchange, so a nested call on the same object returns to the outer one.
        EditValObj& object;
        PropertyValue* value;
        int mode;
        bool flag;
        ~Scope() {
            object.mExchangeValue = value;
            object.mExchangeMode = mode;
            object.mExchangeFlag = flag;
        }
    } scope{*this, mExchangeValue, mExchangeMode, mExchangeFlag};
    mExchangeValue = &value;
    mExchangeMode = mode;
    mExchangeFlag = flag;
    return ExchangeProperty(key, mode);
}

bool EditValObj::ExchangeProperty(const std::string&, int) {
    return false;
}

bool EditValObj::ExchangeWithChild(EditValObj* child, const std::string& key) {
    // Answering false without a child lets a handler return this result directly as "key unknown".
    if (!child || !mExchangeValue) return false;
    // The child gets the same value by reference, so its get fills the caller's value directly.
    return child->Exchange(key, *mExchangeValue, mExchangeMode, mExchangeFlag);
}

bool EditValObj::KeyHasPrefix(const std::string& key, const std::string& prefix) {
    // A key shorter than the prefix does not match; an empty prefix matches every key.
    return key.compare(0, prefix.size(), prefix) == 0;
}

double EditValObj::ExchangedNumber() const {
    return mExchangeValue ? mExchangeValue->GetNumber() : 0.0;
}

bool EditValObj::SetExchangedNumber(double number) {
    if (!mExchangeValue) return false;
    *mExchangeValue = PropertyValue::PropertyValueFromNumber(number);
    return true;
}

uint32_t EditValObj::ExchangedLow32() const {
    // Has no null check of its own: callers must test mExchangeValue first.
    double number = mExchangeValue->GetNumber();
    int64_t whole;
    // Casting NaN or an out-of-range double to an integer is undefined, so these cases are settled
    // before the cast. The limits are 2^63 and -2^63.
    if (std::isnan(number)) {
        whole = 0;
    } else if (number >= 9223372036854775808.0) {
        whole = INT64_MAX;
    } else if (number <= -9223372036854775808.0) {
        whole = INT64_MIN;
    } else {
        whole = int64_t(number);
    }
    // 3.9 gives 3, and -1 gives 4294967295, which ExchangeInt turns back into -1.
    return uint32_t(uint64_t(whole));
}

bool EditValObj::ExchangeInt(int32_t& member) {
    if (!mExchangeValue) return true;
    if (Setting()) {
        member = int32_t(ExchangedLow32());
    } else {
        *mExchangeValue = PropertyValue::PropertyValueFromNumber(member);
    }
    return true;
}

bool EditValObj::ExchangeIntClamped(int32_t& member, int32_t low, int32_t high) {
    if (!mExchangeValue) return true;
    ExchangeInt(member);
    // Only a set is clamped; a get reports the member as it stands, even outside the range.
    if (Setting()) {
        if (member < low) {
            member = low;
        } else if (member > high) {
            member = high;
        }
    }
    return true;
}

bool EditValObj::ExchangeUInt(uint32_t& member) {
    if (!mExchangeValue) return true;
    if (Setting()) {
        member = ExchangedLow32();
    } else {
        *mExchangeValue = PropertyValue::PropertyValueFromNumber(member);
    }
    return true;
}

bool EditValObj::ExchangeFloat(float& member) {
    if (!mExchangeValue) return true;
    if (Setting()) {
        member = float(mExchangeValue->GetNumber());
    } else {
        *mExchangeValue = PropertyValue::PropertyValueFromNumber(member);
    }
    return true;
}

bool EditValObj::ExchangeFloatClamped(float& member, float low, float high) {
    if (!mExchangeValue) return true;
    if (Setting()) {
        // Limited as a double, before the narrowing to float.
        double number = mExchangeValue->GetNumber();
        if (number < low) {
            number = low;
        } else if (number > high) {
            number = high;
        }
        member = float(number);
    } else {
        *mExchangeValue = PropertyValue::PropertyValueFromNumber(member);
    }
    return true;
}

bool EditValObj::ExchangeFloatScaled(float& member, double setFactor, double getFactor) {
    if (!mExchangeValue) return true;
    if (Setting()) {
        // With factors 0.01 and 100, setting 50 stores about 0.5 and a get shows about 50 again.
        // The finite test follows the narrowing because a number that fits a double can be too
        // large for a float.
        const float value = float(mExchangeValue->GetNumber() * setFactor);
        if (std::isfinite(value)) member = value;
    } else {
        *mExchangeValue = PropertyValue::PropertyValueFromNumber(double(member) * getFactor);
    }
    return true;
}

bool EditValObj::ExchangeBool(bool& member) {
    if (!mExchangeValue) return true;
    if (Setting()) {
        // Any nonzero number counts as true, including negatives and fractions such as 0.5.
        member = mExchangeValue->GetNumber() != 0;
    } else {
        *mExchangeValue = PropertyValue::PropertyValueFromNumber(member ? 1 : 0);
    }
    return true;
}

bool EditValObj::ExchangeString(std::string& member) {
    if (!mExchangeValue) return true;
    if (Setting()) {
        member = mExchangeValue->GetText();
    } else {
        *mExchangeValue = PropertyValue::PropertyValueFromText(member);
    }
    return true;
}

}  // namespace Tovi
