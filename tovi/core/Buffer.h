#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi {

// An in-memory byte sequence written and read at bit granularity: every value
// continues at the exact bit where the previous one ended. Bit i is bit
// (i mod 8) of byte (i div 8); numbers are little-endian. Reads past the end
// give zeros without moving. Bit counts are 64-bit, so whole files of any size
// fit.
class Buffer {
public:
    Buffer();
    virtual ~Buffer();

    void Clear();
    // Replaces the contents with a copy of n bytes; the positions stay.
    void AssignBytes(const void* bytes, size_t n);
    // The first byte, or none when empty.
    const uint8_t* Data() const { return mBytes.empty() ? nullptr : mBytes.data(); }
    size_t ByteLength() const { return size_t((mBitLength + 7) / 8); }
    int64_t BitLength() const { return mBitLength; }
    bool AtReadEnd() const { return mReadPos >= mBitLength; }
    void RewindRead() { mReadPos = 0; }
    int64_t ReadPosition() const { return mReadPos; }
    // Moves the read position back to one taken from ReadPosition.
    void SetReadPosition(int64_t bit) { mReadPos = bit < 0 ? 0 : bit; }
    int64_t WritePosition() const { return mWritePos; }

    void WriteUInt8(uint32_t v);
    // The n low bits of v (n up to 32), bit 0 first.
    void WriteBits(uint32_t v, int n);
    void WriteBool(bool b);
    void WriteInt16(int32_t v);
    void WriteInt32(int32_t v);
    // A 16-bit length and the bytes; a longer text keeps its first 65,535 bytes.
    void WriteString(const std::string& text);
    void WriteBytes(const void* bytes, size_t n);

    int32_t ReadUInt8();
    // n bits (up to 32), the first becoming bit 0; stops early at the end of
    // the bytes. With signExtend, a last bit read of 1 sets bits n to 31.
    int32_t ReadBits(int n, bool signExtend);
    bool ReadBool();
    int16_t ReadInt16();
    int32_t ReadInt32();
    std::string ReadString();
    void ReadBytes(void* destination, size_t n);
    // Bytes up to a 0 or LF (consumed, not kept); CR bytes are dropped.
    std::string ReadLine();
    // The whole contents decoded as UTF-8, ending silently at the first bad
    // sequence; the read position is neither used nor changed.
    std::wstring ReadUtf8Text() const;

private:
    // Byte at index, growing the vector with zeros to reach it.
    uint8_t& ByteAt(int64_t index);

    std::vector<uint8_t> mBytes;
    int64_t mBitLength = 0;
    int64_t mReadPos = 0;
    int64_t mWritePos = 0;
};

// Decodes one UTF-8 character of up to five bytes from at most remaining
// bytes at cursor: stores it in out, advances cursor and returns the bytes
// used; 0 on failure (a bad or cut-short sequence, an overlong form, a
// surrogate, U+FFFE or U+FFFF). Values above U+10FFFF, which only the longer
// forms can carry, are stored as U+FFFD.
int DecodeUtf8Char(const uint8_t*& cursor, size_t remaining, wchar_t& out);

}  // namespace Tovi
