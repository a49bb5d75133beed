/*
 * Reads a saved game's leading fields in their stored order, starting from defaults so that
 * nothing survives from an earlier Read.
 */
#include "glintmoor/playfield/SavedGameHeader.h"

#include "tovi/core/DataReader.h"
#include "tovi/core/DataReaderException.h"

namespace Tovi {

bool SavedGameHeader::Read(std::string_view bytes) {
    *this = SavedGameHeader();
    DataReader reader;
    reader.OpenMemory(bytes.data(), bytes.size());
    try {
        version = uint32_t(reader.ReadInt32());
        valid = reader.ReadUInt8() != 0;
        levelInChallenge = reader.ReadInt32();
        shots = reader.ReadInt32();
        score = reader.ReadInt32();
        ballsLeft = reader.ReadInt32();
        challengeId = reader.ReadInt32();
        reader.ReadString(levelName);
        // Versions 52 and 53 read the duel fields; 51 has none, and 54 may be laid out
        // differently.
        if (version >= kDuelVersion && version <= kNewestVersion) {
            duel = reader.ReadBit();
            reader.EndBits();
            if (duel) {
                player2Score = reader.ReadInt32();
                reader.ReadString(player1Name);
                reader.ReadString(player2Name);
            }
        }
    } catch (const DataReaderException&) {
        damaged = true;
        return false;
    }
    // A refusal here leaves damaged false, which tells a newer or unmarked game from a broken one.
    return valid && version <= kNewestVersion;
}

}  // namespace Tovi
