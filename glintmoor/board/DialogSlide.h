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
    // The bounds of a dialog of the size hung beside a box at the top of the field (the character's
    // figure over the board), its top at top or lower: its chain runs down right of the box, and the
    // dialog hangs low enough for the chain's bracket to pass below the box unless that would take
    // its foot past bottom. Then it keeps its top and hangs far enough right for a bracket of that
    // width to clear the box. It stays inside the field.
    static Rect HangBeside(const Rect& box, const Rect& field, int width, int height, int top, int bottom,
                           int bracketWidth);
};

}  // namespace Tovi
