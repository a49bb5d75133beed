#pragma once

#include <string>
#include <vector>

#include "tovi/widgets/ListListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class Font;
class ListWidget;
class ScrollbarWidget;

// A drop-down list opened as the widget manager's popup at a point of the screen, with an
// optional title row and a scroll bar shown only when the lines do not fit. It closes on a
// choice, Escape, loss of focus or a click outside, and tells its owner once per opening.
class PopupListWidget : public Widget, public ListListener {
public:
    PopupListWidget(int id, ListListener* owner);
    ~PopupListWidget() override;

    void AddItem(const std::string& text, const std::string& value);
    void ClearItems();
    // Sizes, keeps 10 pixels inside the manager and opens; alignment 1 right edge at x, 2 bottom
    // edge at y, 4 centred on x, 8 centred on y. Nothing when shown or without a manager.
    void ShowAt(int x, int y, int alignment);
    // Closes; without notify the owner is not told.
    void Close(bool notify);
    bool IsShown() const { return mManager != nullptr; }
    void UpdateScrollbar();

    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void Tick() override;
    void Paint(Graphics* g) override;
    void SetBounds(int x, int y, int width, int height) override;
    void OnFocusLost() override;
    void OnKeyPress(int key) override;
    void OnMouseWheel(int notches) override;
    void OnLineClicked(int id, int line, int clicks) override;
    void OnHiliteChanged(int id, int oldLine, int newLine) override;

    bool mNotified = false;
    bool mLostFocus = false;
    bool mDeleteWhenClosed = false;
    ListWidget* mList;
    ScrollbarWidget* mScrollBar;
    ListListener* mOwner;
    std::vector<std::string> mValues;
    int mMinWidth = 100, mMinHeight = 20, mMaxWidth = 200, mMaxHeight = 200;
    // The lowest y the popup may reach (0: the screen's foot, less its margin).
    int mBottomLimit = 0;
    std::string mTitle, mRightTitle;
    // Not owned; null means the list's font.
    Font* mTitleFont;
    int mTitleHeight = 20;
    int mClosedStamp = -1;
    Color mTitleColor, mTitleBackground;

private:
    Font* TitleFont();
    int mId;
};

}  // namespace Tovi
