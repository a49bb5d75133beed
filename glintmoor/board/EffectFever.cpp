// The fever's rainbow and banners, and the fire-filled lettering they compose.
#include <algorithm>
#include <cmath>
#include <vector>

#include "glintmoor/board/Effect.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SpriteTransform.h"
#include "tovi/graphics/TexturedVertex.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;

// A phase moved to 0 or below: value modulo size, less size when positive.
int Phase(int value, int size) {
    // A size of 0 or less returns 0 before the remainder could divide by zero. With size 100,
    // value 30 gives -70, value -30 stays -30 and value 100 gives 0.
    if (size <= 0) return 0;
    int p = value % size;
    if (p > 0) p -= size;
    return p;
}

// The texture pixel that tiling from (phaseX, phaseY) puts at (px, py).
uint32_t TilePixel(const uint32_t* texture, int w, int h, int px, int py, int phaseX, int phaseY) {
    // C++ remainders take the sign of the dividend, so a pixel before the phase gives a negative
    // result, which one added width or height brings back into range.
    int tx = (px - phaseX) % w, ty = (py - phaseY) % h;
    if (tx < 0) tx += w;
    if (ty < 0) ty += h;
    return texture[size_t(ty) * size_t(w) + size_t(tx)];
}

// Runs blend on the pixels of image whose mask pixel has any alpha; the alpha is a yes or no test,
// not a weight. The mask is read at (maskX, maskY) plus the image position, so one sheet can serve
// many cells, while the texture is tiled from the image's own corner.
template <class Blend>
void ThroughMask(MemoryImage& image, MemoryImage& mask, int maskX, int maskY, MemoryImage& texture,
                 int phaseX, int phaseY, Blend blend) {
    uint32_t* pixels = image.GetPixels();
    const uint32_t* maskPixels = mask.GetPixels();
    const uint32_t* tex = texture.GetPixels();
    const int w = image.GetWidth(), h = image.GetHeight();
    const int tw = texture.GetWidth(), th = texture.GetHeight();
    if (!pixels || !maskPixels || !tex || tw <= 0 || th <= 0) return;
    const int mw = mask.GetWidth(), mh = mask.GetHeight();
    for (int py = 0; py < h; ++py) {
        const int my = maskY + py;
        if (my < 0 || my >= mh) continue;
        for (int px = 0; px < w; ++px) {
            const int mx = maskX + px;
            if (mx < 0 || mx >= mw || (maskPixels[size_t(my) * size_t(mw) + size_t(mx)] >> 24) == 0) continue;
            uint32_t& out = pixels[size_t(py) * size_t(w) + size_t(px)];
            out = blend(out, TilePixel(tex, tw, th, px, py, phaseX, phaseY));
        }
    }
}

}  // namespace

// Fills all of destination, taking just the corner from rect, as the size is destination's own.
// Pixels outside source become 0, fully transparent. A source that is null or no MemoryImage
// leaves destination unchanged.
void Effect::CopyImagePixels(Image* source, const Rect& rect, MemoryImage& destination) {
    auto* memory = dynamic_cast<MemoryImage*>(source);
    uint32_t* out = destination.GetPixels();
    if (!memory || !out) return;
    const uint32_t* in = memory->GetPixels();
    if (!in) return;
    const int sw = memory->GetWidth(), sh = memory->GetHeight();
    const int w = destination.GetWidth(), h = destination.GetHeight();
    for (int y = 0; y < h; ++y) {
        const int sy = rect.mY + y;
        for (int x = 0; x < w; ++x) {
            const int sx = rect.mX + x;
            const bool inside = sx >= 0 && sy >= 0 && sx < sw && sy < sh;
            out[size_t(y) * size_t(w) + size_t(x)] = inside ? in[size_t(sy) * size_t(sw) + size_t(sx)] : 0;
        }
    }
}

// Replaces the whole pixel, alpha included, so it has to run before the adding pass and not after
// it.
void Effect::CopyTextureThroughMask(MemoryImage& image, MemoryImage& mask, int maskX, int maskY,
                                    MemoryImage& texture, int phaseX, int phaseY) {
    ThroughMask(image, mask, maskX, maskY, texture, phaseX, phaseY, [](uint32_t, uint32_t t) { return t; });
}

