/*
 * Draws a small dialog by hand with an SDL software renderer and polls for its input. Each control
 * has a number that indexes several parallel vectors: the control itself, its scroll position and
 * its cached wrapped lines. Create has to succeed before Run, because the fonts that measure and
 * draw text are opened there. Run turns events into changes of text, scrolling or pressed state;
 * such changes set mDirty, and Draw clears it while painting the whole window again. Wrap serves
 * both the painting and the scroll arithmetic, so the two agree on the line count.
 */
#include "tovi/platform/sdl/PlainWindow.h"

#include <SDL.h>

#include <algorithm>

#include "tovi/platform/TextCodec.h"
#include "tovi/platform/sdl/SystemFont.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi::Platform {

namespace {

// Space between a control's edge and its text. Wrapping, counting visible lines and drawing must
// all use the same value.
constexpr int kPad = 4;

void Fill(SDL_Renderer* r, int x, int y, int w, int h, uint8_t c) {
    SDL_SetRenderDrawColor(r, c, c, c, 255);
    SDL_Rect rect{x, y, w, h};
    SDL_RenderFillRect(r, &rect);
}

void Frame(SDL_Renderer* r, int x, int y, int w, int h, uint8_t c) {
    SDL_SetRenderDrawColor(r, c, c, c, 255);
    SDL_Rect rect{x, y, w, h};
    SDL_RenderDrawRect(r, &rect);
}

// Starts with one empty line, so the result is never empty: "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    return lines;
}

}  // namespace

// Defined here, like the destructor, because the unique_ptr members need the complete SystemFont,
// which the header only declares.
PlainWindow::PlainWindow() = default;

// The order matters: without video SDL has no current driver and returns null, which the first
// test keeps from IsHeadlessDriver.
bool PlainWindow::CanShow() {
    return SDL_WasInit(SDL_INIT_VIDEO) && !Window::IsHeadlessDriver(SDL_GetCurrentVideoDriver());
}

// The renderer goes before the window it draws on. Either may be null when Create stopped early.
PlainWindow::~PlainWindow() {
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    if (mWindow) SDL_DestroyWindow(mWindow);
}

// On failure, whatever was already made stays in the members until the destructor releases it.
bool PlainWindow::Create(const std::string& title, int x, int y, int width, int height) {
    mWindow = SDL_CreateWindow(TextCodec::Cp1252ToUtf8(title).c_str(), x, y, width, height, SDL_WINDOW_SHOWN);
    if (!mWindow) return false;
    mRenderer = SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_SOFTWARE);
    if (!mRenderer) return false;
    mFont = SystemFont::Open("Liberation Sans", 11, false, false, false);
    mBold = SystemFont::Open("Liberation Sans", 12, true, false, false);
    mMono = SystemFont::Open("Liberation Mono", 11, false, false, false);
    // Lets SDL send SDL_TEXTINPUT events, from which Run takes the typed characters.
    SDL_StartTextInput();
    return mFont && mBold && mMono;
}

// The four vectors must grow together. Controls are never removed, so a number stays valid for the
// window's life.
int PlainWindow::Add(const Control& control) {
    mControls.push_back(control);
    mScroll.push_back(0);
    mWrapped.emplace_back();
    mWrappedFrom.emplace_back();
    mDirty = true;
    return int(mControls.size()) - 1;
}

// The wrapped lines need no reset here: TextLines notices that the text differs from its copy.
void PlainWindow::SetText(int control, const std::string& text) {
    mControls[size_t(control)].text = text;
    mDirty = true;
}

// Right and bottom edges are exclusive: a button at x 10 with width 80 takes 10 to 89. Disabled
// buttons are passed over, and -1 means no hit.
int PlainWindow::HitButton(int x, int y) const {
    for (size_t i = 0; i < mControls.size(); ++i) {
        const Control& c = mControls[i];
        if (c.kind == Kind::Button && c.enabled && x >= c.x && x < c.x + c.width && y >= c.y &&
            y < c.y + c.height)
            return int(i);
    }
    return -1;
}

