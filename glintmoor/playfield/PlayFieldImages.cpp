/*
 * Starts the image set empty and releases it through Clear, which the destructor shares.
 */
#include "glintmoor/playfield/PlayFieldImages.h"

namespace Tovi {

PlayFieldImages::PlayFieldImages() = default;

PlayFieldImages::~PlayFieldImages() {
    Clear();
}

void PlayFieldImages::Clear() {
    for (auto& cell : mBrickCellImages) cell.reset();
    // Only the pointer is dropped, because this image is not owned here.
    mBrickGlowImage = nullptr;
    for (auto& row : mStarGlowImages)
        for (auto& glow : row) glow.reset();
    for (auto& peg : mPegBlendedImages) peg.reset();
}

}  // namespace Tovi
