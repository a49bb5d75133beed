/*
 * Holds one picture in whichever form is at hand: 32-bit pixels, a palette with indices, values in
 * the display's format, or display textures. GetPixels turns the other forms back into 32-bit
 * pixels, and the Make functions build the caches that software drawing reads. Code that writes
 * into the pixels has to call PixelsChanged, which drops the derived caches and asks for a new
 * alpha analysis. Where a function drops a cache that may be the only holder of the picture, it
 * calls GetPixels first.
 */
#include "tovi/graphics/MemoryImage.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/NativeDisplay.h"

namespace Tovi {

namespace {

// Serves images with no display to ask; it is built once, on first use.
const NativeDisplay& DefaultFormat() {
    static const NativeDisplay format = NativeDisplay::Format8888();
    return format;
}

// Pixels all 0, or with overwrite not yet set: the caller sets every one.
std::unique_ptr<uint32_t[]> NewPixels(size_t count, bool overwrite = false) {
    // The extra word holds the guard after the last pixel, and gives even an empty image a block
    // that is not null.
    auto pixels = overwrite ? std::make_unique_for_overwrite<uint32_t[]>(count + 1)
                            : std::make_unique<uint32_t[]>(count + 1);
    pixels[count] = PIXEL_GUARD_WORD;
    return pixels;
}

// Multiplies each colour by alpha + 1 over 256, cuts it to the channel's width and leaves the
// alpha byte as it is. With 8 bits of red at shift 16, 0x80FF0000 gives 255 * 129 >> 8 = 128, so
// 0x80800000. The factor is at most 256, so the products fit in 32 bits.
uint32_t ToNative(uint32_t v, const NativeDisplay& f) {
    uint32_t m = (v >> 24) + 1;
    uint32_t red = ((((v & 0xFF0000) * m) >> 8) >> (24 - f.mRedBits) << f.mRedShift) & f.mRedMask;
    uint32_t green = ((((v & 0xFF00) * m) >> 8) >> (16 - f.mGreenBits) << f.mGreenShift) & f.mGreenMask;
    uint32_t blue = ((((v & 0xFF) * m) >> 8) >> (8 - f.mBlueBits) << f.mBlueShift) & f.mBlueMask;
    return red | green | blue | (v & 0xFF000000);
}

// Undoes ToNative for one channel, with some loss: red in 0x80800000 at alpha 128 comes back as
// 254, not 255. The divisor is alpha + 1, so alpha 0 does not divide by zero. The products fit in
// 32 bits as long as the mask lies below bit 24.
uint32_t FromNativeChannel(uint32_t v, uint32_t a, uint32_t mask, int32_t bits, int32_t shift) {
    uint32_t value = ((mask & (((v & mask) * 256) / (a + 1))) * 256) >> (bits + shift);
    return value & 0xFF;
}

// All partial alphas share class 2, so neighbours with different partial alphas still form one
// run.
int AlphaClass(uint32_t alpha) {
    return alpha == 0 ? 0 : (alpha == 255 ? 1 : 2);
}

// Per pixel, how many pixels from it to the right (itself included, at most
// 255) share its class: classOf(i) of the pixel at index i.
template <typename ClassOf>
void BuildRunLengths(uint8_t* out, int32_t width, int32_t height, ClassOf classOf) {
    for (int32_t y = 0; y < height; ++y) {
        const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width);
        int run = 0;
        int previous = -1;
        // Going from right to left, each pixel adds one to the run of its right neighbour: classes
        // 0 0 1 1 1 give 2 1 3 2 1. Runs do not cross rows, and -1 matches no class, so the last
        // pixel of a row starts at 1. In a row of 300 equal pixels the first 46 all hold 255.
        for (int32_t x = width - 1; x >= 0; --x) {
            const int c = classOf(row + static_cast<size_t>(x));
            run = c == previous ? std::min(run + 1, 255) : 1;
            previous = c;
            out[row + static_cast<size_t>(x)] = static_cast<uint8_t>(run);
        }
    }
}

}  // namespace

MemoryImage::MemoryImage() : MemoryImage(gImageRegistry) {}

MemoryImage::MemoryImage(ImageRegistry* registry) : mRegistry(registry) { JoinRegistry(); }

