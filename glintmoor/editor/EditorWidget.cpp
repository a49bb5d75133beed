/*
 * Shows one group of property rows as edit fields and writes changed text to the owner's selected
 * objects, or to its settings for global rows. A key only marks its field dirty and notes the
 * earlier text; Tick then reloads the fields if the current object has changed, and
 * ApplyDirtyFields decides which texts are due. ExchangeField is the path between field and
 * property in both directions. The popup list uses it too, through SetFieldText, with an undo for
 * a preview that is not confirmed. panelObject is the object the fields were last loaded from.
 */
#include "glintmoor/editor/EditorWidget.h"

#include <algorithm>

#include "glintmoor/editor/GlobalEditVal.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/editor/MyEdit.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbuttonWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

EditorWidget::EditorWidget(LevelEditorWidget* editor) : owner(editor) {
    popup = std::make_unique<PopupListWidget>(0, this);
    popup->SetBounds(100, 100, 200, 300);
    for (int i = 0; i < kFields; ++i) {
        fields[i] = std::make_unique<MyEdit>(i, this);
        if (Font* font = SkinFont("FONT_SMALL")) fields[i]->SetTextFont(font, nullptr);
    }
    // A separate loop, since a field points to its neighbours and they must all exist first. The
    // ring wraps, so field 0's previous field is the last one.
    for (int i = 0; i < kFields; ++i) {
        fields[i]->mTabNext = fields[(i + 1) % kFields].get();
        fields[i]->mTabPrev = fields[(i + kFields - 1) % kFields].get();
    }
    for (int i = 0; i < 2; ++i)
        scrollButtons[i] = std::make_unique<ScrollbuttonWidget>(i, this, i == 0 ? 1 : 2);
    mHasTransparency = true;
    // Comes last because it fills the fields. It reads the owner's definitions and may read its
    // settings, so the owner must have both before it makes the panel.
    SelectGroup(0);
}

EditorWidget::~EditorWidget() {
    // Done in the body, while the members that OnListClosed uses still exist.
    if (popup->IsShown()) popup->Close(false);
}

const EditorDefinitions& EditorWidget::Definitions() const {
    return owner->definitions;
}

const EditorDefinitions::Row* EditorWidget::RowAt(int i) const {
    if (!group || i < 0 || i >= kFields || size_t(i) >= group->rows.size()) return nullptr;
    return &group->rows[size_t(i)];
}

void EditorWidget::OnAttachedToManager(WidgetManager* manager) {
    Widget::OnAttachedToManager(manager);
    // The controls are attached to the manager beside the panel, not inside it, so they have to be
    // placed, raised and detached separately.
    for (auto& field : fields) manager->AttachChild(field.get());
    for (auto& button : scrollButtons) manager->AttachChild(button.get());
}

void EditorWidget::OnDetachedFromManager(WidgetManager* manager) {
    for (auto& field : fields)
        if (field->mParent) field->mParent->DetachChild(field.get());
    for (auto& button : scrollButtons)
        if (button->mParent) button->mParent->DetachChild(button.get());
    if (popup->IsShown()) popup->Close(false);
    Widget::OnDetachedFromManager(manager);
}

void EditorWidget::OnZOrderChanged() {
    std::vector<Widget*> controls;
    for (auto& field : fields) controls.push_back(field.get());
    for (auto& button : scrollButtons) controls.push_back(button.get());
    if (popup->IsShown()) controls.push_back(popup.get());
    RaiseDialogControls(this, controls);
}

void EditorWidget::SetBounds(int x, int y, int width, int height) {
    Widget::SetBounds(x, y, width, height);
    // Fields are placed in the same coordinates as the panel, hence the added x and y. One takes
    // 90, of which 10 is the gap: field 2 starts at x + 260.
    for (int i = 0; i < kFields; ++i) fields[i]->SetBounds(x + 80 + 90 * i, y + 20, 80, 24);
    // The group arrows stand between the group's name and the first field, where they cover no
    // field however wide the panel is.
    scrollButtons[0]->SetBounds(x + kNameWidth + 12, y + 10, 16, 16);
    scrollButtons[1]->SetBounds(x + kNameWidth + 12, y + 28, 16, 16);
}

