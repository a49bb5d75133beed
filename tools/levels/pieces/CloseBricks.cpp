/*
 * Passes the arc to BrickArc with the pixel gap as degrees: 3.4 at radius 100 is about 1.95.
 */
#include "tools/levels/pieces/CloseBricks.h"

#include <cmath>

#include "tools/levels/Shapes.h"

namespace Levels {

void CloseBrickArc(LevelBuilder& b, float cx, float cy, float r, float a0, float a1, int count, float thickness) {
    BrickArc(b, cx, cy, r, a0, a1, count, kCloseBrickGap / r / kDeg, thickness);
}

}  // namespace Levels
