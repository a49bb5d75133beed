// Drawing pieces that several of the game's screens share: rainbow row colours, the stage
// numbers in words, the brightened level thumbnails and the five picture slots of the level and
// challenge pickers.
#pragma once

#include <string>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class ButtonListener;
class ButtonWidget;
class GlintButton;
class Graphics;
class Image;
class ImageMgr;
class MemoryImage;
class Widget;

// The colour of score row n: hue (hueBase + hueStep * n) modulo 256, full saturation, middle
// lightness; with fold a hue above 128 becomes 256 minus it.
Color RainbowRowColor(int row, int hueBase, int hueStep, bool fold = false, int alpha = 255);
// "One" to "Eleven" for 0 to 10; empty for any other number.
std::string StageWord(int index);
// "Stage One" style text: the word for 0 to 10, else the number (index + 1).
std::string StageNumberText(const char* format, const char* numberFormat, int index);
// "levels/cached_thumbnails/" + the level's name (any image extension).
std::string ThumbnailPath(const std::string& levelName);
// The level's thumbnail from the cache, loaded on first use and then brightened once; null when
// it cannot be read.
MemoryImage* BrightThumbnail(ImageMgr& cache, const std::string& levelName);
// A copy of image with the image added onto it once more, tinted by a grey of 150: the brighter
// look of the pickers' thumbnails. The caller owns it.
MemoryImage* BrightenedCopy(Image* image);

// The five picture slots of the pickers: three on top, two below.
constexpr int kPickerSlots = 5;
Rect PickerSlotRect(int slot);
// Invisible buttons (ids 0 to 4) over the slots, whose hover fade runs in at 0.2 and out at
// 0.04 a tick; not attached.
void CreatePickerSlotButtons(ButtonListener* listener, GlintButton* buttons[kPickerSlots]);
// A page-turning sign of the pickers, named "Next" (next) or "Previous" beside its arrow.
GlintButton* CreatePageButton(int id, ButtonListener* listener, bool next);
// A slot's black backing, 10 wider on every side than its button, with the picture centred on it.
void DrawSlotBacking(Graphics* g, const Widget& button, Image* picture);
// A slot's name near its top, lit while the pointer is on it, and the selector frame fading with
// the button's hover.
void DrawSlotNameAndSelector(Graphics* g, const ButtonWidget& button, const std::string& name);

}  // namespace Tovi
