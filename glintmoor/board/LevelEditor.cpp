/*
 * Creates the board's editor widget through an installed maker function, or as the plain base
 * widget, whose activation and autosave do nothing and which claims the Z key.
 */
#include "glintmoor/board/LevelEditor.h"

namespace Tovi {

namespace {

LevelEditor::Maker sMaker = nullptr;

}  // namespace

LevelEditor::LevelEditor(Board* owner) : board(owner) {}

LevelEditor::~LevelEditor() = default;

void LevelEditor::SetMaker(Maker maker) {
    sMaker = maker;
}

LevelEditor* LevelEditor::Make(Board* owner) {
    return sMaker ? sMaker(owner) : new LevelEditor(owner);
}

void LevelEditor::SetActive(bool, bool) {}

bool LevelEditor::AutoSave(bool) {
    return false;
}

bool LevelEditor::ClaimsKey(int ch) const {
    return ch == 'z' || ch == 'Z';
}

}  // namespace Tovi
