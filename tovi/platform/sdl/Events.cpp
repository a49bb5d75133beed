/*
 * Turns what SDL reports into messages with wParam and lParam laid out much as Windows does, and
 * appends them to the caller's list. Poll drives it: it pumps SDL when that is due, empties SDL's
 * queue through Translate, puts a change of the monitor's power ahead of the input found with it,
 * and ends with the timer's message. Times kept between calls limit how often SDL and the monitor
 * are asked, and NothingArrived lets the polls after it put off a pump. The mouse's last place is
 * kept too, because the wheel's message needs one.
 */
#include "tovi/platform/sdl/Events.h"

#include <SDL.h>

#include "tovi/platform/Clock.h"
#include "tovi/platform/TextCodec.h"
#include "tovi/platform/sdl/SystemSaver.h"

namespace Tovi::Platform {

namespace {

// Mouse-button state bits of mouse messages.
constexpr uint64_t kMkLeft = 0x01, kMkRight = 0x02, kMkShift = 0x04, kMkControl = 0x08, kMkMiddle = 0x10;

// The buttons come from the caller, but Shift and Ctrl are read from SDL at the moment of
// translation, as mouse events do not carry them. The left button with Shift held gives 0x01 |
// 0x04 = 0x05.
uint64_t MouseKeyState(uint32_t buttons) {
    uint64_t state = 0;
    if (buttons & SDL_BUTTON_LMASK) state |= kMkLeft;
    if (buttons & SDL_BUTTON_RMASK) state |= kMkRight;
    if (buttons & SDL_BUTTON_MMASK) state |= kMkMiddle;
    SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT) state |= kMkShift;
    if (mod & KMOD_CTRL) state |= kMkControl;
    return state;
}

}  // namespace

// Returns 0 for a key without a counterpart, and Translate then sends no key message. The ranges
// rely on SDL numbering those keys in a row: SDLK_c is 2 past SDLK_a and becomes KeyA + 2.
uint32_t Events::KeyFromSdl(int32_t key) {
    if (key >= SDLK_a && key <= SDLK_z) return uint32_t(key - SDLK_a) + VKey::KeyA;
    if (key >= SDLK_0 && key <= SDLK_9) return uint32_t(key - SDLK_0) + VKey::Key0;
    if (key >= SDLK_F1 && key <= SDLK_F12) return uint32_t(key - SDLK_F1) + VKey::F1;
    // SDL numbers F13 to F24 apart from F1 to F12, so they need a range of their own: F15 gives 2
    // + F1 + 12.
    if (key >= SDLK_F13 && key <= SDLK_F24) return uint32_t(key - SDLK_F13) + VKey::F1 + 12;
    // In SDL's numbering the keypad's 0 follows its 9, so it cannot join this range and has a case
    // below.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return uint32_t(key - SDLK_KP_1) + VKey::Numpad0 + 1;
    switch (key) {
        case SDLK_BACKSPACE:
            return VKey::Back;
        case SDLK_TAB:
            return VKey::Tab;
        case SDLK_CLEAR:
            return VKey::Clear;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return VKey::Return;
        // Left and right become one key here; the scancode that Translate puts into lParam still
        // tells them apart.
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return VKey::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return VKey::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return VKey::Menu;
        case SDLK_PAUSE:
            return VKey::Pause;
        case SDLK_CAPSLOCK:
            return VKey::Capital;
        case SDLK_ESCAPE:
            return VKey::Escape;
        case SDLK_SPACE:
            return VKey::Space;
        case SDLK_PAGEUP:
            return VKey::Prior;
        case SDLK_PAGEDOWN:
            return VKey::Next;
        case SDLK_END:
            return VKey::End;
        case SDLK_HOME:
            return VKey::Home;
        case SDLK_LEFT:
            return VKey::Left;
        case SDLK_UP:
            return VKey::Up;
        case SDLK_RIGHT:
            return VKey::Right;
        case SDLK_DOWN:
            return VKey::Down;
        case SDLK_PRINTSCREEN:
            return VKey::Snapshot;
        case SDLK_INSERT:
            return VKey::Insert;
        case SDLK_DELETE:
            return VKey::Delete;
        case SDLK_LGUI:
            return VKey::LWin;
        case SDLK_RGUI:
            return VKey::RWin;
        case SDLK_APPLICATION:
            return VKey::Apps;
        case SDLK_KP_0:
            return VKey::Numpad0;
        case SDLK_KP_MULTIPLY:
            return VKey::Multiply;
        case SDLK_KP_PLUS:
            return VKey::Add;
        case SDLK_KP_MINUS:
            return VKey::Subtract;
        case SDLK_KP_PERIOD:
            return VKey::Decimal;
        case SDLK_KP_DIVIDE:
            return VKey::Divide;
        case SDLK_NUMLOCKCLEAR:
            return VKey::NumLock;
        case SDLK_SCROLLLOCK:
            return VKey::Scroll;
        case SDLK_SEMICOLON:
            return VKey::OemSemicolon;
        case SDLK_EQUALS:
            return VKey::OemPlus;
        case SDLK_COMMA:
            return VKey::OemComma;
        case SDLK_MINUS:
            return VKey::OemMinus;
        case SDLK_PERIOD:
            return VKey::OemPeriod;
        case SDLK_SLASH:
            return VKey::OemSlash;
        case SDLK_BACKQUOTE:
            return VKey::OemTilde;
        case SDLK_LEFTBRACKET:
            return VKey::OemOpen;
        case SDLK_BACKSLASH:
            return VKey::OemBackslash;
        case SDLK_RIGHTBRACKET:
            return VKey::OemClose;
        case SDLK_QUOTE:
            return VKey::OemQuote;
        default:
            return 0;
    }
}

