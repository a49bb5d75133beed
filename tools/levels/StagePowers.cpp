/*
 * Collects each Powerup key's value in file order, then picks from that list by a level's stage.
 * The position in the list is what joins a character to a stage, so the order must survive from
 * the first function to the second.
 */
#include "tools/levels/StagePowers.h"

#include "glintmoor/playfield/DataFileWalk.h"
#include "glintmoor/playfield/StageMgr.h"
#include "tools/levels/LevelRecipes.h"

namespace Levels {

std::vector<int> CharacterPowers(std::string& error) {
    std::vector<int> powers;
    error = Tovi::WalkDataFile("characters/characters.cfg", {}, "characters/characters.cfg: ",
                               [&](Tovi::DataFileParser& parser) {
                                   while (parser.NextElement()) {
                                       if (parser.ElementKind() != Tovi::DataFileParser::kKey ||
                                           !parser.IsKey("Powerup"))
                                           continue;
                                       powers.push_back(Tovi::ParsePowerupType(
                                           parser, parser.ValueReader().ReadString(true, true)));
                                   }
                               });
    // A table that parses without a single Powerup key is an error too.
    if (error.empty() && powers.empty()) error = "characters/characters.cfg: no character has a power";
    // A failure partway leaves the powers read before it, so they are dropped.
    if (!error.empty()) powers.clear();
    return powers;
}

std::vector<int> StagePowers(const LevelEntry& entry, const std::vector<int>& characterPowers) {
    // Before the last stage the adventure plays with the stage's own character.
    if (entry.stage >= 0 && entry.stage < kStages - 1 && size_t(entry.stage) < characterPowers.size())
        return {characterPowers[size_t(entry.stage)]};
    // Also reached when the list is too short to hold the stage's index.
    return characterPowers;
}

}  // namespace Levels
