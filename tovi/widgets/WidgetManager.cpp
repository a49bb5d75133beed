#include "tovi/widgets/WidgetManager.h"

#include <cstdint>

#include "tovi/widgets/WidgetHost.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

namespace {

constexpr int kTabKey = 9;
constexpr int kControlKey = 17;

// Depth first in list order, each container before its children: 1 when the
// widget comes first, 2 when the modal widget does (its subtree unsearched), 0 for neither.
int SearchOrder(const WidgetContainer* container, const Widget* widget, const Widget* modal) {
    for (const Widget* child : container->mChildren) {
        if (child == modal) return 2;
        if (child == widget) return 1;
        if (int found = SearchOrder(child, widget, modal)) return found;
    }
    return 0;
}

}  // namespace

WidgetManager::WidgetManager(WidgetHost* host) : mHost(host) {
    mManager = this;
}

WidgetManager::~WidgetManager() = default;

ImageRegistry* WidgetManager::GetImageRegistry() const {
    return mHost ? mHost->GetImageRegistry() : nullptr;
}

void WidgetManager::SetMouseMapping(const Rect& destination, const Rect& source) {
    mMouseDestRect = destination;
    mMouseSourceRect = source;
    mWidth = destination.mWidth + 2 * destination.mX;
    mHeight = destination.mHeight + 2 * destination.mY;
}

void WidgetManager::MapMousePoint(int& x, int& y) const {
    const Rect& s = mMouseSourceRect;
    const Rect& d = mMouseDestRect;
    // A minimised window has an empty source: the point stays as it is.
    if (s.mWidth <= 0 || s.mHeight <= 0) return;
    x = int((int64_t(x) - s.mX) * d.mWidth / s.mWidth + d.mX);
    y = int((int64_t(y) - s.mY) * d.mHeight / s.mHeight + d.mY);
}

int WidgetManager::CurrentDefaultFlags() const {
    return mAppActive ? mDefaultFlags : (mDefaultFlags | mInactiveFlagsAdd) & ~mInactiveFlagsRemove;
}

FlagsContext WidgetManager::InitFlagsContext() const {
    FlagsContext context;
    context.mFlags = CurrentDefaultFlags();
    context.mBelowModalFlags = (context.mFlags | mBelowModalFlagsAdd) & ~mBelowModalFlagsRemove;
    context.mPastModal = mBaseModal == nullptr;
    return context;
}

bool WidgetManager::RunUpdate() {
    FlagsContext context = InitFlagsContext();
    ++mUpdateCount;
    mLastUpdateCount = mUpdateCount;
    TickTree(context);
    return mDirty;
}

bool WidgetManager::RunFractionalUpdate(float fraction) {
    FlagsContext context = InitFlagsContext();
    TickTreeFraction(context, fraction);
    return mDirty;
}

bool WidgetManager::PaintDirty() {
    FlagsContext context = InitFlagsContext();
    int dirtyCount = 0;
    for (Widget* widget : mChildren)
        if (widget->mDirty) ++dirtyCount;
    mOverlays.clear();
    mLowestOverlayPriority = kNoOverlay;
    if (dirtyCount == 0) return false;  // nothing to paint, and so no overlays

    // The screen image is an ordinary image until the display surfaces lock.
    Graphics base(mScreenImage);
    mPaintContext = &base;
    bool drawn = false;
    if (dirtyCount > 0) {
        Graphics translated(base);
        translated.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        const bool accelerated = mHost && mHost->Is3DAccelerated();
        for (Widget* widget : mChildren) {
            if (widget == mBaseModal) context.mPastModal = true;
            if (!widget->mDirty || !widget->mVisible) continue;
            Graphics g(translated);
            if (accelerated)
                g.SetSmoothFilter(true);
            else
                g.SetQuickStretch(true);
            g.Translate(widget->mX, widget->mY);
            widget->PaintTree(context, &g);
            drawn = true;
            widget->mDirty = false;
        }
    }
    FlushOverlays(kNoOverlay);
    mPaintContext = nullptr;
    return drawn;
}

void WidgetManager::AddOverlay(Widget* widget, int priority) {
    mOverlays.push_back({widget, priority});
    if (priority < mLowestOverlayPriority) mLowestOverlayPriority = priority;
}

