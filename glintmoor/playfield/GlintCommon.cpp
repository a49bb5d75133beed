/*
 * Gives the play field its shared helpers: bonus points, coordinate conversion, name checks, small
 * number functions, work on 32-bit pixels with alpha in the top byte, and a few draw calls.
 * Requests for the board, image cache, mouse and title go through GetGameServices() and fall back
 * to null, an unchanged coordinate or no action while no services are set. EdgePass does the work
 * of SmoothAlphaEdges, and MixWithGrey that of both grey conversions.
 */
#include "glintmoor/playfield/GlintCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "glintmoor/playfield/GameServices.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/TextCodec.h"

namespace Tovi {

namespace {

struct StyleShotPoints {
    int full;
    int reduced;
};

// StyleShotBonus indexes this table by kind, so the order of the rows must match the kind numbers.
constexpr StyleShotPoints kStyleShotPoints[kStyleShotKinds] = {
    {5000, 2500},   // Long Shot
    {5000, 2500},   // Flipper Maniac
    {10000, 2500},  // Extreme Slide
    {20000, 2500},  // Orange Attack
    {25000, 2500},  // Cool Clear
    {25000, 2500},  // Multiball Madness
    {5000, 2500},   // Hat Trick
    {10000, 2500},  // Hot Stuff
    {25000, 2500},  // FreeBall Frenzy
    {1000, 1000},   // Skill Shot
    {25000, 2500},  // Nuclear Blast
};

// Cuts toward zero, so -0.5 gives 0 and not -1.
int Trunc(float v) {
    return static_cast<int>(v);
}

uint32_t Alpha(uint32_t pixel) {
    return pixel >> 24;
}

uint32_t WithAlpha(uint32_t pixel, uint32_t alpha) {
    return (pixel & 0x00FFFFFF) | (alpha << 24);
}

// One pass of the edge smoothing. A pass walks lines (rows or columns); along a line, positions
// run in memory order 0 .. length-1 and the scan goes forward or backward. The A and B sides are
// the neighbouring lines before and after (above and below a row, left and right of a column).
class EdgePass {
public:
    // For columns the roles swap: there are width lines of height pixels each.
    EdgePass(uint32_t* pixels, int width, int height, bool columns, bool backward)
        : mPixels(pixels),
          mWidth(width),
          mColumns(columns),
          mStep(backward ? -1 : 1),
          mLines(columns ? width : height),
          mLength(columns ? height : width) {}

    void Run() {
        for (int line = 0; line < mLines; ++line) RunLine(line);
    }

private:
    // Does no range check; callers pass positions that Solid or Inside has accepted.
    uint32_t& At(int line, int pos) {
        return mColumns ? mPixels[size_t(pos) * size_t(mWidth) + size_t(line)]
                        : mPixels[size_t(line) * size_t(mWidth) + size_t(pos)];
    }
    // Positions outside the image count as transparent, so the first and last lines can ask about
    // neighbours that do not exist.
    bool Solid(int line, int pos) {
        if (line < 0 || line >= mLines || pos < 0 || pos >= mLength) return false;
        return Alpha(At(line, pos)) != 0;
    }
    bool Inside(int pos) const { return pos >= 0 && pos < mLength; }
    bool Forward() const { return mStep > 0; }

