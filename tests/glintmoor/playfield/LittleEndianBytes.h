/*
 * Appends values to one growing byte string through calls that return the object, so a test can
 * chain the fields in their stored order and compare the result.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

namespace ZuboTest {

// Builds the expected bytes of a stored format, field by field, little-endian.
class LittleEndianBytes {
public:
    LittleEndianBytes& I32(int32_t v) {
        // Shifting the unsigned value keeps negative numbers well defined.
        for (int i = 0; i < 4; ++i) mBytes.push_back(char(uint32_t(v) >> (8 * i)));
        return *this;
    }
    LittleEndianBytes& U16(int32_t v) {
        mBytes.push_back(char(v));
        mBytes.push_back(char(uint32_t(v) >> 8));
        return *this;
    }
    LittleEndianBytes& F32(float f) {
        uint32_t v = 0;
        std::memcpy(&v, &f, sizeof v);
        return I32(int32_t(v));
    }
    LittleEndianBytes& Raw(const std::string& bytes) {
        mBytes += bytes;
        return *this;
    }
    LittleEndianBytes& U8(int32_t v) {
        mBytes.push_back(char(v));
        return *this;
    }
    LittleEndianBytes& Str(const std::string& s) {
        // The length goes first, so "abc" becomes 03 00 61 62 63; Raw adds bytes without one.
        U16(int32_t(s.size()));
        mBytes += s;
        return *this;
    }
    const std::string& Bytes() const { return mBytes; }

private:
    std::string mBytes;
};

}  // namespace ZuboTest
