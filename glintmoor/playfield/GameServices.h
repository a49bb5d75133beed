#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "tovi/graphics/Point.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Board;
class Font;
class Image;
class ImageMgr;
class MemoryImage;
class PhysObj;
class PlayFieldImages;

// What the play field's code needs from the board and the application above it. The game's
// application implements it and hands it over once at start-up (SetGameServices); the helpers of
// GlintCommon reach the board, the image cache and the window through it, so the play field
// links nothing above the drawing layer.
class GameServices {
public:
    virtual ~GameServices();

    // The current board; null while none exists.
    virtual Board* GetBoard() = 0;
    // The application's image cache by file name.
    virtual ImageMgr* GetImageMgr() = 0;
    // The images prepared for the play field after loading (brick cells, peg copies, glows).
    virtual PlayFieldImages* GetPlayFieldImages() = 0;
    // The current board's play-field rectangle in screen pixels; asked only while GetBoard() is
    // not null.
    virtual Rect GetPlayFieldRect() = 0;
    // The widget manager's last mouse position in screen pixels.
    virtual Point GetMousePosition() = 0;
    // Sets the application's title (narrow text) and shows it in the main window's caption,
    // given as UTF-8.
    virtual void SetTitle(const std::string& title, const std::string& utf8Caption) = 0;

    // The loaded image of a resource name such as "IMAGE_FLOWER"; null when there is none. Asked at
    // every draw, so an image that the application replaces is seen at once.
    virtual Image* ResourceImage(std::string_view resourceName) = 0;
    // True while the main menu is the shown screen (dialogs then take the menu's places).
    virtual bool IsMainMenuShown() = 0;
    // The loaded font of a resource name such as "FONT_PLAIN"; null when there is none.
    virtual Font* ResourceFont(std::string_view resourceName) = 0;
    // The variable that holds what ResourceImage (ResourceFont) answers for the name, now and
    // later (a replaced image is seen there at once), valid while these services are set; null
    // when there is none, and then the name is asked each time.
    virtual MemoryImage* const* ResourceImageVariable(std::string_view resourceName) = 0;
    virtual Font* const* ResourceFontVariable(std::string_view resourceName) = 0;
    // The loaded sound id of a resource name such as "SOUND_FLIP"; -1 when there is none.
    virtual int SoundId(std::string_view resourceName) = 0;
    // Plays a sound through the current board's sound player: pitch shift and pan 0 leave the
    // sound as it is, a delay above 0 queues it, the same sound is not restarted within repeatGap
    // updates, a negative volume keeps the sound's own. Asked only while GetBoard() is not null.
    virtual void PlayBoardSound(int sound, int pitchShift, float pan, int delay, int repeatGap,
                                float volume) = 0;
    // Adds a debris effect at (x, y) to the current board; once the effect is made, startAge is
    // asked for its starting age (0 or below; the effect is held back while it is negative).
    // Asked only while GetBoard() is not null.
    virtual void AddBoardShard(float x, float y, const std::function<int()>& startAge) = 0;
    // Adds an object to the current board's list and collision manager, and takes it out again.
    // Asked only while GetBoard() is not null.
    virtual void AddBoardObject(PhysObj* object) = 0;
    virtual void RemoveBoardObject(PhysObj* object) = 0;
    // The current board's update count (0 while none exists).
    virtual int BoardUpdateCount() = 0;
};

// Set once by the application before the play field runs and cleared (null) at shut-down.
void SetGameServices(GameServices* services);
// Null until set.
GameServices* GetGameServices();
// The set services' resource image or font by name; null without services or without the resource.
Image* ServicesImage(std::string_view resourceName);
Font* ServicesFont(std::string_view resourceName);

// A resource name written in the code, as a template argument.
template <size_t N>
struct ResourceName {
    char text[N];
    consteval ResourceName(const char (&name)[N]) { std::copy_n(name, N, text); }
    std::string_view View() const { return std::string_view(text, N - 1); }
};

// One name's variable in the set services, found once while the same services are set (per
// thread: nothing is shared).
class ServicesVariable {
public:
    Image* GetImage(std::string_view resourceName);
    Font* GetFont(std::string_view resourceName);

private:
    // The variable of the name (an image's or a font's), found again when the services were set
    // since; null when they have none.
    const void* Variable(std::string_view resourceName, bool font);

    // Which setting of the services the variable was found in; 0 before.
    uint64_t mServicesSet = 0;
    const void* mVariable = nullptr;
};

// The same as ServicesImage("NAME") and ServicesFont("NAME"), for drawing that asks every frame:
// ServicesImage<"NAME">() looks the name up once.
template <ResourceName name>
Image* ServicesImage() {
    thread_local ServicesVariable variable;
    return variable.GetImage(name.View());
}
template <ResourceName name>
Font* ServicesFont() {
    thread_local ServicesVariable variable;
    return variable.GetFont(name.View());
}

}  // namespace Tovi
