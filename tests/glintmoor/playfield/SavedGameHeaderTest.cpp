/*
 * Builds saved game headers byte by byte and checks which ones Read accepts and what it takes from
 * them. Versions 51 to 53 are readable; from 52 on, a duel byte follows the level name, and a duel
 * adds the second player's score and both names.
 */
#include <gtest/gtest.h>

#include <string>

#include "glintmoor/playfield/SavedGameHeader.h"
#include "LittleEndianBytes.h"

using namespace Tovi;
using ZuboTest::LittleEndianBytes;

namespace {

// A header up to the level name: valid flag, level in challenge 2, shots 7,
// score 12345, balls left 4, challenge id 9, level "hills".
LittleEndianBytes Header(int32_t version, int valid = 1) {
    LittleEndianBytes bytes;
    // The fixed fields take 4 + 1 + 5 * 4 = 25 bytes before the level name starts. Cutting a
    // version 51 header to 27 bytes therefore ends inside the name's record.
    bytes.I32(version).U8(valid).I32(2).I32(7).I32(12345).I32(4).I32(9).Str("hills");
    return bytes;
}

}  // namespace

TEST(SavedGameHeader, ReadsEachVersionAndRefusesNewerInvalidOrShortFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        bool duel;
    };
    const std::string duel = Header(53).U8(1).I32(500).Str("Ann").Str("Bo").Bytes();
    const Case cases[] = {
        {"v51 has no duel bit", Header(51).Bytes(), true, false},
        {"v52 single player", Header(52).U8(0).Bytes(), true, false},
        {"v53 duel", duel, true, true},
        {"v54 is newer", Header(54).U8(0).Bytes(), false, false},
        {"-1 counts as newer", Header(-1).U8(0).Bytes(), false, false},
        {"not valid", Header(53, 0).U8(0).Bytes(), false, false},
        {"cut in the level name", Header(51).Bytes().substr(0, 27), false, false},
        {"duel cut before the names", duel.substr(0, duel.size() - 6), false, true},
        {"empty", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new header for each case, so that no value from an earlier row can satisfy the checks
        // below.
        SavedGameHeader header;
        EXPECT_EQ(header.Read(c.bytes), c.ok);
        // After a refusal the fields are not compared, so the duel column of a refused row has no
        // effect.
        if (!c.ok) continue;
        EXPECT_EQ(header.levelInChallenge, 2);
        EXPECT_EQ(header.shots, 7);
        EXPECT_EQ(header.score, 12345);
        EXPECT_EQ(header.ballsLeft, 4);
        EXPECT_EQ(header.challengeId, 9);
        EXPECT_EQ(header.levelName, "hills");
        EXPECT_EQ(header.duel, c.duel);
        if (c.duel) {
            EXPECT_EQ(header.player2Score, 500);
            EXPECT_EQ(header.player1Name, "Ann");
            EXPECT_EQ(header.player2Name, "Bo");
        }
    }
}
