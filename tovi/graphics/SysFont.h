#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tovi/graphics/Font.h"

namespace Tovi {

namespace Platform {
class SystemFont;
}
class ImageRegistry;

// A font of the system, found by face name. Its descent is its full height,
// so text layout leaves a whole line under the last one.
class SysFont : public Font {
public:
    // For the application of the run, at 96 dots per inch.
    SysFont(const std::string& faceName, int32_t pointSize, bool bold = false, bool italic = false,
            bool underline = false);
    // At the vertical resolution of the application's screen.
    SysFont(ImageRegistry* registry, const std::string& faceName, int32_t pointSize, int32_t charSet,
            bool bold, bool italic, bool underline);
    ~SysFont() override;

    int32_t GetDescent() override { return mHeight; }
    int32_t MeasureText(const std::string& text) override;
    // The top of the character cell lies at y - ascent + 1; the colour's
    // alpha is not used.
    void RenderText(Graphics* g, int32_t x, int32_t y, const std::string& text, const Color& color,
                    const Rect& clip) override;
    // A font made anew from the same description, without shadow or double draw.
    Font* Clone() override;

    // The point size in pixels at the resolution, rounded to the nearest.
    static int32_t PixelSizeFor(int32_t pointSize, int32_t dotsPerInch);
    static constexpr int32_t kDefaultDotsPerInch = 96;
    // The vertical resolution of the application's screen.
    static int32_t ScreenDotsPerInch(ImageRegistry* registry);

    int32_t GetPixelSize() const { return mPixelSize; }
    // The face that the system chose (the fallback face when it knew none).
    std::string GetChosenFace() const;

    ImageRegistry* mRegistry = nullptr;
    // Draws the text first in black one pixel right and down.
    bool mDropShadow = false;
    // Draws the text twice, the second time one pixel to the right.
    bool mDoubleDraw = false;

protected:
    SysFont(ImageRegistry* registry, const std::string& faceName, int32_t pointSize, int32_t dotsPerInch,
            int32_t charSet, bool bold, bool italic, bool underline);
    void InitFont(int32_t dotsPerInch);

private:
    // The same description and metrics, without shadow or double draw.
    SysFont(const SysFont& other);

    std::unique_ptr<Platform::SystemFont> mSystemFont;
    std::string mFaceName;
    int32_t mPointSize = 0;
    int32_t mPixelSize = 0;
    int32_t mCharSet = 0;
    bool mBold = false;
    bool mItalic = false;
    bool mUnderline = false;
};

}  // namespace Tovi