void Effect::AddTextureThroughMask(MemoryImage& image, MemoryImage& mask, int maskX, int maskY,
                                   MemoryImage& texture, int phaseX, int phaseY) {
    ThroughMask(image, mask, maskX, maskY, texture, phaseX, phaseY, [](uint32_t p, uint32_t t) {
        // The image keeps its alpha. Each colour byte is added on its own and capped, so 200 + 100
        // gives 255; without the cap a carry would spill into the next channel.
        uint32_t result = p & 0xFF000000u;
        for (int shift = 0; shift < 24; shift += 8) {
            const uint32_t sum = std::min(((p >> shift) & 0xFF) + ((t >> shift) & 0xFF), 255u);
            result |= sum << shift;
        }
        return result;
    });
}

// Rebuilds the picture in cache on each call, because the scroll phases follow age: first the
// plain lettering, which wipes the last call's texture, then two passes of the texture through the
// mask. A null text leaves cache as it is, which may be null.
void Effect::ComposeTexturedText(std::unique_ptr<MemoryImage>& cache, Image* text, Image* mask,
                                 const Rect& cell, Image* texture, float rateA, float rateB, bool layers,
                                 int secondOffset, bool followX) {
    if (!text) return;
    if (!cache) {
        // The size is fixed by the first cell, so an effect must keep to cells of that size while
        // it holds this cache.
        cache = std::make_unique<MemoryImage>();
        cache->SetSize(cell.mWidth, cell.mHeight);
        cache->ForceAlphaFlags(true, true);
        cache->SetVolatile(true);
    }
    CopyImagePixels(text, cell, *cache);
    auto* maskImage = dynamic_cast<MemoryImage*>(mask);
    auto* textureImage = dynamic_cast<MemoryImage*>(texture);
    if (layers && maskImage && textureImage && textureImage->GetWidth() > 0) {
        const int th = textureImage->GetHeight(), tw = textureImage->GetWidth();
        // At age 50, rates of -0.4 and -0.8 give phases -20 and -40 in a texture taller than 40,
        // so the top row reads texture rows 20 and 40 and the layers slide past each other.
        const int a = Phase(int(rateA * float(age)), th);
        const int b = Phase(int(rateB * float(age)), th);
        // With followX, letters at different x show different columns of the texture.
        const int e = followX ? Phase(int(x), tw) : 0;
        CopyTextureThroughMask(*cache, *maskImage, cell.mX, cell.mY, *textureImage, e, a);
        AddTextureThroughMask(*cache, *maskImage, cell.mX, cell.mY, *textureImage, e - secondOffset, b);
    }
    cache->PixelsChanged();
}

// Builds an outer and an inner arc around (x, y), the middle of the line between the feet, and
// joins them into a strip of textured quads that grows from the right foot.
void Effect::DrawRainbow(Graphics& g) {
    Image* image = GetResourceImage("IMAGE_FEVERRAINBOW2");
    if (!g.mIs3D || !image) return;
    std::vector<float> arcX[2], arcY[2];
    for (int arc = 0; arc < 2; ++arc) {
        const float across = float(M(420) - arc * M(100)), up = float(M(400) - arc * M(100));
        const float start = float(M(0) - M(0) * arc) * kPi / 180;
        // Steps of 0.05 give 63 points. Both arcs need the same angles, because point o of one is
        // joined to point o of the other.
        for (float angle = start; angle < kPi - start; angle += M(0.05f)) {
            arcX[arc].push_back(x + std::cos(angle) * across);
            arcY[arc].push_back(y - std::sin(angle) * up);
        }
        // The last angle, about 3.10, stops short of pi and would leave the outer foot some 17
        // pixels too high, so it takes the first point's height.
        if (!arcY[arc].empty()) arcY[arc].back() = arcY[arc].front();
    }
    const int n = int(arcX[0].size());
    if (n < 2 || int(arcX[1].size()) < n) return;
    // One more segment shows per step of age, up to 62 of them; a negative age draws nothing.
    int first = 0, last = std::min(int(M(1.0f) * float(age)), n - 1);
    if (last < 0) return;
    // In the last 20 steps the strip shrinks from both feet. Five steps in, first is 62 * 5 / 20 =
    // 15 and last is 47; ten steps in both are 31 and nothing is left.
    if (duration > 0 && age > duration - 20) {
        first = (n - 1) * (age - duration + 20) / 20;
        last = n - 1 - first;
    }
    float fade = 1;
    if (duration > 0 && age > duration - 20) fade = float(duration - age) / 20;
    g.SetTintImages(true);
    if (M(0) != 0) {
        g.SetDrawMode(DRAW_ADDITIVE);
        g.SetColor(Color::ColorRGBA(255, 255, 255, int(float(M(80)) * fade)));
    } else {
        g.SetColor(Color::ColorRGBA(255, 255, 255, int(float(M(220)) * fade)));
    }
    for (int o = first; o < last; ++o) {
        // The quad is cut into two triangles that share the edge from outer1 to inner0.
        TexturedVertex outer0{arcX[0][o], arcY[0][o], 1, 0, 0},
            outer1{arcX[0][o + 1], arcY[0][o + 1], 0, 0, 0};
        TexturedVertex inner0{arcX[1][o], arcY[1][o], 1, 1, 0},
            inner1{arcX[1][o + 1], arcY[1][o + 1], 0, 1, 0};
        if (M(1) != 0) {
            const TexturedVertex t[3] = {outer0, inner0, outer1};
            g.DrawTexturedTriangle(image, t);
        }
        if (M(1) != 0) {
            const TexturedVertex t[3] = {inner0, outer1, inner1};
            g.DrawTexturedTriangle(image, t);
        }
    }
}