void MemoryImage::JoinRegistry() {
    if (mRegistry) mRegistry->AddMemoryImage(this);
}

// Copies the size and flags but no pixels or caches, and does not join the registry; the
// constructors that build on it join at their end. If one of them throws before that, the
// destructor still runs, and removing an image that is not in the set does no harm.
MemoryImage::MemoryImage(const MemoryImage& other, FieldsOnly)
    : Image(other),
      mChangeCount(other.mChangeCount),
      mTextureFlags(other.mTextureFlags),
      mForced(other.mForced),
      mHasTrans(other.mHasTrans),
      mHasAlpha(other.mHasAlpha),
      mVolatile(other.mVolatile),
      mReleasePixels(other.mReleasePixels),
      mPalettize(other.mPalettize),
      mAnalysisPending(other.mAnalysisPending),
      mRegistry(other.mRegistry) {}

MemoryImage::MemoryImage(const MemoryImage& other) : MemoryImage(other, FieldsOnly{}) {
    size_t n = PixelCount();
    if (other.mPixels) {
        mPixels = NewPixels(n, true);
        // One word more than the pixels, so the guard is copied too.
        std::memcpy(mPixels.get(), other.mPixels.get(), (n + 1) * sizeof(uint32_t));
    } else if (!other.mPalette) {
        // Made from whatever holds the picture; the other is left as it was.
        MemoryImage& source = const_cast<MemoryImage&>(other);
        // An image that can't give its pixels (a display surface without
        // software access) makes a copy without pixels.
        if (const uint32_t* made = source.GetPixels()) {
            mPixels = NewPixels(n, true);
            std::memcpy(mPixels.get(), made, n * sizeof(uint32_t));
        }
        // The pixels were made only for this copy. In this case GetPixels leaves the native cache
        // or the textures in place, so the other image still has its picture.
        source.mPixels.reset();
    }
    if (other.mPalette) {
        mPalette = std::make_unique<uint32_t[]>(256);
        std::memcpy(mPalette.get(), other.mPalette.get(), 256 * sizeof(uint32_t));
    }
    if (other.mPaletteIndices) {
        mPaletteIndices = std::make_unique_for_overwrite<uint8_t[]>(n);
        std::memcpy(mPaletteIndices.get(), other.mPaletteIndices.get(), n);
    }
    if (other.mNativeAlpha) {
        // For a palette image the native cache holds one value per palette entry, not one per
        // pixel.
        size_t count = other.mPalette ? 256 : n;
        mNativeAlpha = std::make_unique_for_overwrite<uint32_t[]>(count);
        std::memcpy(mNativeAlpha.get(), other.mNativeAlpha.get(), count * sizeof(uint32_t));
    }
    if (other.mRLAlpha) {
        mRLAlpha = std::make_unique_for_overwrite<uint8_t[]>(n);
        std::memcpy(mRLAlpha.get(), other.mRLAlpha.get(), n);
    }
    if (other.mRLAdditive) {
        mRLAdditive = std::make_unique_for_overwrite<uint8_t[]>(n);
        std::memcpy(mRLAdditive.get(), other.mRLAdditive.get(), n);
    }
    // Listed once whole: the set's walks may run on another thread.
    JoinRegistry();
}

// Makes a plain 32-bit copy: a palette is expanded and no cache is taken over. A block passed in
// must have room for PixelCount() + 1 values, because the guard is written after the last pixel.
MemoryImage::MemoryImage(const MemoryImage& other, std::unique_ptr<uint32_t[]> pixels)
    : MemoryImage(other, FieldsOnly{}) {
    const size_t n = PixelCount();
    // Called only once there is a picture to copy, so an image that can't give its pixels yields a
    // copy without any, and an unused block is freed.
    auto take = [&]() {
        mPixels = pixels ? std::move(pixels) : NewPixels(n, true);
        mPixels[n] = PIXEL_GUARD_WORD;
        return mPixels.get();
    };
    if (other.mPixels) {
        std::memcpy(take(), other.mPixels.get(), n * sizeof(uint32_t));
    } else if (other.mPalette && other.mPaletteIndices) {
        uint32_t* to = take();
        const uint32_t* table = other.mPalette.get();
        const uint8_t* indices = other.mPaletteIndices.get();
        for (size_t i = 0; i < n; ++i) to[i] = table[indices[i]];
    } else {
        // As the plain copy: from whatever holds the picture, the other left as it was.
        MemoryImage& source = const_cast<MemoryImage&>(other);
        if (const uint32_t* made = source.GetPixels()) std::memcpy(take(), made, n * sizeof(uint32_t));
        source.mPixels.reset();
    }
    JoinRegistry();
}

