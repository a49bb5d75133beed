#pragma once

#include <string>
#include <vector>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/Point.h"
#include "tovi/graphics/Rect.h"
#include "tovi/widgets/Insets.h"
#include "tovi/widgets/WidgetContainer.h"

namespace Tovi {

class Image;

// Placement bits of PlaceRelative, applied in ascending order. ox, oy, ow, oh
// are the other widget's rectangle (ox, oy = 0 when it is the parent).
constexpr int PLACE_WIDTH_OF = 1;                // width = ow + dw
constexpr int PLACE_HEIGHT_OF = 2;               // height = oh + dh
constexpr int PLACE_X = 16;                      // x = dx
constexpr int PLACE_Y = 32;                      // y = dy
constexpr int PLACE_WIDTH = 64;                  // width = dw
constexpr int PLACE_HEIGHT = 128;                // height = dh
constexpr int PLACE_ABOVE = 256;                 // y = oy - height + dy
constexpr int PLACE_BELOW = 512;                 // y = oy + oh + dy
constexpr int PLACE_RIGHT_OF = 1024;             // x = ox + ow + dx
constexpr int PLACE_LEFT_OF = 2048;              // x = ox - width + dx
constexpr int PLACE_ALIGN_LEFT = 4096;           // x = ox + dx
constexpr int PLACE_ALIGN_RIGHT = 8192;          // x = ox + ow - width + dx
constexpr int PLACE_ALIGN_TOP = 16384;           // y = oy + dy
constexpr int PLACE_ALIGN_BOTTOM = 32768;        // y = oy + oh - height + dy
constexpr int PLACE_STRETCH_TO_RIGHT = 65536;    // width = ox + ow - x + dw
constexpr int PLACE_STRETCH_TO_LEFT = 131072;    // width = ox - x + dw
constexpr int PLACE_STRETCH_TO_TOP = 262144;     // height = oy - y + dh
constexpr int PLACE_STRETCH_TO_BOTTOM = 524288;  // height = oy + oh - y + dh
constexpr int PLACE_CENTER_X = 1048576;          // x = ox + (ow - width) / 2 + dx
constexpr int PLACE_CENTER_Y = 2097152;          // y = oy + (oh - height) / 2 + dy

// A visible element of the tree: visibility, enabled state, focus, the mouse
// states that the manager sets, a colour table, inner margins, tab links and
// the default bodies of every mouse, key and focus operation.
//
// Mouse click codes: 1 left, 2 left double, -1 right, -2 right double, 3 middle.
class Widget : public WidgetContainer {
public:
    Widget() = default;
    ~Widget() override;
    void Tick() override;

    virtual void OnZOrderChanged();
    virtual void SetShown(bool shown);
    // rows holds count rows of red, green, blue, alpha.
    virtual void SetColorTableRgba(const int rows[][4], int count);
    virtual void SetColorTableRgb(const int rows[][3], int count);
    // Grows the table with opaque black up to index.
    virtual void SetColorAt(int index, const Color& color);
    virtual Color ColorAtOr(int index, const Color& fallback);
    // Opaque black beyond the table.
    virtual const Color& ColorAt(int index);
    virtual void SetDisabledState(bool disabled);
    virtual void ShowHandCursor(bool hand);
    virtual void SetBoundsRect(const Rect& rect);
    virtual void SetBounds(int x, int y, int width, int height);
    virtual void MoveTo(int x, int y);
    virtual bool AcceptsFocus();
    virtual void PaintOverlay(Graphics* g);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual void OnChar(char ch);
    // Tab moves the focus along the tab links (Shift+Tab backwards).
    virtual void OnKeyPress(int key);
    virtual void OnKeyRelease(int key);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseMove(int x, int y);
    // button: 0 left, 1 right, 2 middle.
    virtual void OnButtonDown(int x, int y, int button, int clickCount);
    // Splits the click code into button and count for OnButtonDown.
    virtual void OnMouseDown(int x, int y, int clicks);
    virtual void OnButtonUp(int x, int y, int button, int clickCount);
    // OnMouseUpAt, then OnButtonUp with the split click code.
    virtual void OnMouseUp(int x, int y, int clicks);
    virtual void OnMouseUpAt(int x, int y);
    virtual void OnMouseDrag(int x, int y);
    virtual void OnMouseWheel(int notches);
    // The part of its rectangle (own coordinates) that its painting covers with opaque pixels
    // whatever lay there before; what is drawn wholly under it earlier never shows. Empty when
    // nothing is promised.
    virtual Rect OpaqueArea();
    // False where a point inside the rectangle must not hit the widget.
    virtual bool AcceptsPointAt(int x, int y);
    virtual Rect DrawCenteredLineShadowed(Graphics* g, int y, const std::string& text, const Color& color,
                                          const Color& shadowColor, const Point& offset);
    virtual Rect DrawCenteredLine(Graphics* g, int y, const std::string& text);
    // The colour-markup writer; returns the width written.
    virtual int DrawTextAligned(Graphics* g, const std::string& text, int x, int y, int width,
                                int justification, bool draw, int first, int length);
    // The word-wrapping writer; returns the height used.
    virtual int DrawWrappedText(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                                int justification);
    virtual int WrappedTextHeight(Graphics* g, int width, const std::string& text, int lineSpacing);
    virtual int DigitCount(int value);
    // Draws value with a strip of ten digit cells (0 to 9, left to right).
    virtual void DrawDigitStripNumber(Graphics* g, int value, int x, int y, Image* strip, int spacing);
    // (x, y) in parent coordinates.
    virtual bool ContainsPoint(int x, int y);
    // The rectangle less the insets, in parent coordinates.
    virtual Rect InnerRect();

    // Position relative to the root.
    Point AbsolutePosition() const;
    // Shows the application's cursor of that number (0 arrow, 1 hand,
    // 2 dragging, 3 text); nothing without an application.
    void SetAppCursor(int number);
    void PlaceRelative(int flags, WidgetContainer* other, int dx, int dy, int dw, int dh);
    // Asks the manager to call PaintOverlay later in the current paint pass.
    void RequestOverlay(int priority);
    // Takes the subtree out of the manager, deepest widgets first.
    void DropFromManager();

    bool mVisible = true;
    bool mMouseVisible = true;
    bool mDisabled = false;
    bool mHasFocus = false;
    bool mIsDown = false;
    bool mIsOver = false;
    bool mHasTransparency = false;
    std::vector<Color> mColors;
    Insets mInsets;
    bool mHandCursor = false;
    bool mWantsFocus = false;
    Widget* mTabPrev = nullptr;
    Widget* mTabNext = nullptr;
    // The widget this one serves without lying inside it (a dialog's control attached beside the
    // dialog): keys it holds count as its owner's when the owner gives the keys back.
    Widget* mFocusOwner = nullptr;
};

}  // namespace Tovi