// Two words cross the board in opposite directions, each entering on one side, resting, and
// leaving on the other. Everything is worked out from age, so the phases need no stored state.
void Effect::DrawBanner(Graphics& g) {
    const int bx = int(x), by = int(y);
    // The trail is full up to age 23 and then runs out: age 33 gives 0.5 and age 43 gives 0. Later
    // values are negative, hence the tr > 0 tests below.
    const float tr = age > M(23) ? float(M(20) + 23 - age) / 20 : 1.0f;
    const int trailAlpha = int(tr * 255);
    const float lv = age > duration - 10 ? float(age - (duration - 10)) * 0.1f : 0.0f;
    const int wordAlpha = iParamB >= 1 && iParamB <= 254 ? iParamB : 255;
    g.SetTintImages(true);
    Image* fire = GetResourceImage("IMAGE_FEVERFIRE");
    const bool textured = M(0) != 0;
    Image* firstWord = GetResourceImage("IMAGE_EXTREMETEXT");
    Image* secondWord = GetResourceImage("IMAGE_FEVERTEXT");
    // Both words are drawn in the same call, so each needs a cache of its own.
    if (textured) {
        Image* texture = GetResourceImage("IMAGE_XFEVERFIRE");
        if (firstWord) {
            ComposeTexturedText(cacheImageA, firstWord, GetResourceImage("IMAGE_EXTREMEMASK"),
                                Rect(0, 0, firstWord->GetWidth(), firstWord->GetHeight()), texture, M(-0.4f),
                                M(-0.8f), true, M(100), true);
            firstWord = cacheImageA.get();
        }
        if (secondWord) {
            ComposeTexturedText(cacheImageB, secondWord, GetResourceImage("IMAGE_FEVERMASK"),
                                Rect(0, 0, secondWord->GetWidth(), secondWord->GetHeight()), texture,
                                M(-0.4f), M(-0.8f), true, M(100), true);
            secondWord = cacheImageB.get();
        }
    }
    SpriteTransform identity;
    const int fireW = fire ? fire->GetWidth() : 0, fireH = fire ? fire->GetHeight() : 0;
    const int shown = int(tr * float(fireW));
    if (age >= M(0)) {
        float wx = float(bx);
        // At age 5 the word is still 500 * 15 / 20 = 375 pixels left of its resting place.
        if (age < M(20)) {
            wx -= float(M(500)) * float(20 - age) / float(20 - 0);
        } else if (lv > 0) {
            wx += float(M(500)) * lv;
        }
        if (tr > 0 && fire && shown > 0) {
            g.SetColor(Color::ColorRGBA(255, 255, 255, trailAlpha));
            // The right edge stays at wx + fireW - 420 whatever shown is, so the trail shortens
            // from its left end.
            g.DrawImageRegionFloat(fire, wx + float(fireW - shown - M(420)), float(by - M(80)),
                                   Rect(fireW - shown, 0, shown, fireH));
        }
        g.SetColor(Color::ColorRGBA(255, 255, 255, wordAlpha));
        g.DrawImageTransformedFloat(firstWord, identity, wx, float(by));
    }
    if (age >= M(15)) {
        float wx = float(bx);
        const float wy = float(by + M(80));
        // This word starts 15 steps later and takes 10 steps, so at age 20 it is 250 pixels to the
        // right.
        if (age < M(25)) {
            wx += float(M(500)) * float(25 - age) / float(25 - 15);
        } else if (lv > 0) {
            wx -= float(M(500)) * lv;
        }
        if (tr > 0 && fire && shown > 0) {
            g.SetColor(Color::ColorRGBA(255, 255, 255, trailAlpha));
            // Here the left edge is the fixed one, and the mirrored trail shortens from the right.
            g.DrawImageRegionStretchedFlipped(fire, Rect(int(wx) - M(20), int(wy) - M(80), shown, fireH),
                                              Rect(0, 0, shown, fireH), true);
        }
        g.SetColor(Color::ColorRGBA(255, 255, 255, wordAlpha));
        g.DrawImageTransformedFloat(secondWord, identity, wx, wy);
    }
    if (iParamC != 0 && age >= M(60)) {
        float wy = float(by - M(80));
        if (lv > 0) wy -= float(M(200)) * lv;
        SpriteTransform t;
        // The scale falls from 3 at age 60 through 2 at age 65 to 1 at age 70, where the untouched
        // transform carries on without a jump.
        if (age < 60 + 10) {
            const float s = float(M(2)) * float(60 - age + 10) * 0.1f + 1;
            t.Scale(s, s);
        }
        g.SetColor(Color::ColorRGBA(255, 255, 255, wordAlpha));
        g.DrawImageTransformedFloat(GetResourceImage("IMAGE_ULTRATEXT"), t, float(bx), wy);
    }
}

