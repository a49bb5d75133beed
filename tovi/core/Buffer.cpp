#include "tovi/core/Buffer.h"

#include <algorithm>

#include "tovi/core/DataWriter.h"

namespace Tovi {

Buffer::Buffer() = default;

Buffer::~Buffer() = default;

void Buffer::Clear() {
    std::vector<uint8_t>().swap(mBytes);
    mBitLength = 0;
    mReadPos = 0;
    mWritePos = 0;
}

void Buffer::AssignBytes(const void* bytes, size_t n) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    mBytes.assign(from, from + n);
    mBitLength = int64_t(n) * 8;
}

uint8_t& Buffer::ByteAt(int64_t index) {
    if (size_t(index) >= mBytes.size()) mBytes.resize(size_t(index) + 1, 0);
    return mBytes[size_t(index)];
}

void Buffer::WriteUInt8(uint32_t v) {
    int64_t p = mWritePos;
    int s = int(p % 8);
    uint32_t byte = v & 0xFF;
    ByteAt(p / 8) |= uint8_t(byte << s);
    if (s > 0) ByteAt(p / 8 + 1) |= uint8_t(byte >> (8 - s));
    mWritePos = p + 8;
    mBitLength = std::max(mBitLength, mWritePos);
}

void Buffer::WriteBits(uint32_t v, int n) {
    n = std::clamp(n, 0, 32);
    for (int i = 0; i < n; ++i) {
        uint8_t& byte = ByteAt(mWritePos / 8);
        if ((v >> i) & 1u) byte |= uint8_t(1u << (mWritePos % 8));
        ++mWritePos;
    }
    mBitLength = std::max(mBitLength, mWritePos);
}

void Buffer::WriteBool(bool b) {
    WriteUInt8(b ? 1 : 0);
}

void Buffer::WriteInt16(int32_t v) {
    WriteUInt8(uint32_t(v));
    WriteUInt8(uint32_t(v) >> 8);
}

void Buffer::WriteInt32(int32_t v) {
    for (int i = 0; i < 4; ++i) WriteUInt8(uint32_t(v) >> (8 * i));
}

void Buffer::WriteString(const std::string& text) {
    size_t n = std::min<size_t>(text.size(), DataWriter::kMaxStringLength);
    WriteInt16(int32_t(n));
    WriteBytes(text.data(), n);
}

void Buffer::WriteBytes(const void* bytes, size_t n) {
    const uint8_t* from = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < n; ++i) WriteUInt8(from[i]);
}

int32_t Buffer::ReadUInt8() {
    int64_t r = mReadPos;
    int64_t held = int64_t(mBytes.size());
    if ((r + 7) / 8 >= held) return 0;
    int s = int(r % 8);
    uint32_t value = mBytes[size_t(r / 8)];
    if (s > 0) value = ((value >> s) | (uint32_t(mBytes[size_t(r / 8 + 1)]) << (8 - s))) & 0xFF;
    mReadPos = r + 8;
    return int32_t(value);
}

int32_t Buffer::ReadBits(int n, bool signExtend) {
    n = std::clamp(n, 0, 32);
    int64_t held = int64_t(mBytes.size());
    uint32_t result = 0;
    bool last = false;
    bool any = false;
    for (int i = 0; i < n && mReadPos / 8 < held; ++i) {
        last = (mBytes[size_t(mReadPos / 8)] >> (mReadPos % 8)) & 1;
        any = true;
        if (last) result |= 1u << i;
        ++mReadPos;
    }
    if (signExtend && any && last && n < 32) result |= ~0u << n;
    return int32_t(result);
}

bool Buffer::ReadBool() {
    return ReadUInt8() != 0;
}

int16_t Buffer::ReadInt16() {
    uint32_t low = uint32_t(ReadUInt8());
    uint32_t high = uint32_t(ReadUInt8());
    return int16_t(uint16_t(low | high << 8));
}

int32_t Buffer::ReadInt32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= uint32_t(ReadUInt8()) << (8 * i);
    return int32_t(value);
}

std::string Buffer::ReadString() {
    size_t n = uint16_t(ReadInt16());
    std::string text(n, '\0');
    for (size_t i = 0; i < n; ++i) text[i] = char(ReadUInt8());
    return text;
}

void Buffer::ReadBytes(void* destination, size_t n) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    for (size_t i = 0; i < n; ++i) to[i] = uint8_t(ReadUInt8());
}

std::string Buffer::ReadLine() {
    std::string line;
    for (;;) {
        int32_t c = ReadUInt8();
        if (c == 0 || c == '\n') break;
        if (c != '\r') line.push_back(char(c));
    }
    return line;
}

std::wstring Buffer::ReadUtf8Text() const {
    std::wstring text;
    const uint8_t* cursor = mBytes.data();
    size_t remaining = std::min(ByteLength(), mBytes.size());
    wchar_t c;
    while (int used = DecodeUtf8Char(cursor, remaining, c)) {
        text.push_back(c);
        remaining -= size_t(used);
    }
    return text;
}

int DecodeUtf8Char(const uint8_t*& cursor, size_t remaining, wchar_t& out) {
    if (remaining == 0) return 0;
    uint32_t first = cursor[0];
    if (first < 0x80) {
        out = wchar_t(first);
        ++cursor;
        return 1;
    }
    int length;
    if ((first & 0xE0) == 0xC0) {
        length = 2;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
    } else if ((first & 0xFC) == 0xF8) {
        length = 5;
    } else {
        return 0;  // a continuation byte, 1111110x, 0xFE or 0xFF
    }
    if (size_t(length) > remaining) return 0;
    uint32_t value = first & (0x7Fu >> length);
    for (int i = 1; i < length; ++i) {
        uint32_t next = cursor[i];
        if ((next & 0xC0) != 0x80) return 0;
        value = value * 64 + (next & 0x3F);
    }
    uint32_t second = cursor[1];
    if ((length == 2 && first < 0xC2) || (first == 0xE0 && second < 0xA0) ||
        (first == 0xF0 && second < 0x90) || (first == 0xF8 && second < 0x88)) {
        return 0;
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return 0;
    out = wchar_t(value > 0x10FFFF ? 0xFFFD : value);
    cursor += length;
    return length;
}

}  // namespace Tovi
