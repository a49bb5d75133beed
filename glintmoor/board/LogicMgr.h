#pragma once

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/LevelStats.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/ShotStats.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class Ball;
class Board;
class FloatingText;
class Graphics;
class MersenneTwister;
class PlayerInfo;
class Poly;
class SyncStream;

// The straight-line distance of two points.
float Distance(float x1, float y1, float x2, float y2);

// The rules of a level: whose turn it is, the launcher and the balls in play, the score of the
// shot and of each player, the balls left, the powers and the pegs still to hit. The board calls
// Update once in every logic step and hands over the clicks and the contacts; everything runs in
// logic steps, never by the clock, so a recorded shot runs again identically.
//
// States: 0 idle (a replayed shot ended), 1 aiming, 2 ball in play, 3 shot summary, 4 total-miss
// coin flip, 5 level over, 6 after the score, 7 waiting for the ball tube, 8 level intro, 9 level
// goal, 10 the computer's ZenShot search.
class LogicMgr {
public:
    static constexpr int kStateIdle = 0;
    static constexpr int kStateAiming = 1;
    static constexpr int kStateBallInPlay = 2;
    static constexpr int kStateShotSummary = 3;
    static constexpr int kStateCoinFlip = 4;
    static constexpr int kStateLevelOver = 5;
    static constexpr int kStateAfterScore = 6;
    static constexpr int kStateWaitTube = 7;
    static constexpr int kStateIntro = 8;
    static constexpr int kStateLevelGoal = 9;
    static constexpr int kStateZenShot = 10;

    // Power kinds.
    static constexpr int kPowerGuide = 1;
    static constexpr int kPowerFlippers = 2;
    static constexpr int kPowerMultiball = 3;
    static constexpr int kPowerPyramid = 4;
    static constexpr int kPowerSpaceBlast = 5;
    static constexpr int kPowerSpookyBall = 6;
    static constexpr int kPowerZenShot = 7;
    static constexpr int kPowerShotExtender = 8;
    static constexpr int kPowerFlowerPower = 9;
    static constexpr int kPowerNudge = 10;
    static constexpr int kPowerTimeBomb = 11;
    static constexpr int kPowerFireball = 12;
    static constexpr int kPowerLuckySpin = 13;
    static constexpr int kPowerKinds = 14;

    // Lucky-spin prizes; -1 is none.
    static constexpr int kSpinRandomPower = 0;
    static constexpr int kSpinMagicHat = 1;
    static constexpr int kSpinTripler = 2;
    static constexpr int kSpinExtraBall = 3;

    struct MainBallHit {
        int32_t step;
        int32_t pegType;
        float x, y;
    };
    struct RecordedInput {
        int32_t step;
        bool release;
        bool right;
    };
    struct PathEntry {
        int32_t step;
        int32_t ballId;
        float x, y;
        bool taken;
    };
    // Peg sets are ordered by the objects' serial numbers, never by address.
    struct BySerial {
        bool operator()(const CountedRef<PhysObj>& a, const CountedRef<PhysObj>& b) const {
            return a->objectNumber < b->objectNumber;
        }
    };
    using PegSet = std::set<CountedRef<PhysObj>, BySerial>;
    using PegList = std::list<CountedRef<PhysObj>>;

    explicit LogicMgr(Board* board);
    virtual ~LogicMgr();

    void Reset(bool full, bool keepPegs);
    // One logic step.
    void Update();
    void SetState(int newState);
    // Every text of the rules is made here, in the font of a text font id (negative: the rules'
    // own, FONT_OVERLOAD12OUTLINE), centred on (x, y), yellow, rising by 0.1 a step, 100 steps
    // long, over the balls; the caller changes what it needs. An id that names no text font is
    // written to the log and kept, so the mistake shows as a missing text, never as another font.
    FloatingText& AddFloatingText(const std::string& text, float x, float y, int font = -1);

    // Input.
    bool OnClick(int x, int y, int clicks, bool fromRecord, bool automatic);
    void OnMouseUp(int x, int y, int clicks, bool fromRecord);
    // Turns a human player's aim by tenths of a degree while aiming; the mouse then leaves the aim
    // alone for a while.
    bool AdjustAim(int tenths);
    // The aim, wrapped into [0, 2 pi) and kept out of the arc around straight up.
    void SetAimAngle(float angle);
    // The angle at which the ball's curved path passes through the mouse point; with apply the
    // launcher starts turning to it.
    void AimAtMouse(bool apply);
    // The aim follows the mouse in the next step (not while the keys hold the aim).
    bool OnMouseMove();
    // As a move, once the drag has left the point of the click; false when it follows.
    bool OnMouseDrag(int x, int y);

