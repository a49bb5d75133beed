// The level editor's panel definitions, "LevelEditor/LevelEditor.cfg".
#pragma once

#include <string>

namespace Content {

// The property types of every play-field object key and of the editor's own settings, the groups
// the panels page through, the choice lists, and the keyboard help ("help_keyboard").
std::string LevelEditorConfig();

}  // namespace Content
