// The rules' block of the board state and the shot record that follows an instant-replay
// snapshot.
#include <map>
#include <utility>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/SyncContainers.h"
#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/DataWriter.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

namespace {

// A value of the state that indexes the rules' tables must lie in [low, high].
void RequireRange(const SyncStream& stream, int32_t value, int32_t low, int32_t high) {
    // Both ends are allowed. Writing is not checked, so only a state being read can be refused.
    if (stream.IsReading() && (value < low || value > high)) throw DataReaderException();
}

}  // namespace

// One routine both reads and writes, so the order of the calls is the format. A new member needs a
// version test and, for older states, a value of its own; otherwise everything after it is read
// from the wrong place.
void LogicMgr::Sync(SyncStream& stream) {
    const int32_t v = stream.Version();
    const bool reading = stream.IsReading();

    stream.SyncInt32(state);
    RequireRange(stream, state, kStateIdle, kStateZenShot);
    stream.SyncInt32(stateSteps);
    stream.SyncInt32(nextPopSteps);
    // The order in these lists fixes the place of each bit. The duel flag comes this early because
    // it later decides whether the second player's shot statistics are present.
    for (bool* flag : {&orangeHitThisShot, &bucketBallThisShot, &greenHitThisShot, &duel, &fireRequest,
                       &fever, &computerPlayer[0], &computerPlayer[1]})
        stream.SyncBit(*flag);
    stream.SyncEndBits();
    for (bool* flag : {&reservedFlagB, &reservedFlagA, &buttonHeld, &shotExtenderPending, &lookAheadArmed,
                       &clearAllGoal, &flipperTipPending, &flipperZonesReady})
        stream.SyncBit(*flag);
    stream.SyncEndBits();

    if (v >= 38) {
        // Three counts are mostly idle, so a bit tells whether each follows. When writing, the
        // bits come from the members; when reading, the stream replaces them, and a clear bit sets
        // its count to 0.
        bool tally = tallyShown > 0, pause = tallyPause > 0, feverStart = feverStartStep > 0;
        stream.SyncBit(allCleared);
        stream.SyncBit(tally);
        stream.SyncBit(pause);
        stream.SyncBit(feverStart);
        for (bool* flag : {&scoreBallThisShot, &totalMissThisShot, &tripleActive, &magicHatActive})
            stream.SyncBit(*flag);
        stream.SyncEndBits();
        const std::pair<bool, int32_t*> counts[] = {
            {tally, &tallyShown}, {pause, &tallyPause}, {feverStart, &feverStartStep}};
        for (const auto& [present, member] : counts) {
            if (present)
                stream.SyncInt32(*member);
            else if (reading)
                *member = 0;
        }
    } else if (reading) {
        tallyShown = tallyPause = feverStartStep = 0;
    }

    stream.SyncInt32(greenRefills);
    SyncFiniteFloat(stream, aimAngle);
    stream.SyncInt32(shotScore);
    stream.SyncInt32(shotPegPoints);
    stream.SyncInt32(multiplier);
    stream.SyncInt32(pointsTextId);
    stream.SyncInt32(currentPlayer);
    // Checked at once, as the value indexes the per-player arrays.
    RequireRange(stream, currentPlayer, 0, 1);
    stream.SyncInt32(pegsLitThisShot);
    if (v <= 13) {
        // Older versions hold a value here that is no longer kept; it must still be passed over so
        // that the following members line up.
        int32_t spare = 0;
        stream.SyncInt32(spare);
    }
    // Replaces the bit read above for these versions.
    if (v < 20 && reading) lookAheadArmed = true;
    stream.SyncInt32(orangeTarget);
    stream.SyncInt32(bucketRadiusTarget);
    if (v >= 3) {
        stream.SyncInt32(shotRoll1);
        stream.SyncInt32(shotRoll2);
        stream.SyncInt32(hintTextId);
        stream.SyncInt32(flightSteps);
    }
    if (v >= 5) stream.SyncInt32(fireLock);
    if (v >= 8) {
        stream.SyncInt32(character[0]);
        stream.SyncInt32(character[1]);
    }
    if (v >= 9) stream.SyncInt32(summaryTextId);
    if (v >= 9 && v < 13) {
        int32_t spare = 0;
        stream.SyncInt32(spare);
    }
    if (v >= 10) {
        stream.SyncInt32(computerSkill[0]);
        stream.SyncInt32(computerSkill[1]);
    }
    if (v >= 11) {
        for (int32_t* value :
             {&computerFlipperStep, &computerFlipperRelease, &computerClickStep, &nudgeAllowance})
            stream.SyncInt32(*value);
        stream.SyncInt32(spinResult1);
        if (v >= 46)
            stream.SyncInt32(spinResult2);
        else if (reading)
            spinResult2 = -1;
    }
    // Each later row: present from its version on, else the value it takes when absent.
    const auto row = [&](int32_t from, int32_t& member, int32_t absent) {
        // Reading furthestStage, a version 35 state has no such value and gets 10, while version
        // 36 supplies its own. When writing an older version nothing is put out.
        if (v >= from)
            stream.SyncInt32(member);
        else if (reading)
            member = absent;
    };
    row(13, popsSkipped, 0);
    row(13, popsCounted, 0);
    row(17, reservedCounter, 0);
    row(20, tripleSteps, 0);
    if (v >= 23)
        stream.SyncString(counterLabel);
    else if (reading)
        counterLabel.clear();
    row(30, freeBallTextId, 0);
    if (v >= 30) {
        stream.SyncInt32(flipperTouches);
        SyncValueVector(stream, mainBallHits, [](SyncStream& s, MainBallHit& hit) {
            s.SyncInt32(hit.step);
            s.SyncInt32(hit.pegType);
            SyncFiniteFloat(s, hit.x);
            SyncFiniteFloat(s, hit.y);
        });
    } else if (reading) {
        mainBallHits.clear();
    }
    row(31, orangesThisShot, 0);
    row(36, furthestStage, 10);
    if (v >= 40) {
        for (int p = 0; p < 2; ++p) {
            stream.SyncUInt8(triplePending[p]);
            stream.SyncUInt8(magicHatPending[p]);
        }
    } else if (reading) {
        triplePending[0] = triplePending[1] = magicHatPending[0] = magicHatPending[1] = 0;
    }
    if (v >= 42) {
        stream.SyncInt32(levelAttempt);
        shotStats[0].Sync(stream);
        // Depends on the duel flag already synced above; reader and writer must agree on it here.
        if (duel) shotStats[1].Sync(stream);
    }
    if (v >= 43)
        stream.SyncUInt16(pegsCleared);
    else if (reading)
        pegsCleared = 0;
    if (v >= 46)
        stream.SyncUInt8(greenHitsThisTurn);
    else if (reading)
        greenHitsThisTurn = greenHitThisShot ? 1 : 0;
    if (v >= 47) {
        // An angle of exactly 0 is stored as absent and comes back as 0, so nothing is lost.
        bool angleSaved = savedAngle != 0;
        stream.SyncBit(angleSaved);
        for (bool* flag : {&fastBall, &zenPending, &contactThisShot, &farFromClick, &beyondGuide,
                           &clickToContinue, &cheerDone})
            stream.SyncBit(*flag);
        stream.SyncEndBits();
        if (angleSaved)
            SyncFiniteFloat(stream, savedAngle);
        else if (reading)
            savedAngle = 0;
    } else if (reading) {
        savedAngle = 0;
        fastBall = zenPending = clickToContinue = cheerDone = false;
    }
    if (v >= 51) {
        stream.SyncInt32(fireMouseX);
        stream.SyncInt32(fireMouseY);
    }
    SyncObjectRef(stream, purplePeg);

    // States before version 3 hold 7 counters for each player; reading more would eat into the
    // next player's values.
    const int counterKinds = v < 3 ? 7 : kPowerKinds;
    for (int p = 0; p < 2; ++p) {
        stream.SyncInt32(score[p]);
        stream.SyncInt32(balls[p]);
        stream.SyncString(playerName[p]);
        stream.SyncInt32(powerKind[p]);
        // Both kinds index tables of kPowerKinds entries, so a value outside them must not get
        // through.
        RequireRange(stream, powerKind[p], 0, kPowerKinds - 1);
        stream.SyncInt32(heldPower[p]);
        RequireRange(stream, heldPower[p], 0, kPowerKinds - 1);
        for (int k = 0; k < counterKinds; ++k) stream.SyncInt32(powerCounters[k][p]);
    }
    for (float* value : {&gazeFromX, &gazeFromY, &gazeX, &gazeY}) SyncFiniteFloat(stream, *value);
    SyncObjectMembers(stream, pegs);
    SyncObjectMembers(stream, popQueue);
    SyncObjectRefSet(stream, orangePegs);
    SyncObjectRefSet(stream, otherPegs);

    // In a replay the results have to come from the shot record read after this state. Should the
    // record lack them, -1 stays and a spin gives nothing.
    if (reading && replaying) spinResult1 = spinResult2 = -1;
}

