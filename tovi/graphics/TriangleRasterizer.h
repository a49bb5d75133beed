#pragma once

#include <cstdint>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/Rect.h"
#include "tovi/graphics/TexturedVertex.h"

namespace Tovi {

class MemoryImage;

// Destination pixel layouts.
constexpr int32_t LAYOUT_8888 = 0x8888;  // 32-bit ARGB
constexpr int32_t LAYOUT_888 = 0x888;    // 32-bit, alpha ignored
constexpr int32_t LAYOUT_565 = 0x565;    // 16-bit 5-6-5
constexpr int32_t LAYOUT_555 = 0x555;    // 16-bit 5-5-5

// Feature bits of the span-drawer table index.
constexpr int32_t SPAN_TEXTURED = 16;
constexpr int32_t SPAN_BLENDED = 8;
constexpr int32_t SPAN_VERTEX_COLORS = 4;
constexpr int32_t SPAN_MODULATED = 2;
constexpr int32_t SPAN_FILTERED = 1;

// A triangle corner as a span drawer gets it: 16.16 destination pixels, the
// colour channels shifted left by 16, 16.16 source pixels.
struct RasterVertex {
    int32_t mX, mY;
    int32_t mAlpha, mRed, mGreen, mBlue;
    int32_t mU, mV;
};

struct TextureInfo {
    const uint32_t* mPixels;
    int32_t mWidthShift;  // 16 - floor(log2(width))
    int32_t mMaxU;        // (width - 1) << 16
    int32_t mMaxV;        // (height - 1) << 16
    int32_t mWidth;
    int32_t mSize;  // width x height
};

using SpanDrawer = void (*)(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, void* dest,
                            int32_t pitch, const TextureInfo* texture, int32_t alpha, int32_t red,
                            int32_t green, int32_t blue);

int32_t SpanDrawerIndex(bool textured, bool blended, bool vertexColors, bool modulated, int32_t layout,
                        bool filtered);
void RegisterSpanDrawer(bool textured, bool blended, bool vertexColors, bool modulated, int32_t layout,
                        bool filtered, SpanDrawer drawer);
// Registers the filtered, blended, unmodulated textured drawers for every layout.
void RegisterDefaultSpanDrawers();
// Empties the whole table.
void ClearSpanDrawers();

// Draws the strip of count vertices (triangle k: k, k+1, k+2, odd ones k, k+2, k+1),
// each clipped to the clip rectangle. The draw mode is not consulted.
void RasterizeTriangles(const TexturedVertex* vertices, int32_t count, MemoryImage* source,
                        const Color& color, DrawMode mode, const Rect& clip, void* dest, int32_t pitch,
                        int32_t layout, bool filtered, bool vertexColors);

void DispatchSpanDrawer(bool textured, bool blended, bool vertexColors, bool modulated, bool filtered,
                        const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, void* dest,
                        int32_t pitch, const TextureInfo* texture, const Color& color, int32_t layout);

// Sutherland-Hodgman against x >= left, x <= right, y >= top, y <= bottom; output
// holds at least 64 vertices. The vertex count, 0 when fewer than 3 remain.
int32_t ClipTriangle(const TexturedVertex* triangle, TexturedVertex* output, float left, float right,
                     float top, float bottom);

// Bilinear, alpha-blending span drawers (colours are not used).
void DrawSpansTexturedBlendedFiltered(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                      void* dest, int32_t pitch, const TextureInfo* texture, int32_t alpha,
                                      int32_t red, int32_t green, int32_t blue);
void DrawSpansTexturedBlendedFiltered888(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                         void* dest, int32_t pitch, const TextureInfo* texture, int32_t alpha,
                                         int32_t red, int32_t green, int32_t blue);
void DrawSpansTexturedBlendedFiltered565(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                         void* dest, int32_t pitch, const TextureInfo* texture, int32_t alpha,
                                         int32_t red, int32_t green, int32_t blue);
void DrawSpansTexturedBlendedFiltered555(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                         void* dest, int32_t pitch, const TextureInfo* texture, int32_t alpha,
                                         int32_t red, int32_t green, int32_t blue);

}  // namespace Tovi
