/*
 * Loads the saved bytes into a short-lived board that has this reader as its host, then takes the
 * name from the board's rules.
 */
#include "glintmoor/board/SavedGameReader.h"

#include <cstdint>
#include <memory>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"

namespace Tovi {

std::string SavedGameReader::PlayerName(const std::string& bytes) {
    const auto board = std::make_unique<Board>(this);
    // The rules are looked at only after the state was read.
    if (!board->ReadState(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) return std::string();
    const LogicMgr& rules = *board->logicMgr;
    if (rules.duel || rules.computerPlayer[0]) return std::string();
    return rules.playerName[0];
}

}  // namespace Tovi
