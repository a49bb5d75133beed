/*
 * Lays out, paints and drags a message box whose buttons stand beside it on the widget manager,
 * not inside it. Attaching, detaching, restacking, resizing and recolouring the labels are
 * therefore passed on to the buttons by hand. HeightForWidth adds up the vertical steps that Paint
 * later walks down, so a change to one needs the same change in the other. A button release stores
 * the result in OnButtonRelease, and that ends the loop in WaitForClose. That loop may outlive the
 * dialog, so it watches a shared record, which the destructor fills in.
 */
#include "tovi/widgets/Dialog.h"

#include <algorithm>

#include "tovi/core/AllocationTracker.h"
#include "tovi/widgets/ClickCode.h"
#include "tovi/widgets/WidgetHost.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/DialogListener.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

const int kDialogColors[7][3] = {
    {255, 255, 255}, {255, 255, 0}, {255, 255, 255}, {255, 255, 255},
    {255, 255, 255}, {80, 80, 80},  {255, 255, 255},
};

constexpr int kArrowCursor = 0;
constexpr int kDraggingCursor = 2;
constexpr int kSeparator = 8;
// How far the dialog may be dragged out of the manager, and how close to its
// own edges the grab point may lie.
constexpr int kDragMargin = 8;

}  // namespace

// Read when a dialog is constructed, so a later change reaches only dialogs built after it.
std::string Dialog::sYesLabel = "YES";
std::string Dialog::sNoLabel = "NO";
std::string Dialog::sOkLabel = "OK";
std::string Dialog::sCancelLabel = "CANCEL";

Dialog::Dialog(Image* boxImage, Image* buttonImage, int id, bool modal, const std::string& header,
               const std::string& lines, const std::string& footer, int buttonMode)
    : mDialogListener(gWidgetHost ? gWidgetHost->GetDefaultDialogListener() : nullptr),
      mBoxImage(boxImage),
      mHeader(header),
      mFooter(footer),
      mLines(lines),
      mButtonMode(buttonMode),
      mButtonHeight(buttonImage ? buttonImage->GetHeight() : 24),
      mId(id),
      mModal(modal) {
    auto makeButton = [&](int buttonId, const std::string& label) {
        auto* button = TOVI_NEW DialogButton(buttonImage, buttonId, this);
        button->mLabel = label;
        return button;
    };
    // The ids follow the button's place, not its label: OK reports kYesButton and Cancel reports
    // kNoButton. In mode 3 the footer text becomes the label, which is why measuring and painting
    // skip the footer line in that mode.
    switch (buttonMode) {
        case 1:
            mYesButton = makeButton(kYesButton, sYesLabel);
            mNoButton = makeButton(kNoButton, sNoLabel);
            break;
        case 2:
            mYesButton = makeButton(kYesButton, sOkLabel);
            mNoButton = makeButton(kNoButton, sCancelLabel);
            break;
        case 3:
            mYesButton = makeButton(kYesButton, footer);
            break;
        default:
            break;
    }
    mSeeThrough = true;
    mHasTransparency = true;
    mOverlayLayer = 1;
    SetColorTableRgb(kDialogColors, 7);
    // Buttons without an image have the grey bevelled face: black labels.
    if (!buttonImage) {
        // The override passes entries 3 and 4 on to the buttons, so the buttons must already exist
        // here. Inside the constructor the call reaches Dialog's own version, even when a subclass
        // overrides it.
        SetColorAt(3, Color::ColorRGB(0, 0, 0));
        SetColorAt(4, Color::ColorRGB(0, 0, 0));
    }
}

Dialog::~Dialog() {
    // A WaitForClose still on the stack reads these two values after the dialog is gone; its own
    // shared_ptr keeps the record alive.
    mLife->mAlive = false;
    mLife->mResult = mResult;
    for (DialogButton* button : {mYesButton, mNoButton}) {
        if (!button) continue;
        if (button->mParent) button->mParent->DetachChild(button);
        delete button;
    }
}

void Dialog::SetButtonFont(Font* font) {
    for (DialogButton* button : {mYesButton, mNoButton})
        if (button) button->SetLabelFont(font);
}

void Dialog::SetTitleFont(Font* font) {
    // The dialog owns the clone, and the caller keeps its font. Null drops the current font, and
    // EnsureFonts makes the default at the next measuring or painting.
    mHeaderFont.reset(font ? font->Clone() : nullptr);
}

void Dialog::SetBodyFont(Font* font) {
    mLinesFont.reset(font ? font->Clone() : nullptr);
}