    // Splits the line into runs of solid pixels and ramps the alpha of those that form a step
    // against a neighbouring line. Each turn of the outer loop starts where the last run ended and
    // takes in at least one pixel, so the scan ends.
    void RunLine(int line) {
        int p = Forward() ? 0 : mLength - 1;
        for (;;) {
            while (Inside(p) && !Solid(line, p)) p += mStep;
            if (!Inside(p)) return;
            const int s = p;
            const bool a = Solid(line - 1, s), b = Solid(line + 1, s);
            const bool backA = Solid(line - 1, s - mStep), backB = Solid(line + 1, s - mStep);
            // Mode 1 is a step open on the A side: A is empty beside the run's first pixel, while
            // B is solid there and at the position before it in scan order. Mode 2 is the mirror
            // image. Runs in mode 0 keep their alpha.
            const int mode = (!a && b && backB) ? 1 : (!b && a && backA) ? 2 : 0;
            bool endedSolid = false;
            for (;;) {
                if (!Inside(p)) return;  // the run reaches the edge: left as it is
                if (!Solid(line, p)) break;
                // The open side has become solid, so the step ends here even though the line
                // itself goes on.
                if ((mode == 1 && Solid(line - 1, p)) || (mode == 2 && Solid(line + 1, p))) {
                    endedSolid = true;
                    break;
                }
                p += mStep;
            }
            // The step sign makes the length positive in both directions: a backward run from 9
            // that stops at 5 has (5 - 9) * -1 = 4 pixels.
            const int n = (p - s) * mStep;
            if (endedSolid) {
                OneSided(line, s, n);
            } else if (mode != 0) {
                // The run ended at a transparent pixel. If the supporting line goes on past it,
                // the run is a bump with two open ends. Both scans meet such a bump, so only the
                // forward one ramps it; the backward one leaves it alone.
                const bool otherSide = mode == 1 ? Solid(line + 1, p) : Solid(line - 1, p);
                if (!otherSide)
                    OneSided(line, s, n);
                else if (Forward())
                    TwoSided(line, s, n);
            }
        }
    }

    void Set(int line, int pos, int alpha) { At(line, pos) = WithAlpha(At(line, pos), uint32_t(alpha)); }

    // Alpha rises from the pixel where the scan met the run towards its far end. With n = 3 a
    // forward run gets 63, 127, 191 and a backward one, in memory order, 192, 128, 64. For runs
    // under 255 pixels no value reaches 0, so later passes still see these pixels as solid.
    void OneSided(int line, int s, int n) {
        if (Forward()) {
            for (int i = 0; i < n; ++i) Set(line, s + i, 255 * (i + 1) / (n + 1));
        } else {
            const int first = s - (n - 1);  // the run's start in memory order
            for (int k = 0; k < n; ++k) Set(line, first + k, 255 - 255 * (k + 1) / (n + 1));
        }
    }

    // Rises over the first half and falls over the rest, which takes the extra pixel of an odd
    // run: n = 5 gives 85, 170, 192, 128, 64. A single pixel gets 128.
    void TwoSided(int line, int s, int n) {
        const int h = n / 2, m = n - h;
        for (int i = 0; i < h; ++i) Set(line, s + i, 255 * (i + 1) / (h + 1));
        for (int j = 0; j < m; ++j) Set(line, s + h + j, 255 - 255 * (j + 1) / (m + 1));
    }

    uint32_t* mPixels;
    int mWidth;
    bool mColumns;
    int mStep;
    int mLines;
    int mLength;
};

// The weights add up to 255, so white stays 255. Each term rounds down by itself, which can lose a
// little: an even grey of 128 gives 76 + 38 + 13 = 127.
int Grey(uint32_t pixel) {
    const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return 153 * g / 255 + 76 * r / 255 + 26 * b / 255;
}

// Every colour channel v becomes (amount v + (255 - amount) grey) / 255; alpha is kept.
void MixWithGrey(MemoryImage& image, int amount) {
    uint32_t* pixels = image.GetPixels();
    if (!pixels) return;
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        const int grey = Grey(p);
        // Needs amount within 0 to 255, which keeps the result inside its 8 bits. For example,
        // amount 128, v 200 and grey 100 give 38300 / 255 = 150.
        auto mix = [&](int shift) {
            const int v = int((p >> shift) & 0xFF);
            return uint32_t((amount * v + (255 - amount) * grey) / 255) << shift;
        };
        pixels[i] = (p & 0xFF000000) | mix(16) | mix(8) | mix(0);
    }
    image.PixelsChanged();
}

}  // namespace

// A kind outside the table earns 0; a negative number passed in becomes a huge unsigned one and is
// caught by the same test.
int StyleShotBonus(unsigned int kind, bool reduced) {
    if (kind >= unsigned(kStyleShotKinds)) return 0;
    return reduced ? kStyleShotPoints[kind].reduced : kStyleShotPoints[kind].full;
}

