#pragma once

#include <vector>

#include "tovi/graphics/Rect.h"

namespace Tovi {

class Graphics;
class Image;

// The motion and the hanging chain that every skinned dialog shares, whether the screens make it or
// the board owns it: the vertical slide that moves a fixed step while far away and eases in for
// the last stretch, and the chain of segments running from a bracket above the dialog up off the
// top of the screen.
class DialogSlide {
public:
    // The target of a dialog that is not sliding.
    static constexpr int kNoSlide = -100000;

    struct Step {
        int y = 0;
        // The effective target was reached on this step.
        bool arrived = false;
    };
    // One tick of a slide from y toward target (plus the overshoot while moving down; direction 0
    // or above moves down). A fixed-speed step moves the full step whatever the distance.
    static Step Advance(int y, int target, int direction, int overshoot, bool fixedSpeed);

    // The y of each chain segment in the dialog's coordinates, for a dialog at dialogY: from just
    // above the bracket upward, while any part of the segment is on the screen. None without both
    // pictures.
    static std::vector<int> SegmentTops(int dialogY, int spacing, const Image* connector,
                                        const Image* segment);
    // The chain and then the bracket over it, centred on a dialog of the width at dialogY, drawn in
    // the dialog's coordinates.
    static void PaintChain(Graphics* g, int width, int dialogY, int spacing, Image* connector,
                           Image* segment);
    // The area the chain and its bracket cover, in the dialog's coordinates: from the top of the
    // highest segment down to the bracket's foot. Empty without both pictures.
    static Rect ChainArea(int width, int dialogY, int spacing, const Image* connector, const Image* segment);
    // The area of the chain's links above the bracket, in the dialog's coordinates: where the chain
    // of a dialog over the board passes behind the character's figure. Empty without both pictures.
    static Rect LinksArea(int width, int dialogY, int spacing, const Image* connector, const Image* segment);
};

}  // namespace Tovi
