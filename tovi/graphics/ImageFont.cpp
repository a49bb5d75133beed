/*
 * Draws and measures text with layered bitmap glyphs. A change of size, scale or tags only marks
 * the active layers stale; EnsureActiveLayers rebuilds them before the next measurement or
 * drawing. WalkGlyphs places the glyphs, both for the kept extents and for real drawing. Drawing
 * first asks whether the extent alone settles the text; otherwise it sorts glyph records into
 * order buckets in the shared renderer, under its lock, and paints them from the lowest bucket up.
 */
#include "tovi/graphics/ImageFont.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/DrawFingerprint.h"
#include "tovi/graphics/FontData.h"
#include "tovi/graphics/GlyphDrawRecord.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/Image.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

// The renderer's state, shared by every image font and guarded by its lock.
// The image-font lock is taken before the display lock, never after it.
struct Renderer {
    std::recursive_mutex lock;
    // Records are linked by address into the bucket lists. The size equals the limit in
    // WalkGlyphs, so one text cannot run past the end.
    GlyphDrawRecord pool[ImageFont::kMaxGlyphDraws];
    GlyphDrawRecord* first[256];
    GlyphDrawRecord* last[256];
    // Each active layer's scale and colour for the text being drawn.
    std::vector<std::pair<double, Color>> layers;
};

// Static storage is zeroed before construction, which is what makes the bucket pointers start as
// null; they have no initialisers of their own.
Renderer& TheRenderer() {
    static Renderer renderer;
    return renderer;
}

// Scaled values truncate towards zero; values far beyond any picture are held
// at a bound so that sums of a few of them stay inside 32 bits.
constexpr double kScaledBound = 1 << 28;

int32_t ScaledTrunc(double v) {
    // NaN passes through clamp unchanged, and converting it to an integer is undefined, so it is
    // caught first.
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, -kScaledBound, kScaledBound)));
}

int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// One channel of a layer's colour transform: the text colour scaled by mult / 255, plus add. With
// add 10, mult 128 and colour 200, 25600 / 255 gives 100 and the result is 110.
int32_t Channel(int32_t add, int32_t mult, int32_t color) {
    int64_t v = int64_t{add} + int64_t{mult} * color / 255;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255));
}

// Texts whose extents a font keeps at most; past that it starts again.
constexpr size_t kKeptExtents = 256;
// Places and moves within this keep every sum of a text's drawing exact (in floats too).
constexpr double kExactBound = 1 << 22;

// Mixes a value into a 64-bit hash.
void Mix(uint64_t& hash, uint64_t value) {
    hash = (hash ^ value) * 0x9E3779B97F4A7C15ull;
    // Multiplication carries changes only towards the high bits; folding the high half down lets
    // them reach the low bits too. The order in which values are mixed matters.
    hash ^= hash >> 32;
}