int PlainWindow::Run(int timeoutMs) {
    if (mDirty) Draw();
    // Polled, never waited on: SDL wakes a waiting loop through a message to one of its
    // windows, and these windows come and go between questions; a wake-up sent to one just
    // gone is an X error that ends the program.
    SDL_Event e;
    // The unsigned difference stays right when the tick counter wraps around. With a timeout of 0
    // an empty queue returns at once.
    const uint32_t start = SDL_GetTicks();
    while (!SDL_PollEvent(&e)) {
        if (SDL_GetTicks() - start >= uint32_t(timeoutMs)) return kNothing;
        SDL_Delay(5);
    }
    uint32_t mine = SDL_GetWindowID(mWindow);
    int result = kNothing;
    // The waiting loop has already taken the first event, so it is handled before the next poll.
    // Once there is a result, polling stops and later events stay queued for the next Run.
    do {
        switch (e.type) {
            case SDL_QUIT:
                result = kClose;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == mine && e.window.event == SDL_WINDOWEVENT_CLOSE) result = kClose;
                mDirty = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The scroll bars get the press first; only a press that misses them can arm a
                // button. HitButton's -1 leaves none armed.
                if (e.button.windowID == mine && e.button.button == SDL_BUTTON_LEFT &&
                    !PressScrollBar(e.button.x, e.button.y))
                    mPressed = HitButton(e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.windowID == mine && mThumbDrag >= 0) DragThumb(e.motion.y);
                break;
            case SDL_MOUSEBUTTONUP:
                // A click counts only when the release is over the button that took the press, so
                // dragging off it cancels.
                if (e.button.windowID == mine && e.button.button == SDL_BUTTON_LEFT && mPressed >= 0 &&
                    HitButton(e.button.x, e.button.y) == mPressed)
                    result = mPressed;
                mPressed = -1;
                mThumbDrag = -1;
                mDirty = true;
                break;
            case SDL_MOUSEWHEEL:
                // SDL counts a turn away from the user as positive, which here means up, hence the
                // minus. One notch moves three lines.
                for (size_t i = 0; i < mControls.size(); ++i)
                    if (mControls[i].kind == Kind::ReadOnlyText) ScrollBy(i, -e.wheel.y * 3);
                break;
            case SDL_TEXTINPUT:
                if (mFocus >= 0) {
                    std::string& t = mControls[size_t(mFocus)].text;
                    // The conversion gives one byte per character, so the length limit counts
                    // characters.
                    t += TextCodec::Utf8ToCp1252(e.text.text);
                    if (t.size() > kMaxEditLength) t.resize(kMaxEditLength);
                    mDirty = true;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.windowID == mine && e.key.keysym.sym == SDLK_ESCAPE) {
                    result = kClose;
                    break;
                }
                if (mFocus >= 0) {
                    std::string& t = mControls[size_t(mFocus)].text;
                    if (e.key.keysym.sym == SDLK_BACKSPACE && !t.empty()) t.pop_back();
                    // A line end takes two bytes and is added whole or not at all: at 8189 bytes
                    // it still fits, at 8190 Enter adds nothing.
                    if ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) &&
                        t.size() + 2 <= kMaxEditLength)
                        t += "\r\n";
                    mDirty = true;
                }
                break;
            default:
                break;
        }
    } while (result == kNothing && SDL_PollEvent(&e));
    // One redraw covers the whole batch of events.
    if (mDirty) Draw();
    return result;
}

