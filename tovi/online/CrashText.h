#pragma once
#include <cstddef>
#include <cstdint>

namespace Tovi {

// Text built in a fixed buffer without allocating, so that it can be used in
// a signal handler. What does not fit is cut off; the text stays terminated.
class CrashText {
public:
    CrashText(char* buffer, size_t capacity) : mBuf(buffer), mCap(capacity) {
        if (mCap) mBuf[0] = '\0';
    }

    CrashText& Add(const char* text) {
        while (text && *text) AddChar(*text++);
        return *this;
    }
    CrashText& Add(const char* text, size_t count) {
        for (size_t i = 0; text && i < count; ++i) AddChar(text[i]);
        return *this;
    }
    // value in hexadecimal, at least digits wide (zero-padded).
    CrashText& Hex(uint64_t value, int digits, bool upper = true) {
        char tmp[16];
        int n = 0;
        do {
            int d = int(value & 15);
            tmp[n++] = char(d < 10 ? '0' + d : (upper ? 'A' : 'a') + d - 10);
            value >>= 4;
        } while (value && n < 16);
        for (int i = n; i < digits; ++i) AddChar('0');
        while (n) AddChar(tmp[--n]);
        return *this;
    }
    CrashText& Dec(int64_t value) {
        char tmp[24];
        int n = 0;
        uint64_t v = value < 0 ? uint64_t(0) - uint64_t(value) : uint64_t(value);
        do {
            tmp[n++] = char('0' + v % 10);
            v /= 10;
        } while (v);
        if (value < 0) AddChar('-');
        while (n) AddChar(tmp[--n]);
        return *this;
    }
    CrashText& AddChar(char c) {
        if (mLen + 1 < mCap) {
            mBuf[mLen++] = c;
            mBuf[mLen] = '\0';
        }
        return *this;
    }

    const char* Text() const { return mBuf; }
    size_t Length() const { return mLen; }

private:
    char* mBuf;
    size_t mCap;
    size_t mLen = 0;
};

}  // namespace Tovi