// Each glyph draw of a text written with its baseline at y from x, character by character and
// active layer by layer, kMaxGlyphDraws at most: visit(layer number, glyph code, x, y). The
// answer is where the pen ends.
template <class Visit>
int64_t WalkGlyphs(const ImageFont& font, const std::string& text, int32_t x, int32_t y, Visit&& visit) {
    const uint8_t* map = font.mFontData->mCharMap;
    const auto& layers = font.mActiveLayers;
    int32_t used = 0;
    int64_t pen = x;
    bool full = false;
    for (size_t i = 0; i < text.size() && !full; ++i) {
        const uint8_t ch = map[static_cast<uint8_t>(text[i])];
        // Code 0 stands for no following character, so the last character gets neither kerning nor
        // spacing, and neither does one followed by a byte that maps to 0.
        const uint8_t next = i + 1 < text.size() ? map[static_cast<uint8_t>(text[i + 1])] : 0;
        // Every layer of a character starts at the same pen position, and the layer reaching
        // furthest decides the next one. Starting from pen means a negative advance never moves it
        // left.
        int64_t furthest = pen;
        for (size_t at = 0; at < layers.size(); ++at) {
            // The limit counts glyph draws, not characters: two active layers use it up after 2048
            // characters. The flag is needed because break leaves only the layer loop.
            if (used == ImageFont::kMaxGlyphDraws) {
                full = true;
                break;
            }
            ++used;
            const FontLayerDef& layer = *layers[at]->mLayer;
            const GlyphRecord& glyph = layer.mGlyphs[ch];
            const double f = font.LayerFactor(*layers[at]);
            const int32_t drawX =
                ClampToInt(pen + ScaledTrunc(f * (static_cast<double>(layer.mOffsetX) + glyph.mOffsetX)));
            // Turns the baseline into the top of the glyph. With y 100, factor 1, ascent 20, glyph
            // offset 3 and layer offset 0, the top lies at 83.
            const int32_t drawY = ClampToInt(
                int64_t{y} -
                ScaledTrunc(f * (static_cast<double>(layer.mAscent) - glyph.mOffsetY - layer.mOffsetY)));
            const int32_t advance = ScaledTrunc(f * glyph.mWidth);
            // Advance and kerning are truncated separately, as in MeasureCharAfter. At factor 0.5,
            // a width of 11 and a kerning plus spacing of 1 give 5 + 0, where truncating the sum
            // once would give 6.
            const int32_t kerning = next ? ScaledTrunc(f * (glyph.mKerning[next] + layer.mSpacing)) : 0;
            visit(at, ch, drawX, drawY);
            furthest = std::max(furthest, pen + advance + kerning);
        }
        pen = furthest;
    }
    return pen;
}

}  // namespace

ImageFont::ImageFont(ImageRegistry* registry, const std::string& descriptorPath) {
    mFontData = TOVI_NEW FontData();
    // This reference is the font's own and is given back in the destructor. Start has to come
    // after the load, because it reads the default point size and the layers.
    mFontData->AddRef();
    mFontData->Load(registry, descriptorPath);
    Start();
}

ImageFont::ImageFont(MemoryImage* image, const std::string& metricsPath) {
    mFontData = TOVI_NEW FontData();
    mFontData->AddRef();
    mFontData->LoadFromImage(image, metricsPath);
    Start();
}

void ImageFont::Start() {
    mPointSize = mFontData->mDefaultPointSize;
    // Called during construction, this runs ImageFont's own version even when the object belongs
    // to a class that overrides it.
    BuildActiveLayers();
    mActiveLayersValid = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other),
      mFontData(other.mFontData),
      mPointSize(other.mPointSize),
      mTags(other.mTags),
      mActiveLayersValid(other.mActiveLayersValid),
      mScale(other.mScale) {
    // Both fonts now hold a reference to the same data. Kept extents are not copied, and a stale
    // source leaves the copy's layers empty until EnsureActiveLayers builds them.
    mFontData->AddRef();
    // The layers (scaled glyph pictures and their drawing tables included) are shared, not copied:
    // a button copies its font when it is made, and a dialog makes many.
    if (mActiveLayersValid) mActiveLayers = other.mActiveLayers;
}

ImageFont::~ImageFont() {
    // Active layers point into the font data, so they go before the reference that keeps it alive.
    // Layers shared with a copy live on under that copy's own reference.
    mActiveLayers.clear();
    mFontData->Release();
}

Font* ImageFont::Clone() {
    return TOVI_NEW ImageFont(*this);
}

// Scale 1.5 and point size 12 over a layer made for 24 points give 0.75. A layer with point size 0
// ignores the font's point size and follows the scale alone.
double ImageFont::LayerFactor(const ActiveFontLayer& active) const {
    const int32_t layerPoints = active.mLayer->mPointSize;
    return layerPoints != 0 ? mScale * mPointSize / layerPoints : mScale;
}