MemoryImage::~MemoryImage() {
    // Waits for the display lock, so a walk on another thread finishes with this image before its
    // members are destroyed.
    if (mRegistry) mRegistry->RemoveMemoryImage(this);
}

// The image's own registry comes first, then the global one. The result is never null, as the
// default format stands in when there is no display.
const NativeDisplay* MemoryImage::GetDisplayFormat() const {
    ImageRegistry* registry = mRegistry ? mRegistry : gImageRegistry;
    if (registry && registry->GetNativeDisplay()) return registry->GetNativeDisplay();
    return &DefaultFormat();
}

// Flags set by ForceAlphaFlags are left alone. A palette gives the same answer as its pixels,
// since its unused entries are opaque. With neither pixels nor palette the image counts as having
// transparent pixels and no partial alpha.
void MemoryImage::AnalyseAlpha() {
    if (!mAnalysisPending || mForced) return;
    mHasAlpha = 0;
    auto examine = [this](const uint32_t* values, size_t count) {
        mHasTrans = 0;
        for (size_t i = 0; i < count; ++i) {
            uint32_t a = values[i] >> 24;
            if (a == 0)
                mHasTrans = 1;
            else if (a != 255)
                mHasAlpha = 1;
        }
    };
    if (mPixels)
        examine(mPixels.get(), PixelCount());
    else if (mPalette)
        examine(mPalette.get(), 256);
    else
        mHasTrans = 1;
    mAnalysisPending = 0;
}

uint32_t* MemoryImage::GetNativeAlpha(const NativeDisplay* format) {
    return MakeNativeAlpha(format, nullptr);
}

// An existing cache is returned whatever format is asked for, so it has to be dropped when the
// display format changes. A block passed in must hold NativeAlphaCount() values.
uint32_t* MemoryImage::MakeNativeAlpha(const NativeDisplay* format, std::unique_ptr<uint32_t[]> block) {
    if (mNativeAlpha) return mNativeAlpha.get();
    // A copy of the layout: the loop's stores cannot change it, so it is read once.
    const NativeDisplay f = format ? *format : *GetDisplayFormat();
    // Done while the pixels or the palette are still here, because ReleasePixels drops the pixels
    // right after making this cache.
    AnalyseAlpha();
    const uint32_t* source;
    size_t count;
    if (mPalette) {
        source = mPalette.get();
        count = 256;
    } else {
        source = GetPixels();
        count = PixelCount();
    }
    auto cache = block ? std::move(block) : std::make_unique_for_overwrite<uint32_t[]>(count ? count : 1);
    for (size_t i = 0; i < count; ++i) cache[i] = ToNative(source[i], f);
    mNativeAlpha = std::move(cache);
    return mNativeAlpha.get();
}

uint8_t* MemoryImage::GetRLAlpha() {
    return MakeRLAlpha(nullptr);
}

uint8_t* MemoryImage::MakeRLAlpha(std::unique_ptr<uint8_t[]> block) {
    AnalyseAlpha();
    if (mRLAlpha) return mRLAlpha.get();
    auto runs = block ? std::move(block) : std::make_unique_for_overwrite<uint8_t[]>(RunCount());
    if (mPalette && mPaletteIndices) {
        const uint32_t* table = mPalette.get();
        const uint8_t* indices = mPaletteIndices.get();
        BuildRunLengths(runs.get(), mWidth, mHeight,
                        [&](size_t i) { return AlphaClass(table[indices[i]] >> 24); });
    } else {
        // The native cache serves as well as the pixels because ToNative keeps the alpha byte;
        // using it avoids rebuilding pixels that were released.
        const uint32_t* table = mNativeAlpha ? mNativeAlpha.get() : GetPixels();
        BuildRunLengths(runs.get(), mWidth, mHeight, [&](size_t i) { return AlphaClass(table[i] >> 24); });
    }
    mRLAlpha = std::move(runs);
    return mRLAlpha.get();
}