// Fills each line greedily, word by word. Every source line gives at least one output line, even
// an empty one, so callers may use back() on the result.
std::vector<std::string> PlainWindow::Wrap(const std::string& text, int width, SystemFont& font) {
    std::vector<std::string> out;
    for (const std::string& line : Lines(text)) {
        std::string current;
        size_t i = 0;
        // The <= lets an empty line run once, and gives a trailing blank an empty last word, so "a
        // " keeps its blank and the caret moves on.
        while (i <= line.size()) {
            size_t end = line.find(' ', i);
            if (end == std::string::npos) end = line.size();
            std::string word = line.substr(i, end - i);
            std::string candidate = current.empty() ? word : current + " " + word;
            if (font.MeasureText(candidate) <= width) {
                current = candidate;
            } else {
                if (!current.empty()) out.push_back(current);
                // A word wider than the line goes on where it reaches the edge.
                while (word.size() > 1 && font.MeasureText(word) > width) {
                    // At least one byte goes out per round, so the loop ends even when no
                    // character fits. With 7-pixel characters and a width of 50, "abcdefghij"
                    // splits into "abcdefg" and "hij", and the next word may still join "hij".
                    size_t fit = 1;
                    while (fit < word.size() && font.MeasureText(word.substr(0, fit + 1)) <= width) ++fit;
                    out.push_back(word.substr(0, fit));
                    word.erase(0, fit);
                }
                current = word;
            }
            i = end + 1;
        }
        out.push_back(current);
    }
    return out;
}

// Length stands to track as visible to lines; offset spreads the remaining room over the hidden
// lines. Track 100, 40 lines, 10 visible, first 15: length 25, offset 75 * 15 / 30 = 37. At the
// last position, 30, the offset is 75 and the thumb touches the end.
PlainWindow::Thumb PlainWindow::ScrollThumb(int lines, int visible, int first, int trackLength) {
    if (trackLength <= 0) return {0, 0};
    if (lines <= visible || visible <= 0) return {0, trackLength};
    // The outer min keeps the thumb inside a track shorter than the 8-pixel minimum. The 64-bit
    // product cannot overflow.
    int length = std::min(trackLength, std::max(8, int(int64_t(trackLength) * visible / lines)));
    int maxFirst = lines - visible;
    first = std::clamp(first, 0, maxFirst);
    // maxFirst is at least 1 here, since the case where everything shows has returned above.
    return {int(int64_t(trackLength - length) * first / maxFirst), length};
}

// Wraps again only when the text has changed. The returned reference is good until the next rewrap
// or Add.
const std::vector<std::string>& PlainWindow::TextLines(size_t control) {
    const Control& c = mControls[control];
    // The empty test catches the first use: an empty text equals the initial copy, yet still needs
    // its one line.
    if (mWrappedFrom[control] != c.text || mWrapped[control].empty()) {
        mWrapped[control] = Wrap(c.text, c.width - 2 * kPad - kScrollBarWidth, *mMono);
        mWrappedFrom[control] = c.text;
    }
    return mWrapped[control];
}

// Counts whole lines only: height 100 with 13-pixel lines gives 92 / 13 = 7. The inner max
// prevents a division by zero, and the outer one keeps a page step from being 0.
int PlainWindow::VisibleLines(size_t control) const {
    return std::max(1, (mControls[control].height - 2 * kPad) / std::max(1, mMono->Height()));
}

// Negative lines scroll up. The limit leaves the last page full: 20 lines with 7 visible stop at
// 13.
void PlainWindow::ScrollBy(size_t control, int lines) {
    int most = std::max(0, int(TextLines(control).size()) - VisibleLines(control));
    mScroll[control] = std::clamp(mScroll[control] + lines, 0, most);
    mDirty = true;
}

bool PlainWindow::PressScrollBar(int x, int y) {
    for (size_t i = 0; i < mControls.size(); ++i) {
        const Control& c = mControls[i];
        int barX = c.x + c.width - kScrollBarWidth;
        if (c.kind != Kind::ReadOnlyText || x < barX || x >= c.x + c.width || y < c.y || y >= c.y + c.height)
            continue;
        int visible = VisibleLines(i);
        // The arrows are squares as high as the bar is wide, one at each end; the track lies
        // between them.
        int trackTop = c.y + kScrollBarWidth, trackLength = c.height - 2 * kScrollBarWidth;
        Thumb thumb = ScrollThumb(int(TextLines(i).size()), visible, mScroll[i], trackLength);
        if (y < trackTop)
            ScrollBy(i, -1);
        else if (y >= trackTop + trackLength)
            ScrollBy(i, 1);
        else if (y < trackTop + thumb.offset)
            ScrollBy(i, -visible);
        else if (y >= trackTop + thumb.offset + thumb.length)
            ScrollBy(i, visible);
        else {
            // When everything shows, the thumb fills the track; a drag may then begin, but
            // DragThumb ignores it.
            mThumbDrag = int(i);
            // Remembers where on the thumb the press fell, so the thumb does not jump to the mouse
            // when the drag starts.
            mThumbGrab = y - (trackTop + thumb.offset);
        }
        return true;
    }
    return false;
}

