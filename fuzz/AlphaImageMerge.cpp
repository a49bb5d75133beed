// An image may come with an alpha image beside it ("dir/_name" or "name_"):
// the two files are outside input and need not agree. The input is a flag
// byte, the colour file's length (two bytes, low first), the colour file and
// then the alpha file. The flags choose which files exist, their formats and
// names, and whether the image is asked for with its extension. Whatever the
// files hold, the result is null or a picture within the size limits of the
// colour image's size, or of the alpha image's in the alpha image's colour.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzFolder.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Log.h"

namespace fs = std::filesystem;
using Tovi::ImageLib::Image;

namespace {

const char* const kSuffixes[] = {".tga", ".png", ".gif", ".jpg"};
constexpr uint32_t kColour = 0x123456;

struct Folder {
    Folder() : path(FuzzFolder::Make("fuzz-alpha")) { Tovi::Platform::Log::SetQuiet(true); }
    void Clear() {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(path, error)) fs::remove(entry.path(), error);
    }
    void Write(const std::string& name, const uint8_t* data, size_t size) {
        if (!FuzzFolder::Write(path / name, std::string_view(reinterpret_cast<const char*>(data), size)))
            std::abort();
    }
    fs::path path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const size_t colourSize = std::min<size_t>(data[1] | size_t(data[2]) << 8, size - 3);
    const uint8_t* colour = data + 3;
    const uint8_t* alpha = colour + colourSize;
    const size_t alphaSize = size - 3 - colourSize;
    const std::string colourSuffix = kSuffixes[flags >> 3 & 3], alphaSuffix = kSuffixes[flags >> 5 & 3];

    folder.Clear();
    const bool hasColour = flags & 1;
    if (hasColour) folder.Write("pic" + colourSuffix, colour, colourSize);
    folder.Write((flags & 2 ? "_pic" : "pic_") + alphaSuffix, alpha, alphaSize);
    const std::string asked = (folder.path / "pic").string() + (flags & 4 ? colourSuffix : "");

    std::unique_ptr<Image> plain = Tovi::ImageLib::LoadImageFile(asked, false);
    std::unique_ptr<Image> merged = Tovi::ImageLib::LoadImageFile(asked, true, kColour);
    if (!merged) return 0;
    if (!Image::SizeAllowed(merged->GetWidth(), merged->GetHeight())) std::abort();
    if (plain) {
        // The colour image keeps its size and colours; only alpha may change.
        if (merged->GetWidth() != plain->GetWidth() || merged->GetHeight() != plain->GetHeight())
            std::abort();
        for (size_t i = 0; i < merged->PixelCount(); ++i)
            if ((merged->GetBits()[i] ^ plain->GetBits()[i]) & 0x00FFFFFF) std::abort();
    } else {
        for (size_t i = 0; i < merged->PixelCount(); ++i)
            if ((merged->GetBits()[i] & 0x00FFFFFF) != kColour) std::abort();
    }
    return 0;
}
