/*
 * Checks how the rules object writes itself to a binary stream and reads itself back, both as a
 * full state block and as a shot record. The fixture puts four pegs on a board, and Write and Read
 * pass the object list and then the rules through one memory stream. The tests then compare bytes
 * or single fields. A version number, set by hand on both sides, decides which fields are present.
 * The shot record has its own two helpers and needs no object list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/SyncContainers.h"
#include "glintmoor/playfield/LittleEndianBytes.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/SyncStream.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

class LogicMgrStateTest : public ZuboTest::BoardTestBase {
protected:
    void SetUp() override {
        BoardTestBase::SetUp();
        RegisterPlayFieldObjects();
        rules = board->logicMgr;
        // Normal and goal pegs alternate at x 100, 150, 200 and 250, so the rules start with two
        // orange pegs and two others.
        for (int i = 0; i < 4; ++i) {
            Ball* peg = ZuboTest::NewPeg(100 + 50 * float(i), 300, i % 2 ? PegInfo::kGoal : PegInfo::kNormal);
            board->AddObject(peg);
            rules->AddPeg(peg);
        }
    }
    // A rules block after the board's objects, as in a board state.
    static std::string Write(Board& b, int32_t version) {
        SyncStream stream;
        DataWriter& writer = stream.WriteToMemory(32);
        stream.SetVersion(version);
        // The objects go first because the rules refer to pegs, through purplePeg and popQueue for
        // instance, and the reader must be able to find those again.
        SyncObjectList(stream, b.objects);
        b.logicMgr->Sync(stream);
        // The bytes are copied out with an explicit length: the data may hold zero bytes, and the
        // stream ends with this function.
        return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    }
    // Reads in the same order as Write. Only a DataReaderException counts as a refusal; another
    // exception would fail the test. After a false result b may be partly filled, so the failing
    // cases build a fresh board each time.
    static bool Read(Board& b, const std::string& bytes, int32_t version) {
        SyncStream stream;
        stream.ReadFromMemory(bytes.data(), bytes.size());
        stream.SetVersion(version);
        try {
            SyncObjectMembers(stream, b.objects);
            b.logicMgr->Sync(stream);
        } catch (const DataReaderException&) {
            return false;
        }
        return true;
    }
    // Gives the fields telling values, so that a lost or swapped one shows in a comparison.
    // tallyShown is left alone, and the round trip uses it as the field that the stream marks as
    // absent.
    void Populate() {
        rules->state = LogicMgr::kStateBallInPlay;
        rules->stateSteps = 41;
        rules->orangeHitThisShot = rules->fever = rules->flipperZonesReady = true;
        rules->tallyPause = 7;
        rules->feverStartStep = 300;
        rules->aimAngle = 4.5f;
        rules->currentPlayer = 1;
        rules->duel = true;
        rules->shotRoll1 = 11;
        rules->shotRoll2 = 22;
        rules->spinResult1 = 3;
        rules->spinResult2 = 5;
        rules->counterLabel = "Zen";
        rules->mainBallHits = {{12, 1, 10.5f, 20.25f}};
        rules->triplePending[1] = 2;
        rules->pegsCleared = 300;
        rules->greenHitsThisTurn = 2;
        rules->savedAngle = 1.25f;
        rules->cheerDone = true;
        rules->purplePeg = rules->pegs.front();
        rules->popQueue.push_back(rules->pegs.back());
        rules->score[0] = 12345;
        rules->score[1] = 678;
        rules->playerName[1] = "Rook";
        rules->powerKind[1] = 13;
        rules->heldPower[0] = 7;
        rules->powerCounters[13][1] = 4;
        rules->shotStats[1].mShots = 6;
        rules->gazeX = 99;
    }

    LogicMgr* rules = nullptr;
};

TEST_F(LogicMgrStateTest, TheRulesBlockRoundTripsAtTheCurrentVersion) {
    Populate();
    const std::string bytes = Write(*board, 53);
    // The packed flags: row 4 (orange hit, fever), row 5 (flipper zones), row 6 (pause and fever
    // start present, the tally not).
    SyncStream objects;
    // The objects are written alone to learn their length, which tells where the rules block
    // starts. The three flag bytes sit 12 bytes into that block.
    objects.WriteToMemory(32);
    objects.SetVersion(53);
    SyncObjectList(objects, board->objects);
    EXPECT_EQ(bytes.substr(size_t(objects.Writer()->Size()) + 12, 3), std::string("\x29\x80\x0C", 3));

    // The old board goes before the shared play field state is reset and the new board is made.
    // The fixture's rules pointer still points into the old board from here on, so the rest of the
    // test uses read instead.
    board.reset();
    GetPlayFieldState().Reset();
    board = std::make_unique<Board>(&host);
    // This 500 must not survive: the stream says the tally is absent, and reading has to store 0
    // rather than skip the field.
    board->logicMgr->tallyShown = 500;
    ASSERT_TRUE(Read(*board, bytes, 53));
    LogicMgr& read = *board->logicMgr;
    EXPECT_EQ(read.tallyShown, 0);
    EXPECT_EQ(read.tallyPause, 7);
    EXPECT_EQ(read.counterLabel, "Zen");
    EXPECT_EQ(read.orangePegs.size(), 2u);
    EXPECT_EQ(read.otherPegs.size(), 2u);
    // The reference must lead to the new board's own first peg, not to a copy of it.
    EXPECT_EQ(read.purplePeg.Get(), read.pegs.front().Get());
    EXPECT_EQ(read.shotStats[1].mShots, 6);
    // Writing the restored board again covers the fields that are not compared one by one.
    EXPECT_EQ(Write(*board, 53), bytes);
}

TEST_F(LogicMgrStateTest, OlderVersionsLeaveOutTheirRowsAndTakeTheDefaults) {
    Populate();
    rules->tallyShown = 5;
    rules->greenHitThisShot = true;
    // Each row holds a version and what must be read at it. tallyPause is missing at 37 and
    // present at 45, spinResult2 and the hit count arrive with 46, savedAngle with 47. Before 46
    // the count of 2 comes back as 1, with greenHitThisShot set.
    struct Case {
        int32_t version;
        int32_t tallyPause, spinResult2, greenHits;
        float savedAngle;
    } cases[] = {{37, 0, -1, 1, 0}, {45, 7, -1, 1, 0}, {46, 7, 5, 2, 0}, {47, 7, 5, 2, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string bytes = Write(*board, c.version);
        Board other(&host);
        // 500 is neither the written 7 nor the default 0, so the version 37 row shows that reading
        // stores the default.
        other.logicMgr->tallyPause = 500;
        ASSERT_TRUE(Read(other, bytes, c.version));
        EXPECT_EQ(other.logicMgr->tallyPause, c.tallyPause);
        EXPECT_EQ(other.logicMgr->spinResult2, c.spinResult2);
        EXPECT_EQ(other.logicMgr->greenHitsThisTurn, c.greenHits);
        EXPECT_EQ(other.logicMgr->savedAngle, c.savedAngle);
        EXPECT_EQ(other.logicMgr->score[1], 678);
    }
}

TEST_F(LogicMgrStateTest, ValuesThatIndexTheRulesTablesAreCheckedOnReading) {
    // The pointers lead into the fixture's own rules, so each case can spoil one value in place.
    // Values past the end and below zero must both be refused: 2 and -1 for the player, for
    // example.
    struct Case {
        const char* name;
        int32_t* member;
        int32_t value;
    } cases[] = {
        {"state", &rules->state, 11},
        {"state", &rules->state, -1},
        {"player", &rules->currentPlayer, 2},
        {"player", &rules->currentPlayer, -1},
        {"power kind", &rules->powerKind[0], 14},
        {"held power", &rules->heldPower[1], 14},
        {"held power", &rules->heldPower[0], -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writing lets the bad value through, and only reading refuses it. The good value is put
        // back afterwards, so the next case again has a single wrong field.
        const int32_t kept = *c.member;
        *c.member = c.value;
        const std::string bytes = Write(*board, 53);
        *c.member = kept;
        Board other(&host);
        EXPECT_FALSE(Read(other, bytes, 53));
    }
    // Every shorter state fails cleanly.
    const std::string bytes = Write(*board, 53);
    // Cuts the block at each length from nothing to one byte short, so that running out of data at
    // any field ends in a refusal.
    for (size_t n = 0; n < bytes.size(); ++n) {
        Board other(&host);
        EXPECT_FALSE(Read(other, bytes.substr(0, n), 53)) << n;
    }
}

// ---- The shot record ----

std::string WriteRecord(LogicMgr& rules) {
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(32);
    stream.SetVersion(53);
    // The same call writes here and reads in ReadRecord, depending on how the stream was opened.
    // Writing also marks the path entries as taken, so a second call leaves them out.
    rules.SyncShotRecord(stream);
    return std::string(reinterpret_cast<const char*>(writer.Data()), writer.Size());
}

bool ReadRecord(LogicMgr& rules, const std::string& bytes, int32_t version) {
    SyncStream stream;
    stream.ReadFromMemory(bytes.data(), bytes.size());
    stream.SetVersion(version);
    try {
        rules.SyncShotRecord(stream);
    } catch (const DataReaderException&) {
        return false;
    }
    return true;
}

TEST_F(LogicMgrStateTest, TheShotRecordGroupsThePathByBall) {
    rules->recordedInputs = {{30, false, false}, {35, true, true}};
    rules->spinResult1 = 2;
    rules->spinResult2 = -1;
    // Ball 4 flies from step 1; ball 9 joins at step 41.
    for (int32_t step = 1; step <= 3; ++step) rules->ballPath.push_back({step, 4, float(step), 0, false});
    // This entry stands between steps 3 and 4 of ball 4, so the writer has to look past another
    // ball's entry to complete a group.
    rules->ballPath.push_back({41, 9, 50, 60, false});
    rules->ballPath.push_back({4, 4, 4, 0, false});
    // The two inputs (the second a right-button release) and the spin results.
    const std::string head = LittleEndianBytes().I32(2).I32(30).U8(0).I32(35).U8(3).I32(2).I32(-1).Bytes();
    LittleEndianBytes ball4;
    // A group is a point count, the ball id, the first step and then x and y for each point. Four
    // points from step 1 stand for steps 1 to 4, as the later steps are not stored. A count of 0
    // ends the list.
    ball4.Raw(head).I32(4).I32(4).I32(1);
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f}) ball4.F32(x).F32(0);
    const std::string expected = ball4.I32(1).I32(9).I32(41).F32(50).F32(60).I32(0).Bytes();
    EXPECT_EQ(WriteRecord(*rules), expected);
    // A second append in the same shot writes only what came since.
    rules->ballPath.push_back({42, 9, 51, 61, false});
    EXPECT_EQ(WriteRecord(*rules),
              LittleEndianBytes().Raw(head).I32(1).I32(9).I32(42).F32(51).F32(61).I32(0).Bytes());

    // Reading: latest step first, every entry not yet taken.
    ASSERT_TRUE(ReadRecord(*rules, expected, 53));
    // Reading replaces the six entries pushed above with the five in expected, four of ball 4 and
    // one of ball 9.
    ASSERT_EQ(rules->ballPath.size(), 5u);
    EXPECT_EQ(rules->ballPath.front().step, 41);
    EXPECT_EQ(rules->ballPath.front().ballId, 9);
    EXPECT_EQ(rules->ballPath.back().step, 1);
    EXPECT_FALSE(rules->ballPath.back().taken);
    EXPECT_EQ(rules->recordedInputs.back().right, true);
}

TEST_F(LogicMgrStateTest, OldShotRecordsAndEmptyPaths) {
    rules->spinResult1 = 7;
    rules->spinResult2 = 8;
    // An empty path: the inputs, the two spin results and the end.
    EXPECT_EQ(WriteRecord(*rules), LittleEndianBytes().I32(0).I32(7).I32(8).I32(0).Bytes());

    // Version 25: the groups' ball ids become 0, 1, ... in reading order.
    // No inputs, spin result 1 (none 2 before version 46), then two groups stored as balls 77
    // and 55 at step 10.
    LittleEndianBytes v25;
    v25.I32(0).I32(1);
    v25.I32(1).I32(77).I32(10).F32(1).F32(1);
    v25.I32(1).I32(55).I32(10).F32(2).F32(2).I32(0);
    ASSERT_TRUE(ReadRecord(*rules, v25.Bytes(), 25));
    ASSERT_EQ(rules->ballPath.size(), 2u);
    // Ball 77 is read first and becomes 0, ball 55 becomes 1. Both are at step 10, and the group
    // read later ends up in front.
    EXPECT_EQ(rules->ballPath[0].ballId, 1);
    EXPECT_EQ(rules->ballPath[1].ballId, 0);
    EXPECT_EQ(rules->spinResult1, 1);
    // Nothing after the inputs: no spin results, no path.
    rules->ballPath.push_back({1, 0, 0, 0, false});
    // A record that stops after its inputs is accepted, but the entry pushed above has to go, or
    // the path of an earlier shot would stay behind.
    ASSERT_TRUE(ReadRecord(*rules, LittleEndianBytes().I32(0).Bytes(), 53));
    EXPECT_TRUE(rules->ballPath.empty());
    // A negative group count is damage.
    EXPECT_FALSE(ReadRecord(*rules, LittleEndianBytes().I32(0).I32(1).I32(2).I32(-4).Bytes(), 53));
}

}  // namespace
