/*
 * Draws an arrow button from filled rectangles, choosing the bevel from the pressed state, the
 * arrow colour from the disabled state and the direction from the id, arrow type and orientation.
 */
#include "tovi/widgets/ScrollbuttonWidget.h"

#include "tovi/graphics/Graphics.h"

namespace Tovi {

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType)
    : ButtonWidget(id, listener), mArrowType(arrowType) {}

ScrollbuttonWidget::~ScrollbuttonWidget() = default;

void ScrollbuttonWidget::Paint(Graphics* g) {
    const int w = mWidth, h = mHeight;
    const Color grey = Color::ColorRGB(132, 132, 132);
    g->SetColor(Color::ColorRGB(212, 212, 212));
    g->FillRect(0, 0, w, h);
    int p = 0;
    if (ShowsPressed()) {
        g->SetColor(grey);
        g->DrawRect(0, 0, w - 1, h - 1);
        // Shifts the arrow one pixel right and down, so it seems to sink with the button.
        p = 1;
    } else {
        g->SetColor(Color::ColorRGB(255, 255, 255));
        g->FillRect(1, 1, w - 2, 1);
        g->FillRect(1, 1, 1, h - 2);
        g->SetColor(Color::ColorRGB(0, 0, 0));
        g->FillRect(0, h - 1, w, 1);
        g->FillRect(w - 1, 0, 1, h);
        g->SetColor(grey);
        g->FillRect(1, h - 2, w - 2, 1);
        g->FillRect(w - 2, 1, 1, h - 2);
    }
    g->SetColor(mDisabled ? grey : Color::ColorRGB(0, 0, 0));
    if (!mHorizontal && mArrowType != 3 && mArrowType != 4) {
        const bool up = mId == 0 || mArrowType == 1;
        for (int k = 0; k < 4; ++k) {
            // Row k is 2k + 1 wide, giving 1, 3, 5 and 7 from the tip. With a height of 16 and no
            // press, the up arrow runs from row 6 to 9, while the down arrow starts its tip at 9
            // and widens upwards to 6.
            const int y = up ? (h - 4) / 2 + k + p : (h - 4) / 2 - k + p + 3;
            g->FillRect(w / 2 - k + p - 1, y, 2 * k + 1, 1);
        }
    } else {
        const bool left = mId == 0 || mArrowType == 3;
        for (int k = 0; k < 4; ++k) {
            // The same triangle with the axes swapped: k now counts columns from the tip.
            const int x = left ? (w - 4) / 2 + k + p : (w - 4) / 2 - k + p + 3;
            g->FillRect(x, h / 2 - k + p - 1, 1, 2 * k + 1);
        }
    }
}

}  // namespace Tovi
