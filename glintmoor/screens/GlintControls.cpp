/*
 * Makes the screens' skinned buttons, check boxes, lists and text fields, and works out where
 * framed lists and dialogs go. Pictures, fonts and sounds are looked up by name through the game's
 * services, and the factories still return a control when its picture is missing, only without the
 * picture's size. FONT_BUTTON is shared by the controls made here and is recoloured in place, so a
 * style has to be set just before the text is drawn. The dialog helpers at the end take a dialog's
 * separate controls through attaching, raising, detaching and deletion, while PositionDialog
 * gathers the facts from which PlaceDialog computes the bounds.
 */
#include "glintmoor/screens/GlintControls.h"

#include <algorithm>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/screens/DialogListWidget.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintDialog.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/FontLayerDef.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/ImageFont.h"
#include "glintmoor/screens/SimpleButton.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// Layer 0 multiply, layer 1 multiply, layer 2 add, as RGBA.
constexpr int kStyleTable[kButtonFontStyles][3][4] = {
    {{86, 7, 0, 204}, {255, 186, 2, 255}, {252, 94, 0, 255}},
    {{76, 0, 12, 204}, {250, 200, 65, 255}, {255, 175, 0, 255}},
    {{196, 20, 0, 204}, {246, 253, 66, 255}, {244, 178, 20, 255}},
    {{130, 28, 1, 255}, {255, 243, 163, 255}, {255, 204, 0, 255}},
    {{179, 39, 2, 255}, {255, 250, 218, 255}, {255, 228, 0, 255}},
    {{229, 94, 4, 255}, {255, 255, 255, 255}, {255, 254, 172, 255}},
    {{15, 94, 20, 204}, {211, 246, 92, 255}, {10, 221, 40, 255}},
    {{15, 94, 20, 204}, {211, 246, 92, 255}, {10, 221, 40, 255}},
    {{81, 12, 114, 204}, {243, 177, 253, 255}, {221, 84, 255, 255}},
    {{84, 15, 81, 204}, {245, 179, 255, 255}, {209, 81, 234, 255}},
    {{91, 30, 84, 255}, {251, 84, 234, 255}, {204, 43, 183, 255}},
    {{96, 2, 86, 255}, {254, 148, 231, 255}, {224, 140, 239, 255}},
    {{229, 51, 204, 255}, {253, 182, 247, 255}, {255, 153, 255, 255}},
    {{19, 51, 216, 255}, {101, 243, 248, 255}, {76, 196, 247, 255}},
    {{26, 59, 214, 255}, {255, 255, 255, 255}, {210, 247, 255, 255}},
    {{10, 93, 204, 255}, {194, 246, 255, 255}, {127, 250, 255, 255}},
    {{0, 106, 41, 255}, {255, 253, 228, 255}, {246, 255, 0, 255}},
};

Color PackedColor(int rgb) {
    return Color::ColorFromRGBAndAlpha(uint32_t(rgb), 255);
}

GlintCheckbox* MakeLabelledCheckbox(int id, CheckboxListener* listener, const std::string& label, int style,
                                    bool radio) {
    GlintCheckbox* box = CreateGlintCheckbox(id, listener, style);
    box->mLabel = label;
    box->mRadio = radio;
    const int labelWidth = box->mLabelFont ? box->mLabelFont->MeasureText(label) : 0;
    // Replaces the one-cell width from the factory and keeps the height. With 60 added, a style 0
    // label of 80 gets a box 140 wide; from an offset of 40 it ends at 120, inside PlaceLabel's
    // limit of 132.
    box->SetBounds(box->mX, box->mY, labelWidth + (style == 0 ? M(60) : M(30)), box->mHeight);
    return box;
}

Color TableColor(const int (&c)[4]) {
    return Color::ColorRGBA(c[0], c[1], c[2], c[3]);
}

// The id of the new-player dialog.
constexpr int kNewPlayerDialogId = 8;

}  // namespace

Image* SkinImage(const std::string& resourceName) {
    return ServicesImage(resourceName);
}