// The manager's host is preferred to the global one, and with neither the registry passed on is
// null. Fonts already present are kept, so every user can call this first.
void Dialog::EnsureFonts() {
    WidgetHost* host = mManager && mManager->mHost ? mManager->mHost : gWidgetHost;
    ImageRegistry* registry = host ? host->GetImageRegistry() : nullptr;
    if (!mHeaderFont)
        mHeaderFont.reset(ControlFont::Make(registry, ControlFont::kFace, 14, ControlFont::ANSI_CHARSET,
                                            false, false, false));
    if (!mLinesFont)
        mLinesFont.reset(ControlFont::Make(registry, ControlFont::kFace, 12, ControlFont::ANSI_CHARSET, false,
                                           false, false));
}

// The header font's height and the gap count even when the header text is empty. With a top text
// inset of 24, no box inset, font height 20, ascent padding 2 and gap 10, the result is 24 + 18 +
// 10 = 52.
int Dialog::BelowHeaderTop() {
    EnsureFonts();
    int top = mTextInsets.mTop + mBoxInsets.mTop;
    if (mHeaderFont) top += mHeaderFont->GetHeight() - mHeaderFont->GetAscentPadding() + mHeaderGap;
    return top;
}

int Dialog::BodyLineSpacing() {
    return (mLinesFont ? mLinesFont->GetLineSpacing() : 0) + mExtraLineSpacing;
}

// The flag placed records whether something already stands above, so that a gap is added only
// between parts. With text insets of 24 and 24, no box insets, a header of 18, gap 10, body 30 and
// a button of 24, the height is 48 + 18 + 10 + 30 + 8 + 24 + 8 = 146.
int Dialog::HeightForWidth(int width) {
    EnsureFonts();
    Font* header = mHeaderFont.get();
    int h = mTextInsets.mTop + mTextInsets.mBottom + mBoxInsets.mTop + mBoxInsets.mBottom;
    bool placed = false;
    if (!mHeader.empty()) {
        if (header) h += header->GetHeight() - header->GetAscentPadding();
        placed = true;
    }
    if (!mLines.empty()) {
        if (placed) h += mHeaderGap;
        Graphics scratch;
        scratch.SetFont(mLinesFont.get());
        // Must equal the text width in Paint, or the lines would wrap differently from the
        // measured height. The 4 is 2 pixels on each side.
        const int textWidth =
            width - mTextInsets.mRight - mTextInsets.mLeft - mBoxInsets.mRight - mBoxInsets.mLeft - 4;
        h += WrappedTextHeight(&scratch, textWidth, mLines, BodyLineSpacing());
        placed = true;
    }
    if (!mFooter.empty() && mButtonMode != 3) {
        if (placed) h += kSeparator;
        if (header) h += header->GetLineSpacing();
        placed = true;
    }
    if (mYesButton) {
        if (placed) h += kSeparator;
        // SetBounds pins the buttons to the bottom insets, so at this height both separators end
        // up above them, as a 16 pixel gap.
        h += mButtonHeight + kSeparator;
    }
    return h;
}

bool Dialog::IsModalDialog() {
    return mModal;
}

int Dialog::WaitForClose(bool removeWhenDone) {
    WidgetHost* host = mManager && mManager->mHost ? mManager->mHost : gWidgetHost;
    if (!host) return mResult;
    // A loop step may delete the dialog (a removal by someone else): the
    // shared life record tells, and keeps the result it had.
    const std::shared_ptr<Life> life = mLife;
    const int id = mId;
    // The order of the tests matters: mAlive comes right after the step because mManager and
    // mResult belong to a dialog that the step may have deleted. At least one step runs, even when
    // a result is already stored.
    while (host->LoopStep(nullptr) && life->mAlive && mManager && mResult == kNoResult) {
    }
    if (!life->mAlive) return life->mResult;
    // Result and id are copied first, so that no member is read after the removal.
    const int result = mResult;
    if (removeWhenDone) host->KillDialogById(id);
    return result;
}

void Dialog::OnAttachedToManager(WidgetManager* manager) {
    Widget::OnAttachedToManager(manager);
    for (DialogButton* button : {mYesButton, mNoButton})
        if (button) manager->AttachChild(button);
}

void Dialog::OnDetachedFromManager(WidgetManager* manager) {
    Widget::OnDetachedFromManager(manager);
    for (DialogButton* button : {mYesButton, mNoButton})
        if (button) manager->DetachChild(button);
}

// Restacking moves only the dialog itself, so each button is put in front of it again; otherwise
// the box could cover them.
void Dialog::OnZOrderChanged() {
    if (!mManager) return;
    for (DialogButton* button : {mYesButton, mNoButton})
        if (button) mManager->PlaceInFrontOf(button, this);
}

