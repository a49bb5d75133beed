#pragma once

#include "tovi/widgets/EditWidget.h"

namespace Tovi {

class ReplayFileDialog;

// The replay file dialog's name field. The list follows the typing; the click that gives the field
// the keyboard keeps the whole text selected (so that typing replaces it), Escape cancels the
// dialog and the wheel scrolls the list.
class MyReplayEdit : public EditWidget {
public:
    explicit MyReplayEdit(ReplayFileDialog* owner);

    void Tick() override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnChar(char ch) override;
    void OnKeyPress(int key) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseWheel(int notches) override;

    ReplayFileDialog* owner;
    bool justFocused = false;
    bool swallowMouse = false;
};

}  // namespace Tovi