    // The shot.
    void UpdateFiring();
    void BeginShot(bool takeSnapshot);
    void UpdateBallInPlay();
    void EndShot();
    void UpdateShotSummary();
    void PostShotScore();
    void UpdateAfterScore();
    void UpdateWaitTube();
    void NextTurn(bool switchPlayer);
    void BeginAim();
    void EndLevel();
    void UpdateAim();

    // Hits and scoring.
    void ProcessContacts();
    void OnPegHit(Ball* ball, PhysObj* peg, bool repeat);
    bool StepBalls();
    void CheckStuckBalls();
    void PopNextPeg();
    // The pegs the shot summary counts so far, and its two lines for that count: the peg points
    // times the pegs, and the shot score so far (with what is not peg points).
    int SummaryPegsShown() const;
    void SummaryLines(int shown, std::string& line1, std::string& line2) const;
    void AddShotScore(int points);
    void AddScore(int points, bool refreshDisplay);
    void AddBalls(int count, int delay, bool atBottom);
    bool IsGoalReached() const;
    bool IsLevelWon() const;
    int GoalPegsLeft() const;
    PhysObj* LastGoalPeg() const;
    int GetMultiplier(int orangeLeft) const;
    void StartGoalSlowMotion();
    void StartFever();
    // The fever's banner, trail, tally texts and the cash-in of the tube's balls (probe: only
    // whether a ball can be cashed).
    void ShowFeverBanner(int delay);
    void AddFeverTrail(Ball* ball);
    void ShowFeverScoreTexts();
    bool CashInBall(bool probe);
    // Adds a peg of the level to the rules' containers (by its type: orange or other).
    void AddPeg(PhysObj* peg);

    // Level setup: scores and balls, the pegs' colours, the starting player and the intro that
    // reveals the pegs one per step.
    void StartLevel(bool newGame, bool coinFlip, bool keepPegs);
    // Rules ready for a saved game to fill in: the pegs are kept and no colours are chosen.
    void PrepareSavedGameLoad();
    // The orange pegs are drawn from the level's variable pegs; specials of a level other than the
    // player's furthest turn blue.
    void AssignPegColours();
    // 1000 swaps of two drawn places (the first place drawn first).
    static void ShufflePegs(std::vector<CountedRef<PhysObj>>& pegList);
    static void ShufflePegs(std::vector<CountedRef<PhysObj>>& pegList, MersenneTwister& random);
    void StartIntro();
    void SkipIntro();
    void SetCharacters(int c1, int c2);
    // The ball-field uses of the rules: the slide of a ball along bricks (a window counted down by
    // the ball, the hits within it, the step of the last brick contact) and its flags.
    static int32_t& SlideWindow(Ball& ball) { return ball.ruleCountdown; }
    static int32_t& SlideHits(Ball& ball) { return ball.ruleCount; }
    static int32_t& LastBrickStep(Ball& ball) { return ball.ruleTick; }
    static bool& FlipperTouch(Ball& ball) { return ball.ruleFlag1; }
    static bool& BurntCover(Ball& ball) { return ball.ruleFlag2; }
    static bool& SpookyFlag(Ball& ball) { return ball.powerFlag; }

    // Called by the hits, the aim and the level setup; each comes with its own part of the rules
    // (powers, style shots, fever, the computer's turn) and does nothing until then.
    void SetPowerActive(int kind, bool on);
    void ActivatePower(Ball* ball, PhysObj* peg, int kind, bool announce);
    void RecordMainBallHit(Ball* ball, PhysObj* peg);
    void AwardStyleShot(int kind, Ball* ball);
    void GuideCheer();
    void UpdateSpookyBalls();
    void SetFreeBallCoversActive(bool on);
    bool RunZenSearch(bool assist);

