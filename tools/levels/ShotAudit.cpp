#include "tools/levels/ShotAudit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tests/support/QuietBoardHost.h"
#include "tools/levels/FieldLimits.h"
#include "tovi/core/MersenneTwister.h"

namespace Levels {
namespace {

using Tovi::Ball;
using Tovi::CountedRef;
using Tovi::LogicMgr;
using Tovi::PhysObj;

// The rules take a ball whose stuck counter reaches this for a stuck one.
constexpr int32_t kStuckTicks = 50;
// The stuck timer's last step before it runs out (the rules then set it back to 500).
constexpr int32_t kTimerLastStep = 1499;
constexpr size_t kWedgeWindow = 30;
constexpr float kWedgeGain = 0.5f;
// Updates a level start may take to reach the aim, and a shot's end to come back to it.
constexpr int kSettleSteps = 6000;

// Updates the board until the rules reach a state the test accepts; false when none came.
template <typename Test>
bool UpdateUntil(Tovi::Board& board, Test test) {
    for (int i = 0; i < kSettleSteps; ++i) {
        if (test(board.logicMgr->state)) return true;
        board.Update();
    }
    return test(board.logicMgr->state);
}

// A new game of the level on the board, its colours dealt, the launcher loaded and aiming.
bool StartGame(Tovi::Board& board) {
    LogicMgr& rules = *board.logicMgr;
    rules.StartLevel(true, false, false);
    rules.SkipIntro();
    return UpdateUntil(board, [](int state) { return state == LogicMgr::kStateAiming; });
}

// One ball's watch within a shot: its recent places and speeds.
struct BallWatch {
    const Ball* ball = nullptr;
    std::vector<Tovi::Vector2> path;
    std::vector<float> speeds;

