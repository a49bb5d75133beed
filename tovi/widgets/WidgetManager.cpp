/*
 * Runs the root of the widget tree: it starts the update walks, paints what changed into the
 * screen image, and routes mouse, keys and focus. RunUpdate ticks the tree and reports whether
 * anything is dirty; PaintDirty then paints dirty top-level widgets whole and limits mere content
 * changes to the area where their fingerprints differ. Input goes to the widgets held in
 * mOverWidget, mCaptureWidget and mFocusWidget. Handlers may detach widgets, so such a pointer is
 * cleared before its widget hears that it has lost the role. Modal widgets form a stack whose
 * records hold the state before each push, and PopModal takes them off in reverse order.
 */
#include "tovi/widgets/WidgetManager.h"

#include <algorithm>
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
        // Tested first, so the modal widget itself counts as not behind. A null modal matches
        // nothing, and then a widget found in the tree gives 1.
        if (child == modal) return 2;
        if (child == widget) return 1;
        if (int found = SearchOrder(child, widget, modal)) return found;
    }
    return 0;
}

}  // namespace

WidgetManager::WidgetManager(WidgetHost* host) : mHost(host) {
    // The root is its own manager, so AttachChild and the walks need no special case for it.
    mManager = this;
}

WidgetManager::~WidgetManager() = default;

ImageRegistry* WidgetManager::GetImageRegistry() const {
    return mHost ? mHost->GetImageRegistry() : nullptr;
}

void WidgetManager::SetMouseMapping(const Rect& destination, const Rect& source) {
    mMouseDestRect = destination;
    mMouseSourceRect = source;
    // Counts the margin before the destination a second time for the far side: x 80 and width 640
    // give 800.
    mWidth = destination.mWidth + 2 * destination.mX;
    mHeight = destination.mHeight + 2 * destination.mY;
}

void WidgetManager::MapMousePoint(int& x, int& y) const {
    const Rect& s = mMouseSourceRect;
    const Rect& d = mMouseDestRect;
    // A minimised window has an empty source: the point stays as it is.
    if (s.mWidth <= 0 || s.mHeight <= 0) return;
    // Multiplied before dividing to keep precision, in 64 bits so that the product cannot
    // overflow. With a source 1600 wide from 0 and a destination 640 wide from 80, x 400 becomes
    // 400 * 640 / 1600 + 80 = 240.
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
    // Without a modal widget nothing is behind one, so the walk starts with the normal flags in
    // force.
    context.mPastModal = mBaseModal == nullptr;
    return context;
}

bool WidgetManager::RunUpdate() {
    FlagsContext context = InitFlagsContext();
    ++mUpdateCount;
    // Makes the counts equal, so TickTree skips Tick for the manager itself. The base Tick would
    // raise mUpdateCount in the middle of the pass, and that count is what the widgets compare
    // with.
    mLastUpdateCount = mUpdateCount;
    TickTree(context);
    return mDirty;
}

bool WidgetManager::RunFractionalUpdate(float fraction) {
    FlagsContext context = InitFlagsContext();
    TickTreeFraction(context, fraction);
    return mDirty;
}