void WidgetManager::FlushOverlays(int limit) {
    if (!mPaintContext) {
        mOverlays.clear();
        mLowestOverlayPriority = kNoOverlay;
        return;
    }
    int next;
    do {
        next = kNoOverlay;
        // By index: an overlay may ask for another one while it paints.
        for (size_t i = 0; i < mOverlays.size(); ++i) {
            Widget* widget = mOverlays[i].mWidget;
            if (!widget) continue;
            if (mOverlays[i].mPriority == mLowestOverlayPriority) {
                Graphics g(*mPaintContext);
                g.Translate(widget->mX, widget->mY);
                mOverlays[i].mWidget = nullptr;
                widget->PaintOverlay(&g);
            } else if (mOverlays[i].mPriority < next) {
                next = mOverlays[i].mPriority;
            }
        }
        mLowestOverlayPriority = next;
        if (next == kNoOverlay) {
            mOverlays.clear();
            return;
        }
    } while (next < limit);
}

Widget* WidgetManager::HitTestAll(int x, int y, int* outX, int* outY) {
    return HitTest(x, y, CurrentDefaultFlags(), outX, outY);
}

Widget* WidgetManager::WidgetAt(int x, int y, int* outX, int* outY) {
    int wx = x, wy = y;
    Widget* widget = HitTestAll(x, y, &wx, &wy);
    if (widget && widget->mDisabled) return nullptr;
    if (widget) {
        *outX = wx;
        *outY = wy;
    }
    return widget;
}

void WidgetManager::EnterWidget(Widget* widget) {
    widget->mIsOver = true;
    widget->OnMouseEnter();
    if (widget->mHandCursor) widget->ShowHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget) {
    widget->mIsOver = false;
    widget->OnMouseLeave();
    if (widget->mHandCursor) widget->ShowHandCursor(false);
}

void WidgetManager::MouseMoveTo(int x, int y) {
    const bool moved = x != mMouseX || y != mMouseY;
    mMouseX = x;
    mMouseY = y;
    int wx = x, wy = y;
    Widget* widget = WidgetAt(x, y, &wx, &wy);
    if (widget != mOverWidget) {
        if (Widget* old = mOverWidget) {
            mOverWidget = nullptr;
            LeaveWidget(old);
        }
        mOverWidget = widget;
        if (widget) {
            EnterWidget(widget);
            widget->OnMouseMove(wx, wy);
        }
    } else if (widget && moved) {
        widget->OnMouseMove(wx, wy);
    }
}

void WidgetManager::RecheckMouse() {
    if (mCaptureWidget) {
        int wx, wy;
        if (mOverWidget && WidgetAt(mMouseX, mMouseY, &wx, &wy) != mCaptureWidget) {
            Widget* old = mOverWidget;
            mOverWidget = nullptr;
            LeaveWidget(old);
        }
    } else if (mMouseInWindow) {
        MouseMoveTo(mMouseX, mMouseY);
    }
}

bool WidgetManager::OnMouseMove(int x, int y) {
    if (mDownButtons != 0) {
        MouseDrag(x, y);
    } else {
        mMouseInWindow = true;
        MouseMoveTo(x, y);
    }
    return true;
}

