#pragma once
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace Tovi::Platform {

class SystemFont;

// A plain window of its own, apart from the program's display: word-wrapped
// labels, a read-only text that wraps its long lines and scrolls with a
// vertical scroll bar (its arrows, its track, its thumb and the wheel), a
// multi-line edit field and push buttons, drawn with the system's fonts.
// Texts are Windows-1252 bytes. Escape, like the close button, closes it. Used
// where the program's own display may be unusable (after a crash).
class PlainWindow {
public:
    enum class Kind { Label, ReadOnlyText, Edit, Button };
    struct Control {
        Kind kind = Kind::Label;
        int x = 0, y = 0, width = 0, height = 0;
        std::string text;
        bool enabled = true;
    };
    static constexpr int kNothing = -2;
    static constexpr int kClose = -1;
    static constexpr size_t kMaxEditLength = 8191;
    static constexpr int kScrollBarWidth = 16;

    // The text's lines as drawn in width pixels: broken at blanks, and a word
    // wider than the width broken where it reaches it.
    static std::vector<std::string> Wrap(const std::string& text, int width, SystemFont& font);
    // The scroll bar's thumb in a track of trackLength pixels for lines of
    // which visible show from first: its offset in the track and its length
    // (at least 8, the whole track when everything shows).
    struct Thumb {
        int offset, length;
    };
    static Thumb ScrollThumb(int lines, int visible, int first, int trackLength);

    PlainWindow();
    ~PlainWindow();
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;

    // Whether windows can be seen: video runs on a driver with a screen.
    static bool CanShow();
    // Opens and shows the window with a client area of width x height at (x, y).
    bool Create(const std::string& title, int x, int y, int width, int height);
    // Adds a control; its number.
    int Add(const Control& control);
    void SetText(int control, const std::string& text);
    const std::string& Text(int control) const { return mControls[size_t(control)].text; }
    // The edit field that takes typed text.
    void SetFocus(int control) { mFocus = control; }

    // Waits up to timeoutMs for input and handles it: the number of a button
    // that was clicked, kClose when the window is to close, else kNothing.
    int Run(int timeoutMs);
    void Draw();

private:
    void DrawText(const std::string& text, int x, int y, SystemFont& font, bool grey);
    int HitButton(int x, int y) const;
    // A press on a read-only text's scroll bar: scrolls; true when it hit one.
    bool PressScrollBar(int x, int y);
    void DragThumb(int y);
    // The wrapped lines of a read-only text and how many show at once.
    const std::vector<std::string>& TextLines(size_t control);
    int VisibleLines(size_t control) const;
    void ScrollBy(size_t control, int lines);

    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<SystemFont> mFont, mBold, mMono;
    std::vector<Control> mControls;
    std::vector<int> mScroll;
    std::vector<std::vector<std::string>> mWrapped;  // per read-only text, made when drawn
    std::vector<std::string> mWrappedFrom;
    int mThumbDrag = -1;  // the text whose thumb is dragged
    int mThumbGrab = 0;   // the drag's start: the mouse's y minus the thumb's
    int mFocus = -1;
    int mPressed = -1;
    bool mDirty = true;
};

}  // namespace Tovi::Platform
