#pragma once

#include "tovi/widgets/EditWidget.h"

namespace Tovi {

class EditorWidget;

// One text field of a property panel. It takes the focus only when pressed or given it, passes
// the editor's control keys on, and cycles the row's choices with Up and Down.
class MyEdit : public EditWidget {
public:
    MyEdit(int id, EditorWidget* panel);

    bool AcceptsFocus() override;
    void OnFocusGained() override;
    void OnChar(char ch) override;
    void OnKeyPress(int key) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;
    void OnMouseDrag(int x, int y) override;

    EditorWidget* panel;
    bool typedSinceFocus = false;
    int shownChoice = -1;
};

}  // namespace Tovi