// Splits pixels into black and not black after conversion to the display format. A pixel of alpha
// 0 counts as black whatever its colour, since ToNative has already multiplied the colour by the
// alpha.
uint8_t* MemoryImage::GetRLAdditive(const NativeDisplay* format) {
    if (mRLAdditive) return mRLAdditive.get();
    const uint32_t* native = GetNativeAlpha(format);
    auto runs = std::make_unique_for_overwrite<uint8_t[]>(PixelCount() ? PixelCount() : 1);
    if (mPalette && mPaletteIndices) {
        const uint8_t* indices = mPaletteIndices.get();
        BuildRunLengths(runs.get(), mWidth, mHeight,
                        [&](size_t i) { return (native[indices[i]] & 0xFFFFFF) != 0 ? 1 : 0; });
    } else {
        BuildRunLengths(runs.get(), mWidth, mHeight, [&](size_t i) { return (native[i] & 0xFFFFFF) != 0 ? 1 : 0; });
    }
    mRLAdditive = std::move(runs);
    return mRLAdditive.get();
}

bool MemoryImage::PrepareSoftwareBlits() {
    return PrepareSoftwareBlits(BlitBlocks());
}

// True means that at least one cache was made now; false also covers an image that already has
// both and a 3D display, which needs neither.
bool MemoryImage::PrepareSoftwareBlits(BlitBlocks blocks) {
    if (mRegistry && mRegistry->Is3DAccelerated()) return false;
    if (mNativeAlpha && mRLAlpha) return false;
    // Blocks made for another size or form, such as before a change to a palette, are dropped
    // here, and the Make functions then allocate their own.
    if (blocks.nativeCount != NativeAlphaCount()) blocks.native.reset();
    if (blocks.runCount != RunCount()) blocks.runs.reset();
    if (!MakeNativeAlpha(GetDisplayFormat(), std::move(blocks.native))) return false;
    MakeRLAlpha(std::move(blocks.runs));
    return true;
}

size_t MemoryImage::NativeAlphaCount() const {
    return mPalette ? 256 : std::max<size_t>(PixelCount(), 1);
}

size_t MemoryImage::RunCount() const {
    return std::max<size_t>(PixelCount(), 1);
}

MemoryImage::BlitBlocks MemoryImage::BlitBlocks::Make(size_t nativeCount, size_t runCount) {
    BlitBlocks blocks;
    blocks.native = std::make_unique_for_overwrite<uint32_t[]>(nativeCount);
    blocks.nativeCount = nativeCount;
    blocks.runs = std::make_unique_for_overwrite<uint8_t[]>(runCount);
    blocks.runCount = runCount;
    // Written whole, so every page is in memory before the blocks are handed on.
    std::memset(blocks.native.get(), 0, nativeCount * sizeof(uint32_t));
    std::memset(blocks.runs.get(), 0, runCount);
    return blocks;
}

void MemoryImage::ReleasePixels() {
    // Set before the early returns, so that Reinitialise tries again after a display change even
    // if nothing can be released now.
    mReleasePixels = 1;
    bool is3D = mRegistry && mRegistry->Is3DAccelerated();
    if (is3D) {
        if (!mTextureGrid) return;
    } else {
        if (!mPixels && !mPaletteIndices) return;
        // Without 3D this cache becomes the only holder of the picture, so it has to exist before
        // the pixels go.
        GetNativeAlpha(GetDisplayFormat());
    }
    mPixels.reset();
    // Only textures replace the palette and indices. The native cache of a palette image has 256
    // values and is useless without the indices.
    if (mTextureGrid) {
        mPaletteIndices.reset();
        mPalette.reset();
    }
}

void MemoryImage::DeleteSoftwareCaches() {
    // Recovers the picture while the native cache that may be its only source still exists.
    if (!mPixels && !mPaletteIndices) GetPixels();
    mNativeAlpha.reset();
    mRLAdditive.reset();
    mRLAlpha.reset();
    mAlphaScaled.reset();
    mAddingSpans = {};
}

