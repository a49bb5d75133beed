/*
 * Asks for a name in one of two looks that share a single edit field. The plain look leaves frame
 * and buttons to the base dialog, while the certificate look paints its own background and date
 * and replaces the Yes button with an image button. After StartStamp, a counter advanced by Tick
 * drives both the shrinking stamp in Paint and the moment the dialog closes. Zero means that no
 * stamp is running.
 */
#include "glintmoor/screens/NewUserDialog.h"

#include <ctime>

#include "glintmoor/screens/AppDialogHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/UserDialog.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/SpriteTransform.h"
#include "tovi/widgets/DialogListener.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

Color RgbNumber(int rgb) {
    return Color::ColorFromRGBAndAlpha(uint32_t(rgb), 255);
}

// The plain look's field, 24 high in a frame 8 wider all round, is centred in the room between
// the words and the buttons: the 52 pixels the dialog adds and the two 8-pixel separators.
constexpr int kFieldAboveButtons = 46;

Image* Certificate() {
    return SkinImage("IMAGE_MM_CERTIFICATE");
}

}  // namespace

NewUserDialog::NewUserDialog(AppDialogHost& host, bool rename, bool certificate, bool allowCancel)
    : GlintDialog(rename ? kRenameId : kNewUserId, true, rename ? "RENAME USER" : "NEW USER",
                  "Please enter your name.", "", 2),
      mCertificate(certificate),
      mHost(host) {
    mNameField = CreateGlintEditWidget(0, this);
    if (mCertificate) {
        const std::time_t now = std::time(nullptr);
        // If the local time can't be read, the date text stays empty. tm_mon counts from 0 and
        // tm_year from 1900, so 0, 5 and 100 become "1 / 5 / 2000".
        std::tm local{};
        if (localtime_r(&now, &local))
            mDateText = FormatDate(M("%d / %d / %d"), local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
        if (Font* font = SkinFont("FONT_OVERLOAD24")) mNameField->SetTextFont(font, nullptr);
        if (mNoButton && !allowCancel) mNoButton->mVisible = false;
        // The image button reuses the hidden button's id, so pressing it is reported to the dialog
        // as a Yes.
        if (mYesButton) mYesButton->mVisible = false;
        mStampButton = CreateGlintImageButton(kYesButton, this, SkinImage("IMAGE_MM_CERTIFICATEOK"), true);
        AttachChild(mStampButton);
        // The name stands in the middle of the certificate's line.
        mNameField->mCentred = true;
        mNameField->SetColorAt(2, RgbNumber(M(0x000060)));
        mNameField->SetColorAt(3, RgbNumber(M(0x000080)));
        mNameField->SetColorAt(4, RgbNumber(M(0xFFFFFF)));
    }
    StyleNameEditWidget(mNameField);
}

NewUserDialog::~NewUserDialog() {
    DeleteDialogControls({mNameField});
    // Unlike the name field, the stamp button is a child of the dialog, so it is detached before
    // it is deleted.
    if (mStampButton) {
        DetachChild(mStampButton);
        delete mStampButton;
    }
}

std::string NewUserDialog::FormatDate(const std::string& format, int month, int day, int year) {
    const int values[] = {month, day, year};
    std::string text;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A fourth "%d" is copied as plain text, and so is a lone "%" at the end, where compare
        // sees one character. The extra step of i skips the "d".
        if (next < 3 && format.compare(i, 2, "%d") == 0) {
            text += std::to_string(values[next++]);
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

float NewUserDialog::StampScale(int counter) {
    const int fall = M(20);
    // Testing fall here also keeps the division below from dividing by zero. With a fall of 20,
    // count 1 gives a scale of 2.9, count 10 gives 2 and count 20 gives 1.
    if (counter >= fall || fall <= 0) return 1.0f;
    return M(2.0f) * (1.0f - float(counter) / float(fall)) + 1.0f;
}

int NewUserDialog::PreferredWidth() {
    Image* certificate = Certificate();
    return mCertificate && certificate ? certificate->GetWidth() : M(300);
}

void NewUserDialog::SetInitialName(const std::string& text) {
    mNameField->SetContent(text, false);
    mNameField->mCaret = int(mNameField->mText.size());
    mNameField->mAnchor = 0;
}

std::string NewUserDialog::GetCleanName() {
    return CleanName(mNameField->mText);
}

void NewUserDialog::StartStamp() {
    if (!mStampButton) return;
    // Disabling the button keeps a second press from restarting the count while the stamp is
    // coming down.
    mStampButton->SetDisabledState(true);
    mStampCounter = 1;
}

void NewUserDialog::SetBounds(int x, int y, int width, int height) {
    GlintDialog::SetBounds(x, y, width, height);
    if (!mCertificate) {
        // The field and its frame sit in the room between the words and the buttons, clear of
        // both whatever the fonts' sizes.
        const int fieldY = mYesButton ? mYesButton->mY - kFieldAboveButtons : y + M(105);
        // Of the 68 pixels between words and buttons, 22 lie above the field, 24 are the field and
        // 22 lie below it; the frame takes 8 on each side.
        mNameField->SetBounds(x + 48, fieldY, width - 96, M(24));
        return;
    }
    // As a child, the stamp button is placed relative to the dialog, so x and y are not added as
    // they are for the field and Cancel.
    mStampButton->SetBounds(M(210), M(263), mStampButton->mWidth, mStampButton->mHeight);
    mNameField->SetBounds(x + M(100), y + M(185), M(300), M(24));
    if (mNoButton) mNoButton->SetBounds(x + M(310), y + M(365), M(150), mNoButton->mHeight);
}

int NewUserDialog::HeightForWidth(int width) {
    Image* certificate = Certificate();
    if (mCertificate && certificate) return certificate->GetHeight();
    return GlintDialog::HeightForWidth(width) + M(52);
}

void NewUserDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    AttachDialogControls(this, manager, {mNameField}, true);
}

void NewUserDialog::OnDetachedFromManager(WidgetManager* manager) {
    GlintDialog::OnDetachedFromManager(manager);
    DetachDialogControls(manager, {mNameField});
}

void NewUserDialog::OnZOrderChanged() {
    GlintDialog::OnZOrderChanged();
    RaiseDialogControls(this, {mNameField});
}

void NewUserDialog::Paint(Graphics* g) {
    if (!mCertificate) {
        GlintDialog::Paint(g);
        DrawTextBoxFrame(g, mNameField);
        return;
    }
    g->DrawImage(Certificate(), 0, 0);
    if (M(0) != 0) DrawTextBoxFrame(g, mNameField);
    if (Font* font = SkinFont("FONT_PLAIN")) {
        g->SetFont(font);
        g->SetColor(RgbNumber(M(0x000080)));
        g->DrawText(mDateText, M(135) - font->MeasureText(mDateText) / 2, M(390));
    }
    // Under a shown Cancel the guild's signature is covered with the certificate's paper colour.
    if (mNoButton && mNoButton->mVisible) {
        g->SetColor(RgbNumber(M(0xF4E8C8)));
        const Rect area = SignatureArea();
        g->FillRect(area.mX, area.mY, area.mWidth, area.mHeight);
    }
    if (mStampCounter >= 1) {
        SpriteTransform transform;
        const float scale = StampScale(mStampCounter);
        transform.Scale(scale, scale);
        g->DrawImageTransformed(SkinImage("IMAGE_MM_APPROVEDSTAMP"), transform, float(M(250)), float(M(305)));
    }
}

void NewUserDialog::Tick() {
    GlintDialog::Tick();
    if (mStampCounter == 0) return;
    ++mStampCounter;
    // The count starts at 1, so 74 ticks pass before it reaches 75. The stamp has its final size
    // from count 20 and rests there until then.
    if (mStampCounter != M(75)) return;
    // Without a profile there is nothing to go on with: the count returns to 0, the stamp
    // disappears and the dialog stays open.
    if (!mHost.CurrentPlayer()) {
        mStampCounter = 0;
        return;
    }
    if (gToviApp) gToviApp->KillDialogById(UserDialog::kId);
    mHost.SetLoadingStartCountdown(M(20));
    // Closing comes last, so nothing of this dialog is used after the host has been told to close
    // it.
    mHost.CloseDialog(mId);
}

void NewUserDialog::OnEditEntered(int, const std::string&) {
    // Enter in the field gives the same answer as Yes, even in the certificate look where the Yes
    // button is hidden.
    if (mDialogListener) mDialogListener->OnDialogButtonRelease(mId, kYesButton);
}

bool NewUserDialog::AllowKey(int, int key) {
    return FieldTakesKey(key);
}

bool NewUserDialog::AllowChar(int, char ch) {
    return IsNameChar(ch);
}

}  // namespace Tovi
