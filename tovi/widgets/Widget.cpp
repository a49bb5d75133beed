/*
 * Gives widgets their default behaviour: state changes that request repaints, input handlers that
 * subclasses override, text and number drawing, and placement. Moves and resizes all end in
 * SetBounds, so an override there sees each one. Calls that need the manager do nothing, or skip
 * that step, while the widget is detached. The raw mouse handlers split click codes into a button
 * and a count for the simpler button handlers. DropFromManager takes a whole subtree out and
 * clears each manager pointer last.
 */
#include "tovi/widgets/Widget.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "tovi/widgets/ClickCode.h"
#include "tovi/widgets/WidgetHost.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

constexpr int kTabKey = 9;
constexpr int kShiftKey = 16;

// One lasting object, because ColorAt returns a reference and needs something to refer to when the
// index is outside the table.
const Color& OpaqueBlack() {
    static const Color black;
    return black;
}

}  // namespace

Widget::~Widget() = default;

void Widget::Tick() {
    ++mUpdateCount;
}

void Widget::OnZOrderChanged() {}

void Widget::SetShown(bool shown) {
    if (shown == mVisible) return;
    mVisible = shown;
    if (shown)
        Invalidate();
    else
        InvalidateFull();
    // Showing or hiding can change which widget lies under a pointer that has not moved.
    if (mManager) mManager->RecheckMouse();
}

void Widget::SetColorTableRgba(const int rows[][4], int count) {
    // Cleared first, so a shorter table leaves none of the old colours behind.
    mColors.clear();
    for (int i = 0; i < count; ++i)
        SetColorAt(i, Color::ColorRGBA(rows[i][0], rows[i][1], rows[i][2], rows[i][3]));
    Invalidate();
}

void Widget::SetColorTableRgb(const int rows[][3], int count) {
    mColors.clear();
    for (int i = 0; i < count; ++i) SetColorAt(i, Color::ColorRGB(rows[i][0], rows[i][1], rows[i][2]));
    Invalidate();
}

void Widget::SetColorAt(int index, const Color& color) {
    if (index < 0) return;
    // Setting index 5 in a table of 2 makes it 6 long, with entries 2 to 4 in the default colour.
    // Growth can move the storage, so a reference from an earlier ColorAt must not be kept across
    // this call.
    if (mColors.size() <= size_t(index)) mColors.resize(size_t(index) + 1, Color());
    mColors[size_t(index)] = color;
    Invalidate();
}

Color Widget::ColorAtOr(int index, const Color& fallback) {
    return index >= 0 && size_t(index) < mColors.size() ? mColors[size_t(index)] : fallback;
}

const Color& Widget::ColorAt(int index) {
    return index >= 0 && size_t(index) < mColors.size() ? mColors[size_t(index)] : OpaqueBlack();
}

void Widget::SetDisabledState(bool disabled) {
    if (disabled == mDisabled) return;
    // Set before the manager is told, so anything ForgetWidget sets off already finds the widget
    // disabled.
    mDisabled = disabled;
    if (disabled && mManager) mManager->ForgetWidget(this);
    Invalidate();
    if (!disabled && mManager && ContainsPoint(mManager->mMouseX, mManager->mMouseY))
        mManager->MouseMoveTo(mManager->mMouseX, mManager->mMouseY);
}

void Widget::ShowHandCursor(bool hand) {
    SetAppCursor(hand ? 1 : 0);
}

void Widget::SetAppCursor(int number) {
    if (mManager && mManager->mHost) mManager->mHost->SetCursor(number);
}

void Widget::SetBoundsRect(const Rect& rect) {
    SetBounds(rect.mX, rect.mY, rect.mWidth, rect.mHeight);
}

void Widget::SetBounds(int x, int y, int width, int height) {
    if (x == mX && y == mY && width == mWidth && height == mHeight) return;
    // The old rectangle has to be marked while the fields still hold it, and the new one after
    // they change. With one call missing, either the old picture would stay or the new place would
    // go unpainted.
    InvalidateFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    Invalidate();
    if (mManager) mManager->RecheckMouse();
}

void Widget::MoveTo(int x, int y) {
    SetBounds(x, y, mWidth, mHeight);
}

bool Widget::AcceptsFocus() {
    return mWantsFocus;
}

void Widget::PaintOverlay(Graphics*) {}

void Widget::OnFocusGained() {
    mHasFocus = true;
}

void Widget::OnFocusLost() {
    mHasFocus = false;
}

void Widget::OnChar(char) {}

void Widget::OnKeyPress(int key) {
    if (key != kTabKey || !mManager) return;
    // The links belong to each widget and are followed one step. A null link leaves the focus
    // where it is.
    Widget* next = mManager->mKeyDown[kShiftKey] ? mTabPrev : mTabNext;
    if (next) mManager->GiveFocus(next);
}

void Widget::OnKeyRelease(int) {}
void Widget::OnMouseEnter() {}
void Widget::OnMouseLeave() {}
void Widget::OnMouseMove(int, int) {}
void Widget::OnButtonDown(int, int, int, int) {}

