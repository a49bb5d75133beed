// PNG files are outside input: any bytes give null or a picture within the
// size limits, never a read or write outside the buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Log.h"

using namespace Tovi::ImageLib;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (Tovi::Platform::Log::SetQuiet(true), true);
    (void)quiet;
    std::unique_ptr<Image> image = DecodePNGImage(data, size);
    if (image && !Image::SizeAllowed(image->GetWidth(), image->GetHeight())) std::abort();
    return 0;
}
