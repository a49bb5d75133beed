// The game's skinned controls made in one place, so that every button and dialog has the same
// look: the resource lookups through the game's services, the colour styles of the button font,
// the button factories and the placement of a dialog on the screen.
#pragma once

#include <string>
#include <vector>

#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class ButtonListener;
class ButtonWidget;
class CheckboxListener;
class EditListener;
class EditWidget;
class Font;
class GlintButton;
class GlintCheckbox;
class GlintDialog;
class Graphics;
class Image;
class ListListener;
class ListWidget;
class ScrollbarWidget;
class SimpleButton;
class Widget;
class WidgetManager;

// The game's loaded image, font and sound id of a resource name; null (or -1) without the game's
// services or such a resource.
Image* SkinImage(const std::string& resourceName);
Font* SkinFont(const std::string& resourceName);
int SkinSound(const std::string& resourceName);
// Plays a sound id through the application; nothing without one or for a negative id.
void PlayAppSound(int id);
// True when the application's window is active and not minimised (and without an application).
bool AppHasInputFocus();

// The number of colour styles of the button font.
constexpr int kButtonFontStyles = 17;
// The three colours of a style: layer 0 multiply, layer 1 multiply, layer 2 add.
struct ButtonFontStyle {
    Color mLayer0Mult, mLayer1Mult, mLayer2Add;
};
ButtonFontStyle ButtonFontStyleAt(int style);
// Recolours the layers of FONT_BUTTON in place for the style. Styles outside 0..16 and a font that
// is not an image font are left alone.
void SetButtonFontStyle(int style);
// The same on any font.
void ApplyButtonFontStyle(Font* font, int style);

// Cuts the button's component image into three equal cells, side by side or stacked: idle,
// hover, pressed. Nothing for null.
void SetupButtonFrames(GlintButton* button, bool horizontal);
// A text button; image null means IMAGE_DLG_BUTTON3.
GlintButton* CreateGlintButton(int id, ButtonListener* listener, const std::string& label,
                               Image* image = nullptr);

// The purple text button (label style 10).
GlintButton* CreateGlintPurpleButton(int id, ButtonListener* listener, const std::string& label);
// A text button on the two-cell play picture: only its label shows while idle.
GlintButton* CreatePlayButton(int id, ButtonListener* listener, const std::string& label);
// A picture button of two cells (side by side when the image has more than one column, else
// stacked) that shows nothing while idle, the first cell on hover and the second when pressed.
// singleFrame on a one-cell image uses the whole image for both, pressed lit additively.
GlintButton* CreateGlintImageButton(int id, ButtonListener* listener, Image* image, bool singleFrame);
// A check box of look style 0 (four stacked cells) or 1 (three stacked cells), one cell big.
GlintCheckbox* CreateGlintCheckbox(int id, CheckboxListener* listener, int style);
// The same, labelled and as wide as its label plus the box.
GlintCheckbox* CreateLabelledCheckbox(int id, CheckboxListener* listener, const std::string& label,
                                      int style);
GlintCheckbox* CreateLabelledRadioBox(int id, CheckboxListener* listener, const std::string& label,
                                      int style);
// A tinted picture button as big as the image plus the extras.
SimpleButton* CreateSimpleImageButton(int id, ButtonListener* listener, Image* image, int extraWidth,
                                      int extraHeight);
// A picture button of the application's own, kept in front of the screens (priority 1000).
ButtonWidget* CreateAppImageButton(Image* image, int id);
// The game's list: its font, colours, no outline and its line height; Escape on it answers the
// dialog that listens to it.
ListWidget* CreateGlintListWidget(int id, ListListener* listener);
// The game's text field look: plain font, no background or outline, 24 high.
void StyleGlintEditWidget(EditWidget* field);
EditWidget* CreateGlintEditWidget(int id, EditListener* listener);
// A player-name field: 12 characters and 220 pixels in FONT_OVERLOAD24 at most.
void StyleNameEditWidget(EditWidget* field);
// How far the frame of a list or of a text box reaches out around it.
constexpr int kFrameEdge = 8;
// Lays out a list in the rectangle (in the coordinates the three share) with its scroll bar in the
// rectangle's right 16 pixels, shown only when the lines do not fit (the list then gives up that
// width), and the frame kFrameEdge pixels around both.
void PlaceFramedList(ListWidget* list, ScrollbarWidget* scrollbar, Widget* frame, int left, int top,
                     int width, int height);
// The text-box frame around the widget, drawn from within another widget's paint.
void DrawTextBoxFrame(Graphics* g, Widget* widget);
// A dialog's controls that are the widget manager's own widgets, kept in front of the dialog: they
// join the manager after it (the first of them taking the keyboard when asked), leave it with it,
// are raised in their order in front of it, and go (off the manager first) when it goes.
// The dialog's controls, attached beside it, serve it for the keys (Widget::mFocusOwner).
void AttachDialogControls(Widget* dialog, WidgetManager* manager, const std::vector<Widget*>& controls,
                          bool focusFirst);
void DetachDialogControls(WidgetManager* manager, const std::vector<Widget*>& controls);
void RaiseDialogControls(Widget* dialog, const std::vector<Widget*>& controls);
void DeleteDialogControls(const std::vector<Widget*>& controls);

// What decides where a dialog goes, besides its own size.
struct DialogPlacement {
    // The open dialog with the lowest id, if any: its bounds, and whether it is the new-player
    // dialog (id 8 opened for a new player).
    bool mHasOpenDialog = false;
    Rect mOpenDialog;
    bool mOpenIsNewPlayerDialog = false;
    // The main menu is the shown screen.
    bool mMainMenuShown = false;
};
// The bounds of a dialog of that size: top below 0 means the default top, frameTop the dialog's
// frame top inset.
Rect PlaceDialog(int width, int height, bool centre, int top, int frameTop, const DialogPlacement& where);
// Sizes the dialog to at least width (and its header) and places it (see PlaceDialog), reading
// the open dialogs from the application and the shown screen from the game's services.
void PositionDialog(GlintDialog* dialog, int width, bool centre, int top);

}  // namespace Tovi
