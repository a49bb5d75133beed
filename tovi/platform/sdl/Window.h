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
    // The frame around the client area (zero where unknown), as the window manager has it now.
    void FrameSize(int& top, int& left, int& bottom, int& right) const;
    // Where the frame's top left corner stands on the desktop now: the client area's place
    // less the frame around it.
    void FramePlace(int& x, int& y) const;
    // Keeps the frame of the window just created at (x, y) of the desktop. Window managers
    // differ in what the place of a new window means (where its frame goes or where its client
    // area goes), and some tell nothing of their frames: once the manager has framed and placed
    // the shown window, SettlePlace() compares where the frame landed with (x, y) and moves the
    // window by the difference, at most twice (a manager shifts each request by the same amount).
    void HoldFramePlace(int x, int y);
    // The main loop's part of HoldFramePlace: does nothing once the place is settled.
    void SettlePlace();
    // Keeps the mouse reporting to the window while a button is held.
    void CaptureMouse(bool capture);
    // Lets the system screen saver and monitor power-off run, or holds them.
    static void AllowScreenSaver(bool allow);

private:
    void ApplyResizing(const Style& style);
    // Where the client area stands on the desktop now, as the window system has it.
    void ClientPlace(int& x, int& y) const;
    // The window is shown and its manager has framed and placed it.
    bool IsPlacedByManager() const;
    // Asks for the window at (x, y) as it was created there: the same request.
    void MoveAsCreated(int x, int y);

    SDL_Window* mWindow = nullptr;
    // The place kept by HoldFramePlace, the last request for it (as a created window's place)
    // and the client area's place when it was made; tries left, and loop steps left to wait for
    // the manager to carry a request out.
    struct PlaceHold {
        bool active = false;
        int x = 0, y = 0;
        int requestX = 0, requestY = 0;
        int clientX = 0, clientY = 0;
        int tries = 0;
        int wait = 0;
    } mHold;
};

}  // namespace Tovi::Platform
