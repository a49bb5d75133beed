#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "tovi/graphics/Image.h"

namespace Tovi {

class NativeDisplay;
class TextureGrid;
class ImageRegistry;

// Marks the word after the last pixel, so a sampler may read one word past the end.
constexpr uint32_t PIXEL_GUARD_WORD = 0x4BEEFADE;

// Texture flags, read by the texture layer.
constexpr uint32_t TEXTURE_MIN_SUBDIVIDE = 1;
constexpr uint32_t TEXTURE_64X64 = 2;
constexpr uint32_t TEXTURE_A4R4G4B4 = 4;
constexpr uint32_t TEXTURE_A8R8G8B8 = 8;

// An image whose content lives in ordinary memory: 32-bit ARGB pixels, or
// 8-bit indices into a palette of 256 colours. Around the content it keeps the
// caches that drawing needs (a premultiplied copy in the display layout and
// two run-length tables) and two alpha flags that choose the blitter.
class MemoryImage : public Image {
public:
    // In the registry of the run (gImageRegistry; none when there is none yet).
    MemoryImage();
    explicit MemoryImage(ImageRegistry* registry);
    MemoryImage(const MemoryImage& other);
    // A copy of the other's picture as 32-bit pixels, in the block given (width x height words and
    // one more, made beforehand; a new one when null), without the other's palette or drawing
    // tables: for a copy whose pixels are changed next.
    MemoryImage(const MemoryImage& other, std::unique_ptr<uint32_t[]> pixels);
    ~MemoryImage() override;

    // Drawing into the 32-bit pixels.
    void FillRect(const Rect* rect, const Color* color, DrawMode mode) override;
    void ClearRect(const Rect* rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color* color, DrawMode mode) override;
    void BlitImage(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                   DrawMode mode) override;
    void BlitImageFloat(Image* source, float x, float y, const Rect* src, const Rect* clip,
                        const Color* color, DrawMode mode) override;
    void BlitImageRotated(Image* source, float x, float y, const Rect* src, const Rect* clip,
                          const Color* color, DrawMode mode, double angle, float cx, float cy) override;
    void BlitImageStretched(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                            const Color* color, DrawMode mode, bool quick) override;
    void BlitImageMatrix(Image* source, float x, float y, const Matrix3x3* matrix, const Rect* clip,
                         const Color* color, DrawMode mode, const Rect* src, bool smooth) override;
    void BlitTexturedTriangles(Image* source, const TexturedVertex (*triangles)[3], int32_t count,
                               const Rect* clip, const Color* color, DrawMode mode, float tx, float ty,
                               bool smooth) override;

    // Pixels, palette and caches.
    virtual uint32_t* GetNativeAlpha(const NativeDisplay* format);
    virtual uint8_t* GetRLAlpha();
    virtual uint8_t* GetRLAdditive(const NativeDisplay* format);
    // Builds now what a plain software blit builds on its first use (the copy in
    // the display's layout and the alpha runs), so that first blit is no slower
    // than the next; nothing on a 3D display or when they are built already. True when it
    // built them now.
    bool PrepareSoftwareBlits();
    // Memory for those two tables, made elsewhere beforehand with every page touched: the first
    // touch of fresh pages is most of a large table's cost, and another thread can pay it.
    struct BlitBlocks {
        std::unique_ptr<uint32_t[]> native;
        size_t nativeCount = 0;
        std::unique_ptr<uint8_t[]> runs;
        size_t runCount = 0;
        static BlitBlocks Make(size_t nativeCount, size_t runCount);
    };
    // The sizes the tables need: entries of the display copy (a palette picture's 256) and bytes
    // of the runs.
    size_t NativeAlphaCount() const;
    size_t RunCount() const;
    // PrepareSoftwareBlits in those blocks; a block of another size than needed is not used.
    bool PrepareSoftwareBlits(BlitBlocks blocks);
    virtual void ReleasePixels();
    virtual void DeleteSoftwareCaches();
    virtual void Delete3DCaches();
    virtual void DeleteAllCaches();
    virtual void Reinitialise();
    uint64_t PixelsId() const override { return mPixelsId; }
    virtual void PixelsChanged();
    virtual void AnalyseAlpha();
    virtual void DeleteDisplayFormatCaches();
    virtual void ClearPixels();
    virtual void SetPixels(const uint32_t* pixels, int32_t width, int32_t height, bool analyse);
    // SetPixels without a copy: the image keeps the block, which holds
    // width x height pixels and one word more.
    void AdoptPixels(std::unique_ptr<uint32_t[]> pixels, int32_t width, int32_t height, bool analyse);
    virtual void SetSize(int32_t width, int32_t height);
    virtual uint32_t* GetPixels();
    virtual void ForceAlphaFlags(bool hasTrans, bool hasAlpha);
    virtual void SetVolatile(bool isVolatile);
    virtual bool ConvertToPalette();

