/*
 * Adds an edit field below a two-button dialog's header and leaves the outcome to be read from
 * mResult and Text.
 */
#include "tovi/widgets/JumpTimeDialog.h"

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/Font.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

JumpTimeDialog::JumpTimeDialog(ImageRegistry* registry, int id, const std::string& text)
    : Dialog(nullptr, nullptr, id, true, "Jump To Time", "", "", 2),
      mEditFont(ControlFont::Make(registry, ControlFont::kFace, 12, ControlFont::ANSI_CHARSET, false, false,
                                  false)) {
    // The answer is read from the dialog; the application hears of no button.
    mDialogListener = nullptr;
    mEdit = TOVI_NEW EditWidget(kEditId, this);
    mEdit->mMaxChars = int(kMaxLength);
    mEdit->SetTextFont(mEditFont.get(), nullptr);
    mEdit->SetContent(text.substr(0, kMaxLength), true);
    AttachChild(mEdit);
}

// The field holds a plain pointer to mEditFont, so it is detached and deleted here, before the
// members and with them the font are destroyed.
JumpTimeDialog::~JumpTimeDialog() {
    DetachChild(mEdit);
    delete mEdit;
}

// A font 15 high gives 23, no font gives 8. HeightForWidth reserves this height and SetBounds uses
// it, so the two agree.
int JumpTimeDialog::EditHeight() {
    return (mEditFont ? mEditFont->GetHeight() : 0) + 8;
}

int JumpTimeDialog::HeightForWidth(int width) {
    return Dialog::HeightForWidth(width) + mHeaderGap + EditHeight();
}

void JumpTimeDialog::SetBounds(int x, int y, int width, int height) {
    Dialog::SetBounds(x, y, width, height);
    const int left = mBoxInsets.mLeft + mTextInsets.mLeft;
    mEdit->SetBounds(left, BelowHeaderTop(), width - left - mTextInsets.mRight - mBoxInsets.mRight,
                     EditHeight());
}

// The text passed in is not kept, since Text reads the field itself.
void JumpTimeDialog::OnEditEntered(int, const std::string&) {
    mResult = kYesButton;
}

std::string JumpTimeDialog::Text() const {
    return mEdit->mText.substr(0, kMaxLength);
}

}  // namespace Tovi
