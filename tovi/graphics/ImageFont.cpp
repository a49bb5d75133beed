#include "tovi/graphics/ImageFont.h"

#include <algorithm>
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
    GlyphDrawRecord pool[ImageFont::kMaxGlyphDraws];
    GlyphDrawRecord* first[256];
    GlyphDrawRecord* last[256];
    // Each active layer's scale and colour for the text being drawn.
    std::vector<std::pair<double, Color>> layers;
};

Renderer& TheRenderer() {
    static Renderer renderer;
    return renderer;
}

// Scaled values truncate towards zero; values far beyond any picture are held
// at a bound so that sums of a few of them stay inside 32 bits.
constexpr double kScaledBound = 1 << 28;

int32_t ScaledTrunc(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int32_t>(std::trunc(std::clamp(v, -kScaledBound, kScaledBound)));
}

int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t Channel(int32_t add, int32_t mult, int32_t color) {
    int64_t v = int64_t{add} + int64_t{mult} * color / 255;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, 255));
}

}  // namespace

ImageFont::ImageFont(ImageRegistry* registry, const std::string& descriptorPath) {
    mFontData = TOVI_NEW FontData();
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
    mFontData->AddRef();
    // The layers (scaled glyph pictures and their drawing tables included) are shared, not copied:
    // a button copies its font when it is made, and a dialog makes many.
    if (mActiveLayersValid) mActiveLayers = other.mActiveLayers;
}

ImageFont::~ImageFont() {
    mActiveLayers.clear();
    mFontData->Release();
}

Font* ImageFont::Clone() {
    return TOVI_NEW ImageFont(*this);
}

double ImageFont::LayerFactor(const ActiveFontLayer& active) const {
    const int32_t layerPoints = active.mLayer->mPointSize;
    return layerPoints != 0 ? mScale * mPointSize / layerPoints : mScale;
}