// Counting starts again from now, so the first message is due a whole interval after this call. An
// interval of 0 turns the timer off.
void Events::SetTimer(uint32_t intervalMs) {
    mTimerInterval = intervalMs;
    mLastTimer = TickCount();
}

// A hint for Poll that runs out by age: once mQuietSince is kPumpGap old, it no longer holds back
// a pump, though mQuiet stays set.
void Events::NothingArrived() {
    mQuiet = true;
    mQuietSince = TickCount();
}

void Events::Add(std::vector<DeferredMessage>& out, uint32_t message, uint64_t wParam, int64_t lParam) {
    out.push_back({mWindow, message, wParam, lParam});
}

// Appends to out without clearing it. One reading of the clock serves the whole call, so the pump,
// the monitor check and the timer agree on the time.
void Events::Poll(std::vector<DeferredMessage>& out) {
    const uint32_t now = TickCount();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        // One pump, then what is queued: polling event by event would pump
        // (and mark the queue) on every call. The loop drains before every
        // update, and runs several updates in a row when it wakes: the system
        // is asked once a wake-up (each ask reads the window system's
        // connection), later drains take what is queued. Input that arrives
        // meanwhile ends the loop's next wait, which pumps again (PumpNext).
        // A wait that ended with nothing arriving leaves nothing to ask for
        // in the window system: the wake-up after it asks only now and then.
        bool ask = !mPumped || now - mLastPump >= kPumpGap;
        // Even when a pump is due, it is put off while the quiet is fresh, but only until the last
        // pump is kQuietPumpGap old; without that limit, repeated quiet reports could hold it back
        // for good.
        if (ask && mQuiet && now - mQuietSince < kPumpGap && now - mLastPump < kQuietPumpGap) ask = false;
        if (ask) {
            SDL_PumpEvents();
            mLastPump = now;
        }
        mPumped = true;
        SDL_Event event;
        bool arrived = false;
        // Takes one event at a time without pumping. An error gives a negative count and ends the
        // loop just as an empty queue does.
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            // The input that wakes a powered-down monitor comes after the
            // change of its power.
            if (!arrived && ask) WatchMonitorPower(out, now, !mInputBefore);
            arrived = true;
            Translate(event, out);
        }
        if (ask) {
            // Nothing came, so this is the routine check, which the gap between checks may skip.
            if (!arrived) WatchMonitorPower(out, now, false);
            // Only a drain that pumped counts here. One that just emptied the queue says nothing
            // about idleness, and recording it would make the next input look like the first after
            // a pause.
            mInputBefore = arrived;
        }
    }
    if (mTimerInterval > 0) {
        if (now - mLastTimer >= mTimerInterval) {
            // Counting from now rather than adding the interval merges missed ticks. With an
            // interval of 50 and a poll 130 after the last tick, one message is sent and the next
            // is due 50 after this poll.
            mLastTimer = now;
            Add(out, Msg::Timer, 100, 0);
        }
    }
}