Font* SkinFont(const std::string& resourceName) {
    return ServicesFont(resourceName);
}

int SkinSound(const std::string& resourceName) {
    GameServices* services = GetGameServices();
    return services ? services->SoundId(resourceName) : -1;
}

void PlayAppSound(int id) {
    if (id >= 0 && gToviApp) gToviApp->PlaySound(id);
}

bool AppHasInputFocus() {
    return !gToviApp || (gToviApp->mHasFocus && !gToviApp->IsWindowMinimized());
}

ButtonFontStyle ButtonFontStyleAt(int style) {
    // An index out of range gets the nearest row here, so 40 reads row 16. ApplyButtonFontStyle
    // turns such an index away before it comes to this.
    const auto& row = kStyleTable[std::clamp(style, 0, kButtonFontStyles - 1)];
    return {TableColor(row[0]), TableColor(row[1]), TableColor(row[2])};
}

void ApplyButtonFontStyle(Font* font, int style) {
    auto* imageFont = dynamic_cast<ImageFont*>(font);
    if (!imageFont || style < 0 || style >= kButtonFontStyles) return;
    // Must come before the loop: the loop walks mActiveLayers, and with an empty list nothing
    // would be recoloured.
    imageFont->EnsureActiveLayers();
    const ButtonFontStyle colours = ButtonFontStyleAt(style);
    // The style is the font's own look from now on: the layers of its data are recoloured.
    for (size_t i = 0; i < imageFont->mActiveLayers.size() && i < 3; ++i) {
        // The active layer gives its data as const, hence the cast. The change reaches whoever
        // draws with this font next, not just the present caller.
        auto* layer = const_cast<FontLayerDef*>(imageFont->mActiveLayers[i]->mLayer);
        if (!layer) continue;
        if (i == 0) layer->mColorMult = colours.mLayer0Mult;
        if (i == 1) layer->mColorMult = colours.mLayer1Mult;
        if (i == 2) layer->mColorAdd = colours.mLayer2Add;
    }
}

void SetButtonFontStyle(int style) {
    ApplyButtonFontStyle(SkinFont("FONT_BUTTON"), style);
}

void SetupButtonFrames(GlintButton* button, bool horizontal) {
    if (!button || !button->mComponentImage) return;
    // Whole-number division keeps the three cells equal and drops the remainder: a picture 100
    // wide, cut side by side, gives cells at 0, 33 and 66, each 33 wide, and its last column is
    // not used.
    const int w = button->mComponentImage->GetWidth(), h = button->mComponentImage->GetHeight();
    Rect* cels[3] = {&button->mFaceCel, &button->mHoverCel, &button->mPressedCel};
    for (int i = 0; i < 3; ++i)
        *cels[i] = horizontal ? Rect(i * (w / 3), 0, w / 3, h) : Rect(0, i * (h / 3), w, h / 3);
}

GlintButton* CreateGlintButton(int id, ButtonListener* listener, const std::string& label, Image* image) {
    if (!image) image = SkinImage("IMAGE_DLG_BUTTON3");
    auto* button = TOVI_NEW GlintButton(image, id, listener);
    button->mLabel = label;
    // One cell of the stacked three, matching the cut that SetupButtonFrames makes below. When the
    // fallback picture is missing too, the button keeps the bounds it was constructed with.
    if (image) button->SetBounds(0, 0, image->GetWidth(), image->GetHeight() / 3);
    // The brown pictures are known by their pointers, so this relies on the lookup giving the same
    // Image for a name each time. The null test comes first because a failed lookup is null as
    // well and would match a null image.
    const bool brown = image && (image == SkinImage("IMAGE_DLG_BROWNBUTTON1") ||
                                 image == SkinImage("IMAGE_DLG_BROWNBUTTON2"));
    button->mLabelStyle = brown ? 0 : 3;
    button->mClickSound = SkinSound("SOUND_BUTTON1");
    SetupButtonFrames(button, false);
    button->SetLabelFont(SkinFont("FONT_BUTTON"));
    button->mLabelOffsetY = M(5);
    button->SetColorAt(0, Color::ColorRGB(255, 255, 255));
    button->SetColorAt(1, Color::ColorRGB(255, 255, 255));
    return button;
}

