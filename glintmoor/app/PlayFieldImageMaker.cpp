#include "glintmoor/app/PlayFieldImageMaker.h"

#include <memory>

#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/ResourceManager.h"

namespace Tovi {

namespace {

// A new memory image of rect's size holding that part of source exactly, with source's cell
// layout. The part that lies outside source stays transparent: a strip declaring fewer cells than
// are cut gives empty cells, never a read past its pixels.
std::unique_ptr<MemoryImage> CopyRegion(MemoryImage& source, const Rect& rect) {
    auto copy = std::unique_ptr<MemoryImage>(TOVI_NEW MemoryImage());
    copy->SetSize(rect.mWidth, rect.mHeight);
    CopyPixels(source, rect, *copy, 0, 0);
    copy->CopyCellLayout(source);
    return copy;
}

// The width of peg cells that get a border, and the bordered strip's size.
constexpr int kPegCell = 20;
constexpr int kBorderedCell = 22;
constexpr int kPegCells = 8;

}  // namespace

PlayFieldImageMaker::PlayFieldImageMaker(ResourceManager& manager, PlayFieldImages& images)
    : mManager(manager), mImages(images) {}

void PlayFieldImageMaker::CutBrickImages() {
    MemoryImage* source = mImages.mColourBlindMode ? IMAGE_BRICKCB : IMAGE_BRICK;
    for (int i = 0; i < PlayFieldImages::kBrickCells; ++i) {
        mImages.mBrickCellImages[i].reset();
        if (!source) continue;
        const int h = source->GetCellHeight();
        mImages.mBrickCellImages[i] = CopyRegion(*source, Rect(0, i * h, source->GetWidth(), h));
    }
    mImages.mBrickGlowImage = IMAGE_BRICKGLOW;
}

void PlayFieldImageMaker::MakePegImages() {
    const bool colourBlind = mImages.mColourBlindMode;
    MemoryImage* source = colourBlind ? IMAGE_BALLPEGCB : IMAGE_BALLPEG;
    if (source && M(1) != 0 && source->GetWidth() == kPegCell) {
        auto bordered = std::unique_ptr<MemoryImage>(TOVI_NEW MemoryImage());
        bordered->SetSize(kBorderedCell, kBorderedCell * kPegCells);
        bordered->CopyCellLayout(*source);
        bordered->mFileName = source->mFileName;
        // Each cell on a transparent ground: the pixels go over unchanged.
        for (int i = 0; i < kPegCells; ++i)
            CopyPixels(*source, Rect(0, kPegCell * i, kPegCell, kPegCell), *bordered, 1,
                       1 + kBorderedCell * i);
        source = bordered.get();
        // The manager owns the bordered strip from here on and releases the old one.
        ReplaceImageById(mManager, colourBlind ? IMAGE_BALLPEGCB_ID : IMAGE_BALLPEG_ID, bordered.release());
    }
    for (int i = 0; i < kPegCells; ++i) {
        mImages.mPegBlendedImages[i].reset();
        if (!source) continue;
        const int h = source->GetHeight() / kPegCells;
        mImages.mPegBlendedImages[i] = std::make_unique<BlendedImage>();
        mImages.mPegBlendedImages[i]->SetSource(source, Rect(0, i * h, source->GetWidth(), h));
    }
    auto& shadow = mImages.mPegBlendedImages[PlayFieldImages::kPegShadow];
    shadow = std::make_unique<BlendedImage>();
    shadow->SetSourceImage(IMAGE_PEGSHADOW);
}

void PlayFieldImageMaker::MakeGlowImages() {
    const int sizes[PlayFieldImages::kGlowSizes] = {M(20), M(30), M(40)};
    MemoryImage* sources[PlayFieldImages::kGlowRows] = {IMAGE_FEVERSTAR, IMAGE_FEVERGLOWSTAR};
    for (int row = 0; row < PlayFieldImages::kGlowRows; ++row) {
        for (int k = 0; k < PlayFieldImages::kGlowSizes; ++k) {
            auto& glow = mImages.mStarGlowImages[row][k];
            glow.reset();
            const int s = sizes[k];
            glow.reset(TOVI_NEW MemoryImage());
            glow->SetSize(s, s);
            glow->ForceAlphaFlags(true, true);
            if (MemoryImage* source = sources[row]) {
                Graphics g(glow.get());
                g.SetQuickStretch(false);
                g.DrawImageRegionStretched(source, Rect(0, 0, s, s),
                                           Rect(0, 0, source->GetWidth(), source->GetHeight()));
            }
        }
    }
}

bool PlayFieldImageMaker::SetColourBlindMode(bool on) {
    if (mImages.mColourBlindMode == on) return false;
    mImages.mColourBlindMode = on;
    CutBrickImages();
    MakePegImages();
    return true;
}

}  // namespace Tovi
