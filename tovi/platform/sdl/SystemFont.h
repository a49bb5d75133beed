#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovi::Platform {

// A font of the system, found by family name and drawn into coverage maps.
// Texts are Windows-1252 bytes. Every call into the font library holds one
// lock of this layer, which is taken last: no other lock is taken while it is
// held.
class SystemFont {
public:
    // 8-bit coverage of drawn text, row by row from the top.
    struct Coverage {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint8_t> alpha;
    };

    // The face of the family (its bold or italic form when asked; a face
    // without one is made bold or slanted by the library), pixelSize pixels
    // to the em. A family the system does not know falls back to DejaVu Sans.
    // None only when no font at all can be opened.
    static std::unique_ptr<SystemFont> Open(const std::string& family, int32_t pixelSize, bool bold,
                                            bool italic, bool underline);
    ~SystemFont();
    SystemFont(const SystemFont&) = delete;
    SystemFont& operator=(const SystemFont&) = delete;

    // Pixels of one line, and from its top to the baseline.
    int32_t Height() const { return mHeight; }
    int32_t Ascent() const { return mAscent; }
    // The family and file that were opened.
    const std::string& Family() const { return mFamily; }
    const std::string& File() const { return mFile; }

    // Width of the text in pixels; 0 for an empty text.
    int32_t MeasureText(std::string_view text);
    // The text's coverage in a cell Height() high whose top is the line's
    // top; false (and an empty map) for an empty text or a failure.
    bool RenderText(std::string_view text, Coverage& out);

    // The longest text drawn or measured; the rest is cut.
    static constexpr size_t kMaxTextLength = 4096;
    // Pixel sizes are limited to 1 .. kMaxPixelSize.
    static constexpr int32_t kMaxPixelSize = 1024;
    // A text whose cell would have more pixels is not drawn.
    static constexpr int64_t kMaxRenderPixels = int64_t(8192) * 8192;

private:
    struct Impl;
    explicit SystemFont(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> mImpl;
    int32_t mHeight = 0;
    int32_t mAscent = 0;
    std::string mFamily;
    std::string mFile;
};

}  // namespace Tovi::Platform
