/*
 * Supplies the picture slots of the pickers, plus small colour, text and thumbnail helpers. The
 * slot buttons are made invisible, and two drawing functions give a slot its look around them:
 * first the black backing with its picture, then the name and selector on top. Both take the
 * position from the button, and the second also its hover state. Thumbnails are brightened on
 * first load and kept in the cache that way.
 */
#include "glintmoor/screens/ScreenPaint.h"

#include <cstdio>
#include <vector>

#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

Color RainbowRowColor(int row, int hueBase, int hueStep, bool fold, int alpha) {
    // % keeps the sign of a negative hue, so 256 is added and the remainder taken again: -10
    // becomes 246.
    int hue = ((hueBase + hueStep * row) % 256 + 256) % 256;
    // Folding makes the hue run up to 128 and back down, so 200 becomes 56 and the rows show no
    // jump where the hue wraps.
    if (fold && hue > 128) hue = 256 - hue;
    const uint32_t argb = ImageRegistry::HSLToRGB(hue, 255, 128);
    return Color::ColorFromRGBAndAlpha(argb & 0xFFFFFF, alpha);
}

std::string StageWord(int index) {
    static const char* const kWords[] = {"One",   "Two",   "Three", "Four", "Five",  "Six",
                                         "Seven", "Eight", "Nine",  "Ten",  "Eleven"};
    return index >= 0 && index <= 10 ? kWords[index] : "";
}

// format must take one string and numberFormat one int. Index 2 fills in "Three" and index 11 the
// number 12; a text beyond 95 characters is cut off.
std::string StageNumberText(const char* format, const char* numberFormat, int index) {
    char text[96];
    const std::string word = StageWord(index);
    if (!word.empty())
        std::snprintf(text, sizeof text, format, word.c_str());
    else
        std::snprintf(text, sizeof text, numberFormat, index + 1);
    return text;
}

std::string ThumbnailPath(const std::string& levelName) {
    return "levels/cached_thumbnails/" + levelName;
}

MemoryImage* BrightThumbnail(ImageMgr& cache, const std::string& levelName) {
    const std::string path = ThumbnailPath(levelName);
    bool cached = false;
    MemoryImage* image = cache.GetImage(path, &cached, true);
    // A cached picture has already been brightened, so only a freshly loaded one goes on. The copy
    // then replaces it under the same path, which keeps a later call from brightening it again.
    if (!image || cached) return image;
    MemoryImage* bright = BrightenedCopy(image);
    cache.SetImage(path, bright, true);
    return bright;
}

MemoryImage* BrightenedCopy(Image* image) {
    const int w = image->GetWidth(), h = image->GetHeight();
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0);
    auto* copy = new MemoryImage();
    copy->SetPixels(pixels.data(), w, h, false);
    Graphics g(copy);
    g.DrawImage(image, 0, 0);
    // The plain picture has to be down before the mode changes. The second pass adds about 150/255
    // of each channel, so 100 ends near 158.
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
        // The hover fade takes 5 steps in and 25 steps out.
        button->mHoverFadeInStep = 0.2;
        button->mHoverFadeOutStep = 0.04;
        button->mVisibleLook = false;
        button->SetBoundsRect(PickerSlotRect(i));
        buttons[i] = button;
    }
}

GlintButton* CreatePageButton(int id, ButtonListener* listener, bool next) {
    GlintButton* button = CreateGlintImageButton(
        id, listener, SkinImage(next ? "IMAGE_LS_NEXTBUTTON" : "IMAGE_LS_BACKBUTTON"), false);
    button->mLabel = next ? "Next" : "Previous";
    button->SetLabelFont(SkinFont("FONT_OVERLOAD12OUTLINE"));
    // The arrow takes the sign's outer end; the name is centred on the rest.
    button->mLabelOffsetX = next ? M(-7) : M(7);
    button->mLabelOffsetY = M(2);
    button->SetColorAt(0, Color::ColorRGB(255, 240, 200));
    button->SetColorAt(1, Color::ColorRGB(255, 255, 255));
    return button;
}

// The coordinates are those the button's own bounds are given in, so g must be the parent's and
// not the button's. A 200 by 150 picture in the slot at (14, 62) lands at (39, 94).
void DrawSlotBacking(Graphics* g, const Widget& b, Image* picture) {
    g->SetColor(Color::ColorRGB(0, 0, 0));
    g->FillRect(b.mX - 10, b.mY - 10, b.mWidth + 20, b.mHeight + 20);
    if (picture)
        g->DrawImage(picture, b.mX + (b.mWidth - picture->GetWidth()) / 2,
                     b.mY + (b.mHeight - picture->GetHeight()) / 2);
}

void DrawSlotNameAndSelector(Graphics* g, const ButtonWidget& b, const std::string& name) {
    if (Font* font = SkinFont("FONT_OVERLOAD16OUTLINE2")) {
        g->SetFont(font);
        g->SetColor(b.mIsOver ? Color::ColorRGB(0xFF, 0xF6, 0x00) : Color::ColorRGB(0x93, 0xC8, 0x14));
        g->DrawText(name, b.mX + (b.mWidth - font->MeasureText(name)) / 2, b.mY + 26 + font->GetAscent());
    }
    Image* selector = SkinImage("IMAGE_LS_LEVELSELECTOR");
    // Leaving here comes before tinting is turned on, so there is nothing to restore.
    if (b.mHoverAlpha <= 0 || !selector) return;
    g->SetTintImages(true);
    g->SetColor(Color::ColorRGBA(255, 255, 255, int(b.mHoverAlpha * 255)));
    g->DrawImage(selector, b.mX + 4, b.mY);
    g->SetTintImages(false);
}

}  // namespace Tovi
