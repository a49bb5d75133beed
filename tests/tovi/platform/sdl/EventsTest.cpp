/*
 * Checks how Events turns SDL events into DeferredMessage records, first by handing single events
 * to Translate, then by running Poll over SDL's own queue. The helpers build zeroed SDL_Event
 * values and fill in just the fields that matter to a case. The first two tests need no video,
 * while the polling tests start it through ScopedVideo and install a ManualClock, so that time
 * gaps are stepped to the exact millisecond. The installed clock, the SystemSaver hook and SDL's
 * modifier state outlive a single Events object, so a test that sets one resets it in its last
 * lines.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "tovi/platform/sdl/Events.h"
#include "tovi/platform/sdl/SystemSaver.h"
#include "tovi/platform/ManualClock.h"
#include "ScopedVideo.h"

using namespace Tovi::Platform;

namespace {

// The scancode stays 0, so the cases built with this show the translation working from the
// keycode.
SDL_Event Key(uint32_t type, SDL_Keycode sym, uint16_t mod = 0, uint8_t repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// clicks is SDL's count of presses in quick succession: 2 for the second press of a double click,
// 3 for the one after it.
SDL_Event Button(uint32_t type, uint8_t button, uint8_t clicks, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.clicks = clicks;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event is zeroed and the last byte of the array is left alone, so the text stays
    // terminated even when the source fills it; a longer source is cut, possibly inside a UTF-8
    // sequence.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event WindowEvent(uint8_t event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

SDL_Event Wheel(int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = y;
    // With the normal direction a positive y means scrolling away from the user; SDL's flipped
    // direction would reverse the sign.
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// One message a case must produce. lParam is not listed here, as the loop checks it against the
// event's own data where it matters.
struct Expected {
    uint32_t message;
    uint64_t wParam;
};

}  // namespace

TEST(EventsTest, TranslationTable) {
    struct Case {
        const char* name;
        SDL_Event event;
        uint16_t modState;  // keyboard state while text arrives
        std::vector<Expected> expected;
    };
    // The high word holds the signed wheel distance, 120 to a notch. -120 is 0xFF88 in 16 bits,
    // which gives 0xFF880000 here; without the step through uint16_t the sign would spread over
    // the upper bits of the 64-bit value.
    const uint64_t wheelDown = uint64_t(uint16_t(int16_t(-120))) << 16;
    // Expected messages are in order, and an empty list means the event gives none. A key such as
    // Tab brings its control character along, and Ctrl+C gives 3, the letter's place in the
    // alphabet. Alt+D gives no character of its own, since that comes with the text event. In the
    // text case the euro sign becomes the single byte 0x80, and the last character, which has no
    // such byte, is dropped: four characters, three messages.
    std::vector<Case> cases = {
        {"left double click",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 5, 6),
         0,
         {{Msg::LButtonDblClk, 0}}},
        {"left triple click is a press",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 3, 5, 6),
         0,
         {{Msg::LButtonDown, 0}}},
        {"right double click",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 0, 0),
         0,
         {{Msg::RButtonDblClk, 0}}},
        {"quick middle press stays a press",
         Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, 0, 0),
         0,
         {{Msg::MButtonDown, 0}}},
        {"middle release", Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 0, 0), 0, {{Msg::MButtonUp, 0}}},
        {"tab", Key(SDL_KEYDOWN, SDLK_TAB), 0, {{Msg::KeyDown, VKey::Tab}, {Msg::Char, 9}}},
        {"backspace", Key(SDL_KEYDOWN, SDLK_BACKSPACE), 0, {{Msg::KeyDown, VKey::Back}, {Msg::Char, 8}}},
        {"enter", Key(SDL_KEYDOWN, SDLK_RETURN), 0, {{Msg::KeyDown, VKey::Return}, {Msg::Char, 13}}},
        {"escape repeat",
         Key(SDL_KEYDOWN, SDLK_ESCAPE, 0, 1),
         0,
         {{Msg::KeyDown, VKey::Escape}, {Msg::Char, 27}}},
        {"ctrl+c", Key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL), 0, {{Msg::KeyDown, 'C'}, {Msg::Char, 3}}},
        {"alt+d", Key(SDL_KEYDOWN, SDLK_d, KMOD_LALT), 0, {{Msg::SysKeyDown, 0x44}}},
        {"alt itself", Key(SDL_KEYDOWN, SDLK_LALT), 0, {{Msg::SysKeyDown, VKey::Menu}}},
        {"alt released", Key(SDL_KEYUP, SDLK_RALT), 0, {{Msg::SysKeyUp, VKey::Menu}}},
        {"f10", Key(SDL_KEYDOWN, SDLK_F10), 0, {{Msg::SysKeyDown, VKey::F10}}},
        {"f1 up", Key(SDL_KEYUP, SDLK_F1), 0, {{Msg::KeyUp, VKey::F1}}},
        {"shift", Key(SDL_KEYDOWN, SDLK_RSHIFT), 0, {{Msg::KeyDown, VKey::Shift}}},
        {"arrow", Key(SDL_KEYDOWN, SDLK_DOWN), 0, {{Msg::KeyDown, VKey::Down}}},
        {"key without a number", Key(SDL_KEYDOWN, SDLK_AUDIOMUTE), 0, {}},
        {"text as bytes",
         Text("a\xc3\xa9\xe2\x82\xac\xe4\xb8\xad"),
         0,
         {{Msg::Char, 'a'}, {Msg::Char, 0xE9}, {Msg::Char, 0x80}}},
        {"text with alt held", Text("x"), KMOD_LALT, {{Msg::SysChar, 'x'}}},
        {"wheel down", Wheel(-1), 0, {{Msg::MouseWheel, wheelDown}}},
        {"focus lost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), 0, {{Msg::ActivateApp, 0}}},
        {"minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED), 0, {{Msg::Size, SizeKind::Minimized}}},
        {"maximised", WindowEvent(SDL_WINDOWEVENT_MAXIMIZED), 0, {{Msg::Size, SizeKind::Maximized}}},
        {"close button", WindowEvent(SDL_WINDOWEVENT_CLOSE), 0, {{Msg::Close, 0}}},
        {"exposed", WindowEvent(SDL_WINDOWEVENT_EXPOSED), 0, {{Msg::Paint, 0}}},
        {"moved", WindowEvent(SDL_WINDOWEVENT_MOVED, 30, 40), 0, {{Msg::Move, 0}}},
        {"resized", WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1600, 1200), 0, {{Msg::WindowPosChanged, 0}}},
    };
    // No helper builds this type. A quit request ends the session with wParam 1, while the
    // window's close button gives Close.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    cases.push_back({"quit request", quit, 0, {{Msg::EndSession, 1}}});

    Events events;
    events.SetMainWindow(9);
    for (const Case& c : cases) {
        // A text event carries no modifiers, so the state SDL holds decides between Char and
        // SysChar. Setting it for each case also keeps a held Alt from reaching the next one.
        SDL_SetModState(SDL_Keymod(c.modState));
        // Translate appends, so a list shared between cases would carry over earlier messages.
        std::vector<DeferredMessage> out;
        events.Translate(c.event, out);
        // Must stop the test on a mismatch, because the loop below uses out's indexes on the
        // expected list.
        ASSERT_EQ(out.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].window, 9u) << c.name;
            EXPECT_EQ(out[i].message, c.expected[i].message) << c.name;
            // From MouseMove up to, but not including, MouseWheel the wParam is not compared, and
            // neither is that of Move. The wheel's is, as it holds the distance.
            bool mouse = c.expected[i].message >= Msg::MouseMove && c.expected[i].message < Msg::MouseWheel;
            if (c.expected[i].message != Msg::Move && !mouse) {
                EXPECT_EQ(out[i].wParam, c.expected[i].wParam) << c.name;
            }
            // Both messages carry the event's two numbers packed in lParam: 30 and 40 for the
            // move, 1600 and 1200 for the new size.
            if (c.expected[i].message == Msg::Move || c.expected[i].message == Msg::WindowPosChanged) {
                EXPECT_EQ(PointX(out[i].lParam), c.event.window.data1) << c.name;
                EXPECT_EQ(PointY(out[i].lParam), c.event.window.data2) << c.name;
            }
        }
    }
    SDL_SetModState(KMOD_NONE);
}

TEST(EventsTest, MousePositionsAreSignedAndWheelNotchesComeBack) {
    Events events;
    std::vector<DeferredMessage> out;
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // A position left of the window must come back as -3, not as a large positive number.
    motion.motion.x = -3;
    motion.motion.y = 700;
    events.Translate(motion, out);
    events.Translate(Wheel(2), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(PointX(out[0].lParam), -3);
    EXPECT_EQ(PointY(out[0].lParam), 700);
    // Two notches are 240 in the high word. Reading it through int16_t keeps the sign, so the same
    // expression also works for scrolling down.
    EXPECT_EQ(int16_t(uint16_t(out[1].wParam >> 16)) / 120, 2);
    EXPECT_EQ(events.MouseX(), -3);
    // Entering and leaving are read from the flag alone; whatever they add to out is not checked.
    events.Translate(WindowEvent(SDL_WINDOWEVENT_ENTER), out);
    EXPECT_TRUE(events.MouseInside());
    events.Translate(WindowEvent(SDL_WINDOWEVENT_LEAVE), out);
    EXPECT_FALSE(events.MouseInside());
}

TEST(EventsTest, PollTakesPushedEventsAndAddsTimerTicks) {
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    ManualClock clock(5000);
    Clock::Install(&clock);
    Events events;
    events.SetMainWindow(3);
    events.SetTimer(10);
    std::vector<DeferredMessage> out;
    events.Poll(out);  // drop whatever the driver queued itself
    out.clear();

    SDL_Event close = WindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_PushEvent(&close);
    // One millisecond short of the timer's period of 10, so the pushed close event comes alone.
    clock.Advance(9);
    events.Poll(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].message, Msg::Close);
    clock.Advance(1);
    events.Poll(out);
    // out was not cleared: the close message is still first and the tick is added behind it.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].message, Msg::Timer);
    // The clock has not moved, so the tick already given must not come a second time.
    events.Poll(out);
    EXPECT_EQ(out.size(), 2u);
    Clock::Install(nullptr);
}

// The system is asked for events once a wake-up of the loop: a poll within the gap after the last
// ask takes only what is queued, a poll after a wait for input (PumpNext) or after the gap asks
// again; after a quiet wait, now and then. A termination signal reaches SDL's queue only when it
// is asked.
TEST(EventsTest, PollAsksTheSystemAfterAWaitOrOnceTheGapHasPassed) {
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    // A null new action makes this a pure query. The test raises SIGTERM itself, and with the
    // default action that would end the whole test program.
    struct sigaction current{};
    if (sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler == SIG_DFL ||
        current.sa_handler == SIG_IGN)
        GTEST_SKIP() << "SDL handles no termination signal here";
    ManualClock clock(5000);
    Clock::Install(&clock);
    Events events;
    events.SetMainWindow(3);
    std::vector<DeferredMessage> out;
    events.Poll(out);
    out.clear();
    // Calling this is itself a poll, so it can ask the system and start the gap anew; the order of
    // the calls below matters.
    auto ended = [&] {
        out.clear();
        events.Poll(out);
        return std::any_of(out.begin(), out.end(),
                           [](const DeferredMessage& m) { return m.message == Msg::EndSession; });
    };

    raise(SIGTERM);
    clock.Advance(Events::kPumpGap - 1);
    EXPECT_FALSE(ended());
    // The first signal is still waiting, as the poll one millisecond before the gap's end did not
    // ask. This makes the next poll ask without the clock moving.
    events.PumpNext();
    EXPECT_TRUE(ended());

    // The system was asked at this same clock time, so the new signal stays unseen until a full
    // gap has passed.
    raise(SIGTERM);
    EXPECT_FALSE(ended());
    clock.Advance(Events::kPumpGap);
    EXPECT_TRUE(ended());

    // After a wait with nothing arriving, the polls of the wake-up ask only
    // when the system was last asked long enough ago.
    clock.Advance(10);
    events.NothingArrived();
    raise(SIGTERM);
    EXPECT_FALSE(ended());
    clock.Advance(Events::kPumpGap);
    EXPECT_TRUE(ended());
    // The longer gap is over before the quiet wait is reported, so the very next poll asks,
    // without the further advance needed above.
    clock.Advance(Events::kQuietPumpGap);
    events.NothingArrived();
    raise(SIGTERM);
    EXPECT_TRUE(ended());
    Clock::Install(nullptr);
}

// A change of the monitor's power comes as the system command, looked at once a second, and
// before the first input after a quiet pump however soon: the input that wakes a monitor follows
// its powering up. A system that cannot tell gives none.
TEST(EventsTest, TheMonitorsPowerComesAsASystemCommandBeforeTheInputThatWakesIt) {
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    ManualClock clock(5000);
    Clock::Install(&clock);
    using Level = SystemSaver::MonitorLevel;
    Level level = Level::On;
    bool known = true;
    // level and known are captured by reference, so assigning to them below changes what the next
    // look at the monitor finds.
    SystemSaver::SetHook([&](SystemSaver::State& state) {
        state.monitorKnown = known;
        state.monitor = level;
        return true;
    });
    Events events;
    events.SetMainWindow(3);
    std::vector<DeferredMessage> out;
    // Returns just the system commands and mouse moves of one wake-up, in order. A move's lParam
    // is replaced by 0 so that its position need not be matched.
    auto poll = [&](bool move) {
        out.clear();
        if (move) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 10;
            SDL_PushEvent(&e);
        }
        events.PumpNext();
        events.Poll(out);
        std::vector<std::pair<uint32_t, int64_t>> seen;
        for (const DeferredMessage& m : out)
            if (m.message == Msg::SysCommand || m.message == Msg::MouseMove)
                seen.push_back({m.message, m.message == Msg::SysCommand ? m.lParam : 0});
        return seen;
    };
    using Seen = std::vector<std::pair<uint32_t, int64_t>>;
    // The lParam tells the new level: -1 for on, 1 for standby, 2 for off.
    const auto power = [](int64_t lParam) { return std::pair<uint32_t, int64_t>(Msg::SysCommand, lParam); };
    const std::pair<uint32_t, int64_t> move(Msg::MouseMove, 0);

    EXPECT_EQ(poll(false), Seen{});  // powered, as it was
    level = Level::Off;
    clock.Advance(Events::kMonitorCheckGap - 1);
    EXPECT_EQ(poll(false), Seen{});
    clock.Advance(1);
    EXPECT_EQ(poll(false), Seen{power(2)});
    EXPECT_EQ(out[0].wParam, SysCmd::MonitorPower);

    level = Level::On;
    clock.Advance(10);
    // The pump before this one was quiet, so 10 milliseconds are enough for a look, and the
    // command comes ahead of the move.
    EXPECT_EQ(poll(true), (Seen{power(-1), move}));
    level = Level::Standby;
    clock.Advance(10);
    // The pump before this one had input, so standby goes unreported until the full gap has
    // passed.
    EXPECT_EQ(poll(true), Seen{move});  // input goes on: looked at once a second
    clock.Advance(Events::kMonitorCheckGap);
    EXPECT_EQ(poll(false), Seen{power(1)});

    // One look that finds the level unknown ends the looking for the rest of this test, even once
    // known is true again.
    known = false;
    level = Level::Off;
    clock.Advance(Events::kMonitorCheckGap);
    EXPECT_EQ(poll(true), Seen{move});
    known = true;
    clock.Advance(Events::kMonitorCheckGap);
    EXPECT_EQ(poll(false), Seen{}) << "a system that could not tell is not asked again";
    // The hook refers to local variables and the installed clock is one too, so both are taken out
    // before they go.
    SystemSaver::SetHook(nullptr);
    Clock::Install(nullptr);
}
