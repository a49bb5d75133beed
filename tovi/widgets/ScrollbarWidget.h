#pragma once

#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class ScrollListener;
class ScrollbuttonWidget;

// A vertical or horizontal scroll bar over a range of doubles: the value runs
// from 0 to total - page size. Two arrow children (ids 0 up or left, 1 down or
// right) step by 1, a press in the track pages (and repeats while held), and
// the thumb can be dragged. The bar and its arrows are disabled while nothing
// can scroll, and with auto-hide shown only while something can.
class ScrollbarWidget : public Widget, public ButtonListener {
public:
    // Updates of a hold before the first repeat.
    static constexpr int kRepeatDelay = 25;
    static constexpr int kMinThumbLength = 8;

    ScrollbarWidget(int id, ScrollListener* listener);
    // Detaches and deletes the arrows.
    ~ScrollbarWidget() override;

    virtual void SetAutoHide(bool on);
    virtual void SetTotal(double total);
    virtual void SetPageExtent(double pageSize);
    // Stores and clamps the value, then reports it (so a clamped value is heard twice).
    virtual void SetScrollPos(double value);
    virtual void SetHorizontal(bool on);
    // Sets the bar's bounds and puts the arrows at its two ends.
    virtual void SetBoundsWithButtons(int x, int y, int w, int h);
    virtual bool IsAtEnd();
    virtual void ScrollToEnd();
    virtual void PaintThumb(Graphics* g, int x, int y, int w, int h);
    // The length between the arrows.
    virtual int TrackLength();
    // 0 when the page is larger than the whole; otherwise at least 8.
    virtual int ThumbLength();
    // From the bar's start.
    virtual int ThumbOffset();
    virtual void ClampAndRefresh();
    // Scrolls so that the thumb starts at p.
    virtual void DragThumbTo(int p);
    // -1 before the thumb, 0 on it, 1 after it.
    virtual int PartAt(int x, int y);

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseDrag(int x, int y) override;

    void OnButtonPress(int id) override;
    void OnButtonHeld(int id) override;

    ScrollbuttonWidget* mUpButton;
    ScrollbuttonWidget* mDownButton;
    bool mAutoHide = false;
    int mId;
    double mValue = 0;
    double mTotal = 0;
    double mPageSize = 0;
    bool mHorizontal = false;
    bool mDraggingThumb = false;
    int mGrabThumbOffset = 0;
    int mGrabX = 0, mGrabY = 0;
    // 0 none, 1 paging backward, 2 paging forward.
    int mPagingPart = 0;
    int mPageRepeat = 0;
    int mArrowRepeat = 0;
    int mLastMouseX = 0, mLastMouseY = 0;
    ScrollListener* mListener;

private:
    void Report();
};

}  // namespace Tovi
