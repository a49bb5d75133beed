#include "glintmoor/playfield/ShadedShape.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

// Coverage is summed over this many rows a pixel.
constexpr int kRowsPerPixel = 4;
// A picture no larger than the field and a little more.
constexpr int kMostSide = 1024;

// Where the line across (y = at) or down (x = at) the outline crosses it, in order along the line.
void Crossings(const std::vector<Vector2>& outline, float at, bool across, std::vector<float>& out) {
    const auto along = [across](const Vector2& p) { return across ? p.x : p.y; };
    const auto height = [across](const Vector2& p) { return across ? p.y : p.x; };
    out.clear();
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        const Vector2& b = outline[(i + 1) % outline.size()];
        if ((height(a) > at) != (height(b) > at))
            out.push_back(along(a) + (at - height(a)) * (along(b) - along(a)) / (height(b) - height(a)));
    }
    std::sort(out.begin(), out.end());
}

float DistanceToOutline(const std::vector<Vector2>& outline, const Vector2& p) {
    float best = 1e9f;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vector2& a = outline[i];
        const Vector2 d = outline[(i + 1) % outline.size()] - a;
        const float length2 = d.Dot(d);
        const float t = length2 > 0 ? std::clamp((p - a).Dot(d) / length2, 0.0f, 1.0f) : 0.0f;
        best = std::min(best, (a + d * t - p).Length());
    }
    return best;
}

}  // namespace

ShadedShape::ShadedShape() = default;
ShadedShape::~ShadedShape() = default;

void ShadedShape::Draw(Graphics& g, const std::vector<Vector2>& corners, float pivotX, float pivotY,
                       uint32_t rgb) {
    if (corners.size() < 3) return;
    std::vector<Vector2> outline;
    outline.reserve(corners.size());
    std::vector<int32_t> key;
    key.reserve(corners.size() * 2);
    for (const Vector2& c : corners) {
        outline.emplace_back(c.x - pivotX, c.y - pivotY);
        key.push_back(int32_t(std::lround(outline.back().x * 8)));
        key.push_back(int32_t(std::lround(outline.back().y * 8)));
    }
    if (!mPicture || key != mKey || rgb != mColour) {
        mKey = std::move(key);
        mColour = rgb;
        Paint(outline, rgb);
    }
    if (mPicture)
        g.DrawImage(mPicture.get(), int32_t(std::floor(pivotX + 0.5f)) + mOffsetX,
                    int32_t(std::floor(pivotY + 0.5f)) + mOffsetY);
}