// The reverse of ScrollThumb: turns the thumb's wanted offset back into a first line.
void PlainWindow::DragThumb(int y) {
    size_t i = size_t(mThumbDrag);
    const Control& c = mControls[i];
    int lines = int(TextLines(i).size()), visible = VisibleLines(i);
    int trackLength = c.height - 2 * kScrollBarWidth;
    Thumb thumb = ScrollThumb(lines, visible, mScroll[i], trackLength);
    int room = trackLength - thumb.length;
    if (room <= 0 || lines <= visible) return;
    int at = y - mThumbGrab - (c.y + kScrollBarWidth);
    // Adding half the room rounds to the nearest line. With room 75 and 30 hidden lines, offset 37
    // gives 1147 / 75 = 15, the line that put the thumb there; plain division would give 14.
    int first = int((int64_t(at) * (lines - visible) + room / 2) / room);
    // The mouse may run past either end of the track during a drag.
    mScroll[i] = std::clamp(first, 0, lines - visible);
    mDirty = true;
}

// Turns the font's coverage into the alpha of a flat black or grey picture, so that the edges
// blend with what is already drawn. The surface and texture live for this call only.
void PlainWindow::DrawText(const std::string& text, int x, int y, SystemFont& font, bool grey) {
    SystemFont::Coverage cov;
    if (text.empty() || !font.RenderText(text, cov) || cov.width <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, cov.width, cov.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    uint8_t shade = grey ? 128 : 0;
    for (int row = 0; row < cov.height; ++row) {
        // Rows are found by the surface's pitch, which may exceed the width in bytes, while the
        // coverage is packed without gaps.
        uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < cov.width; ++col)
            px[col] = uint32_t(cov.alpha[size_t(row) * size_t(cov.width) + size_t(col)]) << 24 |
                      uint32_t(shade) << 16 | uint32_t(shade) << 8 | shade;
    }
    if (SDL_Texture* t = SDL_CreateTextureFromSurface(mRenderer, s)) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_Rect to{x, y, cov.width, cov.height};
        SDL_RenderCopy(mRenderer, t, nullptr, &to);
        SDL_DestroyTexture(t);
    }
    SDL_FreeSurface(s);
}