void Widget::OnMouseDown(int x, int y, int clicks) {
    // The middle code is positive, so it must be tested before the sign, or it would pass as a
    // left click with a count of 3. Otherwise the sign picks the button and the size is the count:
    // -2 becomes button 1 with count 2.
    if (clicks == kClickMiddle)
        OnButtonDown(x, y, 2, 1);
    else if (clicks >= 0)
        OnButtonDown(x, y, 0, clicks);
    else
        OnButtonDown(x, y, 1, -clicks);
}

void Widget::OnButtonUp(int, int, int, int) {}

void Widget::OnMouseUp(int x, int y, int clicks) {
    // Runs before OnButtonUp, so a subclass that overrides only OnMouseUpAt still gets each
    // release, whatever the button.
    OnMouseUpAt(x, y);
    if (clicks == kClickMiddle)
        OnButtonUp(x, y, 2, 1);
    else if (clicks >= 0)
        OnButtonUp(x, y, 0, clicks);
    else
        OnButtonUp(x, y, 1, -clicks);
}

void Widget::OnMouseUpAt(int, int) {}
void Widget::OnMouseDrag(int, int) {}
void Widget::OnMouseWheel(int) {}

Rect Widget::OpaqueArea() {
    return Rect();
}

bool Widget::AcceptsPointAt(int, int) {
    return true;
}

Rect Widget::DrawCenteredLineShadowed(Graphics* g, int y, const std::string& text, const Color& color,
                                      const Color& shadowColor, const Point& offset) {
    Font* font = g->GetFont();
    if (!font) return Rect();
    const int w = font->MeasureText(text);
    const int x = (mWidth - w) / 2;
    // The shadow goes first so that the text lies over it. The Graphics is left set to the text
    // colour.
    g->SetColor(shadowColor);
    g->DrawText(text, x + offset.mX, y + offset.mY);
    g->SetColor(color);
    g->DrawText(text, x, y);
    // The union of text and shadow, with y as the baseline. For x = 10, w = 50 and an offset of
    // (2, -1), the rectangle starts at 10, is 52 wide, and is one pixel taller upwards.
    return Rect(x + std::min(offset.mX, 0), y + std::min(offset.mY, 0) - font->GetAscent(),
                w + std::abs(offset.mX), font->GetHeight() + std::abs(offset.mY));
}

Rect Widget::DrawCenteredLine(Graphics* g, int y, const std::string& text) {
    Font* font = g->GetFont();
    if (!font) return Rect();
    const int w = font->MeasureText(text);
    const int x = (mWidth - w) / 2;
    g->DrawText(text, x, y);
    return Rect(x, y - font->GetAscent(), w, font->GetHeight());
}

int Widget::DrawTextAligned(Graphics* g, const std::string& text, int x, int y, int width, int justification,
                            bool draw, int first, int length) {
    if (!g->GetFont()) return 0;
    // Markup is switched on for this call only, and the caller's setting is put back afterwards.
    // The two wrapped text methods below do the same.
    const uint8_t markup = g->mWriteColoredString;
    g->mWriteColoredString = 1;
    int written = g->WriteMarkupText(text, x, y, width, justification, draw, first, length, -1);
    g->mWriteColoredString = markup;
    return written;
}

int Widget::DrawWrappedText(Graphics* g, const Rect& rect, const std::string& text, int lineSpacing,
                            int justification) {
    if (!g->GetFont()) return 0;
    const uint8_t markup = g->mWriteColoredString;
    g->mWriteColoredString = 1;
    int height = g->WriteWrappedText(rect, text, lineSpacing, justification);
    g->mWriteColoredString = markup;
    return height;
}

int Widget::WrappedTextHeight(Graphics* g, int width, const std::string& text, int lineSpacing) {
    if (!g->GetFont()) return 0;
    // Measuring uses the same markup setting as DrawWrappedText, so both read the text alike.
    const uint8_t markup = g->mWriteColoredString;
    g->mWriteColoredString = 1;
    int height = g->MeasureWrappedTextHeight(width, text, lineSpacing);
    g->mWriteColoredString = markup;
    return height;
}

int Widget::DigitCount(int value) {
    int count = 1;
    // The power is 64 bits wide because for a ten digit value it must pass the largest int before
    // the loop ends. 100 gives 3, while zero and negative values give 1.
    for (int64_t power = 10; power <= value; power *= 10) ++count;
    return count;
}

void Widget::DrawDigitStripNumber(Graphics* g, int value, int x, int y, Image* strip, int spacing) {
    if (!strip || value < 0) return;
    const int cell = strip->GetWidth() / 10;
    const int count = DigitCount(value);
    // Starts at the place value of the first digit: 305 has three digits, so 100 yields 3, then 10
    // yields 0 and 1 yields 5. The largest divisor, 1000000000, still fits an int.
    int divisor = 1;
    for (int i = 1; i < count; ++i) divisor *= 10;
    int offset = 0;
    for (int i = 0; i < count; ++i, divisor /= 10) {
        const int digit = value / divisor % 10;
        // Each digit starts from the caller's clip again, since a clip narrowed for one cell would
        // hide the next.
        Graphics clipped(*g);
        clipped.NarrowClip(x + offset, y, cell, strip->GetHeight());
        // The whole strip is shifted left until the wanted cell lies in the clip: with cells 10
        // wide, digit 3 is drawn 30 pixels to the left.
        clipped.DrawImage(strip, x + offset - cell * digit, y);
        offset += cell + spacing;
    }
}

