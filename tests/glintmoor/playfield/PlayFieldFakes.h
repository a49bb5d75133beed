#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/TriangleRasterizer.h"
#include "support/QuietGameServices.h"

namespace ZuboTest {

// A new image of w x h pixels; row y of it is rowColours[y * rows / h] (one colour per cell row).
inline std::unique_ptr<Tovi::MemoryImage> RowsImage(int w, int h, const std::vector<uint32_t>& rowColours,
                                                    int columns = 1) {
    const int rows = int(rowColours.size());
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[size_t(y) * size_t(w) + size_t(x)] = rowColours[size_t(y * rows / h)];
    auto image = std::make_unique<Tovi::MemoryImage>();
    image->SetPixels(pixels.data(), w, h, true);
    image->mRows = rows;
    image->mColumns = columns;
    return image;
}

// The board services of a play field without a board: resource images by name and a set of
// prepared play-field images, installed for the object's lifetime.
class FakeServices : public QuietGameServices {
public:
    FakeServices() { Tovi::SetGameServices(this); }
    ~FakeServices() override { Tovi::SetGameServices(nullptr); }

    Tovi::PlayFieldImages* GetPlayFieldImages() override { return &images; }
    Tovi::Image* ResourceImage(std::string_view name) override {
        auto it = resources.find(std::string(name));
        return it == resources.end() ? nullptr : it->second.get();
    }

    std::map<std::string, std::unique_ptr<Tovi::MemoryImage>> resources;
    Tovi::PlayFieldImages images;
};

// A resting "movetoggle" shape of w x h at (x, y) on a back-and-forth path of period 100: each hit
// sends it along its path and throws debris.
inline Tovi::Poly* NewMoveToggle(float x, float y, float w, float h) {
    Tovi::Poly* gate = Tovi::Poly::PolyFromRect(x, y, w, h);
    gate->logic = "movetoggle";
    gate->EnsureMover();
    gate->mover->type = 2;
    gate->mover->radius = 30;
    gate->mover->period = 100;
    gate->moving = false;
    return gate;
}

// The opaque blue of brick cell i: far enough apart that filtering cannot blur one into another.
inline uint32_t BrickCellColour(int i) {
    return 0xFF000000u + 0x1Fu * uint32_t(i + 1);
}

// Whether every channel of a and b differs by at most 8 (what filtering may blend in).
inline bool ColourNear(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d > 8 || d < -8) return false;
    }
    return true;
}

// A brick sheet of eight 40 x 10 cells in the resources, its cells cut out (cell i opaque in
// BrickCellColour(i)) and a glow cell of 40 x 10 in 0xFF808080.
// The application registers the triangle span drawers that the brick images are drawn with.
inline void AddBrickImages(FakeServices& services) {
    Tovi::RegisterDefaultSpanDrawers();
    std::vector<uint32_t> colours;
    for (int i = 0; i < 8; ++i) colours.push_back(BrickCellColour(i));
    services.resources["IMAGE_BRICK"] = RowsImage(40, 80, colours);
    for (int i = 0; i < 8; ++i) services.images.mBrickCellImages[i] = RowsImage(40, 10, {colours[size_t(i)]});
    services.resources["IMAGE_BRICKGLOW"] = RowsImage(40, 10, {0xFF808080u});
    services.images.mBrickGlowImage = services.resources["IMAGE_BRICKGLOW"].get();
}

}  // namespace ZuboTest
