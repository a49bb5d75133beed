/*
 * Sends Escape from the list to the dialog listening to it and leaves other keys to the base list.
 */
#include "glintmoor/screens/DialogListWidget.h"

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/platform/WindowMessages.h"

namespace Tovi {

void DialogListWidget::OnKeyPress(int key) {
    auto* dialog = dynamic_cast<GlintDialog*>(mListener);
    if (key == int(Platform::VKey::Escape) && dialog) {
        dialog->OnKeyPress(key);
        return;
    }
    ListWidget::OnKeyPress(key);
}

}  // namespace Tovi