    // Whether the ball stayed within a pixel over the window while its speed grew.
    bool WedgedFaster(const Ball& b) {
        if (&b != ball) *this = {&b, {}, {}};
        path.emplace_back(b.x, b.y);
        speeds.push_back(std::sqrt(b.vx * b.vx + b.vy * b.vy));
        if (path.size() <= kWedgeWindow) return false;
        const size_t from = path.size() - 1 - kWedgeWindow;
        float moved = 0;
        for (size_t k = from + 1; k < path.size(); ++k) moved = std::max(moved, (path[k] - path[from]).Length());
        return moved < 1 && speeds.back() > speeds[from] + kWedgeGain;
    }
};

}  // namespace

void ShotAuditResult::Add(const ShotAuditResult& o) {
    shots += o.shots;
    unended += o.unended;
    caught += o.caught;
    rested += o.rested;
    if (timerEnded == 0 && o.timerEnded > 0) {
        timerAim = o.timerAim;
        timerX = o.timerX;
        timerY = o.timerY;
    }
    timerEnded += o.timerEnded;
    deepSteps += o.deepSteps;
    deepest = std::max(deepest, o.deepest);
    silentPasses += o.silentPasses;
    wedgedFast += o.wedgedFast;
    steps += o.steps;
}

std::string ShotAuditResult::Bytes() const {
    return std::string(reinterpret_cast<const char*>(this), sizeof *this);
}

ShotAuditResult ShotAuditResult::FromBytes(const std::string& bytes) {
    ShotAuditResult result;
    std::memcpy(&result, bytes.data(), std::min(bytes.size(), sizeof result));
    return result;
}

ShotAuditResult AuditShots(const std::vector<CountedRef<PhysObj>>& levelObjects,
                           const std::vector<CountedRef<PhysObj>>& baseObjects, const ShotAuditOptions& options) {
    // The board and its rules change the play field's program-wide values (object numbers, the
    // contact callback): what the caller had comes back at the end.
    const Tovi::PlayFieldState saved = Tovi::GetPlayFieldState();
    const bool savedNoImages = PhysObj::NoImageLoad();
    PhysObj::SetNoImageLoad(true);
    Tovi::SeedRandom(options.seed);
    ShotAuditResult result;
    {
        // Shots change what they touch (pegs light and pop, holes flash): they are fired at copies.
        std::vector<CountedRef<PhysObj>> level, base;
        Tovi::LevelFile::Read(Tovi::LevelFile::Write(levelObjects), level);
        Tovi::LevelFile::Read(Tovi::LevelFile::Write(baseObjects), base);
        ZuboTest::QuietBoardHost host;
        Tovi::Board board(&host);
        board.gameMode = 1;
        for (const auto& object : base) {
            object->baseObj = true;
            board.AddObject(object.Get());
        }
        std::vector<PhysObj*> stillPegs;
        for (const auto& object : level) {
            board.AddObject(object.Get());
            if (object->shapeKind == PhysObj::kShapeCircle && object->pegInfo && !object->mover)
                stillPegs.push_back(object.Get());
        }
        LogicMgr& rules = *board.logicMgr;
        std::set<PhysObj*> touched;
        BallWatch watch;
        for (int i = 0; i < options.aims; ++i) {
            ++result.shots;
            if (!StartGame(board)) {
                ++result.unended;
                continue;
            }
            rules.SetAimAngle(LaunchAim(i, options.aims));
            board.gun->SetAimAngle(rules.aimAngle, true);
            rules.OnClick(0, 0, 1, false, true);
            if (!UpdateUntil(board, [](int state) { return state != LogicMgr::kStateAiming; })) {
                ++result.unended;
                continue;
            }
            bool rested = false, timed = false, caught = false;
            int step = 0;
            for (; step < options.maxSteps && rules.state == LogicMgr::kStateBallInPlay; ++step) {
                const int32_t flight = rules.flightSteps;
                const Tovi::Vector2 at = board.balls.empty() ? Tovi::Vector2()
                                                             : Tovi::Vector2(board.balls.front()->x, board.balls.front()->y);
                board.Update();
                ++result.steps;
                if (flight == kTimerLastStep && rules.flightSteps <= 500) {
                    if (result.timerAim < 0) {
                        result.timerAim = i;
                        result.timerX = at.x;
                        result.timerY = at.y;
                    }
                    timed = true;
                }
                caught |= rules.bucketBallThisShot;
                touched.clear();
                for (const auto& [who, other] : board.collisionMgr->Contacts()) {
                    if (!other) continue;
                    touched.insert(other.Get());
                }
                for (Ball* ball : board.balls) {
                    rested |= ball->stuckTicks >= kStuckTicks;
                    if (!ball->collidable || !ball->visible) continue;
                    for (PhysObj* peg : stillPegs) {
                        if (!peg->collidable) continue;
                        const Ball& p = static_cast<const Ball&>(*peg);
                        const float dx = ball->x - p.x, dy = ball->y - p.y;
                        const float d = std::sqrt(dx * dx + dy * dy);
                        const float depth = ball->radius + p.radius - d;
                        if (depth > 1) {
                            ++result.deepSteps;
                            result.deepest = std::max(result.deepest, depth);
                        }
                        if (d < p.radius && !touched.count(peg)) ++result.silentPasses;
                    }
                }
                if (!board.balls.empty() && watch.WedgedFaster(*board.balls.front())) ++result.wedgedFast;
            }
            result.unended += rules.state == LogicMgr::kStateBallInPlay;
            result.caught += caught;
            result.rested += rested;
            result.timerEnded += timed;
            // The shot's pegs pop and the rules come back to the aim (or end the game) before the
            // next game starts.
            UpdateUntil(board, [](int state) {
                return state == LogicMgr::kStateAiming || state == LogicMgr::kStateLevelOver;
            });
        }
    }
    PhysObj::SetNoImageLoad(savedNoImages);
    Tovi::GetPlayFieldState() = saved;
    return result;
}

}  // namespace Levels