// Sends a message only when the level differs from the last one known. firstInput passes over the
// gap between checks, because input after a pause may be what woke the monitor and its message has
// to come first. One failed query ends the checks, so a system that cannot answer is not asked
// again and again.
void Events::WatchMonitorPower(std::vector<DeferredMessage>& out, uint32_t now, bool firstInput) {
    if (mMonitorUnknown || (!firstInput && now - mLastMonitorCheck < kMonitorCheckGap)) return;
    mLastMonitorCheck = now;
    SystemSaver::MonitorLevel level;
    if (!SystemSaver::QueryMonitor(level)) {
        mMonitorUnknown = true;
        return;
    }
    if (level == mMonitorLevel) return;
    mMonitorLevel = level;
    // As the system command's argument: -1 powered, 1 low power, 2 off.
    int64_t power = level == SystemSaver::MonitorLevel::On ? -1 : level == SystemSaver::MonitorLevel::Off ? 2 : 1;
    Add(out, Msg::SysCommand, SysCmd::MonitorPower, power);
}

// One event may give no message, one or several: a key press can add a character, and a text event
// gives one message for each character it can express.
void Events::Translate(const SDL_Event& e, std::vector<DeferredMessage>& out) {
    switch (e.type) {
        case SDL_QUIT:
            Add(out, Msg::EndSession, 1, 0);
            break;
        case SDL_WINDOWEVENT: {
            const SDL_WindowEvent& w = e.window;
            switch (w.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Add(out, Msg::ActivateApp, 1, 0);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Add(out, Msg::ActivateApp, 0, 0);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Add(out, Msg::Size, SizeKind::Minimized, 0);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    Add(out, Msg::Size, SizeKind::Restored, 0);
                    break;
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Add(out, Msg::Size, SizeKind::Maximized, 0);
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    Add(out, Msg::Move, 0, PackPoint(w.data1, w.data2));
                    break;
                // SDL sends this for every change of size, whether the user or the program made
                // it. The lParam holds the new width and height packed like a point, not the
                // pointer to a structure that Windows passes.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    Add(out, Msg::WindowPosChanged, 0, PackPoint(w.data1, w.data2));
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    Add(out, Msg::Close, 0, 0);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    Add(out, Msg::Paint, 0, 0);
                    break;
                // Entering and leaving only set the flag; no message goes out.
                case SDL_WINDOWEVENT_ENTER:
                    mMouseInside = true;
                    break;
                case SDL_WINDOWEVENT_LEAVE:
                    mMouseInside = false;
                    break;
                default:
                    break;
            }
            break;
        }
        // The wParam is the same for all three events and the lParam stays 0, so a receiver learns
        // that something changed but not the new size.
        case SDL_DISPLAYEVENT:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            Add(out, Msg::DisplayChange, 32, 0);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            uint32_t vk = KeyFromSdl(e.key.keysym.sym);
            // Only the key message is lost; text typed with such a key still arrives as
            // SDL_TEXTINPUT.
            if (vk == 0) break;
            bool down = e.type == SDL_KEYDOWN;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            bool ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            // Alt itself is named because its own release no longer reports Alt as held and would
            // otherwise go out as a plain key up. F10 counts as a system key on Windows even
            // without Alt.
            bool sys = alt || vk == VKey::Menu || vk == VKey::F10;
            uint32_t message =
                down ? (sys ? Msg::SysKeyDown : Msg::KeyDown) : (sys ? Msg::SysKeyUp : Msg::KeyUp);
            // Repeat count 1; bit 29 Alt held; bit 30 previous state; bit 31 released.
            int64_t lParam = 1 | (int64_t(e.key.keysym.scancode & 0xFF) << 16);
            if (alt) lParam |= int64_t(1) << 29;
            if (!down || e.key.repeat) lParam |= int64_t(1) << 30;
            if (!down) lParam |= int64_t(1) << 31;
            Add(out, message, vk, lParam);
            if (!down) break;
            // SDL sends no text for these keys, so their characters are made here, right after the
            // key down. Ctrl+C gives 'C' - 'A' + 1 = 3. Letters with Alt held as well are left
            // out, since AltGr may report itself as Ctrl and Alt and type a character of its own.
            int ch = 0;
            if (vk == VKey::Back)
                ch = 8;
            else if (vk == VKey::Tab)
                ch = 9;
            else if (vk == VKey::Return)
                ch = 13;
            else if (vk == VKey::Escape)
                ch = 27;
            else if (ctrl && !alt && vk >= 'A' && vk <= 'Z')
                ch = int(vk - 'A' + 1);
            if (ch) Add(out, alt ? Msg::SysChar : Msg::Char, uint64_t(ch), lParam);
            break;
        }
        case SDL_TEXTINPUT: {
            bool alt = (SDL_GetModState() & KMOD_ALT) != 0;
            std::string_view text(e.text.text);
            size_t pos = 0;
            char32_t cp = 0;
            while (pos < text.size()) {
                // A failed decode must still move pos forward, or this loop would not end.
                if (!TextCodec::DecodeUtf8(text, pos, cp)) continue;
                int byte = TextCodec::CodePointToCp1252(cp);
                // No byte for it, or a control character (those come from keys).
                if (byte < 0x20) continue;
                // The euro sign, U+20AC, goes out as the byte 0x80. A text event names no key, so
                // lParam is only the repeat count of 1.
                Add(out, alt ? Msg::SysChar : Msg::Char, uint64_t(byte), 1);
            }
            break;
        }
        case SDL_MOUSEMOTION:
            // Remembered for SDL_MOUSEWHEEL below.
            mMouseX = e.motion.x;
            mMouseY = e.motion.y;
            Add(out, Msg::MouseMove, MouseKeyState(e.motion.state), PackPoint(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = e.button;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // SDL goes on counting quick clicks, so every second one is the double: clicks of 1,
            // 2, 3 and 4 give down, double, down, double.
            bool doubled = b.clicks > 0 && b.clicks % 2 == 0;
            uint32_t message = 0;
            if (b.button == SDL_BUTTON_LEFT)
                message = down ? (doubled ? Msg::LButtonDblClk : Msg::LButtonDown) : Msg::LButtonUp;
            else if (b.button == SDL_BUTTON_RIGHT)
                message = down ? (doubled ? Msg::RButtonDblClk : Msg::RButtonDown) : Msg::RButtonUp;
            else if (b.button == SDL_BUTTON_MIDDLE)
                message = down ? Msg::MButtonDown : Msg::MButtonUp;
            // Other buttons, such as the side ones, have no message and leave the kept place as it
            // was.
            if (message == 0) break;
            mMouseX = b.x;
            mMouseY = b.y;
            // A button event does not say which other buttons are held, so SDL is asked for the
            // mask.
            Add(out, message, MouseKeyState(SDL_GetMouseState(nullptr, nullptr)), PackPoint(b.x, b.y));
            break;
        }
        case SDL_MOUSEWHEEL: {
            int y = e.wheel.y;
            // SDL marks a reversed scrolling direction instead of undoing it; turning the sign
            // here makes both settings give the same sense.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            // A purely sideways turn has no vertical step and sends nothing.
            if (y == 0) break;
            // Windows counts 120 for a notch, in a signed 16-bit field. From 274 notches, 32880,
            // the value would wrap to the opposite direction, hence the limits.
            int delta = y * 120;
            if (delta > 32767) delta = 32767;
            if (delta < -32768) delta = -32768;
            // The delta goes into the high word through uint16_t, so that a negative one does not
            // spread into the bits above: one notch down is -120, or 0xFF88, and gives 0xFF880000.
            // The low word, where Windows has the key state, stays 0. The place is the last one
            // seen in a motion or button event, in window coordinates.
            Add(out, Msg::MouseWheel, uint64_t(uint16_t(int16_t(delta))) << 16, PackPoint(mMouseX, mMouseY));
            break;
        }
        default:
            break;
    }
}

}  // namespace Tovi::Platform
