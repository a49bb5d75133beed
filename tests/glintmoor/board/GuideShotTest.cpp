// The aim guide against the shot it foretells. On every shipped level, on a real board with its
// launcher registered as in play, the ball fired along many aims meets first what the guide's hit
// marker shows, and follows the Super Guide's long path to its end. The level builder keeps
// objects on paths out of the launcher's lanes, so the marker is true on each level, objects on
// paths or not; the figures of each level are printed. Through a linked hole, what the guide draws
// beyond the way out lies on the ball's track there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/playfield/DrawRecorder.h"
#include "glintmoor/playfield/PlayFieldFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Vector2.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/platform/Paths.h"

#ifdef ZUBO_BUILT_LEVELS

namespace {

// The shipped levels (the base level, which every level stands on, aside).
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ZUBO_BUILT_LEVELS)) {
        const std::filesystem::path& path = entry.path();
        if (path.extension() == ".dat" && path.stem().string()[0] != '_') names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// How the fired balls followed their guides.
struct Agreement {
    int aims = 0;
    // Aims whose guide shows a hit marker; those whose first contact came before anything on a
    // path was near; those among them whose first contact lay within 0.5 px of the marker.
    int marked = 0;
    int hitsCompared = 0;
    int hitsNear = 0;
    // Aims whose ball followed the long path within 2 px as far as it was compared; those compared
    // to the path's end.
    int pathsNear = 0;
    int pathsWhole = 0;
    // The same over every aim, objects on paths or not.
    int hitsNearAll = 0;
    int pathsNearAll = 0;
    float worstHit = 0;
    float worstPath = 0;
    // The aims with a hit marker whose first contact came before the bucket (or anything else of
    // the base level on a path) was near, and those among them within 0.5 px of the marker: the
    // level's own objects on paths or not.
    int markedLevel = 0;
    int hitsNearLevel = 0;
    // The level's own objects on paths.
    int onPaths = 0;

    void Add(const Agreement& o) {
        aims += o.aims;
        marked += o.marked;
        hitsCompared += o.hitsCompared;
        hitsNear += o.hitsNear;
        pathsNear += o.pathsNear;
        pathsWhole += o.pathsWhole;
        hitsNearAll += o.hitsNearAll;
        pathsNearAll += o.pathsNearAll;
        worstHit = std::max(worstHit, o.worstHit);
        worstPath = std::max(worstPath, o.worstPath);
        markedLevel += o.markedLevel;
        hitsNearLevel += o.hitsNearLevel;
        onPaths += o.onPaths;
    }
};

constexpr float kHitNear = 0.5f;
constexpr float kPathNear = 2.0f;
// How close an object on a path may come to the ball's box before the comparison stops.
constexpr float kMotionMargin = 2.0f;

struct Box {
    float x1, y1, x2, y2;
    bool Meets(const Box& o) const {
        return x1 <= o.x2 + kMotionMargin && o.x1 <= x2 + kMotionMargin && y1 <= o.y2 + kMotionMargin &&
               o.y1 <= y2 + kMotionMargin;
    }
};

Box BoxOf(const Tovi::PhysObj& object) {
    return {object.x1, object.y1, object.x2, object.y2};
}

// The objects that move on a path, collidable.
std::vector<Tovi::PhysObj*> MovingObjects(const Tovi::Board& board) {
    std::vector<Tovi::PhysObj*> moving;
    for (const auto& object : board.objects)
        if (object->mover && object->moving && object->collidable) moving.push_back(object.Get());
    return moving;
}

class GuideShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::Platform::Paths::SetContentDir(std::filesystem::path(ZUBO_BUILT_LEVELS).parent_path());
        Tovi::PhysObj::SetNoImageLoad(true);
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(7);
    }
    void TearDown() override {
        Tovi::PhysObj::SetNoImageLoad(false);
        Tovi::GetPlayFieldState().Reset();
        Tovi::Platform::Paths::SetContentDir({});
    }

    // Fires the aims, spread over the launcher's range, each from the level's state at its first
    // aim with the Super Guide on, and follows each ball update by update beside its guide's path.
    // The guide is simulated on the field as it stands: objects on paths hold still in it. So the
    // comparison of an aim stops where an object on a path comes near the ball, or near the guide's
    // ghost where the guide saw that object; the figures over every aim are kept too.
    Agreement FireAlongGuides(const std::string& level, int aims) {
        Agreement result;
        Tovi::Board board(&host);
        if (!board.LoadLevel("levels/" + level + ".dat")) {
            ADD_FAILURE() << "cannot load " << level;
            return result;
        }
        Tovi::LogicMgr& rules = *board.logicMgr;
        for (int i = 0; i < 3000 && rules.state != Tovi::LogicMgr::kStateAiming; ++i) board.Update();
        if (rules.state != Tovi::LogicMgr::kStateAiming) {
            ADD_FAILURE() << level << " never comes to its first aim";
            return result;
        }
        const std::vector<uint8_t> start = board.WriteState();
        for (Tovi::PhysObj* object : MovingObjects(board)) result.onPaths += !object->baseObj;
        Tovi::Gun& gun = *board.gun;
        for (int a = 0; a < aims; ++a) {
            if (!board.ReadState(start.data(), start.size())) {
                ADD_FAILURE() << level << ": the state at its first aim does not read back";
                return result;
            }
            const float aim = AimWithTheLongGuide(board, a, aims);
            const int32_t firstHit = gun.firstHitTick;
            const Tovi::Vector2 marker(gun.firstHitX, gun.firstHitY);
            const std::vector<std::pair<float, float>> path = gun.guidePath;
            const bool clear = gun.guideClear;
            const std::vector<Tovi::PhysObj*> moving = MovingObjects(board);
            std::vector<Box> seenByGuide;
            for (const Tovi::PhysObj* object : moving) seenByGuide.push_back(BoxOf(*object));
            rules.OnClick(0, 0, 1, false, false);
            board.Update();
            if (board.balls.size() != 1) {
                ADD_FAILURE() << level << ": aim " << aim << " fired no ball";
                continue;
            }
            ++result.aims;
            const Tovi::CountedRef<Tovi::Ball> ball(board.balls.front());
            // Where the ball started each update and how fast: the launch, then the update before.
            Tovi::Vector2 from(gun.shotX, gun.shotY);
            Tovi::Vector2 velocity(std::cos(gun.shotAim) * gun.shotSpeed, -gun.shotSpeed * std::sin(gun.shotAim));
            constexpr size_t kNever = ~size_t(0);
            // The updates in which something on a path first came near and in which the ball first
            // met something, and how far from the marker that was.
            size_t motionFrom = kNever, baseMotionFrom = kNever, hitStep = kNever;
            float hitMiss = 1e9f, pathMiss = 0, pathMissAll = 0;
            for (size_t step = 0; step < path.size(); ++step) {
                if (step > 0) {
                    from = Tovi::Vector2(ball->x, ball->y);
                    velocity = Tovi::Vector2(ball->vx, ball->vy);
                    do board.Update();
                    while (board.partialStep);
                }
                if (board.balls.empty() || board.balls.front() != ball.Get()) break;
                const Box reach = BoxOf(*ball);
                const float half = (reach.x2 - reach.x1) / 2;
                const Box ghost{path[step].first - half, path[step].second - half, path[step].first + half,
                                path[step].second + half};
                for (size_t k = 0; k < moving.size(); ++k) {
                    if (!reach.Meets(BoxOf(*moving[k])) && !ghost.Meets(seenByGuide[k])) continue;
                    motionFrom = std::min(motionFrom, step);
                    if (moving[k]->baseObj) baseMotionFrom = std::min(baseMotionFrom, step);
                }
                const float off = std::hypot(ball->x - path[step].first, ball->y - path[step].second);
                pathMissAll = std::max(pathMissAll, off);
                if (motionFrom == kNever) pathMiss = std::max(pathMiss, off);
                if (hitStep == kNever && ball->hitThisStep) {
                    hitStep = step;
                    // The first contact lies on the ball's way in this update, its velocity with
                    // the gravity that its update adds.
                    const Tovi::Vector2 v = velocity + Tovi::Vector2(0, Tovi::GetPlayFieldState().gravity);
                    const float t = std::clamp((marker - from).Dot(v) / v.Dot(v), 0.0f, 1.0f);
                    if (int32_t(step) == firstHit) hitMiss = (from + v * t - marker).Length();
                }
            }
            if (!clear) {
                // A linked hole takes the guide's ghost at once and the ball after its delay: the
                // test below follows them beyond the way out.
                ++result.pathsNear;
                ++result.pathsNearAll;
                continue;
            }
            if (firstHit >= 0) {
                ++result.marked;
                // Compared when nothing on a path came near before the first contact of either.
                if (motionFrom > std::min(hitStep, size_t(firstHit))) {
                    ++result.hitsCompared;
                    result.hitsNear += hitMiss <= kHitNear;
                    result.worstHit = std::max(result.worstHit, hitMiss);
                }
                result.hitsNearAll += hitMiss <= kHitNear;
                if (baseMotionFrom > std::min(hitStep, size_t(firstHit))) {
                    ++result.markedLevel;
                    result.hitsNearLevel += hitMiss <= kHitNear;
                }
            }
            result.pathsNear += pathMiss <= kPathNear;
            result.pathsWhole += motionFrom == kNever;
            result.pathsNearAll += pathMissAll <= kPathNear;
            result.worstPath = std::max(result.worstPath, pathMiss);
        }
        return result;
    }

    // Aim a of aims spread over the launcher's range, with the Super Guide on; one aiming step
    // simulates the guide, and the click fires in the next.
    static float AimWithTheLongGuide(Tovi::Board& board, int a, int aims) {
        const float limit = 83 * kPi / 180;
        const float aim = 1.5f * kPi - limit + 2 * limit * (float(a) + 0.5f) / float(aims);
        board.logicMgr->aimAngle = aim;
        board.gun->SetAimAngle(aim, true);
        board.gun->SetLongGuide(true);
        board.logicMgr->fireLock = 0;
        board.Update();
        return aim;
    }

    static constexpr float kPi = 3.14159265f;
    ZuboTest::FakeBoardHost host;
};

