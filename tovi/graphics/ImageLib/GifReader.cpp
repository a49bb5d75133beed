// GIF files: the first image of the file, decoded by the framework's own LZW
// reader. Every read is checked against the end of the data; decoding stops
// quietly at the first thing it cannot use, leaving the rest of the picture 0.
#include <cstring>

#include "tovi/graphics/ImageLib/ImageFiles.h"

namespace Tovi::ImageLib {

namespace {

constexpr int kMaxCodes = 4096;

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool AtEnd() const { return mPosition >= mSize; }
    size_t Remaining() const { return mSize - mPosition; }
    bool Byte(uint8_t& out) {
        if (mPosition >= mSize) return false;
        out = mData[mPosition++];
        return true;
    }
    bool Word(int& out) {
        if (mSize - mPosition < 2) return false;
        out = mData[mPosition] | (mData[mPosition + 1] << 8);
        mPosition += 2;
        return true;
    }
    const uint8_t* Take(size_t count) {
        if (mSize - mPosition < count) return nullptr;
        const uint8_t* p = mData + mPosition;
        mPosition += count;
        return p;
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPosition = 0;
};

// Reads a sequence of data sub-blocks up to its 0 length; false when the data
// ends first. The first block (when wanted) is handed back.
bool SkipSubBlocks(ByteReader& in, const uint8_t** firstBlock = nullptr, size_t* firstLength = nullptr) {
    bool first = true;
    for (;;) {
        uint8_t length;
        if (!in.Byte(length)) return false;
        if (length == 0) return true;
        const uint8_t* block = in.Take(length);
        if (!block) return false;
        if (first && firstBlock) {
            *firstBlock = block;
            *firstLength = length;
        }
        first = false;
    }
}

bool ReadColourTable(ByteReader& in, uint8_t packed, uint32_t* table, int& count) {
    count = 1 << ((packed & 7) + 1);
    const uint8_t* rgb = in.Take(size_t(count) * 3);
    if (!rgb) return false;
    for (int i = 0; i < count; ++i, rgb += 3)
        table[i] = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | uint32_t(rgb[2]);
    return true;
}

// Codes packed least significant bit first into data sub-blocks.
class CodeReader {
public:
    explicit CodeReader(ByteReader& in) : mIn(in) {}
    bool Next(int width, int& code) {
        while (mBitCount < width) {
            if (mBlockLeft == 0) {
                if (mEnded || !mIn.Byte(mBlockLeft) || mBlockLeft == 0) {
                    mEnded = true;
                    return false;
                }
            }
            uint8_t byte;
            if (!mIn.Byte(byte)) {
                mEnded = true;
                return false;
            }
            --mBlockLeft;
            mBits |= uint32_t(byte) << mBitCount;
            mBitCount += 8;
        }
        code = int(mBits & ((1u << width) - 1));
        mBits >>= width;
        mBitCount -= width;
        return true;
    }

private:
    ByteReader& mIn;
    uint32_t mBits = 0;
    int mBitCount = 0;
    uint8_t mBlockLeft = 0;
    bool mEnded = false;
};

// Places decoded pixels row by row, in the four passes for an interlaced
// picture.
class PixelWriter {
public:
    PixelWriter(Image& image, bool interlaced)
        : mBits(image.GetBits()),
          mWidth(image.GetWidth()),
          mHeight(image.GetHeight()),
          mInterlaced(interlaced) {}
    // False once every row is full.
    bool Put(uint32_t pixel) {
        if (mY >= mHeight) return false;
        mBits[size_t(mY) * size_t(mWidth) + size_t(mX)] = pixel;
        if (++mX == mWidth) {
            mX = 0;
            NextRow();
        }
        return true;
    }

private:
    void NextRow() {
        static const int kStart[4] = {0, 4, 2, 1};
        static const int kStep[4] = {8, 8, 4, 2};
        if (!mInterlaced) {
            ++mY;
            return;
        }
        mY += kStep[mPass];
        while (mY >= mHeight && mPass < 3) {
            ++mPass;
            mY = kStart[mPass];
        }
    }

