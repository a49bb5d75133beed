/*
 * Draws a button as a centred, underlined line of text whose colour follows mIsOver, which is why
 * both mouse handlers repaint it.
 */
#include "tovi/widgets/HyperlinkWidget.h"

#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/ControlFont.h"

namespace Tovi {

HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener) {
    mHandCursor = true;
}

HyperlinkWidget::~HyperlinkWidget() = default;

void HyperlinkWidget::Paint(Graphics* g) {
    if (!EnsureLabelFont(10, ControlFont::ANSI_CHARSET)) return;
    Font* font = mLabelFont.get();
    const int textWidth = font->MeasureText(mLabel);
    const int x = (mWidth - textWidth) / 2;
    // The base line that centres the ascent in the height: ascent 12 and height 20 give 15, so the
    // text reaches from about 3 to 15.
    const int y = (font->GetAscent() + mHeight) / 2 - 1;
    g->SetFont(font);
    g->SetColor(mIsOver ? mLinkHoverColor : mLinkColor);
    g->DrawText(mLabel, x, y);
    for (int i = 0; i < mUnderlineThickness; ++i) g->FillRect(x, y + mUnderlineOffset + i, textWidth, 1);
}

void HyperlinkWidget::OnMouseEnter() {
    ButtonWidget::OnMouseEnter();
    InvalidateFull();
}

void HyperlinkWidget::OnMouseLeave() {
    ButtonWidget::OnMouseLeave();
    InvalidateFull();
}

}  // namespace Tovi
