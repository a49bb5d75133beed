/*
 * Joins a text field, an arrow and a popup list into one chooser. A press on the arrow or on the
 * read-only field toggles the popup; a picked line comes back through OnLineClicked, which updates
 * the field, moves the focus and then tells the list's owner. Questions from the field about keys
 * and text are handed to the edit owner.
 */
#include "glintmoor/screens/Combobox.h"

#include "glintmoor/screens/ComboEdit.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbuttonWidget.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/platform/WindowMessages.h"

namespace Tovi {

namespace {

constexpr int kArrowWidth = 16;
constexpr int kArrowDown = 2;

int UpdateCount() {
    return gToviApp ? gToviApp->mUpdateCount : 0;
}

}  // namespace

Combobox::Combobox(ListListener* listOwner, EditListener* editOwner, int id)
    : mArrow(TOVI_NEW ScrollbuttonWidget(1, this, kArrowDown)),
      mField(TOVI_NEW ComboEdit(0, this, this)),
      mPopup(TOVI_NEW PopupListWidget(0, this)),
      mListOwner(listOwner),
      mEditOwner(editOwner),
      mId(id) {
    mPopup->mList->mHandCursorOverLines = true;
    mField->SetColorAt(3, Color::ColorRGB(0, 0, 128));
    if (Font* font = SkinFont("FONT_SMALL")) mField->SetTextFont(font, nullptr);
    AttachChild(mArrow);
    AttachChild(mField);
}

// The popup is closed and both children are detached before the deletes, so neither a shown list
// nor the child list is left pointing at freed widgets.
Combobox::~Combobox() {
    mPopup->Close(false);
    DetachChild(mField);
    DetachChild(mArrow);
    delete mPopup;
    delete mField;
    delete mArrow;
}

// Child positions are relative to the combo box: at width 120 the field takes 0 to 104 and the
// arrow the last 16. The popup becomes at least as wide as the box; its maximum is raised when
// needed but not lowered again.
void Combobox::SetBounds(int x, int y, int width, int height) {
    Widget::SetBounds(x, y, width, height);
    mArrow->SetBounds(width - kArrowWidth, 0, kArrowWidth, height);
    mField->SetBounds(0, 0, width - kArrowWidth, height);
    mPopup->mMinWidth = width;
    if (mPopup->mMaxWidth < width) mPopup->mMaxWidth = width;
}

void Combobox::Paint(Graphics*) {}

bool Combobox::AcceptsFocus() {
    return true;
}

void Combobox::SetEditable(bool editable) {
    mEditable = editable;
    mField->mHandCursor = !editable;
    mField->mEditable = editable;
    // A focused field that turns read-only must give the focus up, as it no longer accepts it.
    // mEditable is already set by then, so OnFocusGained sees the new mode.
    if (mField->mHasFocus) {
        if (!editable && mManager) mManager->GiveFocus(this);
        mField->mAlwaysHighlight = !editable;
    }
}

// Does not notify the list's owner; OnLineClicked does that for picks from the popup. Caret at the
// end and anchor at 0 span the whole text.
void Combobox::SelectIndex(int index) {
    if (index < 0 || index >= mPopup->mList->LineCount()) return;
    mSelected = index;
    mField->SetContent(mPopup->mList->LineAt(index), false);
    mField->mCaret = int(mField->mText.size());
    mField->mAnchor = 0;
}

void Combobox::OnButtonPress(int) {
    mPopupStamp = UpdateCount();
    if (mPopup->IsShown()) {
        mPopup->Close(false);
        return;
    }
    // A popup closed during this same update stays closed; otherwise the press that closed it
    // would open it again at once.
    if (mPopup->mClosedStamp == mPopupStamp) return;
    const Point at = AbsolutePosition();
    mPopup->ShowAt(at.mX, at.mY + mHeight, 0);
}

void Combobox::OnLineClicked(int, int line, int clicks) {
    SelectIndex(line);
    if (mFocusAfterPick && mManager) mManager->GiveFocus(mEditable ? static_cast<Widget*>(mField) : this);
    // The owner knows this combo box by mId, so that replaces the id the popup's list reports.
    if (mListOwner) mListOwner->OnLineClicked(mId, line, clicks);
}

void Combobox::OnMouseDown(int x, int y, int clicks) {
    Widget::OnMouseDown(x, y, clicks);
    if (!mEditable && mField->ContainsPoint(x, y)) OnButtonPress(mId);
}

void Combobox::OnFocusGained() {
    Widget::OnFocusGained();
    if (!mEditable) mField->mAlwaysHighlight = true;
    Invalidate();
    mField->Invalidate();
}

void Combobox::OnFocusLost() {
    Widget::OnFocusLost();
    mField->mAlwaysHighlight = false;
    Invalidate();
    mField->Invalidate();
}

void Combobox::OnKeyPress(int key) {
    Widget::OnKeyPress(key);
    if (key == int(Platform::VKey::Down)) SelectIndex(mSelected + 1);
    if (key == int(Platform::VKey::Up)) SelectIndex(mSelected - 1);
}

// The popup is not a child of the combo box, so it has to be closed here explicitly.
void Combobox::OnDetachedFromManager(WidgetManager* manager) {
    Widget::OnDetachedFromManager(manager);
    mPopup->Close(false);
}

void Combobox::OnEditEntered(int id, const std::string& text) {
    if (mEditOwner) mEditOwner->OnEditEntered(id, text);
}

// Without an edit owner all input is allowed; the same holds for AllowChar and AllowText.
bool Combobox::AllowKey(int id, int key) {
    return !mEditOwner || mEditOwner->AllowKey(id, key);
}

bool Combobox::AllowChar(int id, char ch) {
    return !mEditOwner || mEditOwner->AllowChar(id, ch);
}

bool Combobox::AllowText(int id, const std::string& text) {
    return !mEditOwner || mEditOwner->AllowText(id, text);
}

}  // namespace Tovi