void Dialog::SetColorAt(int index, const Color& color) {
    Widget::SetColorAt(index, color);
    if (index != 3 && index != 4) return;
    // Dialog entries 3 and 4 become the button's entries 0 and 1, its label colours.
    for (DialogButton* button : {mYesButton, mNoButton})
        if (button) button->SetColorAt(index - 3, color);
}

// Buttons are placed in the manager's coordinates, hence the added x and y. For width 300 with
// text insets of 24, no box insets, no side margin and gap 8, inner is 252 and each button is 122
// wide: yes at x + 24, no at x + 154, ending at x + 276.
void Dialog::SetBounds(int x, int y, int width, int height) {
    Widget::SetBounds(x, y, width, height);
    const int left = x + mBoxInsets.mLeft + mTextInsets.mLeft;
    const int top = y + height - mTextInsets.mBottom - mBoxInsets.mBottom - mButtonHeight;
    const int inner = width - mTextInsets.mRight - mBoxInsets.mRight - mBoxInsets.mLeft - mTextInsets.mLeft;
    if (mYesButton && mNoButton) {
        const int buttonWidth = (inner - 2 * mButtonSideMargin - mButtonGap) / 2;
        mYesButton->SetBounds(left + mButtonSideMargin, top, buttonWidth, mButtonHeight);
        mNoButton->SetBounds(mYesButton->mX + buttonWidth + mButtonGap, top, buttonWidth, mButtonHeight);
    } else if (mYesButton) {
        // A single button takes the whole inner width; the side margin applies only to a pair.
        mYesButton->SetBounds(left, top, inner, mButtonHeight);
    }
}

namespace {

// Every pixel of the part of the picture has full alpha (false when its pixels are not at hand).
bool Opaque(Image* image, const Rect& part) {
    auto* memory = dynamic_cast<MemoryImage*>(image);
    // The containment test also keeps the pixel index below within the image.
    if (!memory || image->Is3DDrawSurface() || part.Empty() ||
        !Rect(0, 0, image->GetWidth(), image->GetHeight()).Contains(part))
        return false;
    const uint32_t* pixels = memory->HasPixels() ? memory->MemoryImage::GetPixels() : nullptr;
    const uint32_t* palette = memory->GetPalette();
    const uint8_t* indices = memory->GetPaletteIndices();
    if (!pixels && !(palette && indices)) return false;
    for (int32_t y = part.mY; y < part.mY + part.mHeight; ++y)
        for (int32_t x = part.mX; x < part.mX + part.mWidth; ++x) {
            const size_t at = size_t(y) * size_t(image->GetWidth()) + size_t(x);
            // Alpha is the top byte: 0x80FFFFFF gives 0x80, and one such pixel settles the answer.
            if (((pixels ? pixels[at] : palette[indices[at]]) >> 24) != 0xFF) return false;
        }
    return true;
}

}  // namespace

Rect Dialog::BoxOpaqueArea() {
    if (!mBoxImage) return Rect();
    // As Paint lays the box's nine parts out.
    const int32_t width = mBoxImage->GetWidth(), height = mBoxImage->GetHeight();
    const int32_t cw = width / 3, ch = height / 3;
    // The scan visits every centre pixel, so its answer is kept until the picture or its pixel
    // identity changes. The pointer alone would miss new pixels in the same image.
    if (mCheckedBox != mBoxImage || mCheckedBoxPixels != mBoxImage->PixelsId()) {
        mCheckedBox = mBoxImage;
        mCheckedBoxPixels = mBoxImage->PixelsId();
        mBoxCentreOpaque = Opaque(mBoxImage, Rect(cw, ch, std::max(width - 2 * cw, 1), std::max(height - 2 * ch, 1)));
    }
    if (!mBoxCentreOpaque) return Rect();
    const Rect box(mBoxInsets.mLeft, mBoxInsets.mTop, mWidth - mBoxInsets.mRight - mBoxInsets.mLeft,
                   mHeight - mBoxInsets.mBottom - mBoxInsets.mTop);
    // The corner cells keep their size while the centre stretches. A 30x30 picture on a 300x200
    // dialog without box insets gives 10, 10, 280x180.
    const Rect centre(box.mX + cw, box.mY + ch, box.mWidth - 2 * cw, box.mHeight - 2 * ch);
    return centre.Empty() ? Rect() : centre;
}

