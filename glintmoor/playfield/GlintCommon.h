// The game's shared free functions: style-shot points, the board and image-cache accessors,
// screen-to-field coordinates, the window title, name order, small arithmetic, and the pixel
// helpers that generated images and the screens share.
#pragma once

#include <string>

#include "tovi/core/CaseFoldLess.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Board;
class Font;
class Graphics;
class Image;
class ImageMgr;
class MemoryImage;

// The eleven style-shot kinds, 0 to 10.
constexpr int kStyleShotKinds = 11;

// The bonus points of a style-shot kind, from the reduced column when asked; 0 above kind 10.
int StyleShotBonus(unsigned int kind, bool reduced);
// How far, in degrees, the aim may turn from straight down.
float GetAimAngleLimit();

// The application's current board (null while none exists) and image cache (null before the
// application has handed over its services).
Board* GetBoard();
ImageMgr* GetImageMgr();
// The application's loaded image or font of a resource name; null when there is none (or no
// application).
Image* GetResourceImage(const char* name);
Font* GetResourceFont(const char* name);

// Screen x and y to play-field coordinates: minus the board's play-field origin (75, 40 by
// default); unchanged when no board exists.
int ScreenToBoardX(int x);
int ScreenToBoardY(int y);
// The last mouse position in play-field coordinates.
int MouseBoardX();
int MouseBoardY();

// "Zubo " and the product version, then " - " and the level name (narrow text) when it is not
// empty; set as the application's title and shown in the window's caption.
void UpdateWindowTitle(const std::string& levelName);

// A character a player name may hold: an ASCII letter or digit, the space, or any character from
// 128 up (names are bytes; whether the field takes those at all is the framework's setting).
bool IsNameChar(char ch);
// The text with leading spaces dropped, every run of spaces collapsed to one and a trailing space
// removed.
std::string CleanName(const std::string& text);
// A name a player may bear: 1 to 12 name characters, clean (see CleanName).
bool IsPlayerName(const std::string& name);

// A positive remainder: b - fmod(-a, b) below 0 (so -b gives b), else fmod(a, b).
float WrapFloat(float a, float b);
// Counters read from a file may be anything; sums wrap at 32 bits instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) + uint32_t(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
    return int32_t(uint32_t(a) - uint32_t(b));
}

// Low when below low, else high when above high, else the value (low is checked first, so a
// range whose low lies above its high gives low for what is below it and high for the rest).
float ClampFloat(float value, float low, float high);
int ClampInt(int value, int low, int high);
// The largest whole number not above the value.
float FloorFloat(float value);
// The one order of the game's names: ASCII letters as lower case, then unsigned bytes, a prefix
// first. The sets and maps keyed by name order by it (CaseFoldLess).
inline bool StringLessNoCase(const std::string& a, const std::string& b) {
    return CaseFoldLess()(a, b);
}

// Copies the pixels of rect of source to (dx, dy) of destination unchanged (alpha included), cut
// to both images; nothing outside either is read or written.
void CopyPixels(MemoryImage& source, const Rect& rect, MemoryImage& destination, int dx, int dy);
// Softens the stair steps of a generated image's edges by ramping the alpha of pixel runs along
// rows and columns (four passes); only alpha bytes change and the image is not told so.
void SmoothAlphaEdges(MemoryImage& image);
// Copies rect of source to (dx, dy) of destination with the alpha of mask read from (mx, my):
// a pixel under mask alpha 0, or of source alpha 0, is left alone. The rectangles must lie
// inside their images. The destination is not told that its pixels changed.
void CopyWithMaskAlpha(MemoryImage& source, MemoryImage& mask, const Rect& rect, MemoryImage& destination,
                       int mx, int my, int dx, int dy);
// Cuts the mask-sized piece at (x, y) of source (cut at source's right and bottom edges) into
// destination through the mask's alpha; destination takes the mask's size when it does not fit.
void CutOutWithMask(MemoryImage& source, MemoryImage& mask, MemoryImage& destination, int x, int y);
// The box of the pixels with alpha below 255 in the first band of rows of rect that holds any;
// (rect.x + w, rect.y + h, 1 - w, 1 - h) when there is none.
Rect FindTranslucentBounds(MemoryImage& image, const Rect& rect);
// Grey = 153 g / 255 + 76 r / 255 + 26 b / 255 (each term truncated), alpha kept.
void ConvertToGreyscale(MemoryImage& image);
// Each channel moves toward the grey: amount 255 keeps the colours, 0 gives the grey image.
void DesaturateImage(MemoryImage& image, int amount);
// Draws source (the whole image when null) into the circle of radius + extra about (cx, cy):
// unscaled when the source is exactly the circle's diameter, else stretched into its box.
void DrawImageInCircle(Graphics& g, float cx, float cy, float radius, Image* image, const Rect* source,
                       int extra);
// Stretches the image into the box of half-sizes (rx, ry) about (cx, cy), tinted by the context's
// colour; the context's quick stretch is left on, its tinting as it was.
void DrawTintedImageStretched(Graphics& g, float cx, float cy, float rx, float ry, Image* image);
// The four screen-frame images in their places: left at (0, 0), top right of the left, bottom
// right of the left and at the left's foot, right after the top.
void DrawScreenFrame(Graphics& g, Image* left, Image* top, Image* bottom, Image* right);

}  // namespace Tovi