void WidgetManager::MouseDrag(int x, int y) {
    mMouseInWindow = true;
    mMouseX = x;
    mMouseY = y;
    if (mOverWidget && mOverWidget != mCaptureWidget) {
        Widget* old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    if (Widget* capture = mCaptureWidget) {
        Point origin = capture->AbsolutePosition();
        capture->OnMouseDrag(x - origin.mX, y - origin.mY);
        // The drag handler may have ended the capture.
        if (!mCaptureWidget) return;
        int wx, wy;
        Widget* under = WidgetAt(x, y, &wx, &wy);
        if (under == mCaptureWidget) {
            if (!mOverWidget) {
                mOverWidget = mCaptureWidget;
                EnterWidget(mCaptureWidget);
            }
        } else if (Widget* old = mOverWidget) {
            mOverWidget = nullptr;
            LeaveWidget(old);
        }
    }
}

bool WidgetManager::OnMouseDown(int x, int y, int clicks) {
    const int bit = ButtonBit(clicks);
    mHeldButtons |= bit;
    MouseMoveTo(x, y);
    if (mPopup && !mPopup->ContainsPoint(x, y)) ClosePopup();
    int wx = x, wy = y;
    Widget* target = WidgetAt(x, y, &wx, &wy);
    if (mCaptureWidget) target = mCaptureWidget;
    mDownButtons |= bit;
    mCaptureWidget = target;
    if (target) {
        if (target->AcceptsFocus()) GiveFocus(target);
        target->mIsDown = true;
        target->OnMouseDown(wx, wy, clicks);
    }
    return true;
}

bool WidgetManager::OnMouseUp(int x, int y, int clicks) {
    const int bit = ButtonBit(clicks);
    mHeldButtons &= ~bit;
    if (mCaptureWidget && (mDownButtons & bit)) {
        Widget* widget = mCaptureWidget;
        mDownButtons &= ~bit;
        if (mDownButtons == 0) mCaptureWidget = nullptr;
        widget->mIsDown = false;
        widget->OnMouseUp(x - widget->mX, y - widget->mY, clicks);
    } else {
        mDownButtons &= ~bit;
    }
    MouseMoveTo(x, y);
    return true;
}

void WidgetManager::SendButtonUps(Widget* widget, int mask) {
    static const int kBits[3] = {1, 2, 4}, kCodes[3] = {1, -1, 3};
    for (int i = 0; i < 3; ++i) {
        if (!(mask & kBits[i])) continue;
        widget->mIsDown = false;
        widget->OnMouseUp(mMouseX - widget->mX, mMouseY - widget->mY, kCodes[i]);
    }
}

void WidgetManager::ReleaseMouseCapture() {
    if (!mCaptureWidget || mDownButtons == 0) return;
    // Cleared before the calls, so that a handler that detaches the widget
    // does not send the same button-ups again.
    Widget* widget = mCaptureWidget;
    const int mask = mDownButtons;
    mDownButtons = 0;
    mCaptureWidget = nullptr;
    SendButtonUps(widget, mask);
}

bool WidgetManager::OnMouseLeftWindow(int, int) {
    mMouseInWindow = false;
    if (Widget* old = mOverWidget) {
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    return true;
}

void WidgetManager::OnWheel(int notches) {
    if (mFocusWidget) mFocusWidget->OnMouseWheel(notches);
}

bool WidgetManager::OnKeyPressed(int key) {
    if (key >= 0 && key < kKeyCount) mKeyDown[key] = true;
    if (mFocusWidget) mFocusWidget->OnKeyPress(key);
    return true;
}

bool WidgetManager::OnKeyReleased(int key) {
    if (key >= 0 && key < kKeyCount) mKeyDown[key] = false;
    if (key == kTabKey && mKeyDown[kControlKey]) return true;
    if (mFocusWidget) mFocusWidget->OnKeyRelease(key);
    return true;
}

bool WidgetManager::OnChar(char ch) {
    if (ch == kTabKey && mKeyDown[kControlKey]) {
        if (mCtrlTabWidget) mCtrlTabWidget->OnChar(ch);
    } else if (mFocusWidget) {
        mFocusWidget->OnChar(ch);
    }
    return true;
}

void WidgetManager::GiveFocus(Widget* widget) {
    if (widget == mFocusWidget) return;
    if (Widget* old = mFocusWidget) {
        mFocusWidget = nullptr;
        old->OnFocusLost();
    }
    if (widget && widget->mManager == this) {
        mFocusWidget = widget;
        if (mAppActive) widget->OnFocusGained();
    } else {
        mFocusWidget = nullptr;
    }
}

void WidgetManager::OnAppActivated() {
    if (mAppActive) return;
    mAppActive = true;
    if (mFocusWidget) mFocusWidget->OnFocusGained();
}

void WidgetManager::OnAppDeactivated() {
    if (!mAppActive) return;
    mHeldButtons = 0;
    for (int key = 0; key < kKeyCount; ++key)
        if (mKeyDown[key]) OnKeyReleased(key);
    mAppActive = false;
    if (mFocusWidget) mFocusWidget->OnFocusLost();
}

void WidgetManager::ForgetWidget(Widget* widget) {
    if (widget == mOverWidget) {
        mOverWidget = nullptr;
        LeaveWidget(widget);
    }
    if (widget == mCaptureWidget) {
        const int mask = mDownButtons;
        mCaptureWidget = nullptr;
        mDownButtons = 0;
        SendButtonUps(widget, mask);
    }
    if (widget == mFocusWidget) {
        mFocusWidget = nullptr;
        widget->OnFocusLost();
    }
    if (widget == mBaseModal) mBaseModal = nullptr;
}

void WidgetManager::ForgetDetachedWidget(Widget* widget) {
    for (ModalRecord& record : mModalStack) {
        if (record.mPreviousModal == widget) record.mPreviousModal = nullptr;
        if (record.mFocusWidget == widget) record.mFocusWidget = nullptr;
    }
    // A widget detached while the paint pass runs must not be painted as an overlay.
    for (OverlayRequest& request : mOverlays)
        if (request.mWidget == widget) request.mWidget = nullptr;
    if (widget == mCtrlTabWidget) mCtrlTabWidget = nullptr;
}

bool WidgetManager::IsBehindModal(Widget* widget, Widget* modal) {
    return SearchOrder(this, widget, modal) == 1;
}

void WidgetManager::SetModalState(Widget* modal, int flagsAdd, int flagsRemove) {
    mBaseModal = modal;
    mBelowModalFlagsAdd = flagsAdd;
    mBelowModalFlagsRemove = flagsRemove;
    if (mOverWidget && (flagsRemove & WIDGET_MOUSE) && IsBehindModal(mOverWidget, modal)) {
        Widget* old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    if (mCaptureWidget && (flagsRemove & WIDGET_MOUSE) && IsBehindModal(mCaptureWidget, modal)) {
        Widget* widget = mCaptureWidget;
        const int mask = mDownButtons;
        mDownButtons = 0;
        mCaptureWidget = nullptr;
        SendButtonUps(widget, mask);
    }
    if (mFocusWidget && (flagsRemove & WIDGET_FOCUS) && IsBehindModal(mFocusWidget, modal)) {
        Widget* old = mFocusWidget;
        mFocusWidget = nullptr;
        old->OnFocusLost();
    }
}

void WidgetManager::PushModal(Widget* widget) {
    PushModalWithFlags(widget, mDefaultBelowModalAdd, mDefaultBelowModalRemove);
}

void WidgetManager::PushModalWithFlags(Widget* widget, int flagsAdd, int flagsRemove) {
    mModalStack.push_back({widget, mBaseModal, mFocusWidget, mBelowModalFlagsAdd, mBelowModalFlagsRemove});
    SetModalState(widget, flagsAdd, flagsRemove);
}

void WidgetManager::PopModal(Widget* widget) {
    if (mModalStack.empty() || mModalStack.back().mModalWidget != widget) return;
    while (!mModalStack.empty()) {
        const ModalRecord record = mModalStack.back();
        SetModalState(record.mPreviousModal, record.mBelowModalFlagsAdd, record.mBelowModalFlagsRemove);
        // A modal widget that stays attached a while (a dialog sliding away) gives the keys back.
        if (mFocusWidget && mFocusWidget == record.mModalWidget) {
            Widget* old = mFocusWidget;
            mFocusWidget = nullptr;
            old->OnFocusLost();
        }
        if (!mFocusWidget) {
            mFocusWidget = record.mFocusWidget;
            if (mFocusWidget) mFocusWidget->OnFocusGained();
        }
        mModalStack.pop_back();
        // A previous modal widget detached meanwhile: unwind the record below as well.
        if (record.mPreviousModal) break;
    }
}

void WidgetManager::OpenPopup(Widget* widget) {
    mPopup = widget;
    AttachChild(widget);
}

void WidgetManager::ClosePopup() {
    Widget* popup = mPopup;
    mPopup = nullptr;
    if (popup) DetachChild(popup);
}

void WidgetManager::Reorder(Widget* widget, Widget* other) {
    auto it = FindChild(widget);
    if (it == mChildren.end()) return;
    UnlinkChild(it);
    auto start = mChildren.end();
    if (other) {
        auto at = FindChild(other);
        if (at != mChildren.end()) start = std::next(at);
    }
    InsertByPriority(widget, start);
    widget->OnZOrderChanged();
}

void WidgetManager::RaiseWidget(Widget* widget) {
    Reorder(widget, nullptr);
}

void WidgetManager::PlaceInFrontOf(Widget* widget, Widget* other) {
    Reorder(widget, other);
}

}  // namespace Tovi
