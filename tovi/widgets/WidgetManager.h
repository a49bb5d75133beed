#pragma once
#include <cstdint>
#include <vector>

#include "tovi/widgets/WidgetContainer.h"

namespace Tovi {

class ToviAppBase;
class Image;

// The root of all widgets and the entry of input into them. So far only the
// operations the application drives, with no widgets behind them.
class WidgetManager : public WidgetContainer {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit WidgetManager(ToviAppBase* app) : mApp(app) {}

    // Remembers both rectangles for MapMousePoint.
    void SetMouseMapping(const Rect& destination, const Rect& source) {
        mMouseDestination = destination;
        mMouseSource = source;
        mWidth = destination.width + 2 * destination.x;
        mHeight = destination.height + 2 * destination.y;
    }
    // Maps a window point into the widgets' space. An empty source (a
    // minimised window) leaves the point as it is.
    void MapMousePoint(int& x, int& y) const {
        const Rect& s = mMouseSource;
        const Rect& d = mMouseDestination;
        if (s.width <= 0 || s.height <= 0) return;
        x = int((int64_t(x) - s.x) * d.width / s.width + d.x);
        y = int((int64_t(y) - s.y) * d.height / s.height + d.y);
    }

    virtual bool RunUpdate() { return false; }
    virtual bool PaintDirty() { return false; }
    virtual bool OnMouseMove(int x, int y) {
        mMouseInWindow = true;
        mLastMouseX = x;
        mLastMouseY = y;
        return true;
    }
    virtual bool OnMouseDown(int x, int y, int clicks) {
        mHeldButtons |= ButtonBit(clicks);
        (void)x, (void)y;
        return true;
    }
    virtual bool OnMouseUp(int x, int y, int clicks) {
        mHeldButtons &= ~ButtonBit(clicks);
        (void)x, (void)y;
        return true;
    }
    virtual void ReleaseMouseCapture() { mHeldButtons = 0; }
    virtual bool OnKeyPressed(int key) {
        if (key >= 0 && key < kKeyCount) mKeyDown[key] = true;
        return true;
    }
    virtual bool OnKeyReleased(int key) {
        if (key >= 0 && key < kKeyCount) mKeyDown[key] = false;
        return true;
    }
    virtual bool OnChar(char ch) {
        (void)ch;
        return true;
    }
    virtual void OnWheel(int notches) { (void)notches; }
    virtual bool OnMouseLeftWindow(int x, int y) {
        (void)x, (void)y;
        mMouseInWindow = false;
        return true;
    }
    virtual void OnAppActivated() { mHasFocus = true; }
    virtual void OnAppDeactivated() {
        if (!mHasFocus) return;
        mHeldButtons = 0;
        for (int key = 0; key < kKeyCount; ++key)
            if (mKeyDown[key]) OnKeyReleased(key);
        mHasFocus = false;
    }

    // Makes the widget the base modal widget: the widgets behind it get no
    // mouse and no focus.
    virtual void PushModal(Widget* widget) {
        mModalStack.push_back(baseModal);
        baseModal = widget;
    }
    // Drops the modal states down to and including the one the widget began.
    virtual void PopModal(Widget* widget) {
        // State k was begun by the widget that the next state saved (the
        // current base for the top one).
        for (size_t k = mModalStack.size(); k-- > 0;) {
            Widget* starter = k + 1 < mModalStack.size() ? mModalStack[k + 1] : baseModal;
            if (starter != widget) continue;
            baseModal = mModalStack[k];
            mModalStack.resize(k);
            return;
        }
    }

    // Bit of the held-button mask for a click code (1/2 left, -1/-2 right, 3 middle).
    static int ButtonBit(int clicks) { return clicks > 0 ? (clicks == 3 ? 4 : 1) : 2; }

    static constexpr int kKeyCount = 255;

    ToviAppBase* mApp;
    Image* mImage = nullptr; // what each frame is painted into
    bool mKeyDown[kKeyCount] = {};
    int mHeldButtons = 0;
    bool mMouseInWindow = false;
    bool mHasFocus = false;
    int mLastMouseX = 0, mLastMouseY = 0;
    int mWidth = 0, mHeight = 0;
    Rect mMouseSource, mMouseDestination;
    Widget* baseModal = nullptr;
    std::vector<Widget*> mModalStack; // the base modal widget before each push
};

} // namespace Tovi
