/*
 * Keeps a tree of rectangles, walks it to update and paint, and records what has to be repainted.
 * Invalidation climbs through mParent to the container without a parent, and there the siblings
 * that overlap the changed child are marked too. The update and paint walks go down with one
 * shared FlagsContext: a node applies its masks, does its own work, visits its children from back
 * to front and then restores both flag words. mPastModal is not restored, so whatever comes after
 * the base modal widget counts as in front of it. UnlinkChild and WalkChildren share
 * mWalkPosition, which lets a child leave during an update walk.
 */
#include "tovi/widgets/WidgetContainer.h"

#include <algorithm>

#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/Widget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

WidgetContainer::~WidgetContainer() = default;

Rect WidgetContainer::GetBounds() {
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Overlaps(WidgetContainer* other) {
    Rect a = GetBounds(), b = other->GetBounds();
    // Touching edges do not count: with a from x 0, width 10, and b at x 10, the test 10 < 10
    // fails.
    return a.mX < b.mX + b.mWidth && a.mY < b.mY + b.mHeight && b.mX < a.mX + a.mWidth &&
           b.mY < a.mY + a.mHeight;
}

void WidgetContainer::InvalidateChild(Widget* child) {
    // Also ends the recursion through InvalidateInFront: a widget is marked before those in front
    // of it are looked at, so two overlapping siblings cannot call each other for ever.
    if (child->mDirty) return;
    Invalidate();
    child->mDirty = true;
    // Only the root weighs the overlaps of its top-level widgets.
    if (mParent) return;
    // What lies behind shows through such a child, so it has to be painted again as well.
    if (child->mSeeThrough) {
        InvalidateChildFull(child);
        return;
    }
    auto it = FindChild(child);
    if (it != mChildren.end()) InvalidateInFront(std::next(it), child);
}

void WidgetContainer::InvalidateInFront(ChildList::iterator from, Widget* child) {
    for (; from != mChildren.end(); ++from) {
        Widget* front = *from;
        if (front->mVisible && front->Overlaps(child)) InvalidateChild(front);
    }
}

void WidgetContainer::Invalidate() {
    // The cast holds because AttachChild, which sets mParent, takes nothing but a Widget.
    if (mParent)
        mParent->InvalidateChild(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::InvalidateContent() {
    WidgetContainer* top = this;
    while (top->mParent && top->mParent->mParent) top = top->mParent;
    // Reached when this is the root itself, or when the tree does not hang under its manager.
    // There is no fingerprint to compare then, so the ordinary way is taken.
    if (!mManager || !top->mParent || top->mParent != mManager) {
        Invalidate();
        return;
    }
    if (top->mDirty) return;  // painted whole anyway
    top->mContentDirty = true;
    // Set directly and not through InvalidateChild: the siblings stay clean, while RunUpdate still
    // reports that there is something to paint.
    mManager->mDirty = true;
}

void WidgetContainer::InvalidateChildFull(Widget* child) {
    InvalidateFull();
    child->mDirty = true;
    if (mParent) return;
    auto self = FindChild(child);
    if (self == mChildren.end()) return;

    // Behind: up to the first opaque sibling that covers the child's visible part.
    Rect area = child->GetBounds().Intersection(Rect(0, 0, mWidth, mHeight));
    // The last column and row inside the area, not the first outside: x 10 and width 5 give right
    // 14.
    int right = area.mX + area.mWidth - 1, bottom = area.mY + area.mHeight - 1;
    for (auto it = self; it != mChildren.begin();) {
        Widget* behind = *--it;
        if (!behind->mVisible) continue;
        if (!behind->mSeeThrough && !behind->mHasTransparency && behind->ContainsPoint(area.mX, area.mY) &&
            behind->ContainsPoint(right, bottom)) {
            // Both opposite corners lie in an opaque sibling, so nothing further back can show
            // through and the search ends with it.
            behind->Invalidate();
            break;
        }
        // May recurse: a see-through sibling brings in what lies behind it in turn.
        if (behind->Overlaps(child)) InvalidateChild(behind);
    }
    // In front, from the child itself on.
    InvalidateInFront(self, child);
}

void WidgetContainer::InvalidateFull() {
    if (mParent)
        mParent->InvalidateChildFull(static_cast<Widget*>(this));
    else
        mDirty = true;
}

void WidgetContainer::OnAttachedToManager(WidgetManager* manager) {
    for (Widget* child : mChildren) {
        // Set before the call, so the child's handler already sees its manager. The base handler
        // passes the manager on to the grandchildren, so an override has to call it to reach them.
        child->mManager = manager;
        child->OnAttachedToManager(manager);
        Invalidate();
    }
}

void WidgetContainer::OnDetachedFromManager(WidgetManager* manager) {
    for (Widget* child : mChildren) {
        // The manager drops its pointers to the child while the child still knows its manager;
        // mManager is cleared last, after the handlers have run.
        manager->ForgetWidget(child);
        child->OnDetachedFromManager(manager);
        child->mManager = nullptr;
    }
    if (manager->mPopup == this) manager->mPopup = nullptr;
}

void WidgetContainer::Tick() {
    ++mUpdateCount;
}

int WidgetContainer::ApplyMasks(FlagsContext& context) const {
    // Removing comes after adding, so a bit in both masks ends up cleared. Flags 61 with 2 added
    // and 4 removed give 63, then 59.
    context.mFlags = (context.mFlags | mFlagsAdd) & ~mFlagsRemove;
    context.mBelowModalFlags = (context.mBelowModalFlags | mFlagsAdd) & ~mFlagsRemove;
    return context.Effective();
}

// Keeps the position in the object so that UnlinkChild can move it. With children A, B, C, if
// visiting B removes B, the position already stands on C and mWalkAdvanced is true, so the loop
// does not step again and C comes next. Removing another child does no harm, since a std::list
// erase leaves other iterators valid. Walks of the same container share this position and so must
// not be nested.
template <typename Visit>
void WidgetContainer::WalkChildren(FlagsContext& context, Visit visit) {
    mWalkPosition = mChildren.begin();
    while (mWalkPosition != mChildren.end()) {
        Widget* child = *mWalkPosition;
        if (mManager && child == mManager->mBaseModal) context.mPastModal = true;
        mWalkAdvanced = false;
        visit(child);
        if (!mWalkAdvanced) ++mWalkPosition;
    }
}

void WidgetContainer::TickTree(FlagsContext& context) {
    const int flags = context.mFlags, below = context.mBelowModalFlags;
    const int effective = ApplyMasks(context);
    if (effective & WIDGET_REDRAW) Invalidate();
    if (mManager) {
        // The manager's count identifies the update pass, so a widget that is reached twice in one
        // pass, say after moving in the tree, ticks once.
        if ((effective & WIDGET_UPDATE) && mLastUpdateCount != mManager->mUpdateCount) {
            mLastUpdateCount = mManager->mUpdateCount;
            Tick();
        }
        WalkChildren(context, [&context](Widget* child) { child->TickTree(context); });
    }
    // Gives the next sibling the flags the parent had, without this node's masks.
    context.mFlags = flags;
    context.mBelowModalFlags = below;
}

void WidgetContainer::TickFraction(float) {}

void WidgetContainer::TickTreeFraction(FlagsContext& context, float fraction) {
    const int flags = context.mFlags, below = context.mBelowModalFlags;
    if (ApplyMasks(context) & WIDGET_UPDATE) TickFraction(fraction);
    WalkChildren(context, [&](Widget* child) { child->TickTreeFraction(context, fraction); });
    context.mFlags = flags;
    context.mBelowModalFlags = below;
}

void WidgetContainer::Paint(Graphics*) {}

void WidgetContainer::PaintTree(FlagsContext& context, Graphics* g) {
    // Pending overlays below this layer must be on the image before the container covers them.
    // With layer 5 and overlays of priority 2 and 7 waiting, the 2 is painted now and the 7 stays.
    if (mManager && mOverlayLayer > mManager->mLowestOverlayPriority) mManager->FlushOverlays(mOverlayLayer);
    const int flags = context.mFlags, below = context.mBelowModalFlags;
    const int effective = ApplyMasks(context);
    // Narrowed before the children's copies are made from g, so that the clip holds for the
    // subtree too.
    if (mClips && (effective & WIDGET_CLIP)) g->NarrowClip(0, 0, mWidth, mHeight);
    if (mChildren.empty()) {
        if (effective & WIDGET_DRAW) Paint(g);
    } else {
        if (effective & WIDGET_DRAW) {
            // Whatever Paint changes in g must not reach the children. A container without
            // children needs no such care, as nothing is drawn after it.
            g->SaveState();
            Paint(g);
            g->RestoreState();
        }
        Widget* baseModal = mManager ? mManager->mBaseModal : nullptr;
        for (Widget* child : mChildren) {
            if (!child->mVisible) continue;
            if (child == baseModal) context.mPastModal = true;
            // A fresh copy for each child keeps the siblings' translations from adding up.
            Graphics copy(*g);
            copy.Translate(child->mX, child->mY);
            child->PaintTree(context, &copy);
            child->mDirty = false;
        }
    }
    context.mFlags = flags;
    context.mBelowModalFlags = below;
}

void WidgetContainer::SysColorsChangedTree() {
    OnSysColorsChanged();
    for (Widget* child : mChildren) child->SysColorsChangedTree();
}

void WidgetContainer::OnSysColorsChanged() {}

WidgetContainer::ChildList::iterator WidgetContainer::FindChild(const Widget* child) {
    return std::find(mChildren.begin(), mChildren.end(), child);
}

bool WidgetContainer::HasChild(const Widget* child) const {
    return std::find(mChildren.begin(), mChildren.end(), child) != mChildren.end();
}

// With priorities 0, 0, 5 and a new 0 from the end, the search steps back over the 5 and inserts
// after both zeros. From a start on the second zero it does not move, and the new one lands
// between the zeros, which is what PlaceInFrontOf relies on.
void WidgetContainer::InsertByPriority(Widget* widget, ChildList::iterator start) {
    auto backFrom = [&](ChildList::iterator pos) {
        while (pos != mChildren.begin() && (*std::prev(pos))->mPriority > widget->mPriority) --pos;
        return pos;
    };
    ChildList::iterator pos = start;
    if (pos != mChildren.end()) {
        while (pos != mChildren.end() && (*pos)->mPriority < widget->mPriority) ++pos;
        // The start lay too far forward, so the place is searched backwards to keep the list
        // sorted.
        if (pos != mChildren.end() && pos != mChildren.begin() && (*pos)->mPriority > widget->mPriority)
            pos = backFrom(pos);
    }
    if (pos == mChildren.end()) pos = backFrom(pos);
    mChildren.insert(pos, widget);
}

void WidgetContainer::UnlinkChild(ChildList::iterator position) {
    // Must come before the erase, which makes this iterator invalid.
    if (position == mWalkPosition) {
        ++mWalkPosition;
        mWalkAdvanced = true;
    }
    mChildren.erase(position);
}

void WidgetContainer::AttachChild(Widget* child) {
    if (HasChild(child)) return;
    InsertByPriority(child, mChildren.end());
    // Manager and parent are set before the handlers run, as InvalidateFull climbs through
    // mParent.
    child->mManager = mManager;
    child->mParent = this;
    if (mManager) {
        child->OnAttachedToManager(mManager);
        child->InvalidateFull();
        // The new widget may lie under a mouse that is not moving, and no mouse event would tell.
        mManager->RecheckMouse();
    }
    Invalidate();
}

void WidgetContainer::DetachChild(Widget* child) {
    if (!HasChild(child)) return;
    // Done while the child is still listed and has its parent.
    if (child->mManager) child->DropFromManager();
    child->mParent = nullptr;
    // The handlers above may have changed the list.
    auto it = FindChild(child);
    if (it != mChildren.end()) UnlinkChild(it);
}

void WidgetContainer::DetachAllChildren(bool deleteThem, bool recursive) {
    while (!mChildren.empty()) {
        Widget* child = mChildren.front();
        DetachChild(child);
        // A child that did not leave would keep this loop going for ever.
        if (!mChildren.empty() && mChildren.front() == child) {
            UnlinkChild(mChildren.begin());
            child->mParent = nullptr;
        }
        // Comes before the delete, since the child's own list is needed for it.
        if (recursive) child->DetachAllChildren(deleteThem, recursive);
        if (deleteThem) delete child;
    }
}

void WidgetContainer::InvalidateSubtree() {
    Invalidate();
    for (Widget* child : mChildren) {
        // Marked first, so the child's own Invalidate finds it dirty and stops there without
        // another search for overlaps.
        child->mDirty = true;
        child->InvalidateSubtree();
    }
}

Widget* WidgetContainer::HitTest(int x, int y, int flags, int* outX, int* outY) {
    flags = (flags | mFlagsAdd) & ~mFlagsRemove;
    Widget* baseModal = mManager ? mManager->mBaseModal : nullptr;
    // From the front backwards. A child's subtree is asked before the child itself, because
    // descendants are painted over it.
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        Widget* child = *it;
        if ((flags & WIDGET_MOUSE) && child->mVisible) {
            const int cx = x - child->mX, cy = y - child->mY;
            if (Widget* hit = child->HitTest(cx, cy, flags, outX, outY)) return hit;
            if (child->mMouseVisible) {
                Rect inner = child->InnerRect();
                if (x >= inner.mX && x < inner.mX + inner.mWidth && y >= inner.mY &&
                    y < inner.mY + inner.mHeight && child->AcceptsPointAt(cx, cy)) {
                    *outX = cx;
                    *outY = cy;
                    return child;
                }
            }
        }
        // Switched after the modal child was tested, so it keeps the normal flags and the siblings
        // behind it get the restricted ones.
        if (child == baseModal && mManager)
            flags = (flags | mManager->mBelowModalFlagsAdd) & ~mManager->mBelowModalFlagsRemove;
    }
    return nullptr;
}

}  // namespace Tovi