void MemoryImage::Delete3DCaches() {
    if (mRegistry) mRegistry->RemoveImageTexture(this);
}

void MemoryImage::DeleteAllCaches() {
    // Software caches go first: their removal may read the picture back from the textures, which
    // the next call drops.
    DeleteSoftwareCaches();
    Delete3DCaches();
}

void MemoryImage::Reinitialise() {
    // The palette comes before the release, as it is built from full pixels; pixels rebuilt from
    // the native cache could have lost precision.
    if (mPalettize) ConvertToPalette();
    if (mReleasePixels) ReleasePixels();
}

uint64_t MemoryImage::NextPixelsId() {
    static std::atomic<uint64_t> last{0};
    // The first id given is 1, and the atomic count keeps ids distinct between threads.
    return ++last;
}

// The new picture must already be in the pixels or the palette, because the caches are dropped
// here without being read back. Forced alpha flags outlast the change.
void MemoryImage::PixelsChanged() {
    ++mChangeCount;
    mPixelsId = NextPixelsId();
    mAnalysisPending = 1;
    mNativeAlpha.reset();
    mRLAlpha.reset();
    mRLAdditive.reset();
    mAlphaScaled.reset();
}

// The alpha runs stay, since alpha is the same in any format. The additive runs go, since a dark
// colour can become black in a narrower channel: an opaque 7 turns into 0 with 5 bits.
void MemoryImage::DeleteDisplayFormatCaches() {
    if (!mPixels && !mPaletteIndices) GetPixels();
    mNativeAlpha.reset();
    mRLAdditive.reset();
}

void MemoryImage::ClearPixels() {
    uint32_t* pixels = GetPixels();
    if (!pixels) return;
    std::fill(pixels, pixels + PixelCount(), 0u);
    PixelsChanged();
}

void MemoryImage::SetPixels(const uint32_t* pixels, int32_t width, int32_t height, bool analyse) {
    // The image's own pixels need no copying, and nothing is marked as changed; code that edited
    // them in place calls PixelsChanged itself.
    if (pixels && pixels == mPixels.get()) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    mPaletteIndices.reset();
    mPalette.reset();
    // Also when the size is the same but no 32-bit pixels are held (after SetSize,
    // ConvertToPalette or ReleasePixels).
    if (!mPixels || width != mWidth || height != mHeight) {
        mWidth = width;
        mHeight = height;
        // Without source pixels a new block starts as transparent black; when the held block
        // already has the right size, it keeps its contents.
        mPixels = NewPixels(PixelCount(), pixels != nullptr);
    }
    if (pixels) std::memcpy(mPixels.get(), pixels, PixelCount() * sizeof(uint32_t));
    mPixels[PixelCount()] = PIXEL_GUARD_WORD;
    PixelsChanged();
    if (analyse) AnalyseAlpha();
}

// Takes over the block without copying. It must not be null and must have room for width * height
// + 1 values, as the guard is written into the last one.
void MemoryImage::AdoptPixels(std::unique_ptr<uint32_t[]> pixels, int32_t width, int32_t height,
                              bool analyse) {
    mPaletteIndices.reset();
    mPalette.reset();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mPixels = std::move(pixels);
    mPixels[PixelCount()] = PIXEL_GUARD_WORD;
    PixelsChanged();
    if (analyse) AnalyseAlpha();
}

// Allocates nothing: the first GetPixels makes the block. Until the next analysis the image counts
// as having both transparent pixels and partial alpha.
void MemoryImage::SetSize(int32_t width, int32_t height) {
    mPixels.reset();
    mPalette.reset();
    mPaletteIndices.reset();
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    mHasTrans = 1;
    mHasAlpha = 1;
    PixelsChanged();
}