namespace {

bool EmptyArea(const Rect& r) {
    return r.mWidth <= 0 || r.mHeight <= 0;
}

// Smallest rectangle around both. An empty one is ignored, so a default Rect can start a sum: (0,
// 0, 10, 10) and (20, 5, 10, 10) give (0, 0, 30, 15).
Rect BoundsOf(const Rect& a, const Rect& b) {
    if (EmptyArea(a)) return b;
    if (EmptyArea(b)) return a;
    const int32_t x0 = std::min(a.mX, b.mX), y0 = std::min(a.mY, b.mY);
    const int32_t x1 = std::max(a.mX + a.mWidth, b.mX + b.mWidth),
                  y1 = std::max(a.mY + a.mHeight, b.mY + b.mHeight);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

}  // namespace

// Rebuilds the context that a paint walk over the top-level widgets has when it reaches this one,
// so a widget can be painted or judged alone with the same flags.
FlagsContext WidgetManager::ContextAt(const Widget* widget) const {
    FlagsContext context = InitFlagsContext();
    for (const Widget* child : mChildren) {
        // Checked before the break, so the modal widget itself gets the in-front flags.
        if (child == mBaseModal) context.mPastModal = true;
        if (child == widget) break;
    }
    return context;
}

// Finds the largest single opaque rectangle in front of the widget, in screen image coordinates;
// several are not joined. The painted predicate must accept just the widgets that this pass paints
// afterwards, since leaving pixels out is right only where one of them fills the place.
Rect WidgetManager::OccluderOf(const Widget* widget,
                               const std::function<bool(const Widget*)>& painted) const {
    if (!mScreenImage) return Rect();
    Rect best;
    bool after = false;
    for (Widget* child : mChildren) {
        if (child == widget) {
            after = true;
            continue;
        }
        if (!after || !child->mVisible || !painted(child)) continue;
        Rect area = child->OpaqueArea().Intersection(Rect(0, 0, child->mWidth, child->mHeight));
        if (area.Empty()) continue;
        // Only a widget that paints itself covers anything.
        FlagsContext context = ContextAt(child);
        if (!(child->ApplyMasks(context) & WIDGET_DRAW)) continue;
        // From the child's coordinates to the image's, with the same shift as the paint passes
        // use: area x 5 in a child at 100 with the destination at 80 becomes 25.
        area.mX += child->mX - mMouseDestRect.mX;
        area.mY += child->mY - mMouseDestRect.mY;
        area = area.Intersection(Rect(0, 0, mScreenImage->GetWidth(), mScreenImage->GetHeight()));
        // Compared in 64 bits against overflow. Of equal areas the one further back stays.
        if (int64_t{area.mWidth} * area.mHeight > int64_t{best.mWidth} * best.mHeight) best = area;
    }
    return best;
}

void WidgetManager::PaintWidget(Widget* widget, FlagsContext& context, const Graphics& translated,
                                const Rect& occluder) {
    // A copy, so the occluder, the stretch mode and the translation do not carry over to the next
    // widget.
    Graphics g(translated);
    g.SetOccluder(occluder);
    if (mHost && mHost->Is3DAccelerated())
        g.SetSmoothFilter(true);
    else
        g.SetQuickStretch(true);
    g.Translate(widget->mX, widget->mY);
    widget->PaintTree(context, &g);
}

// Paints the widget into a recording image and returns the list of what it drew; the screen image
// gives nothing but its size. The overlay list, its lowest priority and the paint context are put
// aside first and restored at the end, so a recording leaves a pending overlay pass as it was.
std::vector<DrawFingerprint::Item> WidgetManager::Fingerprint(Widget* widget, const Rect& occluder) {
    DrawFingerprint image(mScreenImage->GetWidth(), mScreenImage->GetHeight());
    // The room of an earlier list is used again.
    image.RecordInto(std::move(mSpareItems));
    image.Reserve(widget->mDrawnItems.size());
    Graphics base(&image);
    // The widget's own overlays, apart from those of the paint pass.
    std::vector<OverlayRequest> overlays = std::move(mOverlays);
    const int lowest = mLowestOverlayPriority;
    Graphics* paintContext = mPaintContext;
    // A moved-from vector has no specified content, so it is emptied explicitly.
    mOverlays.clear();
    mLowestOverlayPriority = kNoOverlay;
    // FlushOverlays draws through this pointer, so the widget's overlays land in the recording
    // too.
    mPaintContext = &base;
    Graphics translated(base);
    translated.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
    FlagsContext context = ContextAt(widget);
    image.SetOccluder(occluder);
    PaintWidget(widget, context, translated, occluder);
    // The overlays come over everything.
    image.SetOccluder(Rect());
    FlushOverlays(kNoOverlay);
    mOverlays = std::move(overlays);
    mLowestOverlayPriority = lowest;
    mPaintContext = paintContext;
    return image.TakeItems();
}

// Turns the content-dirty marks into one rectangle to repaint. Widgets that cannot be compared are
// marked dirty for a full paint instead, and the others add the area where their old and new items
// differ. The rectangle is then widened for pictures that depend on their clip. Widgets whose
// items were taken here go into fingerprinted, which tells PaintDirty that these items are still
// good after painting.
Rect WidgetManager::DamageOfContentChanges(std::vector<Widget*>& fingerprinted, bool& foregroundChanged) {
    Rect damage;
    foregroundChanged = false;
    const bool accelerated = mHost && mHost->Is3DAccelerated();
    // The loops run over a copy, so a change to mChildren while widgets are being recorded does
    // not disturb them.
    const std::vector<Widget*> children(mChildren.begin(), mChildren.end());
    const auto visible = [](const Widget*) { return true; };
    // Items taken under an occluder that has since moved or gone leave that part unknown.
    for (Widget* widget : children)
        if (widget->mVisible && widget->mDrawnItemsKnown && !widget->mDirty &&
            !(OccluderOf(widget, visible) == widget->mDrawnOccluder)) {
            widget->mDrawnItemsKnown = false;
            InvalidateChild(widget);
        }
    for (Widget* widget : children) {
        if (!widget->mContentDirty) continue;
        widget->mContentDirty = false;
        // Motion behind a modal widget counts as background as well, whatever the widget's own
        // mark says.
        const bool background = widget->mBackgroundMotion || (mBaseModal && IsBehindModal(widget, mBaseModal));
        if (accelerated || !widget->mVisible) {
            // The 3D device's frame is drawn whole; a hidden widget shows nothing.
            widget->mDrawnItemsKnown = false;
            if (widget->mVisible) InvalidateChild(widget);
            foregroundChanged = foregroundChanged || (widget->mVisible && !background);
            continue;
        }
        const Rect occluder = OccluderOf(widget, visible);
        std::vector<DrawFingerprint::Item> items = Fingerprint(widget, occluder);
        Rect changed;
        // The old items are a fair base only if they are known, were taken under the same
        // occluder, and the widget is not going to be painted whole anyway. Otherwise Difference
        // is not called and changed stays empty.
        const bool compared = widget->mDrawnItemsKnown && !widget->mDirty && occluder == widget->mDrawnOccluder &&
                              DrawFingerprint::Difference(widget->mDrawnItems, items, changed);
        widget->mDrawnOccluder = occluder;
        std::swap(widget->mDrawnItems, items);
        // After the swap this is the older list, kept so that the next recording can use its
        // memory.
        mSpareItems = std::move(items);
        KeepBounds(widget);
        widget->mDrawnItemsKnown = true;
        fingerprinted.push_back(widget);
        // It is painted whole in this pass, so it adds no damage, but its new items are kept for
        // the next comparison.
        if (widget->mDirty) continue;
        if (!compared) {
            // foregroundChanged need not be set here: the full paint sets drawn in PaintDirty, and
            // that alone rules out mPaintedBackgroundOnly.
            InvalidateChild(widget);
            continue;
        }
        if (!background && !EmptyArea(changed)) foregroundChanged = true;
        // One rectangle around all changes, so two small ones far apart also take in what lies
        // between them.
        damage = BoundsOf(damage, changed);
    }
    damage = damage.Intersection(Rect(0, 0, mScreenImage->GetWidth(), mScreenImage->GetHeight()));
    if (EmptyArea(damage)) return Rect();
    // What is repainted there is clipped to it: a picture whose pixels depend
    // on its clip is taken in whole. The widgets painted fully in this pass
    // are painted again there, so their new items count too.
    // Items kept from a paint are current while the widget is not dirty (any
    // other change makes it so).
    for (Widget* widget : children) {
        if (!widget->mVisible || (widget->mDrawnItemsKnown && !widget->mDirty)) continue;
        if (std::find(fingerprinted.begin(), fingerprinted.end(), widget) != fingerprinted.end()) continue;
        widget->mDrawnOccluder = OccluderOf(widget, visible);
        widget->mDrawnItems = Fingerprint(widget, widget->mDrawnOccluder);
        widget->mDrawnItemsKnown = true;
        KeepBounds(widget);
        fingerprinted.push_back(widget);
    }
    // Widening the damage to hold one clip-sensitive picture may make it touch another, so this
    // repeats until a round adds nothing. After the ninth round the whole image is taken, which
    // bounds the work.
    for (int round = 0;; ++round) {
        bool grew = false;
        // The cover call stands before "|| grew", so it still runs for later widgets once one has
        // grown the damage.
        for (Widget* widget : children)
            if (widget->mVisible && !EmptyArea(widget->mDrawnClipSensitiveBounds.Intersection(damage)))
                grew = DrawFingerprint::CoverClipSensitive(damage, widget->mDrawnItems) || grew;
        if (!grew) break;
        damage = damage.Intersection(Rect(0, 0, mScreenImage->GetWidth(), mScreenImage->GetHeight()));
        if (round == 8) {
            damage = Rect(0, 0, mScreenImage->GetWidth(), mScreenImage->GetHeight());
            break;
        }
    }
    return damage;
}

// Has to follow each replacement of mDrawnItems: PaintArea and the widening loop trust these
// bounds to pass over a widget without looking at its items.
void WidgetManager::KeepBounds(Widget* widget) {
    widget->mDrawnBounds = DrawFingerprint::Bounds(widget->mDrawnItems, false);
    widget->mDrawnClipSensitiveBounds = DrawFingerprint::Bounds(widget->mDrawnItems, true);
}

// Paints again, from back to front, the visible widgets that draw something in the area, with
// everything clipped to it. It starts a new overlay list, so overlays of an earlier pass must be
// flushed before the call.
void WidgetManager::PaintArea(Rect area) {
    Graphics base(mScreenImage);
    // Narrowed before the copy is taken, so the clip also holds for the translated context.
    base.NarrowClipFromRect(area);
    mPaintContext = &base;
    mOverlays.clear();
    mLowestOverlayPriority = kNoOverlay;
    Graphics translated(base);
    translated.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
    FlagsContext context = InitFlagsContext();
    // A widget that draws nothing there (nor its overlays) changes nothing there.
    std::vector<const Widget*> painting;
    for (Widget* widget : mChildren) {
        if (!widget->mVisible) continue;
        // A widget with unknown items might draw there, so it is painted.
        bool meets = !widget->mDrawnItemsKnown;
        // A cheap test on the bounds that spares most widgets the loop over their items.
        if (!meets && EmptyArea(widget->mDrawnBounds.Intersection(area))) continue;
        for (size_t i = 0; i < widget->mDrawnItems.size() && !meets; ++i)
            meets = !EmptyArea(widget->mDrawnItems[i].area.Intersection(area));
        if (meets) painting.push_back(widget);
    }
    const auto painted = [&](const Widget* widget) {
        return std::find(painting.begin(), painting.end(), widget) != painting.end();
    };
    for (Widget* widget : mChildren) {
        // Set before the painted test: the flags must switch even if the modal widget draws
        // nothing in the area.
        if (widget == mBaseModal) context.mPastModal = true;
        if (painted(widget)) PaintWidget(widget, context, translated, OccluderOf(widget, painted));
    }
    FlushOverlays(kNoOverlay);
    mPaintedArea = BoundsOf(mPaintedArea, area);
}

// Content changes are settled first, because that may mark more widgets dirty. The dirty widgets
// are then painted whole, and last the damaged area. Returns true when something was painted;
// mPaintedArea then tells where.
bool WidgetManager::PaintDirty() {
    mPaintedArea = Rect();
    mPaintedBackgroundOnly = false;
    // The widgets whose items were just taken: those are current.
    std::vector<Widget*> fingerprinted;
    bool foregroundChanged = false;
    const Rect damage = mScreenImage ? DamageOfContentChanges(fingerprinted, foregroundChanged) : Rect();
    FlagsContext context = InitFlagsContext();
    int dirtyCount = 0;
    for (Widget* widget : mChildren)
        if (widget->mDirty) ++dirtyCount;
    mOverlays.clear();
    mLowestOverlayPriority = kNoOverlay;
    if (dirtyCount == 0 && EmptyArea(damage)) return false;  // nothing to paint, and so no overlays

    // The screen image is an ordinary image until the display surfaces lock.
    Graphics base(mScreenImage);
    mPaintContext = &base;
    bool drawn = false;
    if (dirtyCount > 0) {
        Graphics translated(base);
        translated.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
        for (Widget* widget : mChildren) {
            if (widget == mBaseModal) context.mPastModal = true;
            // A hidden widget keeps its dirty mark and so is painted once it shows again.
            if (!widget->mDirty || !widget->mVisible) continue;
            // Only widgets still dirty may act as occluders. Those in front have not had their
            // turn yet, so their mark still says whether this pass will paint them.
            PaintWidget(widget, context, translated,
                        OccluderOf(widget, [](const Widget* front) { return front->mDirty; }));
            drawn = true;
            widget->mDirty = false;
            // Painted whole for some other reason: what it drew may be new.
            if (std::find(fingerprinted.begin(), fingerprinted.end(), widget) == fingerprinted.end())
                widget->mDrawnItemsKnown = false;
        }
        if (drawn && mScreenImage)
            mPaintedArea = Rect(0, 0, mScreenImage->GetWidth(), mScreenImage->GetHeight());
    }
    // Must come before PaintArea, which clears the overlay list.
    FlushOverlays(kNoOverlay);
    if (!EmptyArea(damage)) {
        PaintArea(damage);
        // Worked out before drawn is set below, so drawn still means that a widget was painted
        // whole.
        mPaintedBackgroundOnly = !drawn && !foregroundChanged;
        drawn = true;
    }
    // The Graphics it points to ends with this call. Without a context FlushOverlays just drops
    // its requests.
    mPaintContext = nullptr;
    return drawn;
}

void WidgetManager::AddOverlay(Widget* widget, int priority) {
    mOverlays.push_back({widget, priority});
    if (priority < mLowestOverlayPriority) mLowestOverlayPriority = priority;
}

// Paints the requests in rising priority and stops when the lowest one left is not below the
// limit. With priorities 3, 1, 3 and the limit kNoOverlay, the first round paints the 1 and finds
// 3 as the next, the second paints both others, and the list is cleared. The first round runs
// whatever the limit is, so PaintTree compares its layer before calling.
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
                // Taken out before it paints, so a flush from within PaintOverlay cannot paint it
                // again. The entry itself stays, as the indices must hold.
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
    // A disabled widget still hides what lies behind it: the answer is nothing, not the next
    // widget, and the output point is left alone.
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
    // Compared before the position is stored. RecheckMouse comes here with the old position, and a
    // widget must not get a move event when the mouse stood still.
    const bool moved = x != mMouseX || y != mMouseY;
    mMouseX = x;
    mMouseY = y;
    int wx = x, wy = y;
    Widget* widget = WidgetAt(x, y, &wx, &wy);
    if (widget != mOverWidget) {
        if (Widget* old = mOverWidget) {
            // The old widget leaves before the new one enters, and in between no widget counts as
            // under the mouse.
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
        // While a button holds the capture, this can end the hover but not begin one; entering
        // again is left to MouseDrag.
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
    // With a button down, moves belong to the captured widget, even outside its bounds.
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
    // During a drag no widget but the captured one may count as under the mouse.
    if (mOverWidget && mOverWidget != mCaptureWidget) {
        Widget* old = mOverWidget;
        mOverWidget = nullptr;
        LeaveWidget(old);
    }
    if (Widget* capture = mCaptureWidget) {
        // The drag point is relative to the captured widget and may be negative or beyond its
        // size.
        Point origin = capture->AbsolutePosition();
        capture->OnMouseDrag(x - origin.mX, y - origin.mY);
        // The drag handler may have ended the capture.
        if (!mCaptureWidget) return;
        int wx, wy;
        Widget* under = WidgetAt(x, y, &wx, &wy);
        if (under == mCaptureWidget) {
            // The mouse came back over the captured widget after leaving it, so it is told again.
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
    // The widget under the mouse gets its enter event before the press, even if no move came
    // first.
    MouseMoveTo(x, y);
    // Closed before the target is looked up, so the press reaches what the popup was covering.
    if (mPopup && !mPopup->ContainsPoint(x, y)) ClosePopup();
    int wx = x, wy = y;
    Widget* target = WidgetAt(x, y, &wx, &wy);
    // A further button pressed during a capture goes to the same widget.
    if (mCaptureWidget) target = mCaptureWidget;
    mDownButtons |= bit;
    // Set before the handlers run, so that they can already release the capture. With no target
    // the button still counts as down, and moves then count as drags that nobody receives.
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
        // The capture lasts until the last button is up: with bits 1 and 2 down, releasing 1
        // leaves 2 and the widget stays captured.
        if (mDownButtons == 0) mCaptureWidget = nullptr;
        widget->mIsDown = false;
        widget->OnMouseUp(x - widget->mX, y - widget->mY, clicks);
    } else {
        mDownButtons &= ~bit;
    }
    // The widget under the mouse may be another one after the drag, so enter and leave are brought
    // up to date.
    MouseMoveTo(x, y);
    return true;
}

// Sends one button-up for each bit set in the mask, at the last known mouse position: mask 5 gives
// the codes 1 and 3. The callers clear the capture and mDownButtons beforehand.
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
    // The release of Tab with Control held is swallowed, since OnChar keeps that combination from
    // the focus widget as well.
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

// The old widget loses the focus before the new one gets it. A null widget, or one that belongs to
// another manager, leaves nobody with the focus.
void WidgetManager::GiveFocus(Widget* widget) {
    if (widget == mFocusWidget) return;
    if (Widget* old = mFocusWidget) {
        mFocusWidget = nullptr;
        old->OnFocusLost();
    }
    if (widget && widget->mManager == this) {
        mFocusWidget = widget;
        // While the application is inactive the widget is only remembered, and OnAppActivated
        // tells it later.
        if (mAppActive) widget->OnFocusGained();
    } else {
        mFocusWidget = nullptr;
    }
}

// Climbs from the focus widget towards the root. A widget with an mFocusOwner continues there
// instead of at its parent, so a list or field attached elsewhere still counts as part of the
// dialog it serves.
bool WidgetManager::HoldsKeys(const Widget* holder) const {
    if (!holder) return false;
    for (const WidgetContainer* at = mFocusWidget; at;) {
        if (at == holder) return true;
        const auto* widget = dynamic_cast<const Widget*>(at);
        at = widget && widget->mFocusOwner ? widget->mFocusOwner : at->mParent;
    }
    return false;
}

void WidgetManager::NoteFocusLoan(Widget* borrower) {
    if (!borrower) return;
    // A borrower that already has the keys, itself or through a part of it, takes them from
    // nobody.
    Widget* lender = HoldsKeys(borrower) ? nullptr : mFocusWidget;
    auto loan = std::find_if(mFocusLoans.begin(), mFocusLoans.end(),
                             [&](const FocusLoan& l) { return l.mBorrower == borrower; });
    // One loan for each borrower. Noting it again replaces the lender only by a real one, so a
    // dialog that borrowed from A and is noted again while its own field has the keys still owes
    // them to A.
    if (loan == mFocusLoans.end())
        mFocusLoans.push_back({borrower, lender});
    else if (lender)
        loan->mLender = lender;
}

void WidgetManager::LendFocus(Widget* borrower, Widget* keys) {
    if (!borrower) return;
    // Noted before GiveFocus, which overwrites the widget that the loan has to remember.
    NoteFocusLoan(borrower);
    GiveFocus(keys ? keys : borrower);
}

// Ends the borrower's loan and tries to hand the keys back. True only if the lender really
// received them; false may also mean that there was no loan.
bool WidgetManager::ReturnFocus(Widget* borrower) {
    auto loan = std::find_if(mFocusLoans.begin(), mFocusLoans.end(),
                             [&](const FocusLoan& l) { return l.mBorrower == borrower; });
    if (loan == mFocusLoans.end()) return false;
    Widget* lender = loan->mLender;
    // Erased before any handler runs, because a handler may change the list and make the iterator
    // invalid.
    mFocusLoans.erase(loan);
    // What the borrower lent in turn is owed to its lender now.
    for (FocusLoan& other : mFocusLoans)
        if (other.mLender == borrower) other.mLender = lender;
    return GiveKeysBack(borrower, lender);
}

bool WidgetManager::GiveKeysBack(Widget* borrower, Widget* lender) {
    // Keys given to another widget meanwhile stay there.
    if (mFocusWidget && !HoldsKeys(borrower)) return false;
    // A borrower that stays a while (a dialog sliding away) gives them up all the same.
    if (Widget* old = mFocusWidget) {
        mFocusWidget = nullptr;
        old->OnFocusLost();
    }
    // The keys are already taken from the borrower here, so with the lender gone nobody has them.
    if (!lender || lender->mManager != this) return false;
    // A lender behind a modal widget gets them when that widget gives them back.
    if (mBaseModal && (mBelowModalFlagsRemove & WIDGET_FOCUS) && IsBehindModal(lender, mBaseModal)) {
        auto modalLoan = std::find_if(mFocusLoans.begin(), mFocusLoans.end(),
                                      [&](const FocusLoan& l) { return l.mBorrower == mBaseModal; });
        // Filled in only if the modal widget owes the keys to nobody yet; the ReturnFocus in
        // PopModal then delivers them.
        if (modalLoan != mFocusLoans.end() && !modalLoan->mLender) modalLoan->mLender = lender;
        return false;
    }
    GiveFocus(lender);
    return true;
}

void WidgetManager::OnAppActivated() {
    if (mAppActive) return;
    mAppActive = true;
    if (mFocusWidget) mFocusWidget->OnFocusGained();
}

void WidgetManager::OnAppDeactivated() {
    if (!mAppActive) return;
    mHeldButtons = 0;
    // The releases of these keys may go to another application, so they are sent now, while this
    // one still counts as active. Rising order puts Tab, 9, before Control, 17, so a held
    // Control+Tab is still swallowed.
    for (int key = 0; key < kKeyCount; ++key)
        if (mKeyDown[key]) OnKeyReleased(key);
    mAppActive = false;
    // mFocusWidget is kept, so the same widget gets the focus back on activation.
    if (mFocusWidget) mFocusWidget->OnFocusLost();
}

// Ends the widget's hover, capture and focus while it is still attached, with the matching events,
// so that it does not stay pressed or highlighted.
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
    // The stack record and the flags for what lies behind stay until PopModal restores the earlier
    // state.
    if (widget == mBaseModal) mBaseModal = nullptr;
}

void WidgetManager::ForgetDetachedWidget(Widget* widget) {
    // A borrower that leaves with the keys (or with none given elsewhere) gives them back; what
    // it lent is owed to its own lender, or to nobody.
    ReturnFocus(widget);
    for (FocusLoan& loan : mFocusLoans)
        if (loan.mLender == widget) loan.mLender = nullptr;
    for (ModalRecord& record : mModalStack) {
        // The null marks a state that can no longer be restored; PopModal then goes on to the
        // record below.
        if (record.mPreviousModal == widget) record.mPreviousModal = nullptr;
    }
    // A widget detached while the paint pass runs must not be painted as an overlay.
    for (OverlayRequest& request : mOverlays)
        if (request.mWidget == widget) request.mWidget = nullptr;
    if (widget == mCtrlTabWidget) mCtrlTabWidget = nullptr;
}

// True if the widget comes before the modal one in paint order. With a null modal any widget in
// the tree counts as behind, so callers test mBaseModal or the removed flags first.
bool WidgetManager::IsBehindModal(Widget* widget, Widget* modal) {
    return SearchOrder(this, widget, modal) == 1;
}

void WidgetManager::SetModalState(Widget* modal, int flagsAdd, int flagsRemove) {
    // The new state is complete before any handler below runs, so the handlers already see it.
    mBaseModal = modal;
    mBelowModalFlagsAdd = flagsAdd;
    mBelowModalFlagsRemove = flagsRemove;
    // The mouse or the focus is taken away only if the flags forbid it behind the modal widget and
    // the holder really lies there.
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
    // The keys it takes from what lies behind go back when it is popped.
    NoteFocusLoan(widget);
    // The record keeps the state from before the push, so it must be stored before SetModalState
    // replaces it.
    mModalStack.push_back({widget, mBaseModal, mBelowModalFlagsAdd, mBelowModalFlagsRemove});
    SetModalState(widget, flagsAdd, flagsRemove);
}

void WidgetManager::PopModal(Widget* widget) {
    // Only the topmost modal widget can be popped; a call for another one does nothing.
    if (mModalStack.empty() || mModalStack.back().mModalWidget != widget) return;
    while (!mModalStack.empty()) {
        const ModalRecord record = mModalStack.back();
        // Restored before ReturnFocus, which would otherwise still see the lender as lying behind
        // the closing widget.
        SetModalState(record.mPreviousModal, record.mBelowModalFlagsAdd, record.mBelowModalFlagsRemove);
        // A modal widget that stays attached a while (a dialog sliding away) gives the keys back,
        // and so do the controls that serve it (its list, its text field).
        ReturnFocus(record.mModalWidget);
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
    // Cleared before detaching, so a handler that closes the popup again finds nothing to do.
    mPopup = nullptr;
    if (popup) DetachChild(popup);
}

// Moves the widget within the list without detaching it, so focus, capture and hover stay. With A,
// B, C of equal priority, placing C in front of A leaves A, B, starts at B and gives A, C, B.
void WidgetManager::Reorder(Widget* widget, Widget* other) {
    auto it = FindChild(widget);
    if (it == mChildren.end()) return;
    UnlinkChild(it);
    // The end is used when other is null or not a child here, which puts the widget in front of
    // its equals. Priority still outranks the wish: it does not pass a sibling of higher priority.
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
