#pragma once

#include <memory>

#include "glintmoor/playfield/BlendedImage.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

// The images that the play field draws from, prepared from the loaded resources once loading has
// finished and again when the colour-blind look is switched. The application owns one set and
// hands it out through GameServices; the pegs, bricks and the ball's shadow read it.
class PlayFieldImages {
public:
    static constexpr int kBrickCells = 8;
    // Eight peg cells, then the peg shadow.
    static constexpr int kPegImages = 9;
    static constexpr int kPegShadow = 8;
    static constexpr int kGlowRows = 2;
    static constexpr int kGlowSizes = 3;

    PlayFieldImages();
    PlayFieldImages(const PlayFieldImages&) = delete;
    PlayFieldImages& operator=(const PlayFieldImages&) = delete;
    virtual ~PlayFieldImages();

    // Deletes every prepared image.
    void Clear();

    // The eight cells of the brick strip, each an image of its own.
    std::unique_ptr<MemoryImage> mBrickCellImages[kBrickCells];
    // The resource's own image (the resource manager owns it).
    MemoryImage* mBrickGlowImage = nullptr;
    // Row 0 the fever star, row 1 its glow, each in three square sizes.
    std::unique_ptr<MemoryImage> mStarGlowImages[kGlowRows][kGlowSizes];
    // Entries 0..7 the cells of the peg strip, entry 8 the peg shadow.
    std::unique_ptr<BlendedImage> mPegBlendedImages[kPegImages];
    // True while the colour-blind pegs and bricks are chosen.
    bool mColourBlindMode = false;
};

}  // namespace Tovi
