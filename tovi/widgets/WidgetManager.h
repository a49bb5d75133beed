#pragma once

#include <climits>
#include <functional>
#include <vector>

#include "tovi/graphics/Rect.h"
#include "tovi/widgets/ClickCode.h"
#include "tovi/widgets/ModalRecord.h"
#include "tovi/widgets/OverlayRequest.h"
#include "tovi/widgets/WidgetContainer.h"

namespace Tovi {

class Graphics;
class Image;
class ImageRegistry;
class WidgetHost;
class Widget;

// The root of the widget tree and the one way into it: the application runs
// its updates and paint passes and hands it every input event. It knows the
// widget under the mouse, the capturing widget, the focus widget and the base
// modal widget, and routes each event to the right widget in that widget's
// coordinates. The application's entry points are virtual so that a test can
// stand in for the manager.
class WidgetManager : public WidgetContainer {
public:
    static constexpr int kKeyCount = 255;
    static constexpr int kNoOverlay = INT_MAX;

    explicit WidgetManager(WidgetHost* host);
    ~WidgetManager() override;

    // Drawing surface and mouse mapping.
    void SetMouseMapping(const Rect& destination, const Rect& source);
    // Window point to manager coordinates; an empty source leaves it as it is.
    void MapMousePoint(int& x, int& y) const;

    // Per frame. Both updates return the manager's dirty flag.
    virtual bool RunUpdate();
    virtual bool RunFractionalUpdate(float fraction);
    // Paints the dirty top-level widgets and the overlays; true when any was painted.
    virtual bool PaintDirty();

    // Mouse, in manager coordinates.
    virtual bool OnMouseMove(int x, int y);
    virtual bool OnMouseDown(int x, int y, int clicks);
    virtual bool OnMouseUp(int x, int y, int clicks);
    virtual bool OnMouseLeftWindow(int x, int y);
    virtual void OnWheel(int notches);
    bool LeftButtonHeld() const { return (mHeldButtons & 1) != 0; }
    bool RightButtonHeld() const { return (mHeldButtons & 2) != 0; }
    virtual void ReleaseMouseCapture();

    // Keys, by virtual-key code.
    virtual bool OnChar(char ch);
    virtual bool OnKeyPressed(int key);
    virtual bool OnKeyReleased(int key);

    // Focus and activation.
    void GiveFocus(Widget* widget);
    // The keys' way back. A widget that takes the keys for a while (a dialog, a popup, a screen
    // laid over the others) borrows them from the widget that has them; when it gives them back
    // (ReturnFocus, popping its modal state, leaving the tree) they go back to that widget if they
    // are with the borrower or nobody: keys another widget took meanwhile stay there. A lender
    // that left the tree hands its claim to its own lender; a lender behind a modal widget waits
    // for that widget to give the keys back.
    //
    // Notes the loan without moving the keys: the lender is the widget that has them, unless
    // that is the borrower's own (HoldsKeys), when an earlier loan's lender stands.
    void NoteFocusLoan(Widget* borrower);
    // Notes the loan and gives the keys to the borrower, or to a widget of its own.
    void LendFocus(Widget* borrower, Widget* keys = nullptr);
    // Ends the borrower's loan: true when the keys went back to the lender. The borrower gives up
    // the keys it holds either way.
    bool ReturnFocus(Widget* borrower);
    // True when the keys are with the holder, a widget inside it, or a widget serving it
    // (Widget::mFocusOwner).
    bool HoldsKeys(const Widget* holder) const;
    virtual void OnAppActivated();
    virtual void OnAppDeactivated();

    // Modal state, popups and order.
    void PushModal(Widget* widget);
    void PushModalWithFlags(Widget* widget, int flagsAdd, int flagsRemove);
    void PopModal(Widget* widget);
    void OpenPopup(Widget* widget);
    void ClosePopup();
    void RaiseWidget(Widget* widget);
    void PlaceInFrontOf(Widget* widget, Widget* other);
    void AddOverlay(Widget* widget, int priority);
    // Paints the lowest pending overlays, then on in ascending priority while below limit.
    void FlushOverlays(int limit);
    // The part of the screen image the last paint pass drew on; empty when it drew nothing.
    Rect PaintedArea() const { return mPaintedArea; }
    // True when the last paint pass drew only what moved in the background:
    // in widgets behind the modal widget or marked mBackgroundMotion.
    bool PaintedBackgroundOnly() const { return mPaintedBackgroundOnly; }