void EditorWidget::SelectGroup(int n) {
    const auto& groups = Definitions().Groups();
    // The lower bound is applied last, so an empty list, whose last index works out as -1, still
    // gives index 0, with a null group. The pointer leads into the definitions' vector, so a group
    // must be selected again after they are reloaded.
    groupIndex = std::max(std::min(n, int(groups.size()) - 1), 0);
    group = groups.empty() ? nullptr : &groups[size_t(groupIndex)];
    Widget* focusOwner = mManager ? mManager->mFocusWidget : nullptr;
    bool hiddenHadFocus = false;
    for (int i = 0; i < kFields; ++i) {
        fields[i]->SetContent("", true);
        dirty[i] = false;
        const bool shown = RowAt(i) != nullptr;
        if (!shown && focusOwner == fields[i].get()) {
            hiddenHadFocus = true;
            // Remembers which field lost the focus because the new group has no row for it. With
            // field 5 focused and a group of three rows, this becomes 5 and field 0 is given the
            // focus; a later group with a sixth row gives it back, unless FocusField has cleared
            // the note.
            if (savedFocus < 0) savedFocus = i;
        }
        fields[i]->mVisible = shown;
    }
    if (mManager) {
        if (savedFocus >= 0 && RowAt(savedFocus)) {
            mManager->GiveFocus(fields[savedFocus].get());
            savedFocus = -1;
        } else if (hiddenHadFocus) {
            int first = 0;
            while (first < kFields && !RowAt(first)) ++first;
            mManager->GiveFocus(first < kFields ? static_cast<Widget*>(fields[first].get()) : owner);
        }
    }
    LoadFields(panelObject.Get(), -1);
}

void EditorWidget::StepGroup(int delta) {
    SelectGroup(groupIndex + delta);
    lastUse = owner->UpdateCount();
}

void EditorWidget::Reload(int except) {
    LoadFields(owner->current.Get(), except);
}

void EditorWidget::LoadFields(PhysObj* obj, int except) {
    panelObject.Assign(obj);
    for (int i = 0; i < kFields; ++i) {
        // The excepted field keeps its text, so an edit in progress is not overwritten; -1 spares
        // none.
        if (i == except || !RowAt(i)) continue;
        fields[i]->SetContent("", true);
        dirty[i] = false;
        ExchangeField(obj, i, false);
    }
}

void EditorWidget::RefreshIfChanged() {
    // Compares objects, not values, so a change inside the same object needs its own call to
    // Reload.
    if (owner->current.Get() != panelObject.Get()) Reload(-1);
}

bool EditorWidget::ExchangeField(EditValObj* obj, int i, bool apply) {
    const EditorDefinitions::Row* row = RowAt(i);
    if (!row) return false;
    // A global row goes to the settings whatever object was passed, so it also works with a null
    // one.
    if (row->global) obj = owner->settings.Get();
    if (!obj) {
        fields[i]->SetContent("", true);
        return false;
    }
    if (apply) {
        const bool done = EditorDefinitions::ApplyValue(obj, *row, fields[i]->mText, applyingPreview);
        // The other fields are read again in case setting this property changed theirs; field i
        // keeps the text as typed.
        if (obj == panelObject.Get() || row->global) Reload(i);
        return done;
    }
    // A value of the row's choice list shows the choice's label.
    fields[i]->SetContent(Definitions().ShowWithLabel(obj, *row), true);
    dirty[i] = false;
    return true;
}

void EditorWidget::Tick() {
    Widget::Tick();
    // Must come first: the reload clears the dirty marks, so text typed for the previous object is
    // not written to the new one.
    RefreshIfChanged();
    ApplyDirtyFields();
}

void EditorWidget::ApplyDirtyFields() {
    bool relative[kFields] = {};
    bool any = false;
    for (int i = 0; i < kFields; ++i) {
        if (!dirty[i]) continue;
        const std::string& text = fields[i]->mText;
        const bool isRelative = !text.empty() && (text[0] == '+' || text[0] == '*' || text[0] == '/');
        // Plain text is applied as soon as it differs, but a relative change waits for Enter.
        // Applied while being typed, "+12" could add 1 and then 12.
        bool apply = isRelative ? entered[i] : text != lastTexts[i];
        if (isRelative && text.size() == 1 && text[0] == '+') apply = apply && false;
        dirty[i] = entered[i] = false;
        relative[i] = isRelative;
        if (!apply) {
            relative[i] = false;
            continue;
        }
        dirty[i] = true;  // still to apply below
        any = true;
    }
    if (!any || !group) return;
    for (int i = 0; i < kFields; ++i) {
        if (!dirty[i]) continue;
        dirty[i] = false;
        const EditorDefinitions::Row* row = RowAt(i);
        if (!row) continue;
        if (row->global) {
            ExchangeField(owner->settings.Get(), i, true);
        } else if (owner->singleSelection) {
            ExchangeField(panelObject.Get(), i, true);
        } else {
            // The references are copied so that the loop does not walk the owner's selection while
            // properties are being set, and the objects stay counted until it ends.
            std::vector<CountedRef<PhysObj>> targets;
            for (auto& [obj, ref] : owner->selection) targets.push_back(ref);
            for (auto& obj : targets) ExchangeField(obj.Get(), i, true);
        }
        lastTexts[i] = fields[i]->mText;
        // The field still holds the change itself, so it is loaded with the result: "*2" on 10
        // leaves 20 in the field.
        if (relative[i]) ExchangeField(panelObject.Get(), i, false);
    }
}

