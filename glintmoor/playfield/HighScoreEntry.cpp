/*
 * Builds a score entry and passes its two stored fields through a stream in one order that reading
 * and writing share.
 */
#include "glintmoor/playfield/HighScoreEntry.h"

#include <utility>

#include "tovi/core/SyncStream.h"

namespace Tovi {

HighScoreEntry::HighScoreEntry() = default;

HighScoreEntry::HighScoreEntry(std::string name, int32_t score, bool isPlayer)
    : mName(std::move(name)), mScore(score), mIsPlayer(isPlayer) {}

void HighScoreEntry::Sync(SyncStream& stream) {
    stream.SyncString(mName);
    stream.SyncInt32(mScore);
}

}  // namespace Tovi
