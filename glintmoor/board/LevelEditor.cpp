#include "glintmoor/board/LevelEditor.h"

namespace Tovi {

LevelEditor::LevelEditor(Board* owner) : board(owner) {}

LevelEditor::~LevelEditor() = default;

}  // namespace Tovi
