#pragma once

#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/ListListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class ComboEdit;
class PopupListWidget;
class ScrollbuttonWidget;

// A drop-down chooser: a text field, an arrow button and a popup list of lines. The field may be
// editable or only show the chosen line.
class Combobox : public Widget, public ButtonListener, public ListListener, public EditListener {
public:
    Combobox(ListListener* listOwner, EditListener* editOwner, int id);
    ~Combobox() override;

    void SetEditable(bool editable);
    // Shows the line in the field; ignored outside the lines.
    void SelectIndex(int index);

    void SetBounds(int x, int y, int width, int height) override;
    void Paint(Graphics* g) override;
    bool AcceptsFocus() override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnKeyPress(int key) override;
    void OnDetachedFromManager(WidgetManager* manager) override;

    // Opens the list, or closes it when open.
    void OnButtonPress(int id) override;
    void OnLineClicked(int id, int line, int clicks) override;
    void OnEditEntered(int id, const std::string& text) override;
    bool AllowKey(int id, int key) override;
    bool AllowChar(int id, char ch) override;
    bool AllowText(int id, const std::string& text) override;

    ScrollbuttonWidget* mArrow;
    ComboEdit* mField;
    PopupListWidget* mPopup;
    ListListener* mListOwner;
    EditListener* mEditOwner;
    int mId;
    int mPopupStamp = -1;
    int mSelected = -1;
    bool mEditable = true;
    bool mFocusAfterPick = true;
};

}  // namespace Tovi
