#include "tools/levels/BaseLevel.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/playfield/Ball.h"
#include "tovi/core/AllocationTracker.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Poly.h"
#include "tools/content/data/BucketPictures.h"
#include "tools/levels/LevelBuilder.h"

namespace Levels {
namespace {

using Tovi::CountedRef;
using Tovi::PhysObj;
using Tovi::Vector2;

const Path kBucketPath{2, kBucketRadius, 0, kBucketPeriod, 0, 0};

CountedRef<PhysObj> Outline(const std::vector<Vector2>& points, uint32_t colour) {
    return CountedRef<PhysObj>(MakeOutline(points, colour));
}

CountedRef<PhysObj> Wall(float x) {
    CountedRef<PhysObj> wall(TOVI_NEW Tovi::Line(x, -200, x, 620));
    wall->visible = false;
    return wall;
}

// Switched off until the rules switch it on.
void Off(PhysObj& object) {
    object.collidable = false;
    object.visible = false;
}

// The outline drawn as its picture of "images/levels", centred on the outline's bounding box.
void Pictured(Tovi::Poly& outline, const char* image) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2& p : outline.points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    outline.imageName = image;
    outline.imageDx = (x0 + x1) / 2;
    outline.imageDy = (y0 + y1) / 2;
}

CountedRef<PhysObj> OnBucketPath(CountedRef<PhysObj> object, const std::string& id, int32_t subId = 0) {
    object->id = id;
    object->subId = subId;
    AttachPath(*object, kBucketPath, object->X(), object->Y());
    return object;
}

}  // namespace

std::vector<CountedRef<PhysObj>> MakeBaseLevel() {
    std::vector<CountedRef<PhysObj>> base;
    base.push_back(Wall(2));
    base.push_back(Wall(648));

    namespace Bucket = Content::Bucket;
    const float cx = 325, y = kBucketY;
    const auto at = [&](double dx, double dy) { return Vector2(cx + float(dx), y + float(dy)); };
    // The bucket: the hole that catches, a body that is only shown, two rims that only collide.
    auto* hole = TOVI_NEW Tovi::Hole();
    hole->SetSize(70, 14);
    hole->MoveTo(cx, y + 4);
    base.push_back(OnBucketPath(CountedRef<PhysObj>(hole), "freeball"));
    Tovi::Poly* bodyOutline = MakeOutline({at(-Bucket::kMouthHalfWidth, Bucket::kMouthY),
                                           at(Bucket::kMouthHalfWidth, Bucket::kMouthY),
                                           at(Bucket::kFloorHalfWidth, Bucket::kFloorY),
                                           at(-Bucket::kFloorHalfWidth, Bucket::kFloorY)},
                                          0x3A6FB0);
    Pictured(*bodyOutline, Bucket::kBodyImage);
    CountedRef<PhysObj> body(bodyOutline);
    // Drawn over the ball; the ball falls through it into the hole.
    body->foreground = true;
    body->collidable = false;
    base.push_back(OnBucketPath(body, "freeball"));
    // The rims lie under the body's picture: they only collide.
    for (float side : {-1.0f, 1.0f}) {
        CountedRef<PhysObj> rim = Outline({{cx + side * 44, y - 8},
                                           {cx + side * float(Bucket::kRimHalfWidth), y - 8},
                                           {cx + side * 44, y + 14},
                                           {cx + side * 38, y + 14}},
                                          0x3A6FB0);
        rim->visible = false;
        base.push_back(OnBucketPath(rim, "freeball"));
    }
    // The lid over the bucket while a pass-through power runs.
    CountedRef<PhysObj> cover =
        Outline({{cx - 52, y - 14}, {cx + 52, y - 14}, {cx + 52, y - 8}, {cx - 52, y - 8}}, 0xC8A040);
    Off(*cover);
    base.push_back(OnBucketPath(cover, "freeballcover"));
    // The pyramid on the bucket: shown (sub-id 1) and solid (sub-id 2).
    const std::vector<Vector2> pyramid = {at(-Bucket::kPyramidHalfWidth, Bucket::kPyramidBaseY),
                                          at(0, Bucket::kPyramidApexY),
                                          at(Bucket::kPyramidHalfWidth, Bucket::kPyramidBaseY)};
    for (int32_t subId : {1, 2}) {
        Tovi::Poly* outline = MakeOutline(pyramid, 0xD07A30);
        if (subId == 1) Pictured(*outline, Bucket::kPyramidImage);
        CountedRef<PhysObj> part(outline);
        Off(*part);
        base.push_back(OnBucketPath(part, "bumperhole", subId));
    }
    // The fever holes wait below the field, standing until the rules slide them up into it
    // (phase 0.5), each drawn as a bonus hole under its score's label.
    const int32_t scores[5] = {10000, 50000, 100000, 50000, 10000};
    for (int i = 0; i < 5; ++i) {
        auto* fever = TOVI_NEW Tovi::Hole();
        fever->SetSize(116, 30);
        fever->MoveTo(65 + 130 * float(i), 572);
        fever->id = "fever";
        fever->subId = i + 1;
        fever->score = scores[i];
        fever->imageName = kBonusHoleImage;
        Off(*fever);
        AttachPath(*fever, Path{7, 0, -36, 100, 0, float(M_PI)}, fever->X(), fever->Y());
        fever->moving = false;
        base.emplace_back(fever);
    }
    // The flippers lie low in the bottom corners and rise at phase 0.5.
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = side < 0 ? 14 : 636;
        const float x1 = x0 - side * 70;
        CountedRef<PhysObj> flipper =
            Outline(side < 0 ? std::vector<Vector2>{{x0, 470}, {x1, 490}, {x1, 498}, {x0, 482}}
                             : std::vector<Vector2>{{x1, 490}, {x0, 470}, {x0, 482}, {x1, 498}},
                    0xE0E0E8);
        flipper->id = "flipper";
        Off(*flipper);
        AttachPath(*flipper, Path{7, 0, -12, 40, 0, float(M_PI)}, flipper->X(), flipper->Y());
        flipper->moving = false;
        base.push_back(flipper);
    }
    for (auto& object : base) object->baseObj = true;
    return base;
}

}  // namespace Levels
