#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Tovi {

// Little-endian byte stream written to a growable memory buffer or to a file.
// Strings carry a 16-bit length; single bits are packed least significant bit
// first into runs that start a fresh byte and end at EndBits, at any byte
// write and at Close. Both modes produce the same bytes.
//
// A file is written whole by Close through the safe write (temporary file,
// flush, rename), so a failed save never leaves half a file behind; Close
// reports the failure.
class DataWriter {
public:
    DataWriter();
    virtual ~DataWriter();
    DataWriter(const DataWriter&) = delete;
    DataWriter& operator=(const DataWriter&) = delete;

    // Closes, then prepares to write the file. False (and idle) when its
    // folder does not exist.
    bool OpenFile(const std::string& path);
    // Closes, then starts a buffer of at least 32 bytes.
    void OpenMemory(uint32_t capacity);
    // File mode: writes the collected bytes (and an open bit byte) to the file;
    // false when that failed, with the reason in error when given. Memory mode:
    // frees the buffer. Afterwards idle.
    bool Close(std::string* error = nullptr);

    bool IsMemory() const { return mData != nullptr; }
    bool IsFile() const { return mFileOpen; }

    // Appends n bytes; n, or 0 when idle.
    size_t WriteBytes(const void* bytes, size_t n);
    void WriteInt32(int32_t v);
    void WriteInt16(int32_t v);
    void WriteInt8(int32_t v);
    void WriteBoolByte(bool b);
    // A 16-bit length and the bytes. A text longer than 65,535 bytes is cut to
    // its first 65,535 bytes so that the length always matches what follows.
    void WriteString(const std::string& text);
    void WriteBit(bool b);
    void EndBits();
    // Memory mode: overwrites 4 written bytes at offset (offset + 4 <= Size());
    // anything else does nothing. The size does not change.
    void PatchInt32(int32_t v, uint32_t offset);

    // The memory buffer and its used size (none and 0 outside memory mode).
    const uint8_t* Data() const { return mData.get(); }
    uint32_t Size() const { return mSize; }
    uint32_t Capacity() const { return mCapacity; }

    static constexpr uint32_t kMaxStringLength = 65535;

private:
    void FlushPendingBits();

    // Memory mode.
    std::unique_ptr<uint8_t[]> mData;
    uint32_t mSize = 0;
    uint32_t mCapacity = 0;
    // File mode: the file's bytes until Close.
    bool mFileOpen = false;
    std::string mPath;
    std::string mFileBytes;
    uint8_t mPendingBits = 0;
    // Bits already placed in the open byte of a bit run (0: none open).
    int mBitCount = 0;
};

}  // namespace Tovi
