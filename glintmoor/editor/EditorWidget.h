#pragma once

#include <memory>
#include <string>

#include "glintmoor/editor/EditorDefinitions.h"
#include "tovi/core/CountedRef.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/ListListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class EditValObj;
class LevelEditorWidget;
class MyEdit;
class PhysObj;
class PopupListWidget;
class ScrollbuttonWidget;

// A 50-pixel property panel of the level editor: one group of up to eight rows at a time, each a
// field showing a property of the current object (or of the editor's settings). A changed field
// is applied on the next tick to every selected object; "+n", "*n" and "/n" wait for Enter.
class EditorWidget : public Widget, public ButtonListener, public EditListener, public ListListener {
public:
    static constexpr int kFields = 8;
    // The width of the group name's column at the panel's left.
    static constexpr int kNameWidth = 50;

    explicit EditorWidget(LevelEditorWidget* owner);
    ~EditorWidget() override;

    // Widget.
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    // Keeps the fields, the scroll buttons and an open chooser right in front of the panel.
    void OnZOrderChanged() override;
    void Tick() override;
    void Paint(Graphics* g) override;
    void SetBounds(int x, int y, int width, int height) override;
    void OnMouseDown(int x, int y, int clicks) override;
    // ButtonListener.
    void OnButtonRelease(int id) override;
    // EditListener.
    void OnEditEntered(int id, const std::string& text) override;
    bool AllowKey(int id, int key) override;
    bool AllowChar(int id, char ch) override;
    // ListListener.
    void OnLineClicked(int id, int line, int clicks) override;
    void OnListClosed(int id) override;
    void OnHiliteChanged(int id, int oldLine, int newLine) override;

    void SelectGroup(int n);
    void StepGroup(int delta);
    void Reload(int except);
    void LoadFields(PhysObj* obj, int except);
    void RefreshIfChanged();
    // Shows (apply false) or applies field i's row on obj; false when nothing was exchanged.
    bool ExchangeField(EditValObj* obj, int i, bool apply);
    void ApplyAllFields();
    void ApplyDirtyFields();
    void SetFieldText(int i, const std::string& text, int choiceIndex);
    void CycleChoice(int i, bool backward);
    void OpenChooser(int field, bool preview, int x, int y, int align);
    void ChooseLine(int line, bool chosen);
    void FillKeyboardHelp(PopupListWidget& popup);
    void FocusField(int i);
    // What field i shows, and marks it typed into (as a key in it would).
    const std::string& FieldText(int i) const;
    void TypeInto(int i, const std::string& text);
    const EditorDefinitions::Row* RowAt(int i) const;

    LevelEditorWidget* owner;
    std::unique_ptr<PopupListWidget> popup;
    int popupField = -1;
    int focusedField = -1;
    int lastUse = 0;
    int savedFocus = -1;
    bool preview = false;
    bool chosen = false;
    bool applyingPreview = false;
    std::unique_ptr<MyEdit> fields[kFields];
    std::string lastTexts[kFields];
    bool entered[kFields] = {};
    bool dirty[kFields] = {};
    int groupIndex = 0;
    const EditorDefinitions::Group* group = nullptr;
    std::unique_ptr<ScrollbuttonWidget> scrollButtons[2];
    CountedRef<PhysObj> panelObject;

private:
    const EditorDefinitions& Definitions() const;
};

}  // namespace Tovi
