#pragma once

#include <list>
#include <vector>

#include "tovi/graphics/DrawFingerprint.h"
#include "tovi/graphics/Rect.h"
#include "tovi/widgets/FlagsContext.h"
#include "tovi/widgets/WidgetFlags.h"

namespace Tovi {

class Graphics;
class Widget;
class WidgetManager;

// A node of the widget tree: an ordered list of children (back to front), a
// rectangle relative to the parent, the dirty flag and the walks that update
// and paint a subtree. Containers never own their children: whoever creates a
// widget detaches it before deleting it; no destructor detaches anything.
class WidgetContainer {
public:
    using ChildList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;

    virtual ~WidgetContainer();
    virtual Rect GetBounds();
    // True when both bounds intersect (strictly).
    virtual bool Overlaps(WidgetContainer* other);
    virtual void InvalidateChild(Widget* child);
    virtual void Invalidate();
    // Dirties the child together with what lies behind it.
    virtual void InvalidateChildFull(Widget* child);
    virtual void InvalidateFull();
    // What this widget draws may have changed, but only in part: the manager
    // paints its top-level widget into a fingerprint, compares it with the
    // last one, and repaints only where the two differ (everything there,
    // back to front). Without a manager the same as Invalidate.
    void InvalidateContent();
    virtual void OnAttachedToManager(WidgetManager* manager);
    virtual void OnDetachedFromManager(WidgetManager* manager);
    virtual void Tick();
    virtual void TickTree(FlagsContext& context);
    virtual void TickFraction(float fraction);
    virtual void TickTreeFraction(FlagsContext& context, float fraction);
    // Draws the container itself, in its own coordinates.
    virtual void Paint(Graphics* g);
    // The caller has translated g to this container's origin.
    virtual void PaintTree(FlagsContext& context, Graphics* g);
    virtual void SysColorsChangedTree();
    virtual void OnSysColorsChanged();

    // Adds a child in front of every child of equal or lower priority. A
    // child of this container already stays where it is.
    void AttachChild(Widget* child);
    // Removes a child; never deletes it. Nothing when it is not a child.
    void DetachChild(Widget* child);
    // Detaches the first child until none is left; recursive detaches each
    // one's own children as well, deleteThem deletes each detached child.
    void DetachAllChildren(bool deleteThem, bool recursive);
    void InvalidateSubtree();
    // The widget under (x, y), given in this container's coordinates, tested
    // from the front with the mouse flags; the point in its coordinates goes
    // to outX, outY. None when nothing is hit.
    Widget* HitTest(int x, int y, int flags, int* outX, int* outY);
    bool HasChild(const Widget* child) const;
    const ChildList& Children() const { return mChildren; }

    ChildList mChildren;
    WidgetManager* mManager = nullptr;
    WidgetContainer* mParent = nullptr;
    // The update walks go through mChildren with this position, so that a
    // child may be removed while it is being walked; mWalkAdvanced tells the
    // walk that a removal already moved the position on.
    bool mWalkAdvanced = false;
    ChildList::iterator mWalkPosition = mChildren.end();
    int mLastUpdateCount = 0;
    int mUpdateCount = 0;
    bool mDirty = false;
    // A top-level widget's content may have changed (InvalidateContent); the
    // items of its last painting, when they are known.
    bool mContentDirty = false;
    bool mDrawnItemsKnown = false;
    // What changes in this top-level widget's content is motion in the
    // background, nothing the player follows (a board under its own dialog):
    // while nothing else changes and no input comes, the loop may show it at
    // a lower frame rate.
    bool mBackgroundMotion = false;
    std::vector<DrawFingerprint::Item> mDrawnItems;
    // The bounds of those items' areas, and of the clip-sensitive ones'.
    Rect mDrawnBounds, mDrawnClipSensitiveBounds;
    // The occluding rectangle those items were taken with (what lay under it gave none).
    Rect mDrawnOccluder;
    int mX = 0, mY = 0, mWidth = 0, mHeight = 0;
    bool mSeeThrough = false;
    bool mClips = true;
    int mFlagsAdd = 0, mFlagsRemove = 0;
    int mOverlayLayer = 0;
    int mPriority = 0;

protected:
    // Inserts by priority. From the end: in front of equal and lower
    // priorities. From another position: forwards over lower priorities, then
    // as the order demands.
    void InsertByPriority(Widget* widget, ChildList::iterator start);
    // Takes the child out of the list, moving the walk position past it first.
    void UnlinkChild(ChildList::iterator position);
    ChildList::iterator FindChild(const Widget* child);
    // InvalidateChild for every visible child from `from` on that overlaps child.
    void InvalidateInFront(ChildList::iterator from, Widget* child);

private:
    // Applies the masks to both flag words and returns the effective flags.
    int ApplyMasks(FlagsContext& context) const;
    // Walks the children with the persistent position, switching to the
    // in-front flags at the base modal widget.
    template <typename Visit>
    void WalkChildren(FlagsContext& context, Visit visit);

    friend class WidgetManager;
};

}  // namespace Tovi
