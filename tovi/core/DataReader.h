#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "tovi/platform/Files.h"

namespace Tovi {

// Reads what DataWriter writes, from a memory block lent by the caller or from
// a file. Every read that finds too few bytes, and every read with nothing
// open, raises DataReaderException with an empty message; no length read from
// the data is trusted before the bytes it announces are known to be there.
class DataReader {
public:
    DataReader();
    virtual ~DataReader();
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

    // Closes, then reads from the caller's block, which must stay alive until
    // the reader is closed.
    void OpenMemory(const void* block, size_t size);
    // Closes, then reads the file (a regular file of at most limit bytes, Files::ReadFile); false
    // (and nothing open) when it cannot be read, and error (when given) then says why.
    bool OpenFile(const std::string& path, size_t limit = Platform::Files::kDefaultReadLimit,
                  std::string* error = nullptr);
    void Close();

    void ReadBytes(void* destination, size_t n);
    // Memory mode only: the next n bytes in place, counted as consumed.
    const uint8_t* ReadSpan(size_t n);
    // n more bytes are there (memory mode; in file mode only n = 0 answers true).
    bool HasBytes(size_t n) const;

    int32_t ReadInt32();
    int32_t ReadUInt16();
    int32_t ReadUInt8();
    bool ReadBoolByte();
    float ReadFloat();
    void ReadString(std::string& text);
    bool ReadBit();
    void EndBits();

    bool IsOpen() const { return mBlock != nullptr || mFileOpen; }
    size_t Position() const { return mPosition; }

private:
    const uint8_t* Take(size_t n);

    // The memory block, or the file's bytes in file mode.
    const uint8_t* mBlock = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
    bool mFileOpen = false;
    std::string mFileBytes;
    uint8_t mCachedBits = 0;
    int mBitIndex = 0;
};

}  // namespace Tovi