    // Routing.
    int CurrentDefaultFlags() const;
    FlagsContext InitFlagsContext() const;
    Widget* HitTestAll(int x, int y, int* outX, int* outY);
    // As HitTestAll, except that a disabled widget yields none.
    Widget* WidgetAt(int x, int y, int* outX, int* outY);
    void MouseMoveTo(int x, int y);
    void MouseDrag(int x, int y);
    void RecheckMouse();
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    // Button-ups for the bits 1, 2, 4 of mask with the codes 1, -1, 3.
    void SendButtonUps(Widget* widget, int mask);
    // The widget stops being over, capturing, focused and base modal.
    void ForgetWidget(Widget* widget);
    // Clears what the manager keeps of a widget being detached beside its
    // roles: modal records and overlay requests.
    void ForgetDetachedWidget(Widget* widget);
    void SetModalState(Widget* modal, int flagsAdd, int flagsRemove);
    // True when the depth-first walk meets widget before modal.
    bool IsBehindModal(Widget* widget, Widget* modal);

    // The button bit of a click code: 2 right, 4 middle, 1 otherwise.
    static int ButtonBit(int clicks) { return clicks < 0 ? 2 : (clicks == kClickMiddle ? 4 : 1); }

    Widget* mCtrlTabWidget = nullptr;
    Graphics* mPaintContext = nullptr;
    WidgetHost* mHost;
    // The host's image registry, which the controls' fonts join; none without a host.
    ImageRegistry* GetImageRegistry() const;
    Image* mScreenImage = nullptr;
    Widget* mPopup = nullptr;
    std::vector<OverlayRequest> mOverlays;
    int mLowestOverlayPriority = kNoOverlay;
    bool mAppActive = true;
    Widget* mFocusWidget = nullptr;
    Widget* mCaptureWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mBaseModal = nullptr;
    int mInactiveFlagsAdd = 0, mInactiveFlagsRemove = 0;
    int mBelowModalFlagsAdd = 0, mBelowModalFlagsRemove = 0;
    int mDefaultBelowModalAdd = 0, mDefaultBelowModalRemove = WIDGET_MOUSE | WIDGET_FOCUS;
    std::vector<ModalRecord> mModalStack;
    // The widgets that lent the keys, by the widget that has them on loan; a lender that left the
    // tree is its own lender, or none.
    struct FocusLoan {
        Widget* mBorrower;
        Widget* mLender;
    };
    std::vector<FocusLoan> mFocusLoans;
    Rect mMouseDestRect, mMouseSourceRect;
    bool mMouseInWindow = false;
    int mMouseX = 0, mMouseY = 0;
    int mDownButtons = 0;
    int mHeldButtons = 0;
    bool mKeyDown[kKeyCount] = {};
    int mDefaultFlags = WIDGET_DEFAULT_FLAGS;

protected:
    bool mPaintedBackgroundOnly = false;

private:
    // Hands the keys back from a borrower to its lender (none: to nobody).
    bool GiveKeysBack(Widget* borrower, Widget* lender);
    void Reorder(Widget* widget, Widget* other);
    // The root flags context as the paint walk has it on reaching the widget.
    FlagsContext ContextAt(const Widget* widget) const;
    // The widget's top-level painting (its subtree and its overlays) as items.
    // Drawing wholly under the occluder (the screen's coordinates) is left out.
    std::vector<DrawFingerprint::Item> Fingerprint(Widget* widget, const Rect& occluder);
    // Paints one top-level widget with its subtree through the translated context; what lies
    // wholly under the occluder may be skipped.
    void PaintWidget(Widget* widget, FlagsContext& context, const Graphics& translated,
                     const Rect& occluder = Rect());
    // The largest opaque area, in the screen's coordinates, of the visible top-level widgets
    // painted after widget for which painted() holds: what the widget draws wholly inside it is
    // covered.
    Rect OccluderOf(const Widget* widget, const std::function<bool(const Widget*)>& painted) const;
    // Turns content changes into repaints: the area where they differ from
    // what was painted, or a whole repaint. Returns that area; fingerprinted
    // gets the widgets whose items were taken.
    // foregroundChanged tells whether a change lay outside the background.
    Rect DamageOfContentChanges(std::vector<Widget*>& fingerprinted, bool& foregroundChanged);
    // Notes the bounds of the widget's items just taken.
    static void KeepBounds(Widget* widget);
    // Every visible top-level widget in the area, back to front, and the overlays.
    void PaintArea(Rect area);

    Rect mPaintedArea;
    // A list of drawn items no longer needed, kept for its room.
    std::vector<DrawFingerprint::Item> mSpareItems;
};

}  // namespace Tovi