    // ---- The powers ----
    // "" for no turns, "name\nNext Turn" for one, else "name\nNext n Turns".
    static std::string FormatPowerTurns(int turns, const std::string& name);
    void SpawnMultiball(Ball* ball, PhysObj* peg);
    void SpaceBlast(Ball* ball, PhysObj* peg);
    void FlowerPower(Ball* ball, PhysObj* peg);
    void LuckySpin(Ball* ball, PhysObj* peg);
    // Every click of a turn with the time bomb explodes the then first ball.
    void DetonateTimeBomb();
    // Once a level: the pegs in the flipper zones leave, and as many oranges are drawn elsewhere
    // (from the shot's own rolls, so a replayed shot draws the same).
    void SetupFlipperZones();
    bool IsInFlipperZone(PhysObj* object, Poly& leftZone, Poly& rightZone);
    // The lucky spin's prize of the turn's first green peg, or of a later one.
    int GetSpinResult() const;
    void SetSpinResult(int result);
    void ApplySpinPrize(int result);
    void ApplyLuckySpin(Ball* ball, PhysObj* peg);
    // The power of one of the characters up to the player's furthest stage (never the spin).
    int ChooseSpinPower();
    // A click while a ball is in play: recorded, ends the slow motion, works the flippers or the
    // time bomb.
    void OnBallInPlayClick(bool automatic);
    // Whether the ZenShot search found a better shot than the player's own aim.
    bool ZenSearchImproved() const;
    // A ZenShot text under the launcher (a lifetime of 0 keeps the usual one).
    void ShowZenText(const char* text, float x, float y, int lifetime);
    // Blasts in progress of one chain, and whether the chain has had its Nuclear Blast.
    int32_t spaceBlastDepth = 0;
    bool nuclearBlastAwarded = false;
    void OnLevelOverClick();
    // The starting player of a level: a coin flip in a duel, but no player starts more than three
    // duels in a row (the memory lasts as long as the program).
    void ChooseStartingPlayer(int previous, bool coinFlip);
    static int32_t lastStarter;
    static int32_t starterStreak;
    void HalveFeverHoles();
    // The computer player's turn: once it has waited in the aim, its shot search starts.
    void StartComputerTurnIfDue();
    // The computer works the flippers during its shot: a ball low in a corner may make it flip.
    void UpdateComputerFlippers();

    int CurrentPower() const { return powerKind[currentPlayer]; }
    int PowerCounter(int kind) const { return powerCounters[kind][currentPlayer]; }
    bool IsComputerTurn() const { return computerPlayer[currentPlayer]; }
    // Whether a state step is running (false on a slow-motion partial step of the board).
    bool WholeStep() const;
    void DrawCornerLabels(Graphics& g);
    void DrawFlipperHint(Graphics& g);

    // The rest of the rules, called where the shot flow needs them: the coin flip and the ball it
    // may give back, the level's end, the intro and the level goal, the ZenShot search, the fever
    // tally and the Score Tripled animation.
    void UpdateCoinFlip();
    void UpdateLevelOver();
    void UpdateIntro();
    void FinishIntro();
    // Every peg is shown (revealed or by a click): the duel rules once per level, then the intro's
    // end after its delay.
    void AfterIntroReveal();
    void UpdateLevelGoal();
    void UpdateZenShot();
    bool AimAssist();
    // The balls left at or below which a human adventure shot is aimed by the search; -1 for none.
    int AimAssistThreshold() const;
    bool UpdateFeverTally();
    bool UpdateScoreTripled();
    void ApplyDuelPenalty();
    void OnBallInHole(PhysObj* hole, Ball* ball);
    void UpdateBucketRadius();
    void ArmBucketObjects(bool on);
    void MoveFlippers(bool up);
    void TickPowerCounters();
    void MovePurplePeg();
    void PlaceGreenPegs();
    std::string GetPowerCounterLabel();
    void ShowTurnBanner();
    void ShowTip();
    // The one-time tip due at this turn start, its bit now set in the profile; -1 for none.
    int PickTip(PlayerInfo& profile);
    // The text of a tip (4 with the orange pegs left).
    std::string TipText(int tip) const;
    void ShowLevelGoal();
    // The current hint and the summary's second line go: one not shown yet at once, a shown one
    // is aged out.
    void RetireHintTexts();
    // A hint of limited life (a tip, the level's goal, a turn banner) stands over the field where
    // the guide leaves the launcher: once it has been up long enough to read, the player's aim with
    // the mouse sends it into its fade-out.
    void FadeHintForTheAim();
    // Takes the hint text off the board at once.
    void RemoveHintText() { RemoveText(hintTextId); }
    void SetFollowerBall(bool on);
    // The rules block of the board state. A state whose current player, power kinds or rules
    // state is out of range is refused (DataReaderException) before it is used.
    void Sync(SyncStream& stream);
    // The shot record that follows a snapshot: the recorded inputs, the two spin results and the
    // ball path grouped by ball id. Written through AppendShotRecord; reading replaces both lists.
    void SyncShotRecord(SyncStream& stream);
    // Appends the shot record to the newest instant-replay snapshot (none: nothing); positions
    // already written by an earlier append of the same shot are not written again.
    void AppendShotRecord();
    void WriteLevelStats();

    // Free balls, the bucket, style shots and the level's end.
    static constexpr int kStyleShotKinds = 11;
    void CatchInBucket(PhysObj* hole, Ball* ball);
    // A style shot of a kind at (x, y): its texts, its bonus straight into the score, its count.
    void StyleShot(float x, float y, int kind, PhysObj* attachTo);
    // Whether the coin flip after a total miss gives the ball back; the same answer for the whole
    // flip (it rests on the shot's second roll).
    bool WinsCoinFlip() const;
    // A total miss: the coin is tossed (state 4).
    void BeginCoinFlip();
    // The summary texts fly off to the player's score.
    void FlyOutSummary();
    // The badge or ribbon and "Click to Continue" when the level is over.
    void ShowLevelOver();
    // What the replay panel's buttons do, once a replayed shot is over.
    void ShowReplayFinished();
    int GetAttemptBonus() const;
    // The SpookyBall ball that came round from the bottom gets no Skill Shot.
    static bool& Wrapped(Ball& ball) { return ball.ruleFlag3; }

