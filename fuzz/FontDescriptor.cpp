// Font descriptors and character-width files are outside input: any text
// loads or fails with a message, and the font made from it measures and
// draws within its buffers and bounded memory.
//
// The input is a descriptor, read beside a 64 x 16 glyph strip; an input
// that starts with "W\n" is a width file for the strip instead. The files are
// kept in memory where the system allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "FuzzFolder.h"

#include "tovi/graphics/FontData.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Log.h"

namespace {

struct Folder {
    Folder() {
        Tovi::Platform::Log::SetQuiet(true);
        path = FuzzFolder::Make("fuzz-font").string();
        auto strip = Tovi::ImageLib::Image::Create(64, 16);
        for (size_t i = 0; i < strip->PixelCount(); ++i)
            strip->GetBits()[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        if (!Tovi::ImageLib::SavePNGFile(path + "/glyphs.png", *strip)) std::abort();
        image.SetPixels(strip->GetBits(), 64, 16, false);
    }
    ~Folder() {
        for (const char* name : {"/glyphs.png", "/font.txt", "/widths.txt"}) unlink((path + name).c_str());
        rmdir(path.c_str());
    }
    std::string path;
    Tovi::MemoryImage image{nullptr};
};

void Exercise(Tovi::ImageFont& font) {
    static Tovi::MemoryImage target{nullptr};
    if (target.GetWidth() == 0) target.SetPixels(nullptr, 200, 60, false);
    const std::string text = "AV To\xE9\x80\xFF gj";
    for (int32_t points : {0, 12, 24}) {
        if (points) font.SetPointSize(points);
        font.MeasureText(text);
        font.GetHeight();
        Tovi::Graphics g(&target);
        int32_t width = 0;
        std::vector<Tovi::Rect> rects;
        font.RenderTextDetailed(&g, 5, 40, text, Tovi::Color(), g.mClipRect, &rects, &width);
    }
    font.AddTag("bold");
    font.SetScale(0.5);
    std::unique_ptr<Tovi::Font> copy(font.Clone());
    copy->MeasureText(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Folder folder;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.rfind("W\n", 0) == 0) {
        if (!FuzzFolder::Write(folder.path + "/widths.txt", std::string_view(text).substr(2))) std::abort();
        Tovi::ImageFont font(&folder.image, folder.path + "/widths.txt");
        Exercise(font);
        return 0;
    }
    if (!FuzzFolder::Write(folder.path + "/font.txt", text)) std::abort();
    Tovi::ImageFont font(static_cast<Tovi::ImageRegistry*>(nullptr), folder.path + "/font.txt");
    Exercise(font);
    return 0;
}