uint32_t* MemoryImage::GetPixels() {
    if (mPixels) return mPixels.get();
    size_t n = PixelCount();
    auto pixels = NewPixels(n);
    // The palette is tried before the native cache because it is exact, and because the cache of a
    // palette image has only 256 values and can't be read per pixel.
    if (mPalette && mPaletteIndices) {
        for (size_t i = 0; i < n; ++i) pixels[i] = mPalette[mPaletteIndices[i]];
        mPaletteIndices.reset();
        mPalette.reset();
        // This cache was indexed by palette entry, which no longer fits an image of plain pixels.
        mNativeAlpha.reset();
    } else if (mNativeAlpha) {
        const NativeDisplay& f = *GetDisplayFormat();
        for (size_t i = 0; i < n; ++i) {
            uint32_t v = mNativeAlpha[i];
            uint32_t a = v >> 24;
            uint32_t r = FromNativeChannel(v, a, f.mRedMask, f.mRedBits, f.mRedShift);
            uint32_t g = FromNativeChannel(v, a, f.mGreenMask, f.mGreenBits, f.mGreenShift);
            uint32_t b = FromNativeChannel(v, a, f.mBlueMask, f.mBlueBits, f.mBlueShift);
            pixels[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    } else if (mTextureGrid) {
        // The textures give the picture back when they hold the current one;
        // otherwise the pixels stay transparent black.
        ImageRegistry* registry = mRegistry ? mRegistry : gImageRegistry;
        if (registry) registry->ReadBackImageTextures(this, pixels.get());
    }
    mPixels = std::move(pixels);
    return mPixels.get();
}

void MemoryImage::ForceAlphaFlags(bool hasTrans, bool hasAlpha) {
    // Turns the analysis off for this image; copies inherit the setting.
    mForced = 1;
    mHasTrans = hasTrans ? 1 : 0;
    mHasAlpha = hasAlpha ? 1 : 0;
}

void MemoryImage::SetVolatile(bool isVolatile) {
    mVolatile = isVolatile ? 1 : 0;
}

// On failure the 32-bit pixels stay in use, and the cleared flag keeps Reinitialise from trying
// again. The alpha runs remain valid, since they are counted per pixel and the picture is
// unchanged.
bool MemoryImage::ConvertToPalette() {
    AnalyseAlpha();
    if (mPalette) return true;
    const uint32_t* pixels = GetPixels();
    if (!pixels) return false;
    auto indices = std::make_unique<uint8_t[]>(PixelCount() ? PixelCount() : 1);
    auto palette = std::make_unique<uint32_t[]>(256);
    if (BuildPalette(pixels, mWidth, mHeight, indices.get(), palette.get())) {
        mPaletteIndices = std::move(indices);
        mPalette = std::move(palette);
        mPixels.reset();
        mNativeAlpha.reset();
        mPalettize = 1;
        return true;
    }
    mPalettize = 0;
    return false;
}

// Numbers colours in order of first appearance and keeps a list sorted by value only for
// searching. Pixels 5 5 3 5 give palette 5 3 and indices 0 0 1 0. The caller provides one index
// per pixel and 256 palette entries; after a failure both may be partly written.
bool BuildPalette(const uint32_t* pixels, int32_t width, int32_t height, uint8_t* indices,
                  uint32_t* palette) {
    struct Found {
        uint32_t value;
        uint8_t index;
    };
    std::vector<Found> sorted;
    sorted.reserve(256);
    int count = 0;
    size_t n = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    for (size_t i = 0; i < n; ++i) {
        uint32_t v = pixels[i];
        // Runs of one colour (transparent margins, flat fills) take the index
        // of the pixel before without a search.
        if (i > 0 && v == pixels[i - 1]) {
            indices[i] = indices[i - 1];
            continue;
        }
        // The search ends at the first value not below v, which is either the match or the place
        // to insert it.
        size_t lo = 0, hi = sorted.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (sorted[mid].value < v)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo < sorted.size() && sorted[lo].value == v) {
            indices[i] = sorted[lo].index;
            continue;
        }
        // Exactly 256 colours fit. The check comes before the writes, so the index can't wrap in
        // its byte and the palette is not overrun.
        if (count == 256) return false;
        sorted.insert(sorted.begin() + static_cast<std::ptrdiff_t>(lo),
                      Found{v, static_cast<uint8_t>(count)});
        palette[count] = v;
        indices[i] = static_cast<uint8_t>(count);
        ++count;
    }
    // Unused entries are opaque black, so that the alpha analysis of the palette
    // sees neither transparency nor partial alpha in them.
    for (int i = count; i < 256; ++i) palette[i] = 0xFF000000;
    return true;
}

}  // namespace Tovi