    bool HasPixels() const { return mPixels != nullptr; }
    bool HasPalette() const { return mPalette != nullptr; }
    const uint32_t* GetPalette() const { return mPalette.get(); }
    const uint8_t* GetPaletteIndices() const { return mPaletteIndices.get(); }
    ImageRegistry* GetRegistry() const { return mRegistry; }

    // The display format of this image's registry; the 32-bit format when there is no display.
    const NativeDisplay* GetDisplayFormat() const;

    std::unique_ptr<uint32_t[]> mPixels;
    int32_t mChangeCount = 0;
    // Unique to this picture's pixels across all images of the run: a new
    // one for every image made and every change (an image made where another
    // was freed is not taken for it).
    uint64_t mPixelsId = NextPixelsId();
    static uint64_t NextPixelsId();
    TextureGrid* mTextureGrid = nullptr;
    uint32_t mTextureFlags = 0;
    std::unique_ptr<uint32_t[]> mPalette;
    std::unique_ptr<uint8_t[]> mPaletteIndices;
    uint8_t mForced = 0;
    uint8_t mHasTrans = 0;
    uint8_t mHasAlpha = 0;
    uint8_t mVolatile = 0;
    uint8_t mReleasePixels = 0;
    uint8_t mPalettize = 0;
    std::unique_ptr<uint32_t[]> mNativeAlpha;
    std::unique_ptr<uint8_t[]> mRLAlpha;
    std::unique_ptr<uint8_t[]> mRLAdditive;
    // Every pixel's colour channels scaled by its alpha ((c a) >> 8), alpha byte 0:
    // what an additive blit adds. Built on the first such blit of a non-volatile image.
    std::unique_ptr<uint32_t[]> mAlphaScaled;
    // With it, the column spans of each row that add anything: mHeight + 1
    // positions of each row's first span, then the spans' first and end columns.
    std::vector<uint32_t> mAddingSpans;
    uint8_t mAnalysisPending = 0;
    ImageRegistry* mRegistry = nullptr;

protected:
    // The smooth stretch of the source's src into dest, drawn over the clipped
    // destination cd of 32-bit ARGB rows (stride pixels apart; cd counts from
    // the first); opaque: the rows are opaque and stay so (their top byte is
    // not read). False when nothing was drawn.
    static bool StretchSmoothInto(MemoryImage* source, const Rect& dest, const Rect& src, const Rect& cd,
                                  uint32_t* rows, size_t stride, bool opaque);
    // The destination rows of a smooth stretch kept elsewhere: Begin(i) gives
    // the cd.mWidth ARGB pixels of the clipped destination's row i, End(i)
    // takes them back once drawn.
    class StretchRows {
    public:
        virtual uint32_t* Begin(int32_t row) = 0;
        virtual void End(int32_t row) = 0;

    protected:
        ~StretchRows() = default;
    };
    static bool StretchSmoothRows(MemoryImage* source, const Rect& dest, const Rect& src, const Rect& cd,
                                  StretchRows& rows, bool opaque);
    // An image of the registry that is not in its set yet: a derived image
    // joins once it is whole (JoinRegistry), since the main thread walks the
    // set (a display rebuild) while another thread may be making an image.
    struct NotListed {};
    MemoryImage(ImageRegistry* registry, NotListed) : mRegistry(registry) {}
    void JoinRegistry();

private:
    // The other's size, cells, flags and registry; no content.
    struct FieldsOnly {};
    MemoryImage(const MemoryImage& other, FieldsOnly);
    size_t PixelCount() const { return static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight); }
    // GetNativeAlpha and GetRLAlpha building into the block given (of the size needed), or into a
    // new one.
    uint32_t* MakeNativeAlpha(const NativeDisplay* format, std::unique_ptr<uint32_t[]> block);
    uint8_t* MakeRLAlpha(std::unique_ptr<uint8_t[]> block);
    void DrawLineNormal(double x1, double y1, double x2, double y2, const Color* color);
    void DrawLineAdditive(double x1, double y1, double x2, double y2, const Color* color);
    void BlitImageNormal(MemoryImage* source, int32_t x, int32_t y, const Rect& src, const Color& color);
    const uint32_t* GetAlphaScaled();
    void BlitImageAdditive(MemoryImage* source, int32_t x, int32_t y, const Rect& src, const Color& color);
    void StretchBlitQuick(MemoryImage* source, const Rect& cd, double sx, double sy, double sw, double sh,
                          const Color& color);
    void DrawTriangleStrip(MemoryImage* source, const TexturedVertex* vertices, int32_t count,
                           const Rect* clip, const Color* color, bool smooth, bool vertexColors);
};

// Gathers the distinct ARGB values of the pixels into the palette (at most 256)
// and the index of each pixel; false when there are more than 256.
bool BuildPalette(const uint32_t* pixels, int32_t width, int32_t height, uint8_t* indices, uint32_t* palette);

}  // namespace Tovi
