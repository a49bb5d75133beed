/*
 * Keeps a column's lines and their colours in two parallel vectors and draws the part of them that
 * mPosition and mPageSize select. Changes that concern the whole table go through ForEachColumn,
 * so they may start from any column, while ReplaceLine touches its own column only. The scroll bar
 * sets mPosition through OnScrollMoved, and SetBounds works out the page size. A mouse move turns
 * the pointer's height into mHilite, which a later click reports to the listener.
 */
#include "tovi/widgets/ListWidget.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ListListener.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

const int kListColors[6][3] = {
    {255, 255, 255}, {255, 255, 255}, {0, 0, 0}, {0, 192, 0}, {0, 0, 128}, {255, 255, 255},
};

// The 8 in OptimalHeight and SetBounds is twice this margin and has to change with it.
constexpr int kMargin = 4;
constexpr int kWheelStep = 5;

}  // namespace

// The font's height is copied here, so a font set later keeps the old line height unless
// mLineHeight is set too. Without a font it is -1, and EffectiveLineHeight then asks mFont at each
// call.
ListWidget::ListWidget(int id, Font* font, ListListener* listener)
    : mId(id), mFont(font), mListener(listener), mLineHeight(font ? font->GetHeight() : -1) {
    SetColorTableRgb(kListColors, 6);
}

ListWidget::~ListWidget() = default;

ListWidget* ListWidget::FirstColumn() {
    ListWidget* first = this;
    while (first->mPrevList) first = first->mPrevList;
    return first;
}

// Goes from the first column to the last, whichever column it is called on. The link is read after
// the visit, so a visitor must leave the current column alive and linked.
template <typename Visit>
void ListWidget::ForEachColumn(Visit visit) {
    for (ListWidget* column = FirstColumn(); column; column = column->mNextList) visit(column);
}

int ListWidget::EffectiveLineHeight() {
    if (mLineHeight != -1) return mLineHeight;
    return mFont ? mFont->GetHeight() : 0;
}

// Zeros in front make numbers compare by value as text: at width 3, "9" becomes "009" and comes
// before "010". The recursion runs only to the right, so columns before this one have no part in
// the key.
std::string ListWidget::SortKeyAt(int index) {
    std::string key = LineAt(index);
    if (int(key.size()) < mSortPadWidth) key.insert(0, size_t(mSortPadWidth) - key.size(), '0');
    if (!mNextList) return key;
    return mChildKeyFirst ? mNextList->SortKeyAt(index) + key : key + mNextList->SortKeyAt(index);
}

// Sorts the keys and records in order where each line came from, then applies that to the columns.
// Lines c, a, b sorted ascending give order 1, 2, 0.
void ListWidget::SortLines(bool ascending) {
    const size_t n = mLines.size();
    std::vector<std::string> keys(n);
    for (size_t i = 0; i < n; ++i) keys[i] = SortKeyAt(int(i));
    std::vector<size_t> order(n);
    std::iota(order.begin(), order.end(), size_t{0});
    for (size_t pass = n; pass-- > 1;) {
        for (size_t j = 0; j < pass; ++j) {
            // Strict comparisons leave equal keys in their old order, in both directions.
            if (ascending ? keys[j] > keys[j + 1] : keys[j] < keys[j + 1]) {
                std::swap(keys[j], keys[j + 1]);
                std::swap(order[j], order[j + 1]);
            }
        }
    }
    ForEachColumn([&](ListWidget* column) {
        // A column out of step with this one keeps its order.
        if (column->mLines.size() != n || column->mLineColors.size() != n) return;
        std::vector<std::string> lines(n);
        std::vector<Color> colors(n);
        for (size_t k = 0; k < n; ++k) {
            // Moving the strings out is fine because order holds each old index exactly once.
            lines[k] = std::move(column->mLines[order[k]]);
            colors[k] = column->mLineColors[order[k]];
        }
        column->mLines.swap(lines);
        column->mLineColors.swap(colors);
        column->Invalidate();
    });
}

std::string ListWidget::LineAt(int index) {
    return ValidIndex(index) ? mLines[size_t(index)] : std::string();
}

