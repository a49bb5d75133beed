// The game's data files: the stage table, the challenge table and the character table, with the
// characters' figures behind the launcher.
#pragma once

#include <string>

namespace Content {

// The level names the stage table uses, one per adventure level: "<theme>_<n>" for n 1 to 5
// (stage order), e.g. "meadow_1". The level builder makes "levels/<name>.dat" for each.
inline constexpr int kStageCount = 11;
inline constexpr int kLevelsPerStage = 5;
std::string AdventureLevelName(int stage, int level);  // both 0-based

// "levels/stages.cfg" and "levels/trophy.cfg".
std::string StagesConfig();
std::string TrophyConfig();

// Writes those two, "characters/characters.cfg", the level editor's "LevelEditor/LevelEditor.cfg"
// and the figures' files into the content folder.
// Throws std::runtime_error when a file cannot be written.
void WriteGameData(const std::string& outDir);

}  // namespace Content
