#include "glintmoor/board/EndLevelDialog.h"

namespace Tovi {

EndLevelDialog::EndLevelDialog(Board* owner) : board(owner) {}

EndLevelDialog::~EndLevelDialog() = default;

void EndLevelDialog::PickHintText() {}

}  // namespace Tovi