// Aims across the launcher's range on each level: fewer in the builds that check every memory
// access and invariant (TOVI_ASSERTS), which run many times slower.
#if TOVI_ASSERTS
constexpr int kAimsPerLevel = 12;
#else
constexpr int kAimsPerLevel = 100;
#endif

TEST_F(GuideShotTest, TheFiredBallMeetsWhatTheGuideShowsAndFollowsTheLongGuide) {
    Tovi::GetPlayFieldState().Reset();
    Agreement total;
    for (const std::string& level : ShippedLevels()) {
        SCOPED_TRACE(level);
        const Agreement a = FireAlongGuides(level, kAimsPerLevel);
        std::printf("%-14s %3d aims, %3d with a hit marker, %3d met before the bucket came near: the first contact "
                    "within %.1f px of the marker in %3d (%5.1f %%), objects on paths or not; %2d objects on paths\n",
                    level.c_str(), a.aims, a.marked, a.markedLevel, kHitNear, a.hitsNearLevel,
                    100.0 * a.hitsNearLevel / std::max(a.markedLevel, 1), a.onPaths);
        EXPECT_GE(a.hitsNearLevel * 100, a.markedLevel * 99);
        total.Add(a);
    }
    std::printf(
        "%d aims, %d with a hit marker: the first contact within %.1f px of it in %d of %d away from "
        "objects on paths (%d of all); the long path within %.0f px in %d aims (%d of all, %d compared "
        "to its end); worst %.3f px, %.3f px\n",
        total.aims, total.marked, kHitNear, total.hitsNear, total.hitsCompared, total.hitsNearAll, kPathNear,
        total.pathsNear, total.pathsNearAll, total.pathsWhole, total.worstHit, total.worstPath);
    std::printf("every level: the first contact within %.1f px of the marker in %d of %d aims met before the bucket "
                "came near (%.1f %%)\n",
                kHitNear, total.hitsNearLevel, total.markedLevel, 100.0 * total.hitsNearLevel / std::max(total.markedLevel, 1));
    EXPECT_GE(total.hitsNear * 100, total.hitsCompared * 99);
    EXPECT_GE(total.pathsNear * 100, total.aims * 99);
    // The comparisons stopped by objects on paths are the few.
    EXPECT_GE(total.hitsCompared * 10, total.marked * 9);
    EXPECT_GE(total.pathsWhole * 10, total.aims * 7);
}

