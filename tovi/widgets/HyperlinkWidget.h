#pragma once

#include "tovi/graphics/Color.h"
#include "tovi/widgets/ButtonWidget.h"

namespace Tovi {

// An underlined text link, centred in its rectangle; the hand cursor shows
// while the mouse is over it. The inherited colour table is not used.
class HyperlinkWidget : public ButtonWidget {
public:
    HyperlinkWidget(int id, ButtonListener* listener);
    ~HyperlinkWidget() override;

    void Paint(Graphics* g) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;

    Color mLinkColor = Color::ColorRGBA(255, 255, 255, 255);
    Color mLinkHoverColor = Color::ColorRGBA(255, 255, 255, 255);
    int mUnderlineThickness = 1;  // one-pixel rows
    int mUnderlineOffset = 3;     // from the base line to the first row
};

}  // namespace Tovi