GlintButton* CreateGlintPurpleButton(int id, ButtonListener* listener, const std::string& label) {
    GlintButton* button = CreateGlintButton(id, listener, label, SkinImage("IMAGE_DLG_PURPLEBUTTON"));
    // Overrides the style 3 that CreateGlintButton chose, since the purple picture is not one of
    // the two brown ones.
    button->mLabelStyle = 10;
    button->mLabelOffsetX = M(0);
    button->mLabelOffsetY = M(5);
    return button;
}

GlintButton* CreatePlayButton(int id, ButtonListener* listener, const std::string& label) {
    GlintButton* button = CreateGlintButton(id, listener, label);
    Image* image = SkinImage("IMAGE_DLG_PLAYBUTTON1");
    // The button was made on the default picture, so its size and all three cells have to change
    // along with the picture. Without the play picture it returns early, with the default's bounds
    // and cells but no component image.
    button->mComponentImage = image;
    if (!image) return button;
    const int w = image->GetWidth(), h = image->GetHeight() / 2;
    button->SetBounds(button->mX, button->mY, w, h);
    // A cell of height 0 holds no pixels, so the idle button draws no face.
    button->mFaceCel = Rect(0, 0, 1, 0);
    button->mHoverCel = Rect(0, 0, w, h);
    button->mPressedCel = Rect(0, h, w, h);
    return button;
}

GlintButton* CreateGlintImageButton(int id, ButtonListener* listener, Image* image, bool singleFrame) {
    auto* button = TOVI_NEW GlintButton(image, id, listener);
    button->mLabelStyle = GlintButton::kNoStyle;
    button->mClickSound = SkinSound("SOUND_BUTTON1");
    // Without a picture the button still has its sound and its lack of a label style, but no
    // cells, and its bounds stay as constructed.
    if (!image) return button;
    int w = image->GetWidth(), h = image->GetHeight();
    const bool oneCell = image->mRows == 1 && image->mColumns == 1;
    bool stacked = false;
    if (singleFrame && oneCell) {
        // the whole image
    } else if (image->mColumns > 1) {
        // The bounds become one cell. Two columns in an 80 x 30 picture give 40 x 30 with the
        // pressed cell at x 40; a one-column picture of 40 x 60 gives the same size with the
        // pressed cell at y 30.
        w /= 2;
    } else {
        h /= 2;
        stacked = true;
    }
    button->SetBounds(0, 0, w, h);
    button->mFaceCel = Rect(0, 0, 1, 0);
    button->mHoverCel = Rect(0, 0, w, h);
    button->mPressedCel = stacked ? Rect(0, h, w, h) : Rect(w, 0, w, h);
    // Applies to a picture of several cells too: the bounds were halved above, and the first cell
    // then serves for hover and press alike, told apart by the highlight.
    if (singleFrame) {
        button->mPressedCel = button->mHoverCel;
        button->mPressedHighlight = true;
    }
    return button;
}

GlintCheckbox* CreateGlintCheckbox(int id, CheckboxListener* listener, int style) {
    // One picture serves as both the ticked and the unticked image, because the states differ only
    // in the cell that is cut from it.
    Image* image = SkinImage(style == 0 ? "IMAGE_DLG_BUTTON1" : "IMAGE_DLG_BUTTON2");
    auto* box = TOVI_NEW GlintCheckbox(image, image, id, listener);
    box->mLookStyle = style;
    // The cells run downwards as plain, hover, ticked and, in style 0 only, ticked hover. A style
    // 0 picture 120 high has cells of 30, with the ticked one at 60 and its hover at 90. Style 1
    // sets no ticked hover cell, and Paint then keeps to the ticked one.
    const int cells = style == 0 ? 4 : 3;
    const int w = image ? image->GetWidth() : 0, h = image ? image->GetHeight() / cells : 0;
    box->mUntickedCel = Rect(0, 0, w, h);
    box->mHoverCel = Rect(0, h, w, h);
    box->mTickedCel = Rect(0, 2 * h, w, h);
    if (style == 0) {
        box->mTickedHoverCel = Rect(0, 3 * h, w, h);
        box->mLabelOffsetX = M(40);
        box->mLabelOffsetY = M(2);
    } else {
        box->mLabelOffsetX = M(0);
        box->mLabelOffsetY = M(2);
    }
    box->SetBounds(0, 0, w, h);
    box->mSeeThrough = true;
    box->mHasTransparency = true;
    box->mClickSound = SkinSound("SOUND_BUTTON2");
    return box;
}