void ImageFont::BuildActiveLayers() {
    // Extents are keyed by text alone, so those measured with the former layers would be wrong for
    // the new ones.
    mExtents.clear();
    if (!mFontData->mLoaded) return;
    mActiveLayers.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    bool first = true;
    for (const auto& owned : mFontData->mLayers) {
        const FontLayerDef& layer = *owned;
        // Both ends of the range are included, and a maximum of -1 means no upper limit: a layer
        // for 10 to 20 fits point size 20 but not 21.
        if (mPointSize < layer.mMinPointSize) continue;
        if (layer.mMaxPointSize != -1 && layer.mMaxPointSize < mPointSize) continue;
        auto hasTag = [&](const std::string& t) {
            return std::find(mTags.begin(), mTags.end(), t) != mTags.end();
        };
        // A layer needs all of its required tags and none of its excluded ones; empty lists let it
        // through.
        if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), hasTag)) continue;
        if (std::any_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), hasTag)) continue;

        auto active = std::make_shared<ActiveFontLayer>();
        active->mLayer = &layer;
        // At natural size the layer's own picture and rectangles are used directly, without
        // building a scaled strip.
        const bool scaled = mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize);
        const double f = scaled ? LayerFactor(*active) : 1.0;
        if (!scaled) {
            active->mImage = layer.mImage.GetImage();
            for (int i = 0; i < 256; ++i) active->mGlyphRects[i] = layer.mGlyphs[i].mImageRect;
        } else {
            // The glyphs side by side in code order, each stretched to its size.
            int64_t x = 0;
            int32_t height = 0;
            for (int i = 0; i < 256; ++i) {
                const Rect& r = layer.mGlyphs[i].mImageRect;
                const int32_t w = std::max(0, ScaledTrunc(r.mWidth * f));
                const int32_t h = std::max(0, ScaledTrunc(r.mHeight * f));
                active->mGlyphRects[i] = Rect(ClampToInt(x), 0, w, h);
                // The running width is 64 bits wide because 256 glyphs of up to 2^28 pixels each
                // would overflow 32 bits.
                x += w;
                height = std::max(height, h);
            }
            // A size beyond what any picture may have leaves the layer without pixels.
            if (ImageLib::Image::SizeAllowed(std::max<int64_t>(x, 1), std::max(height, 1))) {
                auto* image = TOVI_NEW MemoryImage(mFontData->mRegistry);
                image->SetPixels(nullptr, static_cast<int32_t>(x), height, false);
                if (Image* source = layer.mImage.GetImage()) {
                    // The drawing context ends with this block, before the finished strip is
                    // converted to a palette.
                    Graphics g(image);
                    for (int i = 0; i < 256; ++i)
                        if (active->mGlyphRects[i].mWidth > 0 && active->mGlyphRects[i].mHeight > 0)
                            g.DrawImageRegionStretched(source, active->mGlyphRects[i],
                                                       layer.mGlyphs[i].mImageRect);
                }
                image->ConvertToPalette();
                active->mImage = image;
                active->mOwnsImage = true;
            }
        }

        const int32_t ascent = ScaledTrunc(layer.mAscent * f);
        // A layer that gives no height of its own falls back on the height of its image map.
        const int32_t height = ScaledTrunc((layer.mHeight != 0 ? layer.mHeight : layer.mImageMapHeight) * f);
        const int32_t padding = ScaledTrunc(layer.mAscentPadding * f);
        // The first layer sets the metrics outright. Taking the minimum against the initial 0
        // would otherwise hold a positive padding at 0. Layers with ascents 20 and 24 and paddings
        // 5 and 2 end as 24 and 2. The line spacing offset is not scaled.
        if (first) {
            mAscent = ascent;
            mHeight = height;
            mAscentPadding = padding;
            mLineSpacingOffset = layer.mLineSpacingOffset;
            first = false;
        } else {
            mAscent = std::max(mAscent, ascent);
            mHeight = std::max(mHeight, height);
            mAscentPadding = std::min(mAscentPadding, padding);
            mLineSpacingOffset = std::max(mLineSpacingOffset, layer.mLineSpacingOffset);
        }
        mActiveLayers.push_back(std::move(active));
    }
}

// Several changes in a row cost one build, made when the layers are next needed.
void ImageFont::EnsureActiveLayers() {
    if (mActiveLayersValid) return;
    BuildActiveLayers();
    mActiveLayersValid = true;
}

bool ImageFont::PrepareSoftwareBlits(size_t layer) {
    EnsureActiveLayers();
    if (layer >= mActiveLayers.size()) return false;
    // The cast yields null for a missing picture or one of another kind. The answer is still true
    // then, since it only tells whether the layer exists.
    if (auto* image = dynamic_cast<MemoryImage*>(mActiveLayers[layer]->mImage)) image->PrepareSoftwareBlits();
    return true;
}

