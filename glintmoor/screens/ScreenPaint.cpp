#include "glintmoor/screens/ScreenPaint.h"

#include <cstdio>
#include <vector>

#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

Color RainbowRowColor(int row, int hueBase, int hueStep, bool fold, int alpha) {
    int hue = ((hueBase + hueStep * row) % 256 + 256) % 256;
    if (fold && hue > 128) hue = 256 - hue;
    const uint32_t argb = ImageRegistry::HSLToRGB(hue, 255, 128);
    return Color::ColorFromRGBAndAlpha(argb & 0xFFFFFF, alpha);
}

std::string StageWord(int index) {
    static const char* const kWords[] = {"One",   "Two",   "Three", "Four", "Five",  "Six",
                                         "Seven", "Eight", "Nine",  "Ten",  "Eleven"};
    return index >= 0 && index <= 10 ? kWords[index] : "";
}

std::string StageNumberText(const char* format, const char* numberFormat, int index) {
    char text[96];
    const std::string word = StageWord(index);
    if (!word.empty())
        std::snprintf(text, sizeof text, format, word.c_str());
    else
        std::snprintf(text, sizeof text, numberFormat, index + 1);
    return text;
}

MemoryImage* BrightenedCopy(Image* image) {
    const int w = image->GetWidth(), h = image->GetHeight();
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    auto* copy = new MemoryImage();
    copy->SetPixels(pixels.data(), w, h, false);
    Graphics g(copy);
    g.DrawImage(image, 0, 0);
    g.SetDrawMode(DRAW_ADDITIVE);
    g.SetTintImages(true);
    g.SetColor(Color::ColorRGB(150, 150, 150));
    g.DrawImage(image, 0, 0);
    return copy;
}

Rect PickerSlotRect(int slot) {
    static const int kX[kPickerSlots] = {14, 276, 540, 13, 539};
    static const int kY[kPickerSlots] = {62, 62, 62, 312, 312};
    if (slot < 0 || slot >= kPickerSlots) return Rect();
    return Rect(kX[slot], kY[slot], 250, 215);
}

void CreatePickerSlotButtons(ButtonListener* listener, GlintButton* buttons[kPickerSlots]) {
    for (int i = 0; i < kPickerSlots; ++i) {
        GlintButton* button = CreateGlintButton(i, listener, "Level " + std::to_string(i + 1));
        button->mHoverFadeInStep = 0.2;
        button->mHoverFadeOutStep = 0.04;
        button->mVisibleLook = false;
        button->SetBoundsRect(PickerSlotRect(i));
        buttons[i] = button;
    }
}

}  // namespace Tovi
