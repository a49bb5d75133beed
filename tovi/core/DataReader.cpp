/*
 * Hands out little-endian values, strings and single bits from one block of bytes, either lent by
 * the caller or loaded whole from a file. After opening, both modes run through Take, which checks
 * the bounds and moves the position. Bits come from a cached byte, which the next byte read
 * abandons.
 */
#include "tovi/core/DataReader.h"

#include <cstring>

#include "tovi/core/DataReaderException.h"
#include "tovi/platform/Files.h"

namespace Tovi {

// A one-byte stand-in for the block of an empty file, so that an open reader
// always has a block.
static const uint8_t kEmptyBlock[1] = {0};

DataReader::DataReader() = default;

DataReader::~DataReader() {
    Close();
}

void DataReader::OpenMemory(const void* block, size_t size) {
    Close();
    mBlock = block ? static_cast<const uint8_t*>(block) : kEmptyBlock;
    mSize = block ? size : 0;
}

bool DataReader::OpenFile(const std::string& path, size_t limit, std::string* error) {
    Close();
    if (!Platform::Files::ReadFile(path, mFileBytes, false, limit, error)) return false;
    mFileOpen = true;
    mBlock = mFileBytes.empty() ? kEmptyBlock : reinterpret_cast<const uint8_t*>(mFileBytes.data());
    mSize = mFileBytes.size();
    return true;
}

void DataReader::Close() {
    mBlock = nullptr;
    mSize = 0;
    mPosition = 0;
    mFileOpen = false;
    // The swap frees the file's memory, where clear() could keep the capacity.
    std::string().swap(mFileBytes);
    mCachedBits = 0;
    mBitIndex = 0;
}

const uint8_t* DataReader::Take(size_t n) {
    // Comparing with the bytes left, not adding n to the position, keeps a huge n from wrapping
    // round. mPosition never exceeds mSize, so the subtraction is valid.
    if (!mBlock || n > mSize - mPosition) throw DataReaderException();
    const uint8_t* at = mBlock + mPosition;
    mPosition += n;
    return at;
}

void DataReader::ReadBytes(void* destination, size_t n) {
    // Unread bits of the cached byte are dropped, just as the writer starts a fresh byte after a
    // bit run.
    mBitIndex = 0;
    const uint8_t* at = Take(n);
    if (n) std::memcpy(destination, at, n);
}

const uint8_t* DataReader::ReadSpan(size_t n) {
    if (mFileOpen) throw DataReaderException();
    return Take(n);
}

bool DataReader::HasBytes(size_t n) const {
    if (mFileOpen) return n == 0;
    return n <= mSize - mPosition;
}

int32_t DataReader::ReadInt32() {
    uint8_t b[4];
    ReadBytes(b, 4);
    return int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
}

int32_t DataReader::ReadUInt16() {
    uint8_t b[2];
    ReadBytes(b, 2);
    return int32_t(b[0] | b[1] << 8);
}

int32_t DataReader::ReadUInt8() {
    uint8_t b;
    ReadBytes(&b, 1);
    return b;
}

bool DataReader::ReadBoolByte() {
    return ReadUInt8() != 0;
}

float DataReader::ReadFloat() {
    uint32_t bits = uint32_t(ReadInt32());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void DataReader::ReadString(std::string& text) {
    size_t n = size_t(ReadUInt16());
    // Checked before text is touched, so a length beyond the data throws and leaves text as it
    // was.
    const uint8_t* at = Take(n);
    text.assign(reinterpret_cast<const char*>(at), n);
}

bool DataReader::ReadBit() {
    // A byte of 5 yields true, false, true, then five times false; the ninth call loads the next
    // byte.
    if (mBitIndex == 0) mCachedBits = uint8_t(ReadUInt8());
    bool bit = (mCachedBits >> mBitIndex) & 1;
    mBitIndex = (mBitIndex + 1) % 8;
    return bit;
}

void DataReader::EndBits() {
    mBitIndex = 0;
}

}  // namespace Tovi
