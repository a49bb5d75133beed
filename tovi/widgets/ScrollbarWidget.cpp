/*
 * Turns a total, a page size and a value into thumb geometry, and turns mouse, button and tick
 * input back into values. The setters, paging, dragging and arrow steps all end in
 * ClampAndRefresh, which keeps the value in range and updates the disabled and shown state of the
 * bar and both arrows. The track and thumb measures are worked out afresh from the current fields
 * at each call, so painting and hit testing agree. They rest on the arrows' width, so bounds must
 * be set before they mean anything.
 */
#include "tovi/widgets/ScrollbarWidget.h"

#include <algorithm>

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ScrollListener.h"
#include "tovi/widgets/ScrollbuttonWidget.h"

namespace Tovi {

namespace {

Color Grey(int level) {
    return Color::ColorRGB(level, level, level);
}

}  // namespace

// The bar is the listener of its own arrows: ids 0 and 1 come back through OnButtonPress and
// OnButtonHeld. All three widgets start disabled because total and page size are both 0, which
// leaves nothing to scroll.
ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mUpButton(TOVI_NEW ScrollbuttonWidget(0, this, 0)),
      mDownButton(TOVI_NEW ScrollbuttonWidget(1, this, 0)),
      mId(id),
      mListener(listener) {
    for (ScrollbuttonWidget* arrow : {mUpButton, mDownButton}) {
        arrow->SetDisabledState(true);
        AttachChild(arrow);
    }
    SetDisabledState(true);
}

ScrollbarWidget::~ScrollbarWidget() {
    for (ScrollbuttonWidget* arrow : {mUpButton, mDownButton}) {
        DetachChild(arrow);
        delete arrow;
    }
}

void ScrollbarWidget::Report() {
    if (mListener) mListener->OnScrollMoved(mId, mValue);
}

void ScrollbarWidget::SetAutoHide(bool on) {
    mAutoHide = on;
    if (!on) return;
    // Hides at once, even if there is something to scroll; the next ClampAndRefresh shows the
    // widgets again when the page is smaller than the total.
    SetShown(false);
    mUpButton->SetShown(false);
    mDownButton->SetShown(false);
}

void ScrollbarWidget::SetTotal(double total) {
    mTotal = total;
    ClampAndRefresh();
    Invalidate();
}

void ScrollbarWidget::SetPageExtent(double pageSize) {
    mPageSize = pageSize;
    ClampAndRefresh();
    Invalidate();
}

void ScrollbarWidget::SetScrollPos(double value) {
    mValue = value;
    ClampAndRefresh();
    Report();
    Invalidate();
}

// Moves nothing by itself: the arrows are placed by SetBoundsWithButtons, which reads this flag,
// so set the direction first.
void ScrollbarWidget::SetHorizontal(bool on) {
    mHorizontal = on;
    mUpButton->mHorizontal = on;
    mDownButton->mHorizontal = on;
}

void ScrollbarWidget::SetBoundsWithButtons(int x, int y, int w, int h) {
    SetBounds(x, y, w, h);
    if (mHorizontal) {
        // The arrows are squares as wide as the bar is thick, in the bar's own coordinates.
        // TrackLength and ThumbOffset rely on this when they use an arrow's width in both
        // directions.
        mUpButton->SetBounds(0, 0, h, h);
        mDownButton->SetBounds(w - h, 0, h, h);
    } else {
        mUpButton->SetBounds(0, 0, w, w);
        mDownButton->SetBounds(0, h - w, w, w);
    }
}

bool ScrollbarWidget::IsAtEnd() {
    // A value within 1 of the maximum counts as the end, and so does a page that covers the total.
    return mTotal - mPageSize - mValue <= 1;
}

void ScrollbarWidget::ScrollToEnd() {
    mValue = mTotal - mPageSize;
    ClampAndRefresh();
    SetScrollPos(mValue);
}

int ScrollbarWidget::TrackLength() {
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::ThumbLength() {
    if (mPageSize > mTotal) return 0;
    // The thumb takes the page's share of the track: with a track of 100, a total of 200 and a
    // page of 50 it is 25 long.
    const int track = TrackLength();
    // An empty range with an empty page: the thumb fills the track.
    const int length = mTotal > 0 ? int(track / mTotal * mPageSize + 0.5) : track;
    return std::max(length, kMinThumbLength);
}

int ScrollbarWidget::ThumbOffset() {
    const int arrow = mUpButton->mWidth;
    // Also keeps the division below from having a zero divisor when page and total are equal.
    if (mPageSize >= mTotal) return arrow;
    // Maps the value onto the room the thumb leaves free. With arrows of 16, a track of 100, a
    // thumb of 25, total 200, page 50 and value 75, the offset is 75 * 75 / 150 = 37.5, rounded to
    // 38, plus 16 = 54.
    return int((TrackLength() - ThumbLength()) * mValue / (mTotal - mPageSize) + 0.5) + arrow;
}

int ScrollbarWidget::PartAt(int x, int y) {
    const int p = mHorizontal ? x : y, offset = ThumbOffset();
    if (p < offset) return -1;
    if (p >= offset + ThumbLength()) return 1;
    return 0;
}

// The inverse of ThumbOffset, up to rounding to whole pixels; positions beyond the track are
// brought into range by the clamp in SetScrollPos.
void ScrollbarWidget::DragThumbTo(int p) {
    const int room = TrackLength() - ThumbLength();
    // A thumb that fills the track leaves no room to move: the value is 0.
    SetScrollPos(room > 0 ? (mTotal - mPageSize) * (p - mUpButton->mWidth) / room : 0.0);
}

void ScrollbarWidget::ClampAndRefresh() {
    const double old = mValue;
    // The upper limit goes first: when the page exceeds the total that limit is negative, and the
    // next line then raises the value to 0.
    if (mValue > mTotal - mPageSize) mValue = mTotal - mPageSize;
    if (mValue < 0) mValue = 0;
    const bool scrollable = mPageSize < mTotal;
    for (Widget* w :
         {static_cast<Widget*>(this), static_cast<Widget*>(mUpButton), static_cast<Widget*>(mDownButton)}) {
        w->SetDisabledState(!scrollable);
        if (mAutoHide) w->SetShown(scrollable);
    }
    // Reports after the widgets are refreshed, and just when clamping changed the value, so
    // SetTotal and SetPageExtent stay silent otherwise.
    if (mValue != old) Report();
}

void ScrollbarWidget::OnMouseDown(int x, int y, int clicks) {
    Widget::OnMouseDown(x, y, clicks);
    if (!mDisabled) {
        switch (PartAt(x, y)) {
            case -1:
                SetScrollPos(mValue - mPageSize);
                mPagingPart = 1;
                mPageRepeat = 0;
                break;
            case 1:
                SetScrollPos(mValue + mPageSize);
                mPagingPart = 2;
                mPageRepeat = 0;
                break;
            default:
                mDraggingThumb = true;
                // Remembers where the thumb and pointer were, so a drag moves the thumb by the
                // pointer's distance from the press and it does not jump to the pointer.
                mGrabThumbOffset = ThumbOffset();
                mGrabX = x;
                mGrabY = y;
                break;
        }
    }
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::OnMouseDrag(int x, int y) {
    if (mDraggingThumb) DragThumbTo(mGrabThumbOffset + (mHorizontal ? x - mGrabX : y - mGrabY));
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::OnMouseUpAt(int, int) {
    mPagingPart = 0;
    mDraggingThumb = false;
    Invalidate();
}

void ScrollbarWidget::Tick() {
    Widget::Tick();
    if (mPagingPart == 0) return;
    const int wanted = mPagingPart == 1 ? -1 : 1;
    // Paging ends once the thumb reaches the pointer or the pointer leaves that side; it takes a
    // new press to start again.
    if (PartAt(mLastMouseX, mLastMouseY) != wanted) {
        mPagingPart = 0;
        Invalidate();
        return;
    }
    if (++mPageRepeat >= kRepeatDelay) {
        SetScrollPos(mValue + wanted * mPageSize);
        // The first repeat comes after 25 updates; restarting from 20 makes the later ones follow
        // every 5.
        mPageRepeat = kRepeatDelay - 5;
    }
}

void ScrollbarWidget::OnButtonPress(int id) {
    mArrowRepeat = 0;
    SetScrollPos(id == 1 ? mValue + 1 : mValue - 1);
}

void ScrollbarWidget::OnButtonHeld(int id) {
    if (++mArrowRepeat < kRepeatDelay) return;
    SetScrollPos(id == 1 ? mValue + 1 : mValue - 1);
    // One short of the delay, so after the first repeat each further call steps again.
    mArrowRepeat = kRepeatDelay - 1;
}

void ScrollbarWidget::Paint(Graphics* g) {
    const int w = mWidth, h = mHeight, length = ThumbLength(), offset = ThumbOffset();
    // The side being paged is drawn dark while the press lasts.
    const Color before = Grey(mPagingPart == 1 ? 48 : 232), after = Grey(mPagingPart == 2 ? 48 : 232);
    if (mHorizontal) {
        g->SetColor(before);
        g->FillRect(0, 0, offset, h);
        g->SetColor(after);
        g->FillRect(offset + length, 0, w - offset - length, h);
        if (length > 0) PaintThumb(g, offset, 0, length, h);
    } else {
        g->SetColor(before);
        g->FillRect(0, 0, w, offset);
        g->SetColor(after);
        g->FillRect(0, offset + length, w, h - offset - length);
        if (length > 0) PaintThumb(g, 0, offset, w, length);
    }
}

void ScrollbarWidget::PaintThumb(Graphics* g, int x, int y, int w, int h) {
    g->SetColor(Grey(212));
    g->FillRect(x, y, w, h);
    // Light lines one pixel inside the top and left, then black on the outer bottom and right
    // edges with dark grey just inside them, give a raised look.
    g->SetColor(Grey(255));
    g->FillRect(x + 1, y + 1, w - 2, 1);
    g->FillRect(x + 1, y + 1, 1, h - 2);
    g->SetColor(Grey(0));
    g->FillRect(x, y + h - 1, w, 1);
    g->FillRect(x + w - 1, y, 1, h);
    g->SetColor(Grey(132));
    g->FillRect(x + 1, y + h - 2, w - 2, 1);
    g->FillRect(x + w - 2, y + 1, 1, h - 2);
}

}  // namespace Tovi
