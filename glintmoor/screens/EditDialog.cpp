/*
 * Puts one edit field into a two-button dialog and keeps the two in step. The constructor creates
 * the field, and the dialog's own hooks then place, attach, raise and detach it along with the
 * dialog. Typed characters are put to AllowChar first, which has one rule for names and another
 * for free text. Enter becomes a release of the Yes button.
 */
#include "glintmoor/screens/EditDialog.h"

#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/TuningValues.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

EditDialog::EditDialog(int id, const std::string& title, bool nameMode)
    : GlintDialog(id, true, title, "", "", 2), mNameMode(nameMode) {
    mField = CreateGlintEditWidget(0, this);
    if (mNameMode) StyleNameEditWidget(mField);
    mField->mMaxChars = mNameMode ? kNameLength : kTextLength;
}

EditDialog::~EditDialog() {
    DeleteDialogControls({mField});
}

void EditDialog::SetText(const std::string& text) {
    // The old text stays selected, so that typing replaces it.
    mField->SetContent(text, true);
}

std::string EditDialog::GetText() {
    return mField->mText;
}

std::string EditDialog::GetCleanName() {
    return CleanName(mField->mText);
}

void EditDialog::SetBounds(int x, int y, int width, int height) {
    // The base goes first, because the content edges read below follow from the dialog's new
    // bounds.
    GlintDialog::SetBounds(x, y, width, height);
    mField->SetBounds(ContentLeft() + M(20), ContentTop() + M(10), ContentWidth() - M(40), mField->mHeight);
}

int EditDialog::HeightForWidth(int width) {
    return GlintDialog::HeightForWidth(width) + M(60);
}

void EditDialog::Paint(Graphics* g) {
    GlintDialog::Paint(g);
    DrawTextBoxFrame(g, mField);
}

void EditDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    AttachDialogControls(this, manager, {mField}, true);
}

void EditDialog::OnDetachedFromManager(WidgetManager* manager) {
    GlintDialog::OnDetachedFromManager(manager);
    DetachDialogControls(manager, {mField});
}

void EditDialog::OnZOrderChanged() {
    // The dialog is restacked before its field, which must end up above it to stay visible.
    GlintDialog::OnZOrderChanged();
    RaiseDialogControls(this, {mField});
}

void EditDialog::OnEditEntered(int, const std::string&) {
    OnButtonRelease(kYesButton);
}

bool EditDialog::AllowKey(int, int key) {
    return FieldTakesKey(key);
}

bool EditDialog::AllowChar(int, char ch) {
    if (mNameMode) return IsNameChar(ch);
    // IsNameChar alone may accept a space, so the space is held back here for the position test
    // below.
    if (ch != ' ' && IsNameChar(ch)) return true;
    // A character typed at position 0, or over a selection with an end there, would become the
    // first one. With "abc" wholly selected (caret 3, anchor 0) a '-' is refused, since it would
    // replace everything.
    const bool leading = mField->mText.empty() || mField->mCaret == 0 || mField->mAnchor == 0;
    return !leading && (ch == ' ' || ch == '_' || ch == '-' || ch == '(' || ch == ')');
}

}  // namespace Tovi