    uint32_t* mBits;
    int mWidth, mHeight;
    bool mInterlaced;
    int mX = 0, mY = 0, mPass = 0;
};

void DecodeLzw(ByteReader& in, int minimumCodeSize, const uint32_t* colours, int colourCount,
               int transparentIndex, PixelWriter& out) {
    uint16_t prefix[kMaxCodes];
    uint8_t suffix[kMaxCodes];
    // The longest string is shorter than the table.
    uint8_t stack[kMaxCodes + 1];
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0;
        suffix[i] = uint8_t(i);
    }
    int width = minimumCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    uint8_t firstOfPrevious = 0;
    CodeReader codes(in);
    int code;
    while (codes.Next(width, code)) {
        if (code == clear) {
            width = minimumCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end || code > next) return;
        int depth = 0;
        if (previous < 0) {
            // The first code after a clear names a single index.
            if (code >= clear) return;
            stack[depth++] = uint8_t(code);
        } else {
            int walk = code;
            // With the table full, code == next cannot occur: codes are at
            // most 12 bits.
            if (code == next) {
                // The string of the previous code plus its own first byte.
                stack[depth++] = firstOfPrevious;
                walk = previous;
            }
            // Every entry's prefix is a smaller code, so this walk ends.
            while (walk >= clear) {
                stack[depth++] = suffix[walk];
                walk = prefix[walk];
            }
            stack[depth++] = uint8_t(walk);
            // A full table stays as it is until the next clear code (the
            // encoder may defer the clear); codes keep their 12 bits.
            if (next < kMaxCodes) {
                prefix[next] = uint16_t(previous);
                suffix[next] = uint8_t(walk);
                ++next;
                if (next == (1 << width) && width < 12) ++width;
            }
        }
        firstOfPrevious = stack[depth - 1];
        previous = code;
        while (depth > 0) {
            int index = stack[--depth];
            uint32_t pixel = 0;
            if (index != transparentIndex) {
                if (index >= colourCount) return;
                pixel = colours[index];
            }
            if (!out.Put(pixel)) return;
        }
    }
}

}  // namespace

std::unique_ptr<Image> DecodeGIFImage(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    const uint8_t* signature = in.Take(6);
    if (!signature || (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
        return nullptr;
    int screenWidth, screenHeight;
    const uint8_t* screen = nullptr;
    if (!in.Word(screenWidth) || !in.Word(screenHeight) || !(screen = in.Take(3))) return nullptr;
    uint32_t globalColours[256];
    int globalCount = 0;
    if ((screen[0] & 0x80) && !ReadColourTable(in, screen[0], globalColours, globalCount)) return nullptr;

    int transparentIndex = -1;
    for (;;) {
        uint8_t introducer;
        if (!in.Byte(introducer) || introducer == 0x3B) return nullptr;
        if (introducer == 0x21) {
            uint8_t label;
            if (!in.Byte(label)) return nullptr;
            const uint8_t* block = nullptr;
            size_t length = 0;
            if (!SkipSubBlocks(in, &block, &length)) return nullptr;
            if (label == 0xF9 && block && length >= 4 && (block[0] & 1)) transparentIndex = block[3];
        } else if (introducer == 0x2C) {
            break;
        }
    }

    int left, top, width, height;
    uint8_t packed;
    if (!in.Word(left) || !in.Word(top) || !in.Word(width) || !in.Word(height) || !in.Byte(packed))
        return nullptr;
    uint32_t localColours[256];
    int localCount = 0;
    if ((packed & 0x80) && !ReadColourTable(in, packed, localColours, localCount)) return nullptr;
    const uint32_t* colours = (packed & 0x80) ? localColours : globalColours;
    int colourCount = (packed & 0x80) ? localCount : globalCount;

    uint8_t minimumCodeSize;
    // Codes are at most 12 bits wide.
    if (!in.Byte(minimumCodeSize) || minimumCodeSize < 1 || minimumCodeSize > 11) return nullptr;
    // Each code is at least minimumCodeSize + 1 bits and gives at most kMaxCodes pixels: a frame
    // larger than all the file's remaining bytes could ever fill is refused before its pixels are
    // allocated (a few bytes must not cost hundreds of megabytes).
    const uint64_t mostPixels = uint64_t(in.Remaining()) * 8 / (minimumCodeSize + 1) * kMaxCodes;
    if (uint64_t(width) * uint64_t(height) > mostPixels) return nullptr;
    std::unique_ptr<Image> image = Image::Create(width, height);
    if (!image) return nullptr;
    PixelWriter out(*image, (packed & 0x40) != 0);
    DecodeLzw(in, minimumCodeSize, colours, colourCount, transparentIndex, out);
    return image;
}

}  // namespace Tovi::ImageLib