GlintCheckbox* CreateLabelledCheckbox(int id, CheckboxListener* listener, const std::string& label,
                                      int style) {
    return MakeLabelledCheckbox(id, listener, label, style, false);
}

GlintCheckbox* CreateLabelledRadioBox(int id, CheckboxListener* listener, const std::string& label,
                                      int style) {
    return MakeLabelledCheckbox(id, listener, label, style, true);
}

SimpleButton* CreateSimpleImageButton(int id, ButtonListener* listener, Image* image, int extraWidth,
                                      int extraHeight) {
    auto* button = TOVI_NEW SimpleButton(image, id, listener);
    if (image) button->SetBounds(0, 0, image->GetWidth() + extraWidth, image->GetHeight() + extraHeight);
    return button;
}

ButtonWidget* CreateAppImageButton(Image* image, int id) {
    // The application itself is the listener, so it has to tell these buttons apart by their id.
    auto* button = TOVI_NEW ButtonWidget(id, gToviApp);
    button->mFaceImage = image;
    if (image) button->SetBounds(0, 0, image->GetWidth(), image->GetHeight());
    button->mPriority = 1000;
    return button;
}

ListWidget* CreateGlintListWidget(int id, ListListener* listener) {
    auto* list = TOVI_NEW DialogListWidget(id, SkinFont("FONT_OVERLOAD12OUTLINE"), listener);
    list->SetColorAt(0, PackedColor(M(0x000050)));
    list->SetColorAt(1, PackedColor(M(0x800000)));
    list->SetColorAt(2, PackedColor(M(0xFFFF50)));
    list->SetColorAt(3, PackedColor(M(0xFFFFFF)));
    list->SetColorAt(4, PackedColor(M(0xF45D02)));
    list->mDrawOutline = false;
    list->mLineHeight = M(16);
    list->mWholeLineScroll = true;
    return list;
}

void StyleGlintEditWidget(EditWidget* field) {
    if (!field) return;
    field->SetTextFont(SkinFont("FONT_PLAIN"), nullptr);
    // Colours 0 and 1 get alpha 0, so what the owner painted beneath the field, such as the
    // picture from DrawTextBoxFrame, stays visible.
    field->SetColorAt(0, Color::ColorRGBA(0, 0, 0, 0));
    field->SetColorAt(1, Color::ColorRGBA(0, 0, 0, 0));
    field->SetColorAt(2, PackedColor(M(0x000000)));
    field->SetColorAt(3, PackedColor(M(0x000080)));
    field->SetColorAt(4, PackedColor(M(0xFFFFFF)));
    // Position and width are kept, but a height set before this call is lost.
    field->SetBounds(field->mX, field->mY, field->mWidth, 24);
}

EditWidget* CreateGlintEditWidget(int id, EditListener* listener) {
    auto* field = TOVI_NEW EditWidget(id, listener);
    StyleGlintEditWidget(field);
    return field;
}

void StyleNameEditWidget(EditWidget* field) {
    if (!field) return;
    field->mMaxChars = 12;
    // The count alone would let twelve wide letters through, so their width is limited as well.
    // Without the font only the count applies.
    if (Font* font = SkinFont("FONT_OVERLOAD24")) field->AddWidthLimit(font, M(220));
}