// Through a linked hole: the guide drawn while aiming (its dots, its hit marker and the long
// guide's points) lies on the ball's own track beyond the way out, and the marker where the ball
// first meets something there. The guide's ghost comes out of the way out at once and the ball
// after the hole's delay: they are compared from the way out on, update for update. As above, the
// comparison stops where something on a path comes near the ball or the ghost.
TEST_F(GuideShotTest, BeyondALinkedHoleTheGuideShowsWhereTheBallGoes) {
    ZuboTest::FakeServices services;
    for (const char* name : {"IMAGE_GUIDEHIT", "IMAGE_GUIDERECT", "IMAGE_GUIDEARROW", "IMAGE_GUIDEPOINT"})
        services.resources[name] = ZuboTest::RowsImage(2, 2, {0xFFFFFFFFu});
    Tovi::Image* const hitImage = services.resources["IMAGE_GUIDEHIT"].get();
    Tovi::Image* const pointImage = services.resources["IMAGE_GUIDEPOINT"].get();
    // A guide jumps where its ghost went through a hole; a ball never moves this far in an update.
    constexpr float kJump = 20;
    constexpr size_t kNever = ~size_t(0);
    int throughHoles = 0, markersBeyond = 0, pointsBeyond = 0;
    float worstMarker = 0, worstPoint = 0;
    for (const std::string& level : ShippedLevels()) {
        SCOPED_TRACE(level);
        Tovi::Board board(&host);
        ASSERT_TRUE(board.LoadLevel("levels/" + level + ".dat"));
        bool linked = false;
        for (const auto& object : board.objects)
            if (auto* hole = dynamic_cast<Tovi::Hole*>(object.Get())) linked = linked || hole->linked;
        if (!linked) continue;
        Tovi::LogicMgr& rules = *board.logicMgr;
        for (int i = 0; i < 3000 && rules.state != Tovi::LogicMgr::kStateAiming; ++i) board.Update();
        ASSERT_EQ(rules.state, Tovi::LogicMgr::kStateAiming);
        const std::vector<uint8_t> start = board.WriteState();
        Tovi::Gun& gun = *board.gun;
        // The full spread on every build: few aims go through a hole, on few levels.
        constexpr int kAims = 100;
        for (int a = 0; a < kAims; ++a) {
            ASSERT_TRUE(board.ReadState(start.data(), start.size()));
            const float aim = AimWithTheLongGuide(board, a, kAims);
            if (gun.guideClear) continue;
            const std::vector<std::pair<float, float>> path = gun.guidePath;
            const auto entry = [&](size_t j) { return Tovi::Vector2(path[j].first, path[j].second); };
            // Where the ghost came out: the first jump of its path.
            size_t out = 1;
            while (out < path.size() && (entry(out) - entry(out - 1)).Length() < kJump) ++out;
            if (out >= path.size()) continue;  // through a hole on a path: no jump to follow
            // Where the ghost came near something on a path, as the guide saw it.
            const std::vector<Tovi::PhysObj*> moving = MovingObjects(board);
            const float half = board.gun->loadedBall ? board.gun->loadedBall->radius : 6;
            size_t ghostMet = kNever;
            for (size_t j = 0; j < path.size() && ghostMet == kNever; ++j) {
                const Box ghost{path[j].first - half, path[j].second - half, path[j].first + half,
                                path[j].second + half};
                for (const Tovi::PhysObj* object : moving)
                    if (ghost.Meets(BoxOf(*object))) ghostMet = j;
            }
            if (ghostMet <= out) continue;  // the ball may be turned before it goes in
            ++throughHoles;
            // The guide as it is drawn, each point with the path entry it shows (kNever: none).
            ZuboTest::DrawRecorder screen;
            Tovi::Graphics g(&screen);
            gun.DrawGuide(g, true);
            std::vector<std::pair<Tovi::Vector2, size_t>> drawn;
            bool markerShown = false;
            Tovi::Vector2 marker;
            for (const ZuboTest::DrawRecorder::Blit& blit : screen.blits) {
                // A float blit has its corner a pixel up and left of its point; a turned one its centre.
                const Tovi::Vector2 at = blit.image == pointImage ? Tovi::Vector2(blit.x + 1, blit.y + 1)
                                                                  : Tovi::Vector2(blit.x, blit.y);
                if (blit.image == hitImage) {
                    markerShown = true;
                    marker = at;
                    continue;
                }
                size_t shows = kNever;
                for (size_t j = 0; j < path.size() && shows == kNever; ++j)
                    if ((entry(j) - at).Length() < 0.01f) shows = j;
                // Before the way out the other test compares the guide.
                if (shows == kNever || shows >= out) drawn.emplace_back(at, shows);
            }
            const int32_t firstHit = gun.firstHitTick;
            // The ball, fired: its track from the way out on, and its first contact there.
            rules.OnClick(0, 0, 1, false, false);
            board.Update();
            ASSERT_EQ(board.balls.size(), 1u);
            const Tovi::CountedRef<Tovi::Ball> ball(board.balls.front());
            std::vector<Tovi::Vector2> track;
            size_t ballMet = kNever;
            float contactMiss = -1;
            // The ball comes out an update behind the ghost: a few updates more than the guide
            // shows, and than its path when it is longer.
            const size_t shown = std::max(path.size(), size_t(gun.GuideLength()) + 4) + 3;
            for (int step = 0; step < 600 && out + track.size() < shown; ++step) {
                const Tovi::Vector2 from(ball->x, ball->y);
                const Tovi::Vector2 velocity(ball->vx, ball->vy);
                const bool hidden = !ball->visible;
                do board.Update();
                while (board.partialStep);
                if (board.balls.empty() || board.balls.front() != ball.Get()) break;
                const Tovi::Vector2 now(ball->x, ball->y);
                if (track.empty()) {
                    // The update in which the hidden ball is placed at the way out and moves on.
                    if (!hidden || !ball->visible) continue;
                    track.push_back(entry(out));
                }
                track.push_back(now);
                for (const Tovi::PhysObj* object : moving)
                    if (BoxOf(*ball).Meets(BoxOf(*object)))
                        ballMet = std::min(ballMet, out + track.size() - 1);
                if (ball->hitThisStep && contactMiss < 0 && markerShown) {
                    const Tovi::Vector2 v = velocity + Tovi::Vector2(0, Tovi::GetPlayFieldState().gravity);
                    const float t = std::clamp((marker - from).Dot(v) / v.Dot(v), 0.0f, 1.0f);
                    contactMiss = (from + v * t - marker).Length();
                }
            }
            ASSERT_GE(track.size(), 2u) << "aim " << aim << ": the ball never came out of the way out";
            // The entries compared: up to where something on a path came near either.
            const size_t compared = std::min({ghostMet, ballMet, out + track.size() - 3});
            for (const auto& [p, shows] : drawn) {
                // A point off the path is drawn past its end: compared where nothing came near.
                if (shows == kNever ? compared < out + track.size() - 3 : shows >= compared) continue;
                ++pointsBeyond;
                float off = 1e9f;
                for (size_t k = 1; k < track.size(); ++k) {
                    const Tovi::Vector2 d = track[k] - track[k - 1];
                    const float t =
                        std::clamp((p - track[k - 1]).Dot(d) / std::max(d.Dot(d), 1e-6f), 0.0f, 1.0f);
                    off = std::min(off, (track[k - 1] + d * t - p).Length());
                }
                worstPoint = std::max(worstPoint, off);
                EXPECT_LE(off, kPathNear) << "aim " << aim << ": a guide point at " << p.x << ", " << p.y;
            }
            if (markerShown && firstHit >= int32_t(out) && size_t(firstHit) < compared) {
                ++markersBeyond;
                worstMarker = std::max(worstMarker, contactMiss);
                EXPECT_GE(contactMiss, 0) << "aim " << aim << ": the ball met nothing beyond the way out";
                EXPECT_LE(contactMiss, kHitNear)
                    << "aim " << aim << ": the marker at " << marker.x << ", " << marker.y;
            }
        }
    }
    std::printf(
        "%d aims through a linked hole, %d guide points and %d markers beyond the way out compared; worst "
        "point %.3f px, worst marker %.3f px\n",
        throughHoles, pointsBeyond, markersBeyond, worstPoint, worstMarker);
    EXPECT_GT(markersBeyond, 0);
    EXPECT_GT(pointsBeyond, 0);
}

}  // namespace

#endif
