/*
 * Shows a list with its scroll bar as the widget manager's popup and passes the list's events on
 * to an owner. ShowAt works out size and place, then opens it; a click, Escape or lost focus leads
 * to Close. Closing leads to the detach handler, the one place that calls the owner's
 * OnListClosed, and mNotified, reset on each attach, keeps that to one call. Lost focus only sets
 * a flag, which the next Tick turns into a close.
 */
#include "glintmoor/screens/PopupListWidget.h"

#include <algorithm>

#include "glintmoor/screens/GlintControls.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/platform/WindowMessages.h"

namespace Tovi {

namespace {

constexpr int kScrollBarWidth = 16;
// Kept free between the popup and the manager's edges.
constexpr int kEdgeMargin = 10;

}  // namespace

PopupListWidget::PopupListWidget(int id, ListListener* owner)
    : mList(TOVI_NEW ListWidget(id, SkinFont("FONT_SMALL"), this)),
      mScrollBar(TOVI_NEW ScrollbarWidget(0, mList)),
      mOwner(owner),
      mTitleFont(SkinFont("FONT_SMALL")),
      mId(id) {
    mList->mLineHeight = 12;
    mList->SetColorAt(0, Color::ColorRGB(255, 255, 255));
    mList->SetColorAt(1, Color::ColorRGB(0, 0, 0));
    mList->SetColorAt(2, Color::ColorRGB(0, 0, 0));
    mList->SetColorAt(3, Color::ColorRGB(255, 255, 255));
    mList->SetColorAt(4, Color::ColorRGB(0, 0, 128));
    mList->mFillHilite = true;
    mList->mHandCursorOverLines = false;
    mList->mWholeLineScroll = true;
    mList->mScrollBar = mScrollBar;
    mScrollBar->mVisible = false;
    // A tuned value of 0 selects the list's own colour instead, so the list colours must be set
    // before this point.
    const int title = M(16777215), background = M(4210848);
    mTitleColor = title ? Color::ColorFromRGBAndAlpha(uint32_t(title), 255) : mList->ColorAt(2);
    mTitleBackground =
        background ? Color::ColorFromRGBAndAlpha(uint32_t(background), 255) : mList->ColorAt(0);
    AttachChild(mList);
    AttachChild(mScrollBar);
}

// The list and bar belong to this widget; they are detached before deletion so that the base class
// holds no pointer to a dead child.
PopupListWidget::~PopupListWidget() {
    DetachChild(mScrollBar);
    DetachChild(mList);
    delete mScrollBar;
    delete mList;
}

Font* PopupListWidget::TitleFont() {
    return mTitleFont ? mTitleFont : mList->mFont;
}

// mValues[i] is the value of line i, so the two must grow and be cleared together.
void PopupListWidget::AddItem(const std::string& text, const std::string& value) {
    mValues.push_back(value);
    mList->AppendLine(text, false);
}

void PopupListWidget::ClearItems() {
    mValues.clear();
    mList->ClearLines();
}

void PopupListWidget::ShowAt(int x, int y, int alignment) {
    WidgetManager* manager = gToviApp ? gToviApp->mWidgetManager : nullptr;
    if (IsShown() || !manager) return;
    const int bottom = mBottomLimit > 0 ? mBottomLimit : manager->mHeight - kEdgeMargin;
    // With the default limits an optimal width of 150 gives 170, 50 gives 100 and 300 gives 200.
    // The inner max keeps the clamp's bounds in order when mMaxWidth is below mMinWidth.
    int w = std::clamp(mList->OptimalWidth() + 20, mMinWidth, std::max(mMinWidth, mMaxWidth));
    const int title = mTitle.empty() ? 0 : mTitleHeight;
    // The popup fits above its bottom limit; a list that does not show all its lines shows whole
    // ones, none cut at its foot.
    int h = std::clamp(mList->OptimalHeight() + 4, mMinHeight, std::max(mMinHeight, mMaxHeight));
    // With a manager 600 high and no bottom limit, bottom is 590, leaving 560 for the lines under
    // a 20-pixel title.
    h = std::min(h, bottom - kEdgeMargin - title);
    if (h < mList->OptimalHeight()) h = mList->WholeLinesHeight(h);
    h += title;
    // A long title may widen the popup beyond mMaxWidth.
    if (!mTitle.empty()) {
        Font* font = TitleFont();
        const int titles = font ? font->MeasureText(mTitle) + font->MeasureText(mRightTitle) + 20 : 0;
        w = std::max(w, titles);
    }
    // The alignment values are bits and combine: 3 puts the bottom right corner at the point, 12
    // centres the popup on it.
    if (alignment & 1) x -= w;
    if (alignment & 2) y -= h;
    if (alignment & 4) x -= w / 2;
    if (alignment & 8) y -= h / 2;
    // The near edges are applied last, so a popup too large for the space keeps its top left
    // corner at the margin.
    if (x + w > manager->mWidth - kEdgeMargin) x = manager->mWidth - w - kEdgeMargin;
    x = std::max(x, kEdgeMargin);
    if (y + h > bottom) y = bottom - h;
    y = std::max(y, kEdgeMargin);
    SetBounds(x, y, w, h);
    UpdateScrollbar();
    manager->OpenPopup(this);
    // The keys go back to what had them when the popup closes.
    manager->LendFocus(this);
    Invalidate();
}

void PopupListWidget::Close(bool notify) {
    // A pending focus loss is dropped, and marking the owner as already told silences the detach
    // handler.
    mLostFocus = false;
    if (!notify) mNotified = true;
    if (!mManager) return;
    if (mManager->mPopup == this)
        mManager->ClosePopup();
    else if (mParent)
        mParent->DetachChild(this);
}

// The bar's width depends on its visibility, so a change lays the children out again within the
// same bounds.
void PopupListWidget::UpdateScrollbar() {
    const bool needed = mScrollBar->ThumbLength() != 0;
    if (needed == mScrollBar->mVisible) return;
    mScrollBar->mVisible = needed;
    SetBounds(mX, mY, mWidth, mHeight);
}

void PopupListWidget::OnAttachedToManager(WidgetManager* manager) {
    Widget::OnAttachedToManager(manager);
    mNotified = false;
    mLostFocus = false;
}

void PopupListWidget::OnDetachedFromManager(WidgetManager* manager) {
    Widget::OnDetachedFromManager(manager);
    mClosedStamp = gToviApp ? gToviApp->mUpdateCount : 0;
    if (!mNotified && mOwner) {
        // Set before the call, so nothing the owner does inside it can report this closing twice.
        mNotified = true;
        mOwner->OnListClosed(mId);
    }
    mNotified = true;
    if (mDeleteWhenClosed && gToviApp) gToviApp->SafeDeleteWidget(this);
}

void PopupListWidget::Tick() {
    Widget::Tick();
    if (mLostFocus) Close(true);
}

void PopupListWidget::SetBounds(int x, int y, int width, int height) {
    Widget::SetBounds(x, y, width, height);
    const int top = mTitle.empty() ? 0 : mTitleHeight;
    const int bar = mScrollBar->mVisible ? kScrollBarWidth : 0;
    // The list keeps the full width even with a bar, which lies over its rightmost 16 pixels.
    mList->SetBounds(0, top, width, height - top);
    mScrollBar->SetBoundsWithButtons(width - bar, top, bar, height - top);
}

void PopupListWidget::Paint(Graphics* g) {
    Font* font = TitleFont();
    if (mTitle.empty() || !font) return;
    g->SetColor(mTitleBackground);
    g->FillRect(0, 0, mWidth, mTitleHeight);
    g->SetFont(font);
    g->SetColor(mTitleColor);
    // Centres the text in the title row: height 20, font height 12 and ascent 10 put the baseline
    // at 14.
    const int baseline = font->GetAscent() + (mTitleHeight - font->GetHeight()) / 2;
    const int titleWidth = font->MeasureText(mTitle);
    if (!mRightTitle.empty()) {
        const int rightWidth = font->MeasureText(mRightTitle);
        g->DrawText(mTitle, 4, baseline);
        // In a popup 200 wide, titles of 60 and 50 put the right one at 140; if it were 130 wide
        // it would start at 74, just after the first.
        const int rightX =
            titleWidth + 14 + rightWidth < mWidth - 10 ? mWidth - rightWidth - 10 : titleWidth + 14;
        g->DrawText(mRightTitle, rightX, baseline);
    } else {
        g->DrawText(mTitle, (mWidth - titleWidth) / 2, baseline);
    }
    g->SetColor(mList->ColorAt(1));
    g->DrawRect(0, 0, mWidth - 1, mTitleHeight - 1);
}

void PopupListWidget::OnFocusLost() {
    Widget::OnFocusLost();
    mLostFocus = true;
}

void PopupListWidget::OnKeyPress(int key) {
    if (key == int(Platform::VKey::Escape)) Close(true);
}

void PopupListWidget::OnMouseWheel(int notches) {
    if (!mScrollBar->mVisible) return;
    const double page = mScrollBar->mPageSize;
    // Each wheel event moves one page, whatever the size of notches; a positive value scrolls
    // towards the top.
    mScrollBar->SetScrollPos(notches > 0 ? mScrollBar->mValue - page : mScrollBar->mValue + page);
}

void PopupListWidget::OnLineClicked(int, int line, int clicks) {
    // The owner hears of the choice before Close leads to OnListClosed.
    if (mOwner) mOwner->OnLineClicked(mId, line, clicks);
    Close(true);
}

void PopupListWidget::OnHiliteChanged(int id, int oldLine, int newLine) {
    if (mOwner) mOwner->OnHiliteChanged(id, oldLine, newLine);
}

}  // namespace Tovi