void PlainWindow::Draw() {
    if (!mRenderer) return;
    mDirty = false;
    int w = 0, h = 0;
    SDL_GetWindowSize(mWindow, &w, &h);
    Fill(mRenderer, 0, 0, w, h, 212);
    for (size_t i = 0; i < mControls.size(); ++i) {
        const Control& c = mControls[i];
        SDL_Rect clip{c.x, c.y, c.width, c.height};
        // Keeps long text and partly fitting lines inside their control.
        SDL_RenderSetClipRect(mRenderer, &clip);
        switch (c.kind) {
            case Kind::Label: {
                int y = c.y;
                for (const std::string& line : Wrap(c.text, c.width - kPad, *mBold)) {
                    DrawText(line, c.x + 2, y, *mBold, false);
                    y += mBold->Height();
                }
                break;
            }
            case Kind::ReadOnlyText: {
                Fill(mRenderer, c.x, c.y, c.width, c.height, 255);
                Frame(mRenderer, c.x, c.y, c.width, c.height, 96);
                const std::vector<std::string>& lines = TextLines(i);
                int visible = VisibleLines(i);
                // A new, shorter text may have left the old position beyond its end.
                mScroll[i] = std::clamp(mScroll[i], 0, std::max(0, int(lines.size()) - visible));
                int y = c.y + kPad;
                for (int n = mScroll[i]; n < int(lines.size()) && n < mScroll[i] + visible; ++n) {
                    DrawText(lines[size_t(n)], c.x + kPad, y, *mMono, false);
                    y += mMono->Height();
                }
                // The scroll bar: an arrow at each end and the thumb on its track.
                int barX = c.x + c.width - kScrollBarWidth, s = kScrollBarWidth;
                Fill(mRenderer, barX, c.y, s, c.height, 236);
                Frame(mRenderer, barX, c.y, s, c.height, 160);
                bool scrolls = int(lines.size()) > visible;
                for (int end = 0; end < 2; ++end) {
                    int top = end == 0 ? c.y : c.y + c.height - s;
                    Fill(mRenderer, barX, top, s, s, 212);
                    Frame(mRenderer, barX, top, s, s, 128);
                    uint8_t shade = scrolls ? 0 : 160;
                    SDL_SetRenderDrawColor(mRenderer, shade, shade, shade, 255);
                    for (int row = 0; row < 4; ++row) {
                        // Each arrow is four lines growing from 2 to 8 pixels. The upper one
                        // widens downwards from top + 6, the lower one upwards from top + 9, so
                        // they point apart.
                        int ry = end == 0 ? top + 6 + row : top + 9 - row;
                        SDL_RenderDrawLine(mRenderer, barX + 7 - row, ry, barX + 8 + row, ry);
                    }
                }
                if (scrolls) {
                    // The same call and track as in PressScrollBar, so the mouse meets the thumb
                    // where it is drawn.
                    Thumb thumb = ScrollThumb(int(lines.size()), visible, mScroll[i], c.height - 2 * s);
                    Fill(mRenderer, barX + 1, c.y + s + thumb.offset, s - 2, thumb.length, 196);
                    Frame(mRenderer, barX + 1, c.y + s + thumb.offset, s - 2, thumb.length, 112);
                }
                break;
            }
            case Kind::Edit: {
                Fill(mRenderer, c.x, c.y, c.width, c.height, 255);
                Frame(mRenderer, c.x, c.y, c.width, c.height, 96);
                SystemFont& font = *mFont;
                std::vector<std::string> lines = Wrap(c.text, c.width - 2 * kPad, font);
                int visible = std::max(1, (c.height - 2 * kPad) / std::max(1, font.Height()));
                // Typing only changes the end of the text, so the last lines are shown and the
                // caret stays in view.
                int first = std::max(0, int(lines.size()) - visible);
                int y = c.y + kPad;
                for (int n = first; n < int(lines.size()) && n < first + visible; ++n) {
                    DrawText(lines[size_t(n)], c.x + kPad, y, font, false);
                    y += font.Height();
                }
                if (int(i) == mFocus) {
                    int caretX = c.x + kPad + font.MeasureText(lines.back());
                    int caretY = c.y + kPad + (int(lines.size()) - 1 - first) * font.Height();
                    Fill(mRenderer, caretX, caretY, 1, font.Height(), 0);
                }
                break;
            }
            case Kind::Button: {
                bool down = int(i) == mPressed;
                Fill(mRenderer, c.x, c.y, c.width, c.height, down ? 190 : 225);
                Frame(mRenderer, c.x, c.y, c.width, c.height, 64);
                int tw = mBold->MeasureText(c.text);
                DrawText(c.text, c.x + (c.width - tw) / 2, c.y + (c.height - mBold->Height()) / 2, *mBold,
                         !c.enabled);
                break;
            }
        }
        // Lifts the clip so that the next background fill reaches the whole window.
        SDL_RenderSetClipRect(mRenderer, nullptr);
    }
    SDL_RenderPresent(mRenderer);
}

}  // namespace Tovi::Platform