void EditorWidget::ApplyAllFields() {
    // Dirty marks are not consulted here: a field with a row is applied whether or not it was
    // edited.
    std::vector<CountedRef<PhysObj>> targets;
    for (auto& [obj, ref] : owner->selection) targets.push_back(ref);
    for (int i = 0; i < kFields; ++i)
        for (auto& obj : targets) ExchangeField(obj.Get(), i, true);
}

bool EditorWidget::AllowKey(int id, int) {
    // Has to run before the text changes, as in TypeInto. Only the first key since the last check
    // records the text: with "1" in the field and 2 and 3 typed within one tick, "1" is kept for
    // comparison with "123".
    if (id >= 0 && id < kFields && !dirty[id]) {
        lastTexts[id] = fields[id]->mText;
        dirty[id] = true;
    }
    return true;
}

bool EditorWidget::AllowChar(int id, char ch) {
    return AllowKey(id, static_cast<unsigned char>(ch));
}

void EditorWidget::OnEditEntered(int id, const std::string&) {
    if (id >= 0 && id < kFields) entered[id] = true;
}

const std::string& EditorWidget::FieldText(int i) const {
    return fields[i]->mText;
}

void EditorWidget::TypeInto(int i, const std::string& text) {
    AllowKey(i, 0);
    fields[i]->SetContent(text, false);
}

void EditorWidget::SetFieldText(int i, const std::string& text, int choiceIndex) {
    fields[i]->SetContent(text, true);
    fields[i]->shownChoice = choiceIndex;
    dirty[i] = true;
    // Makes the recorded text differ from the new one in either case, so ApplyDirtyFields sees a
    // change even when the same value is picked again.
    lastTexts[i] = text.empty() ? "xxx" : "";
}

void EditorWidget::CycleChoice(int i, bool backward) {
    const EditorDefinitions::Row* row = RowAt(i);
    if (!row) return;
    const auto* list = Definitions().ChoicesFor(*row);
    if (!list) return;
    const int next =
        EditorDefinitions::CycleChoice(*list, fields[i]->mText, fields[i]->shownChoice, backward);
    if (next >= 0) SetFieldText(i, (*list)[size_t(next)].value, next);
}

void EditorWidget::FocusField(int i) {
    focusedField = i;
    // A field that takes the focus itself outdates the one remembered by SelectGroup.
    savedFocus = -1;
    lastUse = owner->UpdateCount();
}

void EditorWidget::OpenChooser(int field, bool withPreview, int x, int y, int align) {
    popup->mMaxWidth = popup->mMaxHeight = 200;
    const EditorDefinitions::Row* row = field >= 0 ? RowAt(field) : nullptr;
    if (field >= 0 && !row) {
        if (popup->IsShown()) popup->Close(false);
        return;
    }
    std::string title = field < 0 ? "Choose Group" : row->label;
    // An open list is closed before popupField, preview and chosen are set for the new one,
    // because OnListClosed reads the last two and resets the first.
    if (popup->IsShown()) popup->Close(false);
    popup->ClearItems();
    popupField = field;
    preview = withPreview;
    chosen = false;
    // Taken before a preview can change anything, as the state for OnListClosed to go back to.
    owner->TakeUndoSnapshot(false);
    popup->mTitleColor = Color::ColorFromRGBAndAlpha(uint32_t(M(0xFFFFFF)), 255);
    if (withPreview) {
        popup->mTitleBackground = Color::ColorFromRGBAndAlpha(uint32_t(M(128)), M(192));
        popup->mList->SetColorAt(0, Color::ColorRGBA(255, 255, 255, M(192)));
    } else {
        popup->mTitleBackground = Color::ColorFromRGBAndAlpha(uint32_t(M(0x4040A0)), 255);
        popup->mList->SetColorAt(0, Color::ColorRGB(255, 255, 255));
    }
    if (field < 0) {
        for (const auto& g : Definitions().Groups()) popup->AddItem(g.name, "");
    } else if (const auto* list = Definitions().ChoicesFor(*row)) {
        // Separators are added too, so a popup line has the same number as its list entry.
        // ChooseLine passes that number on as the shown choice, from which CycleChoice continues.
        for (const auto& entry : *list) popup->AddItem(entry.label, entry.value);
    } else {
        popup->AddItem("No Choices", "");
    }
    popup->mRightTitle.clear();
    if (field >= 0 && align == -1) {
        x = fields[field]->mX + M(0);
        y = fields[field]->mY - M(15);
        align = 2;
    } else if (field >= 0) {
        title += ": ";
        popup->mRightTitle = fields[field]->mText;
    }
    popup->mTitle = title;
    if (owner->mManager) popup->ShowAt(x, y, align);
}