// The right and bottom edges are outside, so widgets that touch never both claim a point, and one
// of zero size contains none.
bool Widget::ContainsPoint(int x, int y) {
    return x >= mX && x < mX + mWidth && y >= mY && y < mY + mHeight;
}

Rect Widget::InnerRect() {
    return Rect(mX + mInsets.mLeft, mY + mInsets.mTop, mWidth - mInsets.mLeft - mInsets.mRight,
                mHeight - mInsets.mTop - mInsets.mBottom);
}

Point Widget::AbsolutePosition() const {
    Point p;
    for (const WidgetContainer* c = this; c; c = c->mParent) {
        p.mX += c->mX;
        p.mY += c->mY;
    }
    return p;
}

void Widget::PlaceRelative(int flags, WidgetContainer* other, int dx, int dy, int dw, int dh) {
    // Positions are relative to the parent, so the parent's own origin counts as 0. Another
    // widget's position is used as it stands, so it should share this widget's parent. other must
    // not be null.
    const bool parent = other == mParent;
    const int ox = parent ? 0 : other->mX, oy = parent ? 0 : other->mY;
    const int ow = other->mWidth, oh = other->mHeight;
    int x = mX, y = mY, w = mWidth, h = mHeight;
    // Each rule sees the results of the lower bits, so sizes set early feed the later alignment.
    // With ox = 0, ow = 200, dw = -50 and dx = -10, PLACE_WIDTH_OF and PLACE_ALIGN_RIGHT give w =
    // 150, then x = 200 - 150 - 10 = 40. A new flag above PLACE_CENTER_Y needs a higher loop
    // bound.
    for (int bit = 1; bit <= PLACE_CENTER_Y; bit <<= 1) {
        switch (flags & bit) {
            case PLACE_WIDTH_OF:
                w = ow + dw;
                break;
            case PLACE_HEIGHT_OF:
                h = oh + dh;
                break;
            case PLACE_X:
                x = dx;
                break;
            case PLACE_Y:
                y = dy;
                break;
            case PLACE_WIDTH:
                w = dw;
                break;
            case PLACE_HEIGHT:
                h = dh;
                break;
            case PLACE_ABOVE:
                y = oy - h + dy;
                break;
            case PLACE_BELOW:
                y = oy + oh + dy;
                break;
            case PLACE_RIGHT_OF:
                x = ox + ow + dx;
                break;
            case PLACE_LEFT_OF:
                x = ox - w + dx;
                break;
            case PLACE_ALIGN_LEFT:
                x = ox + dx;
                break;
            case PLACE_ALIGN_RIGHT:
                x = ox + ow - w + dx;
                break;
            case PLACE_ALIGN_TOP:
                y = oy + dy;
                break;
            case PLACE_ALIGN_BOTTOM:
                y = oy + oh - h + dy;
                break;
            case PLACE_STRETCH_TO_RIGHT:
                w = ox + ow - x + dw;
                break;
            case PLACE_STRETCH_TO_LEFT:
                w = ox - x + dw;
                break;
            case PLACE_STRETCH_TO_TOP:
                h = oy - y + dh;
                break;
            case PLACE_STRETCH_TO_BOTTOM:
                h = oy + oh - y + dh;
                break;
            case PLACE_CENTER_X:
                x = ox + (ow - w) / 2 + dx;
                break;
            case PLACE_CENTER_Y:
                y = oy + (oh - h) / 2 + dy;
                break;
            default:
                break;
        }
    }
    // The rules work on local values, so the widget is repainted and the mouse rechecked once, for
    // the final rectangle.
    SetBounds(x, y, w, h);
}

void Widget::RequestOverlay(int priority) {
    if (mManager) mManager->AddOverlay(this, priority);
}

void Widget::DropFromManager() {
    WidgetManager* manager = mManager;
    if (!manager) return;
    // A handler below may detach further children: walk a snapshot.
    const ChildList children = mChildren;
    // The check skips a child that a handler has already detached or moved to another parent. The
    // snapshot holds plain pointers, so handlers must not delete a child that is still to be
    // visited.
    for (Widget* child : children)
        if (child->mManager && child->mParent == this) child->DropFromManager();
    // These calls run while mManager is still set, so the handlers can reach the manager through
    // the widget. Clearing it last also makes a second call return at once.
    manager->ForgetWidget(this);
    manager->ForgetDetachedWidget(this);
    OnDetachedFromManager(manager);
    InvalidateChildFull(this);
    mManager = nullptr;
}

}  // namespace Tovi
