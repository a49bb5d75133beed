#pragma once
#include <cstdint>
#include <string>

struct SDL_Window;

namespace Tovi::Platform {

// The program's one window. Switching between framed and full screen
// reconfigures it in place; it is never destroyed and made anew while the
// program runs. Full screen is the desktop's own mode, never a mode change.
class Window {
public:
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    struct Style {
        bool fullScreen = false;
        bool maximizeBox = false;
        // A framed window the player may resize, down to the minimum size.
        bool resizable = false;
        int minWidth = 0, minHeight = 0;
    };

    // Starts video and events; false (with SDL's reason) when no video can
    // be had. A driver without a screen (offscreen, dummy) that nobody asked
    // for through SDL_VIDEODRIVER counts as no video. Safe to call again.
    static bool StartVideo(std::string* error = nullptr);
    // True for the video drivers that show nothing (offscreen, dummy).
    static bool IsHeadlessDriver(const char* driver);
    static void StopVideo();
    static bool IsVideoStarted();
    // The usable desktop area (without panels); false when unknown.
    static bool WorkArea(Rect& area);

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window hidden, with a client area of width x height at
    // (x, y) of the desktop.
    bool Create(const std::string& title, const Rect& client, const Style& style,
                std::string* error = nullptr);
    // Changes the style, size and position of the existing window.
    void Reconfigure(const Rect& client, const Style& style);
    bool Exists() const { return mWindow != nullptr; }
    // The id that messages for this window carry (never 0 while it exists).
    uint32_t Id() const;
    SDL_Window* Native() const { return mWindow; }
    // The window's X server lets GL drivers draw on the graphics card (it
    // offers DRI3, DRI2 or NVIDIA's own GL); without it Mesa falls back to a
    // software rasteriser. Asked of the server: no GL driver is loaded. False
    // off X11 and when LIBGL_ALWAYS_SOFTWARE asks for software.
    bool HasDirectRendering() const;

    void Show();
    // Shows the window without taking the focus or coming to the front.
    void ShowInactive();
    void Hide();
    void Raise();
    void Restore();
    void Minimize();
    bool IsMinimized() const;
    bool IsMaximized() const;
    void SetTitle(const std::string& title);
    void SetPosition(int x, int y);
    // The client rectangle on the desktop.
    Rect ClientRect() const;
    // The frame around the client area (zero where unknown).
    void FrameSize(int& top, int& left, int& bottom, int& right) const;
    // Keeps the mouse reporting to the window while a button is held.
    void CaptureMouse(bool capture);
    // Lets the system screen saver and monitor power-off run, or holds them.
    static void AllowScreenSaver(bool allow);

private:
    void ApplyResizing(const Style& style);

    SDL_Window* mWindow = nullptr;
};

}  // namespace Tovi::Platform