int ListWidget::AppendLine(const std::string& text, bool sorted) {
    size_t index = mLines.size();
    if (sorted) {
        // Equal lines are passed over, so "b" added to a, b, c lands at index 2. The search
        // expects lines already in ascending order.
        auto greater =
            std::find_if(mLines.begin(), mLines.end(), [&](const std::string& s) { return s > text; });
        index = size_t(greater - mLines.begin());
    }
    const Color color = ColorAt(2);
    ForEachColumn([&](ListWidget* column) {
        // A shorter column takes the line at its end instead, and the colour's place is limited in
        // the same way.
        const size_t at = std::min(index, column->mLines.size());
        column->mLines.insert(column->mLines.begin() + ptrdiff_t(at),
                              column == this ? text : std::string("-"));
        const size_t colorAt = std::min(at, column->mLineColors.size());
        column->mLineColors.insert(column->mLineColors.begin() + ptrdiff_t(colorAt), color);
        column->Invalidate();
    });
    if (mScrollBar) mScrollBar->SetTotal(double(mLines.size()));
    return int(index);
}

void ListWidget::ReplaceLine(int index, const std::string& text) {
    if (!ValidIndex(index)) return;
    mLines[size_t(index)] = text;
    Invalidate();
}

int ListWidget::LineCount() {
    return int(mLines.size());
}

int ListWidget::FindLine(const std::string& text) {
    auto it = std::find(mLines.begin(), mLines.end(), text);
    return it == mLines.end() ? -1 : int(it - mLines.begin());
}

// Colours the first equal line only; when there is none, the -1 from FindLine makes SetLineColor
// do nothing.
void ListWidget::SetLineColorByText(const std::string& text, const Color& color) {
    SetLineColor(FindLine(text), color);
}

void ListWidget::SetLineColor(int index, const Color& color) {
    if (!ValidIndex(index)) return;
    ForEachColumn([&](ListWidget* column) {
        if (size_t(index) < column->mLineColors.size()) column->mLineColors[size_t(index)] = color;
        column->Invalidate();
    });
}

void ListWidget::DeleteLine(int index) {
    if (!ValidIndex(index)) return;
    ForEachColumn([&](ListWidget* column) {
        if (size_t(index) < column->mLines.size()) column->mLines.erase(column->mLines.begin() + index);
        if (size_t(index) < column->mLineColors.size())
            column->mLineColors.erase(column->mLineColors.begin() + index);
        column->Invalidate();
    });
    if (mScrollBar) mScrollBar->SetTotal(double(mLines.size()));
}

// Selection and hilite are reset directly, not through SetHilite, so no listener hears of it.
void ListWidget::ClearLines() {
    ForEachColumn([](ListWidget* column) {
        column->mLines.clear();
        column->mLineColors.clear();
        column->mSelected = -1;
        column->mHilite = -1;
        column->Invalidate();
    });
    if (mScrollBar) mScrollBar->SetTotal(0);
}

int ListWidget::OptimalWidth() {
    int widest = 0;
    if (mFont)
        for (const std::string& line : mLines) widest = std::max(widest, mFont->MeasureText(line));
    return widest + 16;
}

int ListWidget::OptimalHeight() {
    return EffectiveLineHeight() * LineCount() + 8;
}

// The index is not checked; one outside the lines, such as -1, matches nothing in Paint and so
// shows no selection.
void ListWidget::SelectLine(int index) {
    ForEachColumn([&](ListWidget* column) {
        column->mSelected = index;
        column->Invalidate();
    });
}

void ListWidget::SetBounds(int x, int y, int width, int height) {
    Widget::SetBounds(x, y, width, height);
    const int lh = EffectiveLineHeight();
    // Counted in lines, with fractions: height 108 and line height 15 give 6.67. It is 1 when no
    // more than one line fits.
    mPageSize = lh > 0 && lh + 8 < height ? double(height - 8) / lh : 1;
    if (mScrollBar) mScrollBar->SetPageExtent(mPageSize);
}

void ListWidget::OnScrollMoved(int id, double value) {
    // The next column gets the value unrounded, because each one rounds by its own
    // mWholeLineScroll. The value travels only to the right, so it must enter at the first column
    // to move the whole table.
    if (mNextList) mNextList->OnScrollMoved(id, value);
    mPosition = mWholeLineScroll ? std::round(value) : value;
    Invalidate();
}

