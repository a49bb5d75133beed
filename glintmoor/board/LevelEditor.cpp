#include "glintmoor/board/LevelEditor.h"

namespace Tovi {

LevelEditor::LevelEditor(Board* owner) : board(owner) {}

LevelEditor::~LevelEditor() = default;

void LevelEditor::SetActive(bool, bool) {}

}  // namespace Tovi