    int32_t state = 0;
    int32_t stateSteps = 0;
    int32_t nextPopSteps = 0;
    int32_t popsSkipped = 0;
    int32_t popsCounted = 0;
    bool orangeHitThisShot = false;
    bool bucketBallThisShot = false;
    bool scoreBallThisShot = false;
    bool totalMissThisShot = false;
    bool greenHitThisShot = false;
    bool reservedFlagA = false;
    bool buttonHeld = false;
    bool aimFollowRequest = false;
    bool flipperTipPending = false;
    bool duelRulesShown = false;
    int32_t greenRefills = 0;
    int32_t introDelay = 0;
    int32_t shotRoll1 = 0, shotRoll2 = 0;
    int32_t hintTextId = 0;
    int32_t flightSteps = 0;
    int32_t summaryTextId = 0;
    int32_t freeBallTextId = 0;
    int32_t flipperTouches = 0;
    int32_t orangesThisShot = 0;
    int32_t greenHitsThisTurn = 0;
    bool followerBallOption = false;
    bool zenPending = false;
    int32_t triplePending[2] = {};
    int32_t magicHatPending[2] = {};
    bool tripleActive = false;
    bool magicHatActive = false;
    int32_t computerSkill[2] = {};
    std::string counterLabel;
    int32_t clickX = 0, clickY = 0;
    int32_t fireMouseX = 0, fireMouseY = 0;
    bool contactThisShot = false;
    bool beyondGuide = false;
    bool farFromClick = false;
    std::vector<MainBallHit> mainBallHits;
    std::list<RecordedInput> recordedInputs;
    std::vector<PathEntry> ballPath;
    float aimAngle = 0;
    float savedAngle = 0;
    int32_t keyAimHoldoff = 0;
    bool fireRequest = false;
    bool reservedFlagB = false;
    bool replaying = false;
    bool fever = false;
    bool stuckCheck = false;
    bool shotExtenderPending = false;
    bool lookAheadArmed = false;
    bool fastBall = false;
    bool clearAllGoal = false;
    bool allCleared = false;
    bool clickToContinue = false;
    bool cheerDone = false;
    bool flipperZonesReady = false;
    bool introSkipped = false;
    Board* board;
    int32_t shotScore = 0;
    int32_t shotPegPoints = 0;
    int32_t multiplier = 0;
    int32_t pointsTextId = 0;
    int32_t pegsCleared = 0;
    bool duel = false;
    int32_t currentPlayer = 0;
    int32_t pegsLitThisShot = 0;
    int32_t orangeTarget = 0;
    int32_t bucketRadiusTarget = 0;
    int32_t fireLock = 0;
    int32_t computerFlipperStep = 0;
    int32_t computerFlipperRelease = 0;
    int32_t computerClickStep = 0;
    int32_t nudgeAllowance = 0;
    int32_t spinResult1 = -1, spinResult2 = -1;
    int32_t reservedCounter = 0;
    int32_t tripleSteps = 0;
    int32_t furthestStage = 0;
    int32_t levelAttempt = 0;
    int32_t tallyShown = 0;
    int32_t tallyPause = 0;
    int32_t feverStartStep = 0;
    CountedRef<PhysObj> purplePeg;
    int32_t score[2] = {};
    int32_t balls[2] = {};
    int32_t character[2] = {};
    std::string playerName[2];
    int32_t powerKind[2] = {1, 1};
    int32_t heldPower[2] = {};
    int32_t powerCounters[kPowerKinds][2] = {};
    bool computerPlayer[2] = {};
    ShotStats shotStats[2];
    float gazeFromX = 0, gazeFromY = 0, gazeX = 0, gazeY = 0;
    PegList pegs;
    PegList popQueue;
    PegSet orangePegs;
    PegSet otherPegs;
    LevelStats levelStats;

private:
    void PlayNamedSound(const char* name, float pitch, int minInterval, int delay = 0);
    void RemoveText(int32_t& id);
    // A text that stands still with its top at y until it is taken away: the summary's lines and
    // the fever's tally.
    FloatingText& AddStillText(const std::string& text, float x, float y, int font);
    // The fever tally's line shows the score counted so far; false when the line is gone.
    bool ShowTallyText();
};

}  // namespace Tovi