int ListWidget::WholeLinesHeight(int height) {
    const int lh = EffectiveLineHeight();
    if (lh <= 0 || height < 2 * kMargin + lh) return height;
    // The integer division drops the partial line: height 100 and line height 15 give 8 + 6 * 15 =
    // 98.
    return 2 * kMargin + (height - 2 * kMargin) / lh * lh;
}

void ListWidget::SetHilite(int line) {
    const int old = mHilite;
    mHilite = line;
    // Each column reports to its own listener under its own id, and only when the line really
    // changes.
    if (mListener && old != line) mListener->OnHiliteChanged(mId, old, line);
    Invalidate();
}

void ListWidget::OnMouseMove(int, int y) {
    const int lh = EffectiveLineHeight();
    int line = lh > 0 ? int(double(y - kMargin) / lh + mPosition) : -1;
    if (line < 0 || line >= LineCount()) line = -1;
    if (line != mHilite) ForEachColumn([&](ListWidget* column) { column->SetHilite(line); });
    SetAppCursor(mHilite != -1 && mHandCursorOverLines ? 1 : 0);
}

void ListWidget::OnMouseLeave() {
    ForEachColumn([](ListWidget* column) { column->SetHilite(-1); });
    SetAppCursor(0);
}

// Relies on the line found by the last OnMouseMove rather than on the click's position, so a click
// off the lines reports nothing.
void ListWidget::OnMouseDown(int, int, int clicks) {
    if (mHilite != -1 && mListener) mListener->OnLineClicked(mId, mHilite, clicks);
}

void ListWidget::OnMouseWheel(int notches) {
    if (!mScrollBar || notches == 0) return;
    // One event moves five lines however many notches it carries; positive notches go towards the
    // start.
    mScrollBar->SetScrollPos(mScrollBar->mValue + (notches > 0 ? -kWheelStep : kWheelStep));
}

void ListWidget::OnDetachedFromManager(WidgetManager* manager) {
    Widget::OnDetachedFromManager(manager);
    if (mListener) mListener->OnListClosed(mId);
}

void ListWidget::OnZOrderChanged() {
    if (!mManager) return;
    if (mNextList) mManager->PlaceInFrontOf(mNextList, this);
    if (mScrollBar) mManager->PlaceInFrontOf(mScrollBar, this);
}

void ListWidget::Paint(Graphics* g) {
    const int w = mWidth, h = mHeight;
    g->SetColor(ColorAt(0));
    g->FillRect(0, 0, w, h);
    if (mFont) {
        const int fontHeight = mFont->GetHeight();
        const int lh = mLineHeight != -1 ? mLineHeight : fontHeight;
        const int d = mLineHeight != -1 ? (lh - fontHeight) / 2 : 0;
        // Two copies carry different clips: text stays inside the margin on all sides, while fills
        // span the full width. The outline is drawn through g, which keeps its own clip.
        Graphics text(*g), fill(*g);
        text.SetFont(mFont);
        text.NarrowClip(kMargin, kMargin, w - 2 * kMargin, h - 2 * kMargin);
        fill.NarrowClip(0, kMargin, w, h - 2 * kMargin);
        const int first = std::max(0, int(mPosition));
        const int last = std::min(first + int(mPageSize) + 1, LineCount() - 1);
        for (int i = first; i <= last; ++i) {
            const int y = int((i - mPosition) * lh) + kMargin;
            if (i == mSelected || (i == mHilite && mFillHilite)) {
                fill.SetColor(ColorAt(4));
                fill.FillRect(0, y, w, lh);
            }
            Color color;
            // The hilite colour wins over the selection's, even on the selected line's fill. A
            // colour table without entry 5 leaves selected text in its line's own colour.
            if (i == mHilite)
                color = ColorAt(3);
            else if (i == mSelected && mColors.size() > 5)
                color = ColorAt(5);
            else
                color = size_t(i) < mLineColors.size() ? mLineColors[size_t(i)] : ColorAt(2);
            const std::string& line = mLines[size_t(i)];
            const int textWidth = mFont->MeasureText(line);
            const int x = mJustify == 0   ? kMargin
                          : mJustify == 1 ? (w - textWidth) / 2
                                          : w - textWidth - kMargin;
            text.SetColor(color);
            text.DrawText(line, x, y + mFont->GetAscent() + d);
        }
    }
    if (mDrawOutline) {
        g->SetColor(ColorAt(1));
        g->DrawRect(0, 0, w - 1, h - 1);
    }
}

}  // namespace Tovi
