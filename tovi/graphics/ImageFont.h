#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "tovi/graphics/ActiveFontLayer.h"
#include "tovi/graphics/Font.h"

namespace Tovi {

class FontData;
class MemoryImage;
class ImageRegistry;

// The bitmap font of the game's texts: a point size, a scale and tags over a
// shared FontData. The layers whose point range and tags fit are the active
// layers; each draws its glyphs with its own colour transform, draw mode and
// order. Texts are bytes; every byte goes through the data's character map.
class ImageFont : public Font {
public:
    // Reads the descriptor; a descriptor that fails still gives a font
    // (with no layers): the creator checks GetFontData()->mLoaded.
    ImageFont(ImageRegistry* registry, const std::string& descriptorPath);
    // One layer from the image (not owned) and a file of character widths.
    ImageFont(MemoryImage* image, const std::string& metricsPath);
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int32_t MeasureText(const std::string& text) override;
    int32_t MeasureChar(char ch) override;
    // The largest advance over the active layers, kerning after previous
    // (0 for none) included.
    int32_t MeasureCharAfter(char ch, char previous) override;
    // The clip is the context's own.
    void RenderText(Graphics* g, int32_t x, int32_t y, const std::string& text, const Color& color,
                    const Rect& clip) override;
    Font* Clone() override;

    virtual void BuildActiveLayers();
    // Draws the text with its baseline at y; fills rects with the rectangle
    // of every glyph drawn and width with the advance of the whole text,
    // when given.
    virtual void RenderTextDetailed(Graphics* g, int32_t x, int32_t y, const std::string& text,
                                    const Color& color, const Rect& clip, std::vector<Rect>* rects,
                                    int32_t* width);
    virtual void SetPointSize(int32_t pointSize);
    virtual int32_t GetPointSize() { return mPointSize; }
    virtual void SetScale(double scale);
    virtual int32_t GetDefaultPointSize();
    // Tags are kept upper case; false when the font has the tag already.
    virtual bool AddTag(const std::string& tag);
    virtual bool RemoveTag(const std::string& tag);
    // Compares exactly: the tags are upper case.
    virtual bool HasTag(const std::string& tag);
    // The data's define of the name as text, or "".
    virtual std::string LookUpDefine(const std::string& name);
    virtual void EnsureActiveLayers();
    // The active layers, and what a software blit of the picture of the one
    // numbered layer builds on its first use, made now (see
    // MemoryImage::PrepareSoftwareBlits); false when there is no such layer.
    bool PrepareSoftwareBlits(size_t layer);

    FontData* GetFontData() const { return mFontData; }
    // The factor of an active layer: scale x point size / the layer's point size.
    double LayerFactor(const ActiveFontLayer& layer) const;

    // Glyph draws of one call at most; the rest of the text is left out.
    static constexpr int32_t kMaxGlyphDraws = 4096;

    FontData* mFontData = nullptr;
    int32_t mPointSize = 0;
    std::vector<std::string> mTags;
    bool mActiveLayersValid = false;
    // Shared with the font's copies: a change of size, scale or tags builds new ones.
    std::vector<std::shared_ptr<ActiveFontLayer>> mActiveLayers;
    double mScale = 1.0;

private:
    // What a text drawn at (0, 0) covers: the bounds of its glyphs' pictures and its advance.
    struct TextExtent {
        Rect bounds;
        int32_t width = 0;
    };

    void Start();
    // The extent of a text, kept for the texts drawn again and again (labels, numbers); the
    // renderer's layer factors are filled.
    const TextExtent& ExtentOf(const std::string& text);
    // A text that a fingerprint records, or that lies wholly outside the clip, is dealt with by
    // its extent alone, without its glyphs; false when it must be drawn glyph by glyph.
    bool TakenWhole(Graphics& g, int32_t x, int32_t y, const std::string& text, const Color& color,
                    int32_t* width);

    // Emptied whenever the active layers are built.
    std::unordered_map<std::string, TextExtent> mExtents;
};

}  // namespace Tovi
