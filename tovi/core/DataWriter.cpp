/*
 * Collects little-endian values, strings and packed bits in memory, either in a growable buffer
 * the caller can inspect or in a string that becomes a file at Close. The typed writers funnel
 * through WriteBytes, which picks the mode and ends a running bit run. An open call closes what
 * went before, so a pending file is written out first.
 */
#include "tovi/core/DataWriter.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <new>

#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

using Platform::Files;
using Platform::Paths;

DataWriter::DataWriter() = default;

DataWriter::~DataWriter() {
    // The result is lost here; a caller that must know whether the file was saved calls Close
    // itself.
    Close();
}

bool DataWriter::OpenFile(const std::string& path) {
    Close();
    std::filesystem::path target = Paths::ForWrite(path);
    std::filesystem::path folder = target.parent_path();
    // A missing folder fails the open, except the player's folder itself,
    // which the first save makes (a fresh install has none yet).
    bool folderMissing = !folder.empty() && !Files::IsDirectory(folder.string()) &&
                         folder.lexically_normal() != Paths::UserDir().lexically_normal();
    if (target.filename().empty() || folderMissing) return false;
    mFileOpen = true;
    mPath = path;
    return true;
}

void DataWriter::OpenMemory(uint32_t capacity) {
    Close();
    mCapacity = std::max<uint32_t>(capacity, 32);
    mData = std::make_unique<uint8_t[]>(mCapacity);
    mSize = 0;
}

bool DataWriter::Close(std::string* error) {
    bool ok = true;
    if (mFileOpen) {
        // An unfinished bit byte is not yet among the file's bytes and would be lost without this.
        FlushPendingBits();
        ok = Files::WriteFile(mPath, mFileBytes, error);
        mFileOpen = false;
        mPath.clear();
        std::string().swap(mFileBytes);
    }
    // The reset happens even after a failed write, so the collected bytes are gone and a second
    // Close answers true.
    mData.reset();
    mSize = 0;
    mCapacity = 0;
    mPendingBits = 0;
    mBitCount = 0;
    return ok;
}

void DataWriter::FlushPendingBits() {
    if (mBitCount != 0) mFileBytes.push_back(char(mPendingBits));
    mPendingBits = 0;
    mBitCount = 0;
}

size_t DataWriter::WriteBytes(const void* bytes, size_t n) {
    if (mData) {
        uint64_t needed = uint64_t(mSize) + n;
        // Sizes are kept in 32 bits, so a buffer that would pass that range is refused before
        // anything is changed.
        if (needed > UINT32_MAX) throw std::bad_alloc();
        if (needed > mCapacity) {
            // Doubles until the data fits: from 32 with 100 bytes needed it goes to 64, then 128.
            // The 64-bit type keeps the last doubling from wrapping before it is capped.
            uint64_t capacity = mCapacity;
            while (capacity < needed) capacity *= 2;
            capacity = std::min<uint64_t>(capacity, UINT32_MAX);
            auto grown = std::make_unique<uint8_t[]>(size_t(capacity));
            std::memcpy(grown.get(), mData.get(), mSize);
            mData = std::move(grown);
            mCapacity = uint32_t(capacity);
        }
        if (n) std::memcpy(mData.get() + mSize, bytes, n);
        mSize += uint32_t(n);
        mBitCount = 0;
        return n;
    }
    if (mFileOpen) {
        FlushPendingBits();
        mFileBytes.append(static_cast<const char*>(bytes), n);
        return n;
    }
    return 0;
}

void DataWriter::WriteInt32(int32_t v) {
    uint32_t u = uint32_t(v);
    uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    WriteBytes(b, 4);
}

void DataWriter::WriteInt16(int32_t v) {
    uint32_t u = uint32_t(v);
    uint8_t b[2] = {uint8_t(u), uint8_t(u >> 8)};
    WriteBytes(b, 2);
}

void DataWriter::WriteInt8(int32_t v) {
    uint8_t b = uint8_t(uint32_t(v));
    WriteBytes(&b, 1);
}

void DataWriter::WriteBoolByte(bool b) {
    WriteInt8(b ? 1 : 0);
}

void DataWriter::WriteString(const std::string& text) {
    size_t n = std::min<size_t>(text.size(), kMaxStringLength);
    WriteInt16(int32_t(n));
    WriteBytes(text.data(), n);
}

void DataWriter::WriteBit(bool b) {
    if (mData) {
        // Memory mode adds a zero byte at the start of a run and sets bits in place, so Data() is
        // current after each bit. WriteBytes resets the count to 0, and the line below then moves
        // it to 1.
        if (mBitCount == 0) {
            uint8_t zero = 0;
            WriteBytes(&zero, 1);
        }
        if (b) mData[mSize - 1] |= uint8_t(1u << mBitCount);
        mBitCount = (mBitCount + 1) % 8;
    } else if (mFileOpen) {
        // File mode gathers the bits aside until eight are there or the run ends: true, false,
        // true and EndBits give one byte of 5.
        if (b) mPendingBits |= uint8_t(1u << mBitCount);
        if (++mBitCount == 8) FlushPendingBits();
    }
}

void DataWriter::EndBits() {
    if (mFileOpen) FlushPendingBits();
    mBitCount = 0;
}

void DataWriter::PatchInt32(int32_t v, uint32_t offset) {
    // The size test comes first because mSize - 4 is unsigned and would wrap for a smaller buffer.
    if (!mData || mSize < 4 || offset > mSize - 4) return;
    uint32_t u = uint32_t(v);
    for (int i = 0; i < 4; ++i) mData[offset + i] = uint8_t(u >> (8 * i));
}

}  // namespace Tovi