void ImageFont::BuildActiveLayers() {
    if (!mFontData->mLoaded) return;
    mActiveLayers.clear();
    mAscent = mAscentPadding = mHeight = mLineSpacingOffset = 0;
    bool first = true;
    for (const auto& owned : mFontData->mLayers) {
        const FontLayerDef& layer = *owned;
        if (mPointSize < layer.mMinPointSize) continue;
        if (layer.mMaxPointSize != -1 && layer.mMaxPointSize < mPointSize) continue;
        auto hasTag = [&](const std::string& t) {
            return std::find(mTags.begin(), mTags.end(), t) != mTags.end();
        };
        if (!std::all_of(layer.mRequiredTags.begin(), layer.mRequiredTags.end(), hasTag)) continue;
        if (std::any_of(layer.mExcludedTags.begin(), layer.mExcludedTags.end(), hasTag)) continue;

        auto active = std::make_shared<ActiveFontLayer>();
        active->mLayer = &layer;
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
                x += w;
                height = std::max(height, h);
            }
            // A size beyond what any picture may have leaves the layer without pixels.
            if (ImageLib::Image::SizeAllowed(std::max<int64_t>(x, 1), std::max(height, 1))) {
                auto* image = TOVI_NEW MemoryImage(mFontData->mRegistry);
                image->SetPixels(nullptr, static_cast<int32_t>(x), height, false);
                if (Image* source = layer.mImage.GetImage()) {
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
        const int32_t height = ScaledTrunc((layer.mHeight != 0 ? layer.mHeight : layer.mImageMapHeight) * f);
        const int32_t padding = ScaledTrunc(layer.mAscentPadding * f);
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

void ImageFont::EnsureActiveLayers() {
    if (mActiveLayersValid) return;
    BuildActiveLayers();
    mActiveLayersValid = true;
}

bool ImageFont::PrepareSoftwareBlits(size_t layer) {
    EnsureActiveLayers();
    if (layer >= mActiveLayers.size()) return false;
    if (auto* image = dynamic_cast<MemoryImage*>(mActiveLayers[layer]->mImage)) image->PrepareSoftwareBlits();
    return true;
}

void ImageFont::SetPointSize(int32_t pointSize) {
    mPointSize = pointSize;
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
    const uint8_t p = previous ? mFontData->mCharMap[static_cast<uint8_t>(previous)] : 0;
    int32_t best = 0;
    bool first = true;
    for (const auto& active : mActiveLayers) {
        const FontLayerDef& layer = *active->mLayer;
        const double f = LayerFactor(*active);
        int32_t advance = ScaledTrunc(layer.mGlyphs[c].mWidth * f);
        if (p) advance += ScaledTrunc((layer.mGlyphs[p].mKerning[c] + layer.mSpacing) * f);
        best = first ? advance : std::max(best, advance);
        first = false;
    }
    return best;
}

int32_t ImageFont::MeasureText(const std::string& text) {
    int64_t width = 0;
    char previous = 0;
    for (char ch : text) {
        width += MeasureCharAfter(ch, previous);
        previous = ch;
    }
    return ClampToInt(width);
}

void ImageFont::RenderText(Graphics* g, int32_t x, int32_t y, const std::string& text, const Color& color,
                           const Rect& clip) {
    RenderTextDetailed(g, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::RenderTextDetailed(Graphics* g, int32_t x, int32_t y, const std::string& text,
                                   const Color& color, const Rect&, std::vector<Rect>* rects,
                                   int32_t* width) {
    Renderer& r = TheRenderer();
    std::lock_guard<std::recursive_mutex> lock(r.lock);
    // The buckets are empty between texts: the drawing empties those it used, the lowest to the
    // highest.
    size_t lowest = std::size(r.first), highest = 0;
    if (rects) rects->clear();
    if (!mFontData->mLoaded || !g) {
        if (width) *width = 0;
        return;
    }
    EnsureActiveLayers();
    const bool tint = g->GetTintImages();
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
    const uint8_t* map = mFontData->mCharMap;
    int32_t used = 0;
    int64_t pen = x;
    bool full = false;
    for (size_t i = 0; i < text.size() && !full; ++i) {
        const uint8_t ch = map[static_cast<uint8_t>(text[i])];
        const uint8_t next = i + 1 < text.size() ? map[static_cast<uint8_t>(text[i + 1])] : 0;
        int64_t furthest = pen;
        for (size_t at = 0; at < mActiveLayers.size(); ++at) {
            if (used == kMaxGlyphDraws) {
                full = true;
                break;
            }
            const ActiveFontLayer* active = mActiveLayers[at].get();
            const FontLayerDef& layer = *active->mLayer;
            const GlyphRecord& glyph = layer.mGlyphs[ch];
            const double f = r.layers[at].first;
            const int32_t drawX =
                ClampToInt(pen + ScaledTrunc(f * (static_cast<double>(layer.mOffsetX) + glyph.mOffsetX)));
            const int32_t drawY = ClampToInt(
                int64_t{y} -
                ScaledTrunc(f * (static_cast<double>(layer.mAscent) - glyph.mOffsetY - layer.mOffsetY)));
            const int32_t advance = ScaledTrunc(f * glyph.mWidth);
            const int32_t kerning = next ? ScaledTrunc(f * (glyph.mKerning[next] + layer.mSpacing)) : 0;

            GlyphDrawRecord& rec = r.pool[used++];
            rec.mImage = active->mImage;
            rec.mX = drawX;
            rec.mY = drawY;
            rec.mSource = active->mGlyphRects[ch];
            rec.mDrawMode = layer.mDrawMode;
            rec.mColor = r.layers[at].second;
            rec.mNext = nullptr;
            const int64_t order = int64_t{layer.mBaseOrder} + glyph.mOrder + 128;
            const size_t bucket = static_cast<size_t>(std::clamp<int64_t>(order, 0, 255));
            lowest = std::min(lowest, bucket);
            highest = std::max(highest, bucket);
            if (r.last[bucket])
                r.last[bucket]->mNext = &rec;
            else
                r.first[bucket] = &rec;
            r.last[bucket] = &rec;

            if (rects) rects->push_back(Rect(drawX, drawY, rec.mSource.mWidth, rec.mSource.mHeight));
            furthest = std::max(furthest, pen + advance + kerning);
        }
        pen = furthest;
    }
    if (width) *width = ClampToInt(pen - x);

    const Color saved = g->GetColor();
    // Recorded for a comparison of paintings, the text is one drawing.
    auto* fingerprint = dynamic_cast<DrawFingerprint*>(g->mDestImage);
    if (fingerprint) fingerprint->OpenGroup();
    for (size_t bucket = lowest; bucket <= highest; ++bucket) {
        GlyphDrawRecord* head = r.first[bucket];
        r.first[bucket] = r.last[bucket] = nullptr;
        for (GlyphDrawRecord* rec = head; rec; rec = rec->mNext) {
            const DrawMode mode = g->GetDrawMode();
            if (rec->mDrawMode != -1) g->SetDrawMode(rec->mDrawMode);
            g->SetColor(rec->mColor);
            if (rec->mImage) g->DrawImageRegion(rec->mImage, rec->mX, rec->mY, rec->mSource);
            g->SetDrawMode(mode);
        }
    }
    if (fingerprint) fingerprint->CloseGroup();
    g->SetColor(saved);
    g->SetTintImages(tint);
}

}  // namespace Tovi
