#pragma once
// Shared body of the image reader fuzz targets. Image files are outside input:
// any bytes give null or a picture within the size limits, never a read or
// write outside the buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Log.h"

inline int FuzzImageReader(std::unique_ptr<Tovi::ImageLib::Image> (*decode)(const uint8_t*, size_t),
                           const uint8_t* data, size_t size) {
    static bool quiet = (Tovi::Platform::Log::SetQuiet(true), true);
    (void)quiet;
    std::unique_ptr<Tovi::ImageLib::Image> image = decode(data, size);
    if (image && !Tovi::ImageLib::Image::SizeAllowed(image->GetWidth(), image->GetHeight())) std::abort();
    return 0;
}