void EditorWidget::ChooseLine(int line, bool isChosen) {
    if (popupField >= 0 && popupField < kFields) {
        if (line < 0 || size_t(line) >= popup->mValues.size()) return;
        if (isChosen) chosen = true;
        const std::string& value = popup->mValues[size_t(line)];
        // Separators and the "No Choices" line carry no value and leave the field alone.
        if (value.empty()) return;
        if (!popup->mRightTitle.empty()) popup->mRightTitle = value;
        SetFieldText(popupField, value, line);
        return;
    }
    if (popupField == -1) {
        SelectGroup(line);
        lastUse = owner->UpdateCount();
    }
}

void EditorWidget::OnLineClicked(int, int line, int clicks) {
    if (clicks > 0) ChooseLine(line, true);
}

void EditorWidget::OnHiliteChanged(int, int, int newLine) {
    if (preview || popupField == -1) {
        // The change is applied here rather than at the next Tick, so that the flag is still set
        // when ExchangeField passes it to ApplyValue as keepChildren.
        applyingPreview = true;
        ChooseLine(newLine, false);
        ApplyDirtyFields();
        applyingPreview = false;
    }
}

void EditorWidget::OnListClosed(int) {
    // A preview has already written its values to the objects, so closing without a choice has to
    // take them back.
    if (preview && !chosen) owner->Undo(true);
    if (owner->mManager) owner->mManager->GiveFocus(owner);
    popupField = -1;
}

void EditorWidget::FillKeyboardHelp(PopupListWidget& list) {
    // The help is an ordinary choice list from the definitions, of which only the labels are used.
    const auto* help = Definitions().FindChoices("help_keyboard");
    if (!help) {
        list.AddItem("No keyboard help found", "");
        return;
    }
    for (const auto& entry : *help) list.AddItem(entry.label, "");
}

void EditorWidget::OnButtonRelease(int id) {
    StepGroup(id == 0 ? -1 : 1);
}

void EditorWidget::OnMouseDown(int x, int y, int clicks) {
    if (clicks < 0) {
        // The click is relative to the panel, while the popup is placed in the coordinates of mX
        // and mY.
        OpenChooser(-1, false, mX + x, mY + y, 2);
        return;
    }
    if (mManager) mManager->GiveFocus(owner);
}

void EditorWidget::Paint(Graphics* g) {
    g->SetColor(Color::ColorRGBA(0, 0, 0, 0x80));
    g->FillRect(0, 0, mWidth, mHeight);
    g->SetColor(Color::ColorRGB(255, 255, 255));
    g->DrawRect(0, 0, mWidth - 1, mHeight - 1);
    Font* font = SkinFont("FONT_SMALL");
    if (!font) return;
    g->SetFont(font);
    const std::string& error = Definitions().ErrorText();
    if (!error.empty()) {
        g->DrawText(error, 10, (mHeight + font->GetAscent()) / 2);
        return;
    }
    if (!group) return;
    // The name wraps within its column left of the arrows.
    const int textHeight = g->MeasureWrappedTextHeight(kNameWidth, group->name, -1);
    const int textY = M(5) + (mHeight - textHeight) / 2;
    // The black copy, 2 to the right and 2 down, must be drawn first so that the white name lies
    // over it.
    g->SetColor(Color::ColorRGB(0, 0, 0));
    g->WriteWrappedText(Rect(12, textY + 2, kNameWidth, textHeight), group->name, -1, -1);
    g->SetColor(Color::ColorRGB(255, 255, 255));
    g->WriteWrappedText(Rect(10, textY, kNameWidth, textHeight), group->name, -1, -1);
    for (int i = 0; i < kFields; ++i) {
        const EditorDefinitions::Row* row = RowAt(i);
        if (!row) continue;
        // Painting is relative to the panel, so its position is taken off again. A label 50 wide
        // starts 15 into the 80 wide field; one wider than 80 overhangs both sides evenly.
        const int fx = fields[i]->mX - mX, fy = fields[i]->mY - mY;
        g->DrawText(row->label, fx + (80 - font->MeasureText(row->label)) / 2, fy - 4);
    }
}

}  // namespace Tovi
