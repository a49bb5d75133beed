// The game's data files: the stage table, the challenge table and the character table, with the
// characters' figures behind the launcher.
#pragma once

#include <cairo.h>

#include <functional>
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

// The pictures the game reads as plain files rather than through the manifest, each handed to
// write with its path in the content folder: the characters' figures, the adventure screen's ground
// ("levels/level1.png"), the bucket's and the pyramid's pictures ("images/levels/...") and the
// story pages' scenes ("images/story/stage<n>.jpg"). The surfaces are destroyed after the call.
using PictureWriter = std::function<void(const std::string& file, cairo_surface_t* surface)>;
void PaintPlainPictures(const PictureWriter& write);

// Writes those two, "characters/characters.cfg", the level editor's "LevelEditor/LevelEditor.cfg"
// and the plain pictures into the content folder.
// Throws std::runtime_error when a file cannot be written.
void WriteGameData(const std::string& outDir);

}  // namespace Content
