// The game's skinned controls made in one place, so that every button and dialog has the same
// look: the resource lookups through the game's services, the colour styles of the button font,
// the button factories and the placement of a dialog on the screen.
#pragma once

#include <string>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class ButtonListener;
class Font;
class GlintButton;
class GlintDialog;
class Image;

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
