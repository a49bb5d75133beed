/*
 * Implements signed integers of any size as a sign and a magnitude of 16-bit limbs, least
 * significant limb first. Products and sums of limbs fit in 32 bits, which carries the schoolbook
 * arithmetic. Add and Subtract settle the signs and leave the work to the magnitude helpers;
 * ModPow is built on Multiply and Remainder, which uses DivMod. Operations that can leave zero
 * limbs at the top end with Normalize, since comparing and measuring rely on that form.
 */
#include "tovi/core/BigInt.h"

#include <algorithm>
#include <cstddef>

namespace Tovi {

BigInt::BigInt(int32_t value) {
    mNegative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest value: -2147483648 gives the
    // magnitude 2147483648, which int32_t cannot hold.
    uint32_t magnitude = mNegative ? 0u - uint32_t(value) : uint32_t(value);
    mLimbs.reserve(8);
    mLimbs.push_back(uint16_t(magnitude & 0xFFFF));
    mLimbs.push_back(uint16_t(magnitude >> 16));
    Normalize();
}

// Each digit moves the value up four bits and fills the low four: "1F" gives 1, then 16 | 15 = 31.
BigInt BigInt::FromHex(std::string_view text) {
    BigInt value;
    for (char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        value.ShiftLeft(4);
        value.SetLimb(0, uint16_t(value.GetLimb(0) | digit));
        // A leading zero digit makes SetLimb create a zero limb, which has to go again.
        value.Normalize();
    }
    return value;
}

// Grows the number with zero limbs as needed but does not normalize: a caller that may write a
// zero at the top must do so.
void BigInt::SetLimb(size_t i, uint16_t value) {
    if (i >= mLimbs.size()) mLimbs.resize(i + 1, 0);
    mLimbs[i] = value;
}

void BigInt::SetZero() {
    mLimbs.clear();
    mNegative = false;
}

void BigInt::SetNegative(bool negative) {
    // Zero never becomes negative; otherwise operator< would rank a negative zero below zero.
    mNegative = negative && !mLimbs.empty();
}

// Counts the bits of the top limb and 16 for each limb below it: 0x10000 has two limbs and gives
// 16 + 1 = 17. A zero top limb would make the result wrong.
int BigInt::BitLength() const {
    if (mLimbs.empty()) return 0;
    int top = 0;
    for (uint16_t v = mLimbs.back(); v != 0; v >>= 1) ++top;
    return int(16 * (mLimbs.size() - 1)) + top;
}

// Restores the one form each value has: no zero limb at the top, and zero as an empty,
// non-negative number.
void BigInt::Normalize() {
    while (!mLimbs.empty() && mLimbs.back() == 0) mLimbs.pop_back();
    if (mLimbs.empty()) mNegative = false;
}

// Whole limbs go in at the low end first, then the rest is shifted with a carry. 0x8001 shifted by
// 4 gives the limb 0x0010 and the carry 8, which becomes a new top limb: 0x80010.
void BigInt::ShiftLeft(int bits) {
    if (bits <= 0 || mLimbs.empty()) return;
    size_t whole = size_t(bits / 16);
    int rest = bits % 16;
    mLimbs.insert(mLimbs.begin(), whole, 0);
    if (rest != 0) {
        uint16_t carry = 0;
        for (uint16_t& limb : mLimbs) {
            uint16_t next = uint16_t(limb >> (16 - rest));
            limb = uint16_t((limb << rest) | carry);
            carry = next;
        }
        if (carry != 0) mLimbs.push_back(carry);
    }
    Normalize();
}

void BigInt::ShiftRight(int bits) {
    if (bits <= 0 || mLimbs.empty()) return;
    size_t whole = size_t(bits / 16);
    int rest = bits % 16;
    if (whole >= mLimbs.size()) {
        SetZero();
        return;
    }
    mLimbs.erase(mLimbs.begin(), mLimbs.begin() + std::ptrdiff_t(whole));
    if (rest != 0) {
        for (size_t i = 0; i < mLimbs.size(); ++i) {
            // Limb i + 1 is still unshifted here because the loop runs upwards; its low bits fill
            // the top of limb i.
            uint16_t high = i + 1 < mLimbs.size() ? mLimbs[i + 1] : 0;
            mLimbs[i] = uint16_t((mLimbs[i] >> rest) | (high << (16 - rest)));
        }
    }
    Normalize();
}

BigInt BigInt::ShiftedLeft(int bits) const {
    BigInt copy(*this);
    copy.ShiftLeft(bits);
    return copy;
}

BigInt BigInt::ShiftedRight(int bits) const {
    BigInt copy(*this);
    copy.ShiftRight(bits);
    return copy;
}

// Combines the magnitudes only; the sign stays that of this number.
void BigInt::OrWith(const BigInt& other) {
    if (other.mLimbs.size() > mLimbs.size()) mLimbs.resize(other.mLimbs.size(), 0);
    for (size_t i = 0; i < other.mLimbs.size(); ++i) mLimbs[i] |= other.mLimbs[i];
    Normalize();
}

BigInt BigInt::Or(const BigInt& other) const {
    BigInt copy(*this);
    copy.OrWith(other);
    return copy;
}

int BigInt::CompareMagnitude(const BigInt& a, const BigInt& b) {
    // More limbs mean a larger magnitude only because both numbers are normalized.
    if (a.mLimbs.size() != b.mLimbs.size()) return a.mLimbs.size() < b.mLimbs.size() ? -1 : 1;
    for (size_t i = a.mLimbs.size(); i-- > 0;)
        if (a.mLimbs[i] != b.mLimbs[i]) return a.mLimbs[i] < b.mLimbs[i] ? -1 : 1;
    return 0;
}

bool BigInt::operator<(const BigInt& other) const {
    if (mNegative != other.mNegative) return mNegative;
    int c = CompareMagnitude(*this, other);
    // Between two negative numbers the larger magnitude is the smaller value: -5 < -3.
    return mNegative ? c > 0 : c < 0;
}

BigInt BigInt::Negated() const {
    BigInt copy(*this);
    copy.SetNegative(!mNegative);
    return copy;
}

BigInt BigInt::AddMagnitudes(const BigInt& a, const BigInt& b) {
    BigInt sum;
    size_t n = std::max(a.mLimbs.size(), b.mLimbs.size());
    sum.mLimbs.resize(n);
    uint32_t carry = 0;
    for (size_t i = 0; i < n; ++i) {
        // The shorter number is read past its end, so this relies on GetLimb giving 0 there.
        uint32_t s = uint32_t(a.GetLimb(i)) + b.GetLimb(i) + carry;
        sum.mLimbs[i] = uint16_t(s);
        carry = s >> 16;
    }
    if (carry != 0) sum.mLimbs.push_back(uint16_t(carry));
    sum.Normalize();
    return sum;
}

// Needs a magnitude of a no smaller than that of b, since a borrow out of the top limb is dropped.
// For 0x10000 - 1 the low limb gives -1, stored as 0xFFFF with a borrow, and the top limb becomes
// 0 and is removed.
BigInt BigInt::SubtractMagnitudes(const BigInt& a, const BigInt& b) {
    BigInt difference;
    difference.mLimbs.resize(a.mLimbs.size());
    int32_t borrow = 0;
    for (size_t i = 0; i < a.mLimbs.size(); ++i) {
        int32_t d = int32_t(a.mLimbs[i]) - b.GetLimb(i) - borrow;
        borrow = d < 0 ? 1 : 0;
        difference.mLimbs[i] = uint16_t(d + (borrow << 16));
    }
    difference.Normalize();
    return difference;
}

// A negative operand is turned into a subtraction of its magnitude, so AddMagnitudes only sees
// non-negative numbers. Subtract does the reverse, and each step removes a minus sign, so the
// mutual calls end.
BigInt BigInt::Add(const BigInt& a, const BigInt& b) {
    if (b.mNegative) return Subtract(a, b.Negated());
    if (a.mNegative) return Subtract(b, a.Negated());
    return AddMagnitudes(a, b);
}

BigInt BigInt::Subtract(const BigInt& a, const BigInt& b) {
    if (b.mNegative) return Add(a, b.Negated());
    if (a.mNegative) return Add(a.Negated(), b).Negated();
    // Swaps the operands to meet the precondition of SubtractMagnitudes: 3 - 5 becomes -(5 - 3).
    if (b > a) return SubtractMagnitudes(b, a).Negated();
    return SubtractMagnitudes(a, b);
}

BigInt BigInt::Multiply(const BigInt& a, const BigInt& b) {
    BigInt product;
    if (a.mLimbs.empty() || b.mLimbs.empty()) return product;
    product.mLimbs.assign(a.mLimbs.size() + b.mLimbs.size(), 0);
    for (size_t j = 0; j < b.mLimbs.size(); ++j) {
        uint32_t carry = 0;
        for (size_t i = 0; i < a.mLimbs.size(); ++i) {
            // Cannot overflow: 65535 * 65535 + 65535 + 65535 is exactly 4294967295, the largest
            // uint32_t.
            uint32_t t = uint32_t(a.mLimbs[i]) * b.mLimbs[j] + product.mLimbs[i + j] + carry;
            product.mLimbs[i + j] = uint16_t(t);
            carry = t >> 16;
        }
        product.mLimbs[j + a.mLimbs.size()] = uint16_t(carry);
    }
    product.mNegative = a.mNegative != b.mNegative;
    product.Normalize();
    return product;
}

// Long division in binary, one quotient bit per step. The outputs must be other objects than the
// inputs, since they are written while the inputs are still being read.
void BigInt::DivMod(const BigInt& dividend, const BigInt& divisor, BigInt& quotient, BigInt& remainder) {
    quotient.SetZero();
    // A zero divisor also ends here, with quotient 0 and the dividend as remainder.
    if (divisor > dividend || divisor.IsZero()) {
        remainder = dividend;
        return;
    }
    int a = divisor.BitLength();
    int k = dividend.BitLength();
    // Starts with the top a - 1 bits of the dividend, which are too few to hold the divisor. For
    // 13 / 3, a is 2 and k is 4, so it starts with 13 >> 3 = 1. Bringing down the next bit gives
    // 3, which sets quotient bit 2 and leaves 0; the last two bits leave 1. The result is 4,
    // remainder 1.
    remainder = dividend.ShiftedRight(k - a + 1);
    remainder.mNegative = false;
    for (int j = k - a; j >= 0; --j) {
        remainder.ShiftLeft(1);
        if ((dividend.GetLimb(size_t(j / 16)) >> (j % 16)) & 1)
            remainder.SetLimb(0, uint16_t(remainder.GetLimb(0) | 1));
        if (CompareMagnitude(remainder, divisor) >= 0) {
            quotient.SetLimb(size_t(j / 16), uint16_t(quotient.GetLimb(size_t(j / 16)) | (1u << (j % 16))));
            remainder = SubtractMagnitudes(remainder, divisor);
        }
    }
    quotient.Normalize();
    quotient.SetNegative(dividend.mNegative != divisor.mNegative);
    remainder.SetNegative(dividend.mNegative);
}

BigInt BigInt::Remainder(const BigInt& dividend, const BigInt& divisor) {
    BigInt quotient, remainder;
    DivMod(dividend, divisor, quotient, remainder);
    return remainder;
}

// Squares and multiplies along the exponent's bits, lowest first, reducing after each product to
// keep the numbers small. For 3^5 mod 7, b runs through 3, 2, 4; bits 0 and 2 are set, so the
// result is 3, then 12 mod 7 = 5.
BigInt BigInt::ModPow(const BigInt& base, const BigInt& exponent, const BigInt& modulus) {
    BigInt result(1);
    // Without a modulus the powers would grow without bound.
    if (modulus.IsZero()) return exponent > BigInt() ? BigInt() : result;
    BigInt b = base;
    BigInt e = exponent;
    BigInt zero;
    while (e > zero) {
        if (e.IsOdd()) result = Remainder(Multiply(result, b), modulus);
        e.ShiftRight(1);
        b = Remainder(Multiply(b, b), modulus);
    }
    return result;
}

// Writes the magnitude without its sign, four digits per limb. Leading zeros are stripped before
// padding, so 31 with minDigits 4 gives "001F".
std::string BigInt::ToHex(size_t minDigits) const {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = mLimbs.size(); i-- > 0;)
        for (int shift = 12; shift >= 0; shift -= 4) text += kDigits[(mLimbs[i] >> shift) & 15];
    size_t first = text.find_first_not_of('0');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.size() < minDigits) text.insert(0, minDigits - text.size(), '0');
    // Zero has no limbs, so without padding the text would be empty.
    if (text.empty()) text = "0";
    return text;
}

}  // namespace Tovi
