#include "tools/levels/ShotAudit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PlayFieldState.h"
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
// A shot over 10 s (board updates).
constexpr int kLongShotSteps = 1000;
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

// A ball's last places within a shot, to tell a ball held in one place (a nest) from one still
// travelling when the stuck timer runs out.
constexpr size_t kNestStretch = 500;  // the last 5 s, in which the ball lit no new peg
constexpr size_t kNestHold = 300;     // 3 s of them
struct Trail {
    const Ball* ball = nullptr;
    std::array<Tovi::Vector2, kNestStretch> at;
    size_t count = 0;

    void Add(const Ball& b) { at[count++ % kNestStretch] = Tovi::Vector2(b.x, b.y); }

    // Whether the ball stayed kNestHold updates in a row within the last kNestStretch inside an
    // upright box of at most kNestArea; *middle is then that box's middle.
    bool Held(Tovi::Vector2* middle) const {
        if (count < kNestHold) return false;
        const size_t from = count - std::min(count, kNestStretch);
        for (size_t end = from + kNestHold; end <= count; ++end) {
            Tovi::Vector2 low = at[(end - 1) % kNestStretch], high = low;
            for (size_t k = end - kNestHold; k < end; ++k) {
                const Tovi::Vector2& p = at[k % kNestStretch];
                low = Tovi::Vector2(std::min(low.x, p.x), std::min(low.y, p.y));
                high = Tovi::Vector2(std::max(high.x, p.x), std::max(high.y, p.y));
            }
            if ((high.x - low.x) * (high.y - low.y) <= kNestArea) {
                *middle = (low + high) * 0.5f;
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void ShotAuditResult::Add(const ShotAuditResult& o) {
    shots += o.shots;
    games += o.games;
    unended += o.unended;
    caught += o.caught;
    rested += o.rested;
    firstShots += o.firstShots;
    firstRested += o.firstRested;
    firstLong += o.firstLong;
    longestSteps = std::max(longestSteps, o.longestSteps);
    if (timerEnded == 0 && o.timerEnded > 0) firstTimer = o.firstTimer;
    if (nests == 0 && o.nests > 0) firstNest = o.firstNest;
    timerEnded += o.timerEnded;
    nests += o.nests;
    deepSteps += o.deepSteps;
    deepest = std::max(deepest, o.deepest);
    silentPasses += o.silentPasses;
    wedgedFast += o.wedgedFast;
    steps += o.steps;
    seconds += o.seconds;
}

std::string ShotAuditResult::Bytes() const {
    return std::string(reinterpret_cast<const char*>(this), sizeof *this);
}

ShotAuditResult ShotAuditResult::FromBytes(const std::string& bytes) {
    ShotAuditResult result;
    std::memcpy(&result, bytes.data(), std::min(bytes.size(), sizeof result));
    return result;
}

namespace {

// One shot's watch: fires at the aim and updates the board until the rules end the shot, counting
// what it did into result. False when the rules never took the shot.
class ShotWatch {
public:
    // The shots of one game, played from the seed at its place among the aims.
    ShotWatch(Tovi::Board& board, const std::vector<PhysObj*>& stillPegs, ShotAuditResult& result, uint32_t seed,
              int game)
        : board(board), stillPegs(stillPegs), result(result), seed(seed), game(game) {}

    struct Shot {
        bool rested = false, timed = false, nested = false, caught = false, ended = true;
        int steps = 0;
        int deepSteps = 0, silentPasses = 0;
        float deepest = 0;
    };

    Shot Fire(float aim, int maxSteps, int number, int power) {
        LogicMgr& rules = *board.logicMgr;
        Shot shot;
        trails.clear();
        ++result.shots;
        rules.SetAimAngle(aim);
        board.gun->SetAimAngle(rules.aimAngle, true);
        rules.OnClick(0, 0, 1, false, true);
        // A ZenShot's search runs between the click and the flight.
        if (!UpdateUntil(board, [](int state) {
                return state != LogicMgr::kStateAiming && state != LogicMgr::kStateZenShot;
            })) {
            ++result.unended;
            shot.ended = false;
            return shot;
        }
        for (; shot.steps < maxSteps && rules.state == LogicMgr::kStateBallInPlay; ++shot.steps) {
            const int32_t flight = rules.flightSteps;
            const Tovi::Vector2 at = board.balls.empty() ? Tovi::Vector2()
                                                         : Tovi::Vector2(board.balls.front()->x, board.balls.front()->y);
            board.Update();
            ++result.steps;
            if (flight == kTimerLastStep && rules.flightSteps <= 500 && !shot.timed) {
                const ShotAuditResult::ShotPlace place{seed, game, number, power, DegreesFromDown(aim), at.x, at.y};
                if (result.timerEnded == 0) result.firstTimer = place;
                shot.timed = true;
                for (const Trail& trail : trails) {
                    Tovi::Vector2 middle;
                    if (shot.nested || !trail.Held(&middle)) continue;
                    shot.nested = true;
                    if (result.nests == 0) result.firstNest = {seed, game, number, power, place.aim, middle.x, middle.y};
                }
            }
            shot.caught |= rules.bucketBallThisShot;
            WatchStep(shot);
        }
        shot.ended = rules.state != LogicMgr::kStateBallInPlay;
        result.unended += !shot.ended;
        result.caught += shot.caught;
        result.rested += shot.rested;
        result.timerEnded += shot.timed;
        result.nests += shot.nested;
        result.longestSteps = std::max(result.longestSteps, shot.steps);
        result.deepSteps += shot.deepSteps;
        result.deepest = std::max(result.deepest, shot.deepest);
        result.silentPasses += shot.silentPasses;
        // The shot's pegs pop and the rules come back to the aim (or end the game).
        UpdateUntil(board, [](int state) {
            return state == LogicMgr::kStateAiming || state == LogicMgr::kStateLevelOver;
        });
        return shot;
    }

private:
    // What a step of the board did to the balls: resting, sinking into a still peg, passing one
    // untouched, wedged and gaining speed.
    void WatchStep(Shot& shot) {
        touched.clear();
        for (const auto& [who, other] : board.collisionMgr->Contacts()) {
            if (!other) continue;
            touched.insert(other.Get());
        }
        for (Ball* ball : board.balls) {
            shot.rested |= ball->stuckTicks >= kStuckTicks;
            if (!ball->collidable || !ball->visible) continue;
            for (PhysObj* peg : stillPegs) {
                if (!peg->collidable) continue;
                const Ball& p = static_cast<const Ball&>(*peg);
                const float dx = ball->x - p.x, dy = ball->y - p.y;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float depth = ball->radius + p.radius - d;
                if (depth > 1) {
                    ++shot.deepSteps;
                    shot.deepest = std::max(shot.deepest, depth);
                }
                if (d < p.radius && !touched.count(peg)) ++shot.silentPasses;
            }
        }
        if (!board.balls.empty() && watch.WedgedFaster(*board.balls.front())) ++result.wedgedFast;
        Follow();
    }

    // Adds each ball's place to its trail; a ball gone from the board leaves its trail behind.
    void Follow() {
        std::erase_if(trails, [&](const Trail& trail) {
            return std::find(board.balls.begin(), board.balls.end(), trail.ball) == board.balls.end();
        });
        for (const Ball* ball : board.balls) {
            auto trail = std::find_if(trails.begin(), trails.end(), [&](const Trail& t) { return t.ball == ball; });
            if (trail == trails.end()) {
                trail = trails.emplace(trails.end());
                trail->ball = ball;
            }
            trail->Add(*ball);
        }
    }

    Tovi::Board& board;
    const std::vector<PhysObj*>& stillPegs;
    ShotAuditResult& result;
    const uint32_t seed;
    const int game;
    std::set<PhysObj*> touched;
    BallWatch watch;
    std::vector<Trail> trails;
};

// The shots of one game, at most: a game gives ten balls and a few free ones.
constexpr int kMostShotsInAGame = 60;
// How far from an orange's centre a player's later shot aims (pixels, either way).
constexpr float kAimSpread = 12;

// The board's host, with a player's pointer: the later shots of a game aim where it points.
class PointingHost : public Tovi::QuietBoardHost {
public:
    Tovi::Point MousePosition() override { return pointer; }
    Tovi::Point pointer;
};

}  // namespace

namespace {

// A board for the games, as the game loads a level for a new try: the level and the base level
// read from their bytes onto a new board, the objects on paths where the clock has taken them.
struct GameBoard {
    GameBoard(const std::string& levelBytes, const std::string& baseBytes, int32_t clock) : board(&host) {
        Tovi::LevelFile::Read(levelBytes, level);
        Tovi::LevelFile::Read(baseBytes, base);
        board.gameMode = 1;
        for (const auto& object : base) {
            object->baseObj = true;
            board.AddObject(object.Get());
        }
        for (const auto& object : level) {
            board.AddObject(object.Get());
            if (object->mover) object->SetMoverTick(clock);
            if (object->shapeKind == PhysObj::kShapeCircle && object->pegInfo && !object->mover)
                stillPegs.push_back(object.Get());
        }
    }

    PointingHost host;
    Tovi::Board board;
    std::vector<CountedRef<PhysObj>> level, base;
    std::vector<PhysObj*> stillPegs;
};

}  // namespace

bool PlayedWhole(int i, int wholeGames, int aims) {
    if (aims <= 0 || wholeGames <= 0) return false;
    return int64_t(i + 1) * wholeGames / aims > int64_t(i) * wholeGames / aims;
}

namespace {

// A game's own seed for one of its streams of numbers, from the audit's seed and the game's place
// among the aims (mixed so that neighbouring games draw unrelated numbers).
uint32_t GameSeed(uint32_t seed, int game, uint32_t stream) {
    uint64_t x = (uint64_t(seed) << 32 | uint32_t(game)) * 0x9E3779B97F4A7C15ull + stream * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return uint32_t(x >> 32);
}

// The span of the clocks (board updates) a game's objects on paths start from.
constexpr uint32_t kClockSpan = 1u << 20;

}  // namespace

ShotAuditResult AuditShots(const std::vector<CountedRef<PhysObj>>& levelObjects,
                           const std::vector<CountedRef<PhysObj>>& baseObjects, const ShotAuditOptions& options) {
    const std::clock_t started = std::clock();
    // The board and its rules change the play field's program-wide values (object numbers, the
    // contact callback): what the caller had comes back at the end.
    const Tovi::PlayFieldState saved = Tovi::GetPlayFieldState();
    const bool savedNoImages = PhysObj::NoImageLoad();
    PhysObj::SetNoImageLoad(true);
    // Shots change what they touch (pegs light and pop, holes flash): they are fired at copies.
    const std::string levelBytes = Tovi::LevelFile::Write(levelObjects);
    const std::string baseBytes = Tovi::LevelFile::Write(baseObjects);
    const bool firedBefore = options.wholeBefore >= 0;
    ShotAuditResult result;
    for (int i = 0; i < options.aims; i += std::max(options.gameStride, 1)) {
        const bool whole = PlayedWhole(i, options.wholeGames, options.aims);
        if (firedBefore && (!whole || PlayedWhole(i, options.wholeBefore, options.aims))) continue;
        // The game's numbers: the rules' draws (the colours they deal), and apart from them, so that
        // the rules leave them alone, the clock of the objects on paths and the aims' places.
        const uint32_t seed = options.seeds.empty() ? 1 : options.seeds[size_t(i) % options.seeds.size()];
        Tovi::SeedRandom(GameSeed(seed, i, 0));
        Tovi::MersenneTwister aimDraws(GameSeed(seed, i, 1));
        auto share = [&aimDraws] { return float(aimDraws.Next() % 1000000) / 1000000.0f; };
        const int32_t clock = int32_t(uint32_t(aimDraws.Next()) % kClockSpan);
        GameBoard game(levelBytes, baseBytes, clock);
        Tovi::Board& board = game.board;
        LogicMgr& rules = *board.logicMgr;
        ShotWatch watch(board, game.stillPegs, result, seed, i);
        // A later shot of a game aims as a player does: the pointer near an orange still left (one
        // drawn from the seed), the launcher turned by the rules so that the ball's path passes
        // through it.
        auto laterAim = [&] {
            if (rules.orangePegs.empty()) return AimAcross(share());
            auto peg = rules.orangePegs.begin();
            std::advance(peg, aimDraws.Next() % int32_t(rules.orangePegs.size()));
            const Tovi::PointF centre = (*peg)->Centre();
            // One draw a statement: the order of a call's arguments is the compiler's to choose.
            const float across = 2 * share() - 1;
            const float down = 2 * share() - 1;
            game.host.pointer = Tovi::Point(int(centre.mX + across * kAimSpread) + board.field.mX,
                                            int(centre.mY + down * kAimSpread) + board.field.mY);
            rules.AimAtMouse(false);
            return rules.aimAngle;
        };
        const int power =
            options.powers.empty() ? rules.powerKind[0] : options.powers[size_t(i) % options.powers.size()];
        rules.powerKind[0] = power;
        ++result.games;
        const float aim = AimAcross((float(i) + share()) / float(options.aims));
        if (!StartGame(board)) {
            ++result.shots;
            ++result.unended;
            continue;
        }
        // A first shot fired before counts there; here it only brings the game to its later shots.
        ShotAuditResult counted;
        ShotWatch firstWatch(board, game.stillPegs, firedBefore ? counted : result, seed, i);
        const ShotWatch::Shot first = firstWatch.Fire(aim, options.maxSteps, 1, power);
        if (!firedBefore) {
            ++result.firstShots;
            result.firstRested += first.rested;
            result.firstLong += first.steps > kLongShotSteps;
        }
        if (!whole || !first.ended) continue;
        for (int shot = 2; shot <= kMostShotsInAGame && rules.state == LogicMgr::kStateAiming; ++shot) {
            if (!watch.Fire(laterAim(), options.maxSteps, shot, power).ended) break;
        }
    }
    PhysObj::SetNoImageLoad(savedNoImages);
    Tovi::GetPlayFieldState() = saved;
    result.seconds = double(std::clock() - started) / CLOCKS_PER_SEC;
    return result;
}

}  // namespace Levels
