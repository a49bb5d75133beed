#include "tools/levels/LauncherLanes.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tools/levels/FieldLimits.h"
#include "tools/levels/Footprint.h"

namespace Levels {
namespace {

// Room kept beyond the ball's reach: the lanes of neighbouring aims lie a few pixels apart deep in
// the field, and a path is sampled once a tick.
constexpr float kLaneMargin = 2;
// At most this many ticks of a path are looked at, spread over its cycle.
constexpr int kMostPathSamples = 4096;

}  // namespace

LauncherLanes::LauncherLanes(const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& level,
                             const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& base, int aims)
    : lane(size_t(kWidth) * kHeight, 0), sums(size_t(kWidth + 1) * (kHeight + 1), 0) {
    Tovi::CollisionMgr mgr;
    for (const auto& object : base) {
        // The walls only: the bucket and the rest lie below the level's objects or start switched off.
        if (object->id.empty() && object->collidable) mgr.AddObject(object.Get());
    }
    for (const auto& object : level) {
        if (object->collidable && !Footprint::OnPath(*object)) mgr.AddObject(object.Get());
    }
    Tovi::Gun gun;
    gun.MoveTo(kLauncherX, kLauncherY);
    gun.collisionMgr = &mgr;
    const float reach = Tovi::GetPlayFieldState().defaultBallRadius + kLaneMargin;
    auto mark = [&](float px, float py, int aim) {
        const int x0 = std::max(0, int(std::floor(px - reach))), x1 = std::min(kWidth - 1, int(std::ceil(px + reach)));
        const int y0 = std::max(0, int(std::floor(py - reach))), y1 = std::min(kHeight - 1, int(std::ceil(py + reach)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float dx = float(x) + 0.5f - px, dy = float(y) + 0.5f - py;
                int16_t& at = lane[size_t(y) * kWidth + size_t(x)];
                if (at == 0 && dx * dx + dy * dy <= reach * reach) at = int16_t(aim + 1);
            }
        }
    };
    for (int i = 0; i < aims; ++i) {
        gun.SetAimAngle(LaunchAim(i, aims), true);
        gun.SimulateGuide();
        mark(gun.muzzleX, gun.muzzleY, i);
        // Up to and with the update of the first contact; with none, the whole flight.
        size_t end = gun.guidePath.size();
        if (gun.firstHitTick >= 0) end = std::min(end, size_t(gun.firstHitTick) + 1);
        for (size_t k = 0; k < end; ++k) mark(gun.guidePath[k].first, gun.guidePath[k].second, i);
    }
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            sums[size_t(y + 1) * (kWidth + 1) + size_t(x + 1)] = sums[size_t(y) * (kWidth + 1) + size_t(x + 1)] +
                                                                 sums[size_t(y + 1) * (kWidth + 1) + size_t(x)] -
                                                                 sums[size_t(y) * (kWidth + 1) + size_t(x)] + Marked(x, y);
        }
    }
}

int LauncherLanes::MarkedIn(int x0, int y0, int x1, int y1) const {
    auto at = [&](int x, int y) { return sums[size_t(y) * (kWidth + 1) + size_t(x)]; };
    return at(x1 + 1, y1 + 1) - at(x0, y1 + 1) - at(x1 + 1, y0) + at(x0, y0);
}

int LauncherLanes::AimCrossedBy(Tovi::PhysObj& object) const {
    if (!Footprint::OnPath(object)) return -1;
    for (const Footprint::Frame& frame : Footprint::Of(object, kMostPathSamples).frames) {
        const int x0 = std::max(0, int(std::floor(frame.minX))), x1 = std::min(kWidth - 1, int(std::ceil(frame.maxX)));
        const int y0 = std::max(0, int(std::floor(frame.minY))), y1 = std::min(kHeight - 1, int(std::ceil(frame.maxY)));
        if (x0 > x1 || y0 > y1 || MarkedIn(x0, y0, x1, y1) == 0) continue;
        int first = -1;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                if (!Marked(x, y) || frame.Distance(float(x) + 0.5f, float(y) + 0.5f) > 0) continue;
                const int aim = lane[size_t(y) * kWidth + size_t(x)] - 1;
                if (first < 0 || aim < first) first = aim;
            }
        }
        if (first >= 0) return first;
    }
    return -1;
}

}  // namespace Levels