// Holds the clicks, the spin results and the balls' paths. Writing groups the path by ball, which
// saves a step and an id for each position; reading merges the groups back into one list.
void LogicMgr::SyncShotRecord(SyncStream& stream) {
    SyncValueList(stream, recordedInputs, [](SyncStream& s, RecordedInput& input) {
        s.SyncInt32(input.step);
        s.SyncBit(input.release);
        s.SyncBit(input.right);
        s.SyncEndBits();
    });
    if (!stream.IsReading()) {
        DataWriter& out = *stream.Writer();
        stream.SyncInt32(spinResult1);
        stream.SyncInt32(spinResult2);
        for (size_t i = 0; i < ballPath.size(); ++i) {
            // Already written with an earlier group. The marks stay set, so a path is written out
            // once.
            if (ballPath[i].taken) continue;
            // The count is not known until the group has been walked, so a 0 holds its place and
            // is patched afterwards.
            const uint32_t countAt = out.Size();
            int32_t count = 0, ballId = ballPath[i].ballId, firstStep = ballPath[i].step;
            stream.SyncInt32(count);
            stream.SyncInt32(ballId);
            stream.SyncInt32(firstStep);
            // Only the first step is stored, so a ball's entries must follow each other step by
            // step. Ball 1 at steps 10 and 11 with ball 2 at step 10 gives two groups: count 2 for
            // ball 1 and count 1 for ball 2, both starting at 10.
            for (size_t j = i; j < ballPath.size(); ++j) {
                PathEntry& entry = ballPath[j];
                if (entry.taken || entry.ballId != ballId) continue;
                entry.taken = true;
                stream.SyncFloat(entry.x);
                stream.SyncFloat(entry.y);
                ++count;
            }
            out.PatchInt32(count, countAt);
        }
        // A count of 0 closes the list; the reader stops on it.
        int32_t end = 0;
        stream.SyncInt32(end);
        return;
    }

    const int32_t v = stream.Version();
    DataReader& in = *stream.Reader();
    ballPath.clear();
    // The record may end after the clicks; the path is then empty and the spin results keep their
    // values.
    if (!in.HasBytes(1)) return;
    stream.SyncInt32(spinResult1);
    if (v > 45) stream.SyncInt32(spinResult2);
    if (v <= 23) return;
    // Ordered by (step, ball id); the first position read for a key stays.
    std::map<std::pair<int32_t, int32_t>, std::pair<float, float>> positions;
    for (int32_t group = 0;; ++group) {
        int32_t count = 0, ballId = 0, firstStep = 0;
        stream.SyncInt32(count);
        if (count == 0) break;
        if (count < 0) throw DataReaderException();
        stream.SyncInt32(ballId);
        stream.SyncInt32(firstStep);
        // These versions number the balls by the group's place; the stored id is still read to
        // keep the position in the stream.
        if (v >= 24 && v < 29) ballId = group;
        for (int32_t n = 0; n < count; ++n) {
            float x = 0, y = 0;
            SyncFiniteFloat(stream, x);
            SyncFiniteFloat(stream, y);
            // Added in 64 bits, since a first step near the largest int32 would overflow in plain
            // int arithmetic.
            positions.emplace(std::make_pair(int32_t(int64_t(firstStep) + n), ballId), std::make_pair(x, y));
        }
    }
    ballPath.reserve(positions.size());
    // Stored from the last step to the first, so the earliest position lies at the back. Ball 1 at
    // steps 10 and 11 and ball 2 at step 10 come out as (11, 1), (10, 2), (10, 1).
    for (auto it = positions.rbegin(); it != positions.rend(); ++it)
        ballPath.push_back({it->first.first, it->first.second, it->second.first, it->second.second, false});
}

// Adds the finished shot's record to the end of the newest snapshot, where it is read after the
// board state. Without a snapshot there is nothing to extend, and the path's entries stay
// unmarked.
void LogicMgr::AppendShotRecord() {
    if (board->replayRing.empty()) return;
    std::vector<uint8_t>& snapshot = board->replayRing.back();
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(256);
    stream.SetVersion(Board::kStateVersion);
    SyncShotRecord(stream);
    snapshot.insert(snapshot.end(), writer.Data(), writer.Data() + writer.Size());
}

}  // namespace Tovi