void ImageFont::SetPointSize(int32_t pointSize) {
    mPointSize = pointSize;
    // The present layers stay in place until the rebuild, which replaces this font's pointers and
    // leaves copies sharing the old layers untouched.
    mActiveLayersValid = false;
}

void ImageFont::SetScale(double scale) {
    mScale = scale;
    mActiveLayersValid = false;
}

int32_t ImageFont::GetDefaultPointSize() {
    return mFontData->mDefaultPointSize;
}

bool ImageFont::AddTag(const std::string& tag) {
    const std::string upper = ToUpperCase(tag);
    if (std::find(mTags.begin(), mTags.end(), upper) != mTags.end()) return false;
    mTags.push_back(upper);
    mActiveLayersValid = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag) {
    // The argument is upper-cased to match the stored form, so removing "bold" takes away a tag
    // added as "Bold".
    auto it = std::find(mTags.begin(), mTags.end(), ToUpperCase(tag));
    if (it == mTags.end()) return false;
    mTags.erase(it);
    mActiveLayersValid = false;
    return true;
}

bool ImageFont::HasTag(const std::string& tag) {
    return std::find(mTags.begin(), mTags.end(), tag) != mTags.end();
}

std::string ImageFont::LookUpDefine(const std::string& name) {
    const DataElement* define = mFontData->LookUpDefine(name);
    return define ? DescParser::DataElementToString(*define) : std::string();
}

int32_t ImageFont::MeasureChar(char ch) {
    return MeasureCharAfter(ch, 0);
}

int32_t ImageFont::MeasureCharAfter(char ch, char previous) {
    EnsureActiveLayers();
    const uint8_t c = mFontData->mCharMap[static_cast<uint8_t>(ch)];
    // A previous character of 0 is not looked up in the map, which could give it a real code.
    const uint8_t p = previous ? mFontData->mCharMap[static_cast<uint8_t>(previous)] : 0;
    int32_t best = 0;
    bool first = true;
    for (const auto& active : mActiveLayers) {
        const FontLayerDef& layer = *active->mLayer;
        const double f = LayerFactor(*active);
        int32_t advance = ScaledTrunc(layer.mGlyphs[c].mWidth * f);
        // Kerning comes from the previous glyph's table, indexed by the current code.
        if (p) advance += ScaledTrunc((layer.mGlyphs[p].mKerning[c] + layer.mSpacing) * f);
        // The first layer's advance replaces the 0, so a negative result survives. Without active
        // layers the answer is 0.
        best = first ? advance : std::max(best, advance);
        first = false;
    }
    return best;
}

int32_t ImageFont::MeasureText(const std::string& text) {
    int64_t width = 0;
    char previous = 0;
    for (char ch : text) {
        // Each pair's kerning is charged to its second character: widths 10 and 8 with a kerning
        // plus spacing of -1 sum to 10 + 7 = 17.
        width += MeasureCharAfter(ch, previous);
        previous = ch;
    }
    return ClampToInt(width);
}

void ImageFont::RenderText(Graphics* g, int32_t x, int32_t y, const std::string& text, const Color& color,
                           const Rect& clip) {
    // Asking for no glyph rectangles lets the text be settled by its extent alone.
    RenderTextDetailed(g, x, y, text, color, clip, nullptr, nullptr);
}

// Measures from (0, 0), so one entry serves every position. The active layers must be current. The
// returned reference holds until the map is next emptied, by a full cache or a rebuild.
const ImageFont::TextExtent& ImageFont::ExtentOf(const std::string& text) {
    auto kept = mExtents.find(text);
    if (kept != mExtents.end()) return kept->second;
    if (mExtents.size() >= kKeptExtents) mExtents.clear();
    TextExtent extent;
    const int64_t pen =
        WalkGlyphs(*this, text, 0, 0, [&](size_t at, uint8_t ch, int32_t drawX, int32_t drawY) {
            const ActiveFontLayer& active = *mActiveLayers[at];
            const Rect& source = active.mGlyphRects[ch];
            // A glyph without pixels, such as a blank, adds nothing to the bounds, but its advance
            // still counts in the width.
            if (active.mImage && !source.Empty())
                extent.bounds = extent.bounds.Union(Rect(drawX, drawY, source.mWidth, source.mHeight));
        });
    extent.width = ClampToInt(pen);
    return mExtents.emplace(text, extent).first->second;
}