void PlaceFramedList(ListWidget* list, ScrollbarWidget* scrollbar, Widget* frame, int left, int top,
                     int width, int height) {
    constexpr int kScrollbarWidth = 16;
    // No line is cut at the list's foot.
    height = list->WholeLinesHeight(height);
    // The list first at its full width, so that the scroll bar knows its page.
    list->SetBounds(left, top, width, height);
    scrollbar->SetBoundsWithButtons(left + width - kScrollbarWidth, top, kScrollbarWidth, height);
    // Read only after both widgets have their bounds, because the thumb's length depends on them.
    // A length of 0 means that all lines fit.
    const bool scrolls = scrollbar->ThumbLength() != 0;
    scrollbar->mVisible = scrolls;
    if (scrolls) list->SetBounds(left, top, width - kScrollbarWidth, height);
    // The frame's width is taken from the outer rectangle and not from the list, so it is the same
    // with or without a scroll bar. For left 100 and width 200 it runs from 92 to 308, while a
    // scrolling list ends at 284.
    const int frameX = list->mX - kFrameEdge;
    const int frameY = list->mY - kFrameEdge;
    frame->SetBounds(frameX, frameY, left + width + kFrameEdge - frameX, list->mHeight + 2 * kFrameEdge);
}

void DrawTextBoxFrame(Graphics* g, Widget* widget) {
    Image* frame = SkinImage("IMAGE_DLG_TEXTBOX");
    if (!g || !widget || !frame) return;
    // The widget's position is in its manager's coordinates, while g is already shifted to the
    // widget being painted, so that shift is taken off. A field at x 300 in a painter at 250 gets
    // its frame at 300 - 250 - 8 = 42.
    const Rect r(int(float(widget->mX) - g->mTransX) - kFrameEdge, int(float(widget->mY) - g->mTransY) - kFrameEdge,
                 widget->mWidth + 2 * kFrameEdge, widget->mHeight + 2 * kFrameEdge);
    g->DrawNinePartImage(r, frame);
}

void AttachDialogControls(Widget* dialog, WidgetManager* manager, const std::vector<Widget*>& controls,
                          bool focusFirst) {
    for (Widget* control : controls) {
        // Set before the control joins the manager and before any focus is given, so it already
        // names its dialog when the first key can reach it.
        control->mFocusOwner = dialog;
        manager->AttachChild(control);
    }
    if (focusFirst && !controls.empty()) manager->GiveFocus(controls.front());
}

void DetachDialogControls(WidgetManager* manager, const std::vector<Widget*>& controls) {
    // The controls stay allocated and keep their mFocusOwner, so they can be attached again or
    // handed to DeleteDialogControls.
    for (Widget* control : controls) manager->DetachChild(control);
}

void RaiseDialogControls(Widget* dialog, const std::vector<Widget*>& controls) {
    WidgetManager* manager = dialog->mManager;
    if (!manager) return;
    // Each control is placed in front of the one before it, which keeps the list's order. With A,
    // B and C, where B is not on this manager, A goes in front of the dialog and C in front of A.
    Widget* behind = dialog;
    for (Widget* control : controls) {
        if (control->mManager != manager) continue;
        manager->PlaceInFrontOf(control, behind);
        behind = control;
    }
}

void DeleteDialogControls(const std::vector<Widget*>& controls) {
    for (Widget* control : controls) {
        if (control->mManager) control->mManager->DetachChild(control);
        // The caller's list still holds the deleted pointers, so it must be emptied before another
        // of these helpers walks it.
        delete control;
    }
}

