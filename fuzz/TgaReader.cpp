// The TGA reader on any bytes.
#include "ImageReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzImageReader(Tovi::ImageLib::DecodeTGAImage, data, size);
}
