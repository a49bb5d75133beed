#pragma once

#include "tovi/widgets/ListWidget.h"

namespace Tovi {

// The list of one of the game's dialogs, which listens to it: Escape on the list answers the
// dialog as Escape on the dialog does (its Cancel), while the list holds the keys.
class DialogListWidget : public ListWidget {
public:
    using ListWidget::ListWidget;

    void OnKeyPress(int key) override;
};

}  // namespace Tovi