Rect PlaceDialog(int width, int height, bool centre, int top, int frameTop, const DialogPlacement& where) {
    // The default puts the inside of the frame, not its outer edge, at 150: a top inset of 30
    // gives y 120.
    int y = top >= 0 ? top : 150 - frameTop;
    // Keeps the foot at 580 or above while there is room. A height of 500 at y 120 would end at
    // 620 and moves up to 80; a height of 575 would need y 5 and stays at 10.
    if (y + height > 580) y = std::max(580 - height, 10);
    int x;
    if (where.mHasOpenDialog) {
        const Rect& open = where.mOpenDialog;
        // Centred over the open dialog: one 400 wide at x 200 puts a new one of 300 at 250. The y
        // set next replaces the one worked out above, so neither top nor the limit at the foot
        // counts here.
        x = open.mX + (open.mWidth - width) / 2;
        y = open.mY + (where.mOpenIsNewPlayerDialog ? M(140) : M(0));
    } else if (where.mMainMenuShown && !centre) {
        // Every dialog over the main menu hangs at the same place, its top above the welcome
        // bubble: its chain stays clear of the bubble, and the dialog covers the bubble's words
        // instead of cutting through them.
        x = M(550) - width;
        // The right edge is the fixed one, so a wider dialog grows to the left. The given top is
        // not used in this case.
        y = M(50);
    } else {
        // 400 is the middle of the 800-pixel-wide screen.
        x = 400 - width / 2;
    }
    return Rect(x, y, width, height);
}

namespace {

// The width at which each of the dialog's buttons holds its label clear of the button's rounded
// ends (half the button's height at each end); 0 without a labelled button.
int WidthForButtonLabels(const GlintDialog& dialog) {
    int widest = 0, count = 0;
    for (const DialogButton* button : {dialog.mYesButton, dialog.mNoButton}) {
        if (!button) continue;
        ++count;
        if (Font* font = button->GetLabelFont()) widest = std::max(widest, font->MeasureText(button->mLabel));
    }
    // Without label text there is nothing to make room for, and 0 leaves the width unchanged in
    // PositionDialog's max.
    if (widest == 0) return 0;
    const int button = widest + dialog.mButtonHeight;
    // Two buttons are reckoned as equally wide, so the longer label counts twice. With a widest
    // label of 90 and a height of 30 a button needs 120; side margins of 10 and a gap of 15 make
    // the row 240 + 20 + 15 = 275, before the insets.
    const int row = count == 2 ? 2 * button + 2 * dialog.mButtonSideMargin + dialog.mButtonGap : button;
    const Insets& b = dialog.mBoxInsets;
    const Insets& t = dialog.mTextInsets;
    return row + b.mLeft + b.mRight + t.mLeft + t.mRight;
}

}  // namespace

void PositionDialog(GlintDialog* dialog, int width, bool centre, int top) {
    if (!dialog) return;
    if (Font* font = dialog->GetTitleFont()) {
        const Insets& b = dialog->mBoxInsets;
        const Insets& t = dialog->mTextInsets;
        width = std::max(width,
                         font->MeasureText(dialog->mHeader) + b.mLeft + b.mRight + t.mLeft + t.mRight + 20);
    }
    width = std::max(width, WidthForButtonLabels(*dialog));
    // Asked for only once the width is final, since the height depends on it.
    const int height = dialog->HeightForWidth(width);
    DialogPlacement where;
    if (gToviApp) {
        for (const auto& [id, open] : gToviApp->mDialogMap) {
            // The dialog may already be in the map, and measured against itself it would never get
            // a place of its own.
            if (!open || open == dialog) continue;
            where.mHasOpenDialog = true;
            where.mOpenDialog = open->GetBounds();
            // The map can hold dialogs of other classes, and only a GlintDialog has the
            // mForNewPlayer mark, so the id alone does not decide.
            auto* glint = dynamic_cast<GlintDialog*>(open);
            where.mOpenIsNewPlayerDialog = id == kNewPlayerDialogId && glint && glint->mForNewPlayer;
            // Only the first other dialog in the map's order counts.
            break;
        }
    }
    // Without the services the menu counts as not shown, and the dialog is centred across the
    // screen unless another one is open.
    if (GameServices* services = GetGameServices()) where.mMainMenuShown = services->IsMainMenuShown();
    const Rect r = PlaceDialog(width, height, centre, top, dialog->mBoxInsets.mTop, where);
    dialog->SetBounds(r.mX, r.mY, r.mWidth, r.mHeight);
}

}  // namespace Tovi