// The x of a sliding word or letter: in from iParamA pixels aside over fParamA steps, and out
// again over the last 10.
int Effect::SlideX() const {
    int px = int(x);
    if (iParamA == 0) return px;
    // With iParamA -500 and fParamA 20, age 5 puts the word 375 pixels to the left. Five steps
    // before the end it is 250 pixels out on that same side.
    if (float(age) < fParamA && fParamA > 0) {
        px = int(float(px) + (fParamA - float(age)) / fParamA * float(iParamA));
    } else if (age > duration - 10) {
        px += iParamA * (age - duration + 10) / 10;
    }
    return px;
}

// The column phase does not follow x here, so the texture travels with the word as it slides.
void Effect::DrawTexturedWord(Graphics& g) {
    const bool second = iParamC == 1;
    Image* text = GetResourceImage(second ? "IMAGE_FEVERTEXT" : "IMAGE_EXTREMETEXT");
    if (!text) return;
    ComposeTexturedText(cacheImageA, text, GetResourceImage(second ? "IMAGE_FEVERMASK" : "IMAGE_EXTREMEMASK"),
                        Rect(0, 0, text->GetWidth(), text->GetHeight()), GetResourceImage("IMAGE_XFEVERFIRE"),
                        M(-0.4f), M(-0.8f), M(1) != 0, M(100), false);
    g.SetTintImages(false);
    SpriteTransform identity;
    g.DrawImageTransformedFloat(cacheImageA.get(), identity, float(SlideX()), float(int(y)));
}

void Effect::DrawTexturedLetter(Graphics& g) {
    Image* strip = GetResourceImage("IMAGE_XFEVER");
    // iParamC is a cell number, and one outside the strip draws nothing.
    if (!strip || iParamC < 0 || iParamC >= strip->mRows * strip->mColumns) return;
    const Rect cell = strip->GetCellRect(iParamC);
    // The same cell also places the mask, so the mask sheet must share the strip's layout.
    ComposeTexturedText(cacheImageA, strip, GetResourceImage("IMAGE_XFEVERMASK"), cell,
                        GetResourceImage("IMAGE_XFEVERFIRE"), M(-0.4f), M(-0.8f), M(1) != 0, M(100), true);
    if (iParamB != 0) {
        g.SetTintImages(true);
        g.SetColor(Color::ColorRGBA(255, 255, 255, iParamB));
    }
    SpriteTransform t;
    t.Scale(M(1.2f), M(1.2f));
    g.DrawImageTransformedFloat(cacheImageA.get(), t, float(SlideX()), float(int(y)));
}

}  // namespace Tovi