void ShadedShape::Paint(const std::vector<Vector2>& outline, uint32_t rgb) {
    mPicture.reset();
    float minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (const Vector2& p : outline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Room for the soft shadow below and to the left (tuning values: its offset and blur).
    const int shadowX = M(-2), shadowY = M(3), blur = M(2);
    const int ox = int(std::floor(minX)) - 1 + std::min(shadowX, 0) - blur;
    const int oy = int(std::floor(minY)) - 1 + std::min(shadowY, 0) - blur;
    const int w = int(std::ceil(maxX)) + 2 + std::max(shadowX, 0) + blur - ox;
    const int h = int(std::ceil(maxY)) + 2 + std::max(shadowY, 0) + blur - oy;
    if (w > kMostSide || h > kMostSide) return;

    // How much of each pixel the outline covers, row by row of samples.
    std::vector<float> cover(size_t(w) * size_t(h), 0.0f);
    std::vector<float> xs;
    for (int s = 0; s < h * kRowsPerPixel; ++s) {
        const int row = s / kRowsPerPixel;
        Crossings(outline, float(oy) + (float(s) + 0.5f) / kRowsPerPixel, true, xs);
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            const float a = xs[k] - float(ox), b = xs[k + 1] - float(ox);
            for (int x = std::max(0, int(std::floor(a))); x < std::min(w, int(std::ceil(b))); ++x) {
                const float part = std::min(b, float(x + 1)) - std::max(a, float(x));
                if (part > 0) cover[size_t(row) * size_t(w) + size_t(x)] += part / kRowsPerPixel;
            }
        }
    }

    // The shadow: the coverage moved by its offset and blurred, at 40 % black.
    std::vector<float> shadow(cover.size(), 0.0f);
    const int side = 2 * blur + 1;
    const float shadowAlpha = M(0.4f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float sum = 0;
            for (int dy = -blur; dy <= blur; ++dy)
                for (int dx = -blur; dx <= blur; ++dx) {
                    const int sx = x - shadowX + dx, sy = y - shadowY + dy;
                    if (sx >= 0 && sy >= 0 && sx < w && sy < h)
                        sum += cover[size_t(sy) * size_t(w) + size_t(sx)];
                }
            shadow[size_t(y) * size_t(w) + size_t(x)] =
                std::min(sum / float(side * side), 1.0f) * shadowAlpha;
        }

    const float red = float((rgb >> 16) & 0xFF), green = float((rgb >> 8) & 0xFF), blue = float(rgb & 0xFF);
    // A colour's top byte is its opacity, 0 counting as opaque.
    const float opacity = (rgb >> 24) == 0 ? 255.0f : float(rgb >> 24);
    // The pegs' gloss (tuning values): the body lighter at the top and darker at the bottom and a
    // little towards the right; a dark rim; a white streak down from the top, set in from the edge,
    // fading as it goes; and a bright spot at its upper left.
    const float topLight = M(0.25f), bottomDark = M(0.35f), sideDark = M(0.12f);
    const float rimDark = M(0.6f), rimOpacity = M(0.9f), rimWidth = M(1.3f);
    const float streakInset = M(2.0f), streakTop = M(0.6f), streakBottom = M(0.08f), streakMost = M(10.0f);
    const float spotShare = M(0.08f), spotLeft = M(0.3f);
    const float spotRadius = std::clamp(std::min(maxX - minX, maxY - minY) * spotShare, 1.0f, 2.2f);
    const float spotReach = spotRadius * 1.6f;

    // Per pixel: the distance of its centre from the outline, and the run of the shape down its
    // column that it lies in (the nearest one for an edge pixel whose centre lies outside).
    std::vector<float> distance(cover.size(), 0.0f), runTop(cover.size(), 0.0f),
        runBottom(cover.size(), 0.0f);
    std::vector<float> ys;
    for (int x = 0; x < w; ++x) {
        const float cx = float(ox + x) + 0.5f;
        Crossings(outline, cx, false, ys);
        for (int y = 0; y < h; ++y) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (cover[i] <= 0) continue;
            const float cy = float(oy + y) + 0.5f;
            float top = float(oy), bottom = float(oy + h);
            for (size_t k = 0; k + 1 < ys.size(); k += 2) {
                if (cy < ys[k] - 1 || cy > ys[k + 1] + 1) continue;
                top = ys[k];
                bottom = ys[k + 1];
                break;
            }
            runTop[i] = top;
            runBottom[i] = bottom;
            distance[i] = DistanceToOutline(outline, Vector2(cx, cy));
        }
    }
    // How far the streak reaches below the top of a run of the given height (0: none).
    const auto streakDepth = [&](float run) {
        return std::clamp((run - 2 * streakInset) * 0.48f, 0.0f, streakMost);
    };
    // The spot: in the streak, whole inside the shape, nearest a point a little way along its top.
    const Vector2 aim(minX + (maxX - minX) * spotLeft, minY);
    Vector2 spot;
    float spotMiss = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (cover[i] < 1 || distance[i] < streakInset + spotReach) continue;
            const Vector2 c(float(ox + x) + 0.5f, float(oy + y) + 0.5f);
            const float down = c.y - runTop[i] - streakInset;
            if (down < spotRadius || down > streakDepth(runBottom[i] - runTop[i])) continue;
            const float miss = (c - aim).Length();
            if (spotMiss < 0 || miss < spotMiss) {
                spotMiss = miss;
                spot = c;
            }
        }

    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const float coverage = std::min(cover[i], 1.0f);
            uint32_t& pixel = pixels[i];
            const float under = shadow[i] * opacity / 255;
            if (coverage <= 0) {
                pixel = uint32_t(std::lround(under * 255)) << 24;
                continue;
            }
            const Vector2 c(float(ox + x) + 0.5f, float(oy + y) + 0.5f);
            const float run = runBottom[i] - runTop[i];
            const float depth = std::max(c.y - runTop[i], 0.0f);
            const float t = std::clamp(depth / std::max(run, 1.0f), 0.0f, 1.0f);
            const float across = std::clamp((c.x - minX) / std::max(maxX - minX, 1.0f), 0.0f, 1.0f);
            // The body: towards white at the top, towards black at the bottom and the right.
            const float lighten = t < 0.5f ? topLight * (1 - 2 * t) : 0.0f;
            const float darken = (t > 0.5f ? bottomDark * (2 * t - 1) : 0.0f) + sideDark * across;
            float rgbOut[3] = {red, green, blue};
            for (float& v : rgbOut) v = (v + (255 - v) * lighten) * (1 - std::min(darken, 1.0f));
            // The streak, set in from the edge, fading downwards, with soft ends.
            const float reach = streakDepth(run);
            const float down = depth - streakInset;
            if (reach >= 1 && down > -0.5f && down < reach + 0.5f) {
                const float u = std::clamp(down / reach, 0.0f, 1.0f);
                const float soft = std::clamp(down + 0.5f, 0.0f, 1.0f) *
                                   std::clamp(reach - down + 0.5f, 0.0f, 1.0f) *
                                   std::clamp(distance[i] - streakInset + 0.5f, 0.0f, 1.0f);
                const float shine = (streakTop + (streakBottom - streakTop) * u) * soft;
                for (float& v : rgbOut) v += (255 - v) * shine;
            }
            // The spot: white at its heart, gone at its reach.
            if (spotMiss >= 0) {
                const float d = (c - spot).Length() / spotReach;
                const float shine = d < 0.3f ? 1.0f : d < 1 ? 1.0f - (d - 0.3f) / 0.7f : 0.0f;
                for (float& v : rgbOut) v += (255 - v) * shine;
            }
            // The rim: the body's colour darkened, over the outermost pixels.
            const float rim = std::clamp(rimWidth - distance[i] + 0.5f, 0.0f, 1.0f) * rimOpacity;
            const float rimColour[3] = {red * (1 - rimDark), green * (1 - rimDark), blue * (1 - rimDark)};
            for (int k = 0; k < 3; ++k) rgbOut[k] += (rimColour[k] - rgbOut[k]) * rim;
            // The shape over its shadow.
            const float alpha = coverage * opacity / 255;
            const float total = alpha + under * (1 - alpha);
            const float keep = alpha / total;
            pixel = uint32_t(std::lround(total * 255)) << 24 |
                    uint32_t(std::lround(std::min(rgbOut[0], 255.0f) * keep)) << 16 |
                    uint32_t(std::lround(std::min(rgbOut[1], 255.0f) * keep)) << 8 |
                    uint32_t(std::lround(std::min(rgbOut[2], 255.0f) * keep));
        }
    mPicture.reset(TOVI_NEW MemoryImage());
    mPicture->SetPixels(pixels.data(), w, h, true);
    mOffsetX = ox;
    mOffsetY = oy;
}

}  // namespace Tovi