float GetAimAngleLimit() {
    return M(83.0f);
}

Board* GetBoard() {
    GameServices* services = GetGameServices();
    return services ? services->GetBoard() : nullptr;
}

ImageMgr* GetImageMgr() {
    GameServices* services = GetGameServices();
    return services ? services->GetImageMgr() : nullptr;
}

Image* GetResourceImage(const char* name) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceImage(name) : nullptr;
}

Font* GetResourceFont(const char* name) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceFont(name) : nullptr;
}

// The board is checked first because the play-field rectangle may be asked for only while a board
// exists. With the rectangle at x = 80, screen x 300 becomes 220.
int ScreenToBoardX(int x) {
    GameServices* services = GetGameServices();
    if (!services || !services->GetBoard()) return x;
    return x - services->GetPlayFieldRect().mX;
}

int ScreenToBoardY(int y) {
    GameServices* services = GetGameServices();
    if (!services || !services->GetBoard()) return y;
    return y - services->GetPlayFieldRect().mY;
}

int MouseBoardX() {
    GameServices* services = GetGameServices();
    return ScreenToBoardX(services ? services->GetMousePosition().mX : 0);
}

int MouseBoardY() {
    GameServices* services = GetGameServices();
    return ScreenToBoardY(services ? services->GetMousePosition().mY : 0);
}

// The title is treated as code page 1252 text and is converted only for the caption. An empty
// level name leaves out the " - " part as well.
void UpdateWindowTitle(const std::string& levelName) {
    std::string title = std::string("Zubo ") + ZUBO_VERSION;
    if (!levelName.empty()) title += " - " + levelName;
    if (GameServices* services = GetGameServices())
        services->SetTitle(title, Platform::TextCodec::Cp1252ToUtf8(title));
}

bool IsNameChar(char ch) {
    // Where char is signed, bytes from 128 up would be negative and fail the last test without
    // this conversion.
    const unsigned char c = static_cast<unsigned char>(ch);
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c >= 128;
}

// Drops leading spaces and all but the first of several in a row, so at most one is left to remove
// at the end: "  Ann  Lee " becomes "Ann Lee". Other characters pass through unchanged.
std::string CleanName(const std::string& text) {
    std::string clean;
    for (char ch : text) {
        if (ch == ' ' && (clean.empty() || clean.back() == ' ')) continue;
        clean += ch;
    }
    if (!clean.empty() && clean.back() == ' ') clean.pop_back();
    return clean;
}

// Comparing with the cleaned copy rejects leading, trailing and doubled spaces. The limit of 12
// counts bytes.
bool IsPlayerName(const std::string& name) {
    if (name.empty() || name.size() > 12 || CleanName(name) != name) return false;
    for (char ch : name)
        if (!IsNameChar(ch)) return false;
    return true;
}

// Wraps a into a period b above 0: with b = 360, 370 gives 10 and -30 gives 330. A negative
// multiple of b gives b itself, not 0.
float WrapFloat(float a, float b) {
    return a < 0 ? b - std::fmod(-a, b) : std::fmod(a, b);
}

