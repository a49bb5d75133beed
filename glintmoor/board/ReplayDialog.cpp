#include "glintmoor/board/ReplayDialog.h"

namespace Tovi {

ReplayDialog::ReplayDialog(Board* owner) : board(owner) {}

ReplayDialog::~ReplayDialog() = default;

void ReplayDialog::SetBrowseMode(bool, bool, bool) {}

}  // namespace Tovi