void Dialog::Paint(Graphics* g) {
    EnsureFonts();
    const int w = mWidth, h = mHeight;
    if (mBoxImage) {
        g->DrawNinePartImage(Rect(mBoxInsets.mLeft, mBoxInsets.mTop, w - mBoxInsets.mRight - mBoxInsets.mLeft,
                                  h - mBoxInsets.mBottom - mBoxInsets.mTop),
                             mBoxImage);
    } else {
        // The built-in box has a fixed 12 pixel margin and ignores mBoxInsets.
        g->SetColor(ColorAt(6));
        g->DrawRect(12, 12, w - 25, h - 25);
        g->SetColor(ColorAt(5));
        g->FillRect(13, 13, w - 26, h - 26);
        // Two half-transparent strips form the shadow. The right one ends at 24 + h - 36 = h - 12,
        // where the bottom one starts, so their shared corner is not darkened twice.
        g->SetColor(Color::ColorRGBA(0, 0, 0, 128));
        g->FillRect(w - 12, 24, 12, h - 36);
        g->FillRect(24, h - 12, w - 24, 12);
    }

    Font* header = mHeaderFont.get();
    int y = mTextInsets.mTop + mBoxInsets.mTop;
    if (!mHeader.empty() && header) {
        // Text is drawn from its baseline, so y goes down to it first and past the rest of the
        // font height afterwards. With ascent 15, padding 2 and height 20 the steps are 13 and 5,
        // the 18 that HeightForWidth counts.
        y += header->GetAscent() - header->GetAscentPadding();
        g->SetFont(header);
        g->SetColor(ColorAt(0));
        DrawCenteredLine(g, y, mHeader);
        y += header->GetHeight() - header->GetAscent() + mHeaderGap;
    }
    g->SetFont(mLinesFont.get());
    g->SetColor(ColorAt(1));
    const int left = mTextInsets.mLeft + mBoxInsets.mLeft + 2;
    const int textWidth =
        w - mTextInsets.mRight - mTextInsets.mLeft - mBoxInsets.mRight - mBoxInsets.mLeft - 4;
    y += DrawWrappedText(g, Rect(left, y, textWidth, 0), mLines, BodyLineSpacing(), mLinesAlign);
    if (!mFooter.empty() && mButtonMode != 3 && header) {
        y += header->GetLineSpacing() + kSeparator;
        g->SetFont(header);
        g->SetColor(ColorAt(2));
        DrawCenteredLine(g, y, mFooter);
    }
}

void Dialog::OnMouseDown(int x, int y, int clicks) {
    if (clicks == kClickLeft) {
        SetAppCursor(kDraggingCursor);
        mDragging = true;
        mGrabX = x;
        mGrabY = y;
    }
    Widget::OnMouseDown(x, y, clicks);
}

void Dialog::OnMouseDrag(int mx, int my) {
    if (!mDragging) return;
    // The mouse position is relative to the dialog: with mX 100, a grab at 20 and the mouse at 25,
    // the new x is 105.
    int nx = mX - mGrabX + mx, ny = mY - mGrabY + my;
    const int areaWidth = mManager ? mManager->mWidth : 0, areaHeight = mManager ? mManager->mHeight : 0;
    // In an area 800 wide, a dialog 300 wide may lie from -8 to 508.
    if (nx < -kDragMargin)
        nx = -kDragMargin;
    else if (nx > areaWidth - mWidth + kDragMargin)
        nx = areaWidth - mWidth + kDragMargin;
    if (ny < -kDragMargin)
        ny = -kDragMargin;
    else if (ny > areaHeight - mHeight + kDragMargin)
        ny = areaHeight - mHeight + kDragMargin;
    auto keepInside = [](int grab, int size) {
        if (grab < kDragMargin) grab = kDragMargin;
        if (grab > size - kDragMargin - 1) grab = size - kDragMargin - 1;
        return grab;
    };
    // Once an edge has stopped the dialog, the grab point follows the mouse, so dragging back
    // moves it at once. With mX 0, grab 20 and mouse 5, nx is held at -8 and the grab becomes 0 +
    // 8 + 5 = 13. This needs the old mX, so it comes before MoveTo.
    mGrabX = keepInside(mX - nx + mx, mWidth);
    mGrabY = keepInside(mY - ny + my, mHeight);
    MoveTo(nx, ny);
}

void Dialog::OnMouseUpAt(int, int) {
    if (!mDragging) return;
    SetAppCursor(kArrowCursor);
    mDragging = false;
}

void Dialog::OnButtonPress(int buttonId) {
    if ((buttonId == kYesButton || buttonId == kNoButton) && mDialogListener)
        mDialogListener->OnDialogButtonPress(mId, buttonId);
}

void Dialog::OnButtonRelease(int buttonId) {
    if (buttonId != kYesButton && buttonId != kNoButton) return;
    // Stored before the listener is told, so the listener can already read it. No member is
    // touched after that call.
    mResult = buttonId;
    if (mDialogListener) mDialogListener->OnDialogButtonRelease(mId, buttonId);
}

}  // namespace Tovi
