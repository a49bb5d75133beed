/*
 * Computes the vertical slide of a dialog and lays out the chain it hangs from. No state is kept:
 * the caller holds y and feeds each result of Advance into the next call. SegmentTops is the one
 * source of the segments' heights and PlaceChain of the places across, so the painting and the two
 * area queries agree.
 */
#include "glintmoor/board/DialogSlide.h"

#include <algorithm>
#include <cstdlib>

#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"

namespace Tovi {

DialogSlide::Step DialogSlide::Advance(int y, int target, int direction, int overshoot, bool fixedSpeed) {
    const int effective = target + (direction > 0 ? overshoot : 0);
    // A step is a fifth of the remaining distance, held between 10 and 40 pixels: 300 away moves
    // 40, 120 away moves 24, 30 away moves 10. Without the lower bound the last few pixels would
    // give steps of 0.
    int step = ClampInt(std::abs(y - effective) / std::max(1, int(M(5))), int(M(10)), int(M(40)));
    if (fixedSpeed) step = M(40);
    Step next;
    if (direction < 0) {
        next.y = y - step;
        next.arrived = next.y <= effective;
    } else {
        next.y = y + step;
        next.arrived = next.y >= effective;
    }
    // Takes back what the last step went too far.
    if (next.arrived) next.y = effective;
    return next;
}

std::vector<int> DialogSlide::SegmentTops(int dialogY, int spacing, const Image* connector,
                                          const Image* segment) {
    std::vector<int> tops;
    if (!connector || !segment) return tops;
    // A spacing of 0 or less would keep the loop below from ending.
    spacing = std::max(1, spacing);
    // With dialogY 100, spacing 45, connector height 40 and segment height 50 the tops are -64 and
    // -109; the next, -154, would end 4 pixels above the screen.
    for (int s = M(6) - connector->GetHeight() - M(30); dialogY + segment->GetHeight() + s >= 0; s -= spacing)
        tops.push_back(s);
    return tops;
}

namespace {

// Where the segments and the bracket go across a dialog of the width, and the bracket's top.
struct ChainPlace {
    int segmentX, connectorX, connectorY;
};
ChainPlace PlaceChain(int width, const Image* connector, const Image* segment) {
    return {M(0) + (width - segment->GetWidth()) / 2, M(0) + (width - connector->GetWidth()) / 2,
            M(6) - connector->GetHeight()};
}

}  // namespace

void DialogSlide::PaintChain(Graphics* g, int width, int dialogY, int spacing, Image* connector,
                             Image* segment) {
    if (!connector || !segment) return;
    const ChainPlace place = PlaceChain(width, connector, segment);
    for (int top : SegmentTops(dialogY, spacing, connector, segment)) g->DrawImage(segment, place.segmentX, top);
    g->DrawImage(connector, place.connectorX, place.connectorY);
}

Rect DialogSlide::ChainArea(int width, int dialogY, int spacing, const Image* connector, const Image* segment) {
    if (!connector || !segment) return Rect();
    const ChainPlace place = PlaceChain(width, connector, segment);
    const int bottom = place.connectorY + connector->GetHeight();
    int top = place.connectorY;
    for (int segmentTop : SegmentTops(dialogY, spacing, connector, segment)) top = std::min(top, segmentTop);
    const int left = std::min(place.segmentX, place.connectorX);
    const int right = std::max(place.segmentX + segment->GetWidth(), place.connectorX + connector->GetWidth());
    return Rect(left, top, right - left, bottom - top);
}

Rect DialogSlide::LinksArea(int width, int dialogY, int spacing, const Image* connector,
                            const Image* segment) {
    const Rect chain = ChainArea(width, dialogY, spacing, connector, segment);
    // An empty area here means a missing picture, and PlaceChain reads both.
    if (chain.mWidth <= 0) return Rect();
    const ChainPlace place = PlaceChain(width, connector, segment);
    return Rect(place.segmentX, chain.mY, segment->GetWidth(), place.connectorY - chain.mY);
}

}  // namespace Tovi
