#pragma once

#include <string>
#include <vector>

#include "tovi/graphics/Color.h"
#include "tovi/widgets/ScrollListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class Font;
class ListListener;
class ScrollbarWidget;

// A list of text lines in one font: a hilite (the line under the mouse), a
// selection, a colour per line, sorting and an optional scroll bar. Lists
// linked through mPrevList / mNextList act as the columns of one table: lines
// are added, deleted, coloured, selected, hilited, sorted and scrolled in all
// of them together. Clicking a line only reports it; the listener selects.
//
// Colour table: 0 background, 1 outline, 2 colour of new lines, 3 hilite
// text, 4 selection fill, 5 selected text.
class ListWidget : public Widget, public ScrollListener {
public:
    // The font is not owned and may be none; so may the listener.
    ListWidget(int id, Font* font, ListListener* listener);
    // Frees the lines; not the font and not the scroll bar.
    ~ListWidget() override;

    // The line padded to mSortPadWidth, combined with the next column's key.
    virtual std::string SortKeyAt(int index);
    virtual void SortLines(bool ascending);
    // Empty for an index outside the lines.
    virtual std::string LineAt(int index);
    // Sorted: before the first greater line. The other columns get "-".
    virtual int AppendLine(const std::string& text, bool sorted);
    // Ignored for an index outside the lines.
    virtual void ReplaceLine(int index, const std::string& text);
    virtual int LineCount();
    // -1 when no line is equal.
    virtual int FindLine(const std::string& text);
    virtual void SetLineColorByText(const std::string& text, const Color& color);
    virtual void SetLineColor(int index, const Color& color);
    // Ignored for an index outside the lines (-1 among them).
    virtual void DeleteLine(int index);
    virtual void ClearLines();
    virtual int OptimalWidth();
    virtual int OptimalHeight();
    // Selects in every column without reporting.
    virtual void SelectLine(int index);

    void OnDetachedFromManager(WidgetManager* manager) override;
    void Paint(Graphics* g) override;
    void OnZOrderChanged() override;
    void SetBounds(int x, int y, int width, int height) override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseWheel(int notches) override;

    void OnScrollMoved(int id, double value) override;

    // The largest height up to the given one at which the list shows only whole lines (the
    // height itself when not even one line fits).
    int WholeLinesHeight(int height);

    int mId;
    Font* mFont;
    ScrollbarWidget* mScrollBar = nullptr;
    // 0 left, 1 centred, other right.
    int mJustify = 0;
    std::vector<std::string> mLines;
    std::vector<Color> mLineColors;
    double mPosition = 0;
    double mPageSize = 0;
    int mHilite = -1;
    int mSelected = -1;
    ListListener* mListener;
    ListWidget* mPrevList = nullptr;
    ListWidget* mNextList = nullptr;
    bool mChildKeyFirst = false;
    bool mDrawOutline = true;
    int mSortPadWidth = 0;
    // -1: the font's height.
    int mLineHeight;
    bool mFillHilite = false;
    bool mHandCursorOverLines = true;
    // The list scrolls by whole lines: a scroll bar's value between two lines shows the nearer.
    bool mWholeLineScroll = false;

private:
    // The first column of the table this list belongs to.
    ListWidget* FirstColumn();
    template <typename Visit>
    void ForEachColumn(Visit visit);
    int EffectiveLineHeight();
    void SetHilite(int line);
    bool ValidIndex(int index) const { return index >= 0 && size_t(index) < mLines.size(); }
};

}  // namespace Tovi
