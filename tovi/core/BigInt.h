#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tovi {

// A signed integer of any size: a sign flag and 16-bit limbs, the least
// significant first. Zero has no limbs and no sign; after every operation the
// top limb in use is not zero. Plain limb-by-limb arithmetic, enough for the
// few hundred bits of the properties-file signatures.
class BigInt {
public:
    BigInt() = default;
    // From a 32-bit integer (two limbs, the sign from the integer).
    BigInt(int32_t value);
    BigInt(const BigInt& other) = default;
    BigInt& operator=(const BigInt& other) = default;
    virtual ~BigInt() = default;

    // value := value << 4 | digit for each character; "0".."9", "a".."f" and
    // "A".."F" are digits, anything else counts as 0. Never negative.
    static BigInt FromHex(std::string_view text);

    // Limb i (0 at or beyond the limbs in use); setting one beyond the top
    // first appends zero limbs.
    uint16_t GetLimb(size_t i) const { return i < mLimbs.size() ? mLimbs[i] : 0; }
    void SetLimb(size_t i, uint16_t value);
    size_t LimbCount() const { return mLimbs.size(); }
    uint16_t TopLimb() const { return mLimbs.empty() ? 0 : mLimbs.back(); }
    bool IsOdd() const { return !mLimbs.empty() && (mLimbs[0] & 1) != 0; }
    bool IsNegative() const { return mNegative; }
    bool IsZero() const { return mLimbs.empty(); }
    void SetZero();
    void SetNegative(bool negative);
    // Significant bits of the magnitude; 0 for zero.
    int BitLength() const;
    // Drops zero limbs at the top (zero then has a false sign).
    void Normalize();

    void ShiftLeft(int bits);
    void ShiftRight(int bits);
    BigInt ShiftedLeft(int bits) const;
    BigInt ShiftedRight(int bits) const;
    void OrWith(const BigInt& other);
    BigInt Or(const BigInt& other) const;

    // Equality compares the magnitudes only: 5 == -5.
    bool operator==(const BigInt& other) const { return mLimbs == other.mLimbs; }
    // Signed order.
    bool operator<(const BigInt& other) const;
    bool operator>(const BigInt& other) const { return other < *this; }
    bool operator>=(const BigInt& other) const { return !(*this < other); }

    static BigInt Add(const BigInt& a, const BigInt& b);
    static BigInt Subtract(const BigInt& a, const BigInt& b);
    static BigInt Multiply(const BigInt& a, const BigInt& b);
    // Bit by bit; the quotient's sign is the exclusive or of the signs, the
    // remainder keeps the dividend's. A zero divisor gives a zero quotient
    // and the dividend as the remainder.
    static void DivMod(const BigInt& dividend, const BigInt& divisor, BigInt& quotient, BigInt& remainder);
    static BigInt Remainder(const BigInt& dividend, const BigInt& divisor);
    // base^exponent mod modulus; the base is not reduced before the loop.
    static BigInt ModPow(const BigInt& base, const BigInt& exponent, const BigInt& modulus);

    // Upper-case hexadecimal digits of the magnitude, at least minDigits
    // (zero-padded); "0" for zero with minDigits 0.
    std::string ToHex(size_t minDigits = 0) const;

private:
    static int CompareMagnitude(const BigInt& a, const BigInt& b);
    static BigInt AddMagnitudes(const BigInt& a, const BigInt& b);
    // |a| - |b| with |a| >= |b|.
    static BigInt SubtractMagnitudes(const BigInt& a, const BigInt& b);
    BigInt Negated() const;

    bool mNegative = false;
    std::vector<uint16_t> mLimbs;
};

}  // namespace Tovi