// A NaN fails both comparisons and is returned as it is.
float ClampFloat(float value, float low, float high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

int ClampInt(int value, int low, int high) {
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

float FloorFloat(float value) {
    return std::floor(value);
}

void CopyPixels(MemoryImage& source, const Rect& rect, MemoryImage& destination, int dx, int dy) {
    // Cut the rectangle to the source, then its moved copy to the destination.
    Rect from = rect.Intersection(Rect(0, 0, source.GetWidth(), source.GetHeight()));
    // The shift from source to destination is fixed before any cutting, so pixels stay aligned
    // whichever image does the cutting.
    const int shiftX = dx - rect.mX, shiftY = dy - rect.mY;
    const Rect to = Rect(from.mX + shiftX, from.mY + shiftY, from.mWidth, from.mHeight)
                        .Intersection(Rect(0, 0, destination.GetWidth(), destination.GetHeight()));
    if (to.mWidth <= 0 || to.mHeight <= 0) return;
    // Carries the destination's cut back to the source. Copying x 10 to 29 to dx = -5 has shift
    // -15; the target is cut to 0 to 14, so reading starts at 15.
    from = Rect(to.mX - shiftX, to.mY - shiftY, to.mWidth, to.mHeight);
    const uint32_t* src = source.GetPixels();
    uint32_t* dst = destination.GetPixels();
    if (!src || !dst) return;
    for (int row = 0; row < to.mHeight; ++row) {
        const uint32_t* s = src + size_t(from.mY + row) * size_t(source.GetWidth()) + size_t(from.mX);
        std::copy(s, s + to.mWidth,
                  dst + size_t(to.mY + row) * size_t(destination.GetWidth()) + size_t(to.mX));
    }
    destination.PixelsChanged();
}

// The passes work in place, rows before columns, and each sees the alpha left by those before it,
// so their order affects the result. Colours are not touched.
void SmoothAlphaEdges(MemoryImage& image) {
    uint32_t* pixels = image.GetPixels();
    if (!pixels) return;
    const int w = image.GetWidth(), h = image.GetHeight();
    EdgePass(pixels, w, h, false, false).Run();
    EdgePass(pixels, w, h, false, true).Run();
    EdgePass(pixels, w, h, true, false).Run();
    EdgePass(pixels, w, h, true, true).Run();
}

// Nothing is clipped here: the rectangle must lie inside the source, and its moved copies inside
// the mask and the destination. Where mask or source is fully transparent, the destination pixel
// keeps its former value.
void CopyWithMaskAlpha(MemoryImage& source, MemoryImage& mask, const Rect& rect, MemoryImage& destination,
                       int mx, int my, int dx, int dy) {
    const uint32_t* src = source.GetPixels();
    const uint32_t* msk = mask.GetPixels();
    uint32_t* dst = destination.GetPixels();
    if (!src || !msk || !dst) return;
    const size_t sw = size_t(source.GetWidth()), mw = size_t(mask.GetWidth()),
                 dw = size_t(destination.GetWidth());
    for (int row = 0; row < rect.mHeight; ++row) {
        const uint32_t* s = src + size_t(rect.mY + row) * sw + size_t(rect.mX);
        const uint32_t* m = msk + size_t(my + row) * mw + size_t(mx);
        uint32_t* d = dst + size_t(dy + row) * dw + size_t(dx);
        for (int col = 0; col < rect.mWidth; ++col) {
            const uint32_t maskAlpha = Alpha(m[col]), sourceAlpha = Alpha(s[col]);
            if (maskAlpha == 0 || sourceAlpha == 0) continue;
            // An opaque source takes the mask's alpha unchanged, since dividing by 256 would turn
            // 255 into 254. Otherwise the two multiply: 128 and 128 give 64.
            d[col] = WithAlpha(s[col], sourceAlpha == 255 ? maskAlpha : sourceAlpha * maskAlpha / 256);
        }
    }
}

// Cuts the rectangle at the source's right and bottom edges only, so x and y must not be negative.
void CutOutWithMask(MemoryImage& source, MemoryImage& mask, MemoryImage& destination, int x, int y) {
    Rect rect(x, y, mask.GetWidth(), mask.GetHeight());
    if (rect.mX + rect.mWidth > source.GetWidth()) rect.mWidth = source.GetWidth() - rect.mX;
    if (rect.mY + rect.mHeight > source.GetHeight()) rect.mHeight = source.GetHeight() - rect.mY;
    // A destination that keeps its size must also be tall enough for the rows copied.
    const bool fits = destination.GetWidth() == rect.mWidth && rect.mHeight == mask.GetHeight() &&
                      destination.GetHeight() >= rect.mHeight;
    if (!fits) destination.SetSize(mask.GetWidth(), mask.GetHeight());
    CopyWithMaskAlpha(source, mask, rect, destination, 0, 0, 0, 0);
}

// Finds the box around pixels whose alpha is below 255, within the first unbroken band of rows
// that have any. The rectangle must lie inside the image. When nothing is found the size comes out
// as 1 minus the rectangle's: a 32 by 32 area gives -31 by -31.
Rect FindTranslucentBounds(MemoryImage& image, const Rect& rect) {
    int minCol = rect.mWidth, maxCol = 0, top = rect.mHeight, bottom = 0;
    bool found = false;
    const uint32_t* pixels = image.GetPixels();
    for (int row = 0; pixels && row < rect.mHeight; ++row) {
        const uint32_t* line = pixels + size_t(rect.mY + row) * size_t(image.GetWidth()) + size_t(rect.mX);
        bool rowHas = false;
        for (int col = 0; col < rect.mWidth; ++col) {
            if (Alpha(line[col]) == 255) continue;
            rowHas = true;
            if (col < minCol) minCol = col;
            if (col > maxCol) maxCol = col;
        }
        if (rowHas) {
            if (!found) top = row;
            found = true;
            bottom = row;
        } else if (found) {
            // The first fully opaque row below the band ends the search, so a second translucent
            // area further down is not merged in.
            break;
        }
    }
    return Rect(rect.mX + minCol, rect.mY + top, maxCol - minCol + 1, bottom - top + 1);
}

void ConvertToGreyscale(MemoryImage& image) {
    MixWithGrey(image, 0);
}

// The amount is the share of colour kept: 255 leaves the image as it is and 0 makes it fully grey.
void DesaturateImage(MemoryImage& image, int amount) {
    MixWithGrey(image, amount);
}

// Draws the image unscaled when its source part exactly matches the circle's diameter, else
// stretches it to the enclosing square. Radius 10 with extra 2 gives 24, so a 24 by 24 part is not
// scaled.
void DrawImageInCircle(Graphics& g, float cx, float cy, float radius, Image* image, const Rect* source,
                       int extra) {
    if (!image) return;
    const Rect s = source ? *source : Rect(0, 0, image->GetWidth(), image->GetHeight());
    const float r = radius + float(extra);
    const float d = 2 * r;
    if (float(s.mWidth) == d && float(s.mHeight) == d) {
        const float x = cx - float(s.mWidth) * 0.5f, y = cy - float(s.mHeight) * 0.5f;
        // A context on the 3D surface draws at float positions.
        if (g.mIs3D)
            g.DrawImageRegionFloat(image, x, y, s);
        else
            g.DrawImageRegion(image, Trunc(x), Trunc(y), s);
    } else {
        g.DrawImageRegionStretched(image, Rect(Trunc(cx - r), Trunc(cy - r), Trunc(d), Trunc(d)), s);
    }
}

void DrawTintedImageStretched(Graphics& g, float cx, float cy, float rx, float ry, Image* image) {
    if (!image) return;
    g.SetQuickStretch(true);
    // The caller's tint setting is remembered here and put back after the draw.
    const bool tinted = g.GetTintImages();
    g.SetTintImages(true);
    g.DrawImageRegionStretched(image, Rect(Trunc(cx - rx), Trunc(cy - ry), Trunc(2 * rx), Trunc(2 * ry)),
                               Rect(0, 0, image->GetWidth(), image->GetHeight()));
    g.SetTintImages(tinted);
}

// The left image sets the layout: if it is 50 by 600, top and bottom start at x = 50 and a bottom
// 40 high lies at y = 560. With a top 700 wide, the right image starts at x = 750. If one image is
// missing, nothing is drawn.
void DrawScreenFrame(Graphics& g, Image* left, Image* top, Image* bottom, Image* right) {
    if (!left || !top || !bottom || !right) return;
    g.DrawImage(left, 0, 0);
    g.DrawImage(top, left->GetWidth(), 0);
    g.DrawImage(bottom, left->GetWidth(), left->GetHeight() - bottom->GetHeight());
    g.DrawImage(right, left->GetWidth() + top->GetWidth(), 0);
}

}  // namespace Tovi