bool ImageFont::TakenWhole(Graphics& g, int32_t x, int32_t y, const std::string& text, const Color& color,
                           int32_t* width) {
    // The glyphs land where the extent says: no scaling, whole-pixel moves and places well inside
    // the range where float sums are exact; and every glyph of the text is drawn.
    if (g.mScaleX != 1 || g.mScaleY != 1) return false;
    const double tx = g.mTransX, ty = g.mTransY;
    // A fractional move fails here, and so does NaN, which is unequal to itself.
    if (tx != std::trunc(tx) || ty != std::trunc(ty)) return false;
    // A longer text would be cut off by WalkGlyphs part way. With 3 active layers, 1365 characters
    // still pass and 1366 do not.
    if (text.size() * mActiveLayers.size() > size_t(kMaxGlyphDraws)) return false;
    const TextExtent& extent = ExtentOf(text);
    const Rect& b = extent.bounds;
    const double left = x + tx + b.mX, top = y + ty + b.mY;
    for (double v : {tx, ty, double(x), double(y), left, top, left + b.mWidth, top + b.mHeight})
        if (std::fabs(v) > kExactBound) return false;
    // The bound check above must come first, because it keeps these casts within the range of
    // int32_t.
    const Rect area = Rect(int32_t(left), int32_t(top), b.mWidth, b.mHeight).Intersection(g.mClipRect);
    if (DrawFingerprint* fingerprint = g.mDestImage->AsFingerprint()) {
        // One item: the text, the font's layers as they are, the place, colour, mode and clip.
        uint64_t hash = std::hash<std::string>()(text);
        // Layer and picture addresses take part, so hashes compare only within one run of the
        // program. The pixel identity reveals a picture redrawn in place at the same address.
        for (const auto& active : mActiveLayers) {
            const Image* image = active->mImage;
            Mix(hash, reinterpret_cast<uintptr_t>(active->mLayer));
            Mix(hash, std::bit_cast<uint64_t>(LayerFactor(*active)));
            Mix(hash, reinterpret_cast<uintptr_t>(image));
            if (image) {
                Mix(hash, image->PixelsId());
                // Width fills the high half and height the low half; going through uint32_t keeps
                // a sign from spreading into the other half.
                Mix(hash, uint64_t(uint32_t(image->GetWidth())) << 32 | uint32_t(image->GetHeight()));
            }
        }
        for (int64_t v : {int64_t{x}, int64_t{y}, int64_t(tx), int64_t(ty), int64_t{g.mClipRect.mX},
                          int64_t{g.mClipRect.mY}, int64_t{g.mClipRect.mWidth}, int64_t{g.mClipRect.mHeight},
                          int64_t{color.mRed}, int64_t{color.mGreen}, int64_t{color.mBlue},
                          int64_t{color.mAlpha}, int64_t{g.GetDrawMode()}})
            Mix(hash, uint64_t(v));
        // The text is noted even when its visible area is empty.
        fingerprint->Note(area, hash, false);
    } else if (!area.Empty()) {
        return false;
    }
    // Set only when the text is settled here; after a false answer the caller works out the width
    // itself.
    if (width) *width = extent.width;
    return true;
}

void ImageFont::RenderTextDetailed(Graphics* g, int32_t x, int32_t y, const std::string& text,
                                   const Color& color, const Rect&, std::vector<Rect>* rects,
                                   int32_t* width) {
    Renderer& r = TheRenderer();
    std::lock_guard<std::recursive_mutex> lock(r.lock);
    // The buckets are empty between texts: the drawing empties those it used, the lowest to the
    // highest.
    size_t lowest = std::size(r.first), highest = 0;
    // Cleared before the early exits, so a caller never sees rectangles from an earlier text.
    if (rects) rects->clear();
    if (!mFontData->mLoaded || !g) {
        if (width) *width = 0;
        return;
    }
    // Must precede TakenWhole, which reads the active layers and measures with them.
    EnsureActiveLayers();
    if (!rects && TakenWhole(*g, x, y, text, color, width)) return;
    const bool tint = g->GetTintImages();
    // Tinting is forced on so that each layer's colour applies to its glyph pictures; the
    // context's own setting comes back at the end.
    g->SetTintImages(true);

    r.layers.clear();
    for (const auto& active : mActiveLayers) {
        const FontLayerDef& layer = *active->mLayer;
        r.layers.emplace_back(
            LayerFactor(*active),
            Color::ColorRGBA(Channel(layer.mColorAdd.mRed, layer.mColorMult.mRed, color.mRed),
                             Channel(layer.mColorAdd.mGreen, layer.mColorMult.mGreen, color.mGreen),
                             Channel(layer.mColorAdd.mBlue, layer.mColorMult.mBlue, color.mBlue),
                             Channel(layer.mColorAdd.mAlpha, layer.mColorMult.mAlpha, color.mAlpha)));
    }
    int32_t used = 0;
    const int64_t pen =
        WalkGlyphs(*this, text, x, y, [&](size_t at, uint8_t ch, int32_t drawX, int32_t drawY) {
            const ActiveFontLayer* active = mActiveLayers[at].get();
            const FontLayerDef& layer = *active->mLayer;
            GlyphDrawRecord& rec = r.pool[used++];
            rec.mImage = active->mImage;
            rec.mX = drawX;
            rec.mY = drawY;
            rec.mSource = active->mGlyphRects[ch];
            rec.mDrawMode = layer.mDrawMode;
            rec.mColor = r.layers[at].second;
            rec.mNext = nullptr;
            // Order 0 lands in bucket 128, -5 in 123, and 200 would be 328 and is held at 255.
            // Sorting spans the whole text, so a low-order layer of every letter lies beneath a
            // higher-order layer of its neighbours.
            const int64_t order = int64_t{layer.mBaseOrder} + layer.mGlyphs[ch].mOrder + 128;
            const size_t bucket = static_cast<size_t>(std::clamp<int64_t>(order, 0, 255));
            lowest = std::min(lowest, bucket);
            highest = std::max(highest, bucket);
            // Appending at the tail keeps glyphs of equal order in the sequence WalkGlyphs visits
            // them.
            if (r.last[bucket])
                r.last[bucket]->mNext = &rec;
            else
                r.first[bucket] = &rec;
            r.last[bucket] = &rec;
            if (rects) rects->push_back(Rect(drawX, drawY, rec.mSource.mWidth, rec.mSource.mHeight));
        });
    if (width) *width = ClampToInt(pen - x);

    const Color saved = g->GetColor();
    // Recorded for a comparison of paintings, the text is one drawing.
    DrawFingerprint* fingerprint = g->mDestImage->AsFingerprint();
    if (fingerprint) fingerprint->OpenGroup();
    // Without glyphs, lowest is still 256 and highest 0, so nothing is painted.
    for (size_t bucket = lowest; bucket <= highest; ++bucket) {
        GlyphDrawRecord* head = r.first[bucket];
        // Emptied here because the records are reused by the next text, which would otherwise
        // append to this text's lists.
        r.first[bucket] = r.last[bucket] = nullptr;
        for (GlyphDrawRecord* rec = head; rec; rec = rec->mNext) {
            // The mode is restored after each glyph, so a layer with mode -1 draws in the
            // context's own mode and not in that of the glyph before it.
            const DrawMode mode = g->GetDrawMode();
            if (rec->mDrawMode != -1) g->SetDrawMode(rec->mDrawMode);
            g->SetColor(rec->mColor);
            if (rec->mImage) g->DrawImageRegion(rec->mImage, rec->mX, rec->mY, rec->mSource);
            g->SetDrawMode(mode);
        }
    }
    if (fingerprint) fingerprint->CloseGroup();
    // Colour and tinting were changed for the whole text, so they are put back once, after the
    // last glyph.
    g->SetColor(saved);
    g->SetTintImages(tint);
}

}  // namespace Tovi
