// The level editor in the game: the real application with a board on a level of the built content,
// keys and the mouse sent as the system's events through the window's message path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/editor/EditorWidget.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/editor/MyEdit.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/Vector2.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/FileDialog.h"
#include "tovi/platform/ManualClock.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/platform/sdl/Events.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/widgets/WidgetTestSupport.h"

using namespace Tovi;

namespace {

// The build supplies the folder of the built content. The window number is made up: the
// application and the event translator are given the same one, and no real window is opened. The
// level is named relative to the content folder, and the board's levelPath is compared with it in
// that form.
const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;
constexpr uint32_t kWindow = 7;
constexpr const char* kLevel = "levels/meadow_1.dat";

// The game with its questions answered by the test (the question itself is the framework's, tested
// on its own) and its window's messages taken from the test.
class EditorApp : public GlintmoorApp {
public:
    // The application must believe that its window has the focus, because the editor's timed
    // autosave waits while it does not.
    EditorApp() {
        mRegistryKey = "Test\\Editor";
        mMainWindowHandle = kWindow;
        mHasFocus = true;
    }
    ~EditorApp() override {
        for (int i = 0; i < 10; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
    }
    // Records the question and answers at once, so no box blocks the test. The answer is Yes (6)
    // until a test changes it; the saving test uses 7 for No.
    int MessageBoxNarrow(const std::string& text, const std::string&, int) override {
        asked.push_back(text);
        return answer;
    }
    // A board shown at once (no slide), as the game shows it once it has slid in.
    Board* ShowTestBoard() {
        // The board is given its bounds before it joins the widget tree, and then the focus,
        // without which the keys the tests send would not reach it or its editor.
        mBoard = new Board(this);
        mBoard->SetBounds(0, 0, mWidth, mHeight);
        mWidgetManager->AttachChild(mBoard);
        mWidgetManager->GiveFocus(mBoard);
        return mBoard;
    }
    void SetDeveloperKeys(bool on) { mDebugKeysEnabled = on; }
    // What the board notes for scripted runs, kept.
    void LogForTests(const std::string& line) override { notes.push_back(line); }
    // Counts the notes that begin with "Level started": rfind with position 0 can match only at
    // the very start, so the words further along a line do not count. A test clears the notes
    // first to count from a given moment.
    int LevelsStarted() const {
        return int(std::count_if(notes.begin(), notes.end(), [](const std::string& note) {
            return note.rfind("Level started", 0) == 0;
        }));
    }
    std::vector<std::string> notes;

    ZuboTest::ScopedTestFonts fonts;
    std::vector<std::string> asked;
    int answer = 6;  // Yes
};

// The cases of a table reach the fixture from lambdas: its members are public.
class EditorInTheGame : public ::testing::Test {
public:
    // The folders, the clock and the file dialog's hook are global, so they are put in place
    // before the application is built and can look at them. The level is loaded before the editor
    // opens over it. The pointer ends at screen point (300, 300), where later cases expect a
    // pasted or placed object.
    void SetUp() override {
        config = std::make_unique<ZuboTest::TempDir>();
        userDir = std::make_unique<ZuboTest::TempDir>();
        setenv("ZUBO_CONFIG_DIR", config->Path().c_str(), 1);
        Platform::Paths::SetUserDir(User());
        Platform::Paths::SetContentDir(kContent);
        Platform::Clock::Install(&clock);
        // Each request is kept for the checks and answered with dialogAnswer; an empty answer
        // counts as Cancel.
        Platform::FileDialog::SetHook([this](const Platform::FileDialog::Request& request, std::string& result) {
            requests.push_back(request);
            result = dialogAnswer;
            return !result.empty();
        });
        GetPlayFieldState().Reset();
        app = std::make_unique<EditorApp>();
        events.SetMainWindow(kWindow);
        board = app->ShowTestBoard();
        ASSERT_TRUE(board->LoadLevel(kLevel));
        board->levelEditor->SetActive(true, true);
        editor = dynamic_cast<LevelEditorWidget*>(board->levelEditor);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(board->IsEditorActive());
        MoveMouse(300, 300);
    }
    // Goes backwards: the application first, while the clock, the folders and the hook it may use
    // still stand, then the global settings, and the folders on disk last. The board and editor
    // pointers are stale from here until SetUp fills them again.
    void TearDown() override {
        app.reset();
        GetPlayFieldState().Reset();
        Platform::FileDialog::SetHook(nullptr);
        Platform::Clock::Install(nullptr);
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
        userDir.reset();
        config.reset();
    }

    // The messages of the system's events, through the window procedure and the queue.
    void Send(const std::vector<SDL_Event>& list) {
        // All events are translated before the application sees the first message. Key and mouse
        // state kept by the translator is therefore that of the whole batch, while the messages
        // still arrive in order.
        std::vector<Platform::DeferredMessage> messages;
        for (const SDL_Event& e : list) events.Translate(e, messages);
        for (const auto& m : messages) app->AppWindowProc(m);
        app->ProcessDeferredMessages(false);
    }
    void MoveMouse(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Send({e});
    }
    // The events between pressing the modifiers ("c" Ctrl, "s" Shift, "a" Alt) and letting them go.
    void WithModifiers(const std::string& mods, const std::function<void(Uint16, std::vector<SDL_Event>&)>& inner) {
        // The modifiers go down one by one and come up in reverse, each event carrying the state
        // after it. For "cs": Ctrl down with Ctrl, Shift down with both, the inner events with
        // both, Shift up with Ctrl, Ctrl up with none.
        std::vector<SDL_Event> list;
        Uint16 mod = 0;
        std::vector<std::pair<SDL_Keycode, Uint16>> held;
        for (char m : mods) {
            // Any letter other than "c" and "s" is taken as Alt, so a mistyped letter in a table
            // would silently press Alt.
            const SDL_Keycode sym = m == 'c' ? SDLK_LCTRL : m == 's' ? SDLK_LSHIFT : SDLK_LALT;
            const Uint16 bit = m == 'c' ? KMOD_LCTRL : m == 's' ? KMOD_LSHIFT : KMOD_LALT;
            mod |= bit;
            list.push_back(KeyEvent(SDL_KEYDOWN, sym, mod));
            held.emplace_back(sym, bit);
        }
        inner(mod, list);
        for (auto it = held.rbegin(); it != held.rend(); ++it) {
            mod &= Uint16(~it->second);
            list.push_back(KeyEvent(SDL_KEYUP, it->first, mod));
        }
        Send(list);
    }
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        return e;
    }
    // A key pressed and let go with the modifiers held, with the text the keyboard types for it
    // (none while Ctrl or Alt is held).
    void Press(const std::string& mods, SDL_Keycode key, const char* text = nullptr) {
        WithModifiers(mods, [&](Uint16 mod, std::vector<SDL_Event>& list) {
            list.push_back(KeyEvent(SDL_KEYDOWN, key, mod));
            // Typed text is an event of its own between key down and key up. The editor tells "b"
            // from "B" by such text, so a row for a letter without Ctrl or Alt has to give it.
            if (text) {
                SDL_Event t{};
                t.type = SDL_TEXTINPUT;
                // The event starts zeroed and one byte less than the buffer is copied, so the text
                // keeps its terminating zero.
                std::strncpy(t.text.text, text, sizeof t.text.text - 1);
                list.push_back(t);
            }
            list.push_back(KeyEvent(SDL_KEYUP, key, mod));
        });
    }
    // A left click at a screen point with the modifiers held.
    void Click(int x, int y, const std::string& mods = "") {
        // The pointer moves before the modifiers go down, so the move itself is a plain one and
        // only the click is modified.
        MoveMouse(x, y);
        WithModifiers(mods, [&](Uint16, std::vector<SDL_Event>& list) {
            for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
                SDL_Event e{};
                e.type = type;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
                e.button.clicks = 1;
                e.button.x = x;
                e.button.y = y;
                list.push_back(e);
            }
        });
    }

    // Field coordinates of the editor for a screen point.
    float FieldX(int sx) const { return editor->FieldX(float(sx)); }
    float FieldY(int sy) const { return editor->FieldY(float(sy)); }
    // Leaves out the objects with type code 7, but keeps those of the base level. Positions in
    // this list therefore need not match those of IndexOf, which goes through the whole of the
    // board's list.
    std::vector<PhysObj*> Objects() const {
        std::vector<PhysObj*> list;
        for (auto& obj : board->objects)
            if (obj->TypeCode() != 7) list.push_back(obj.Get());
        return list;
    }
    int Count() const { return int(Objects().size()); }
    int CountOfType(int type) const {
        int n = 0;
        for (PhysObj* obj : Objects()) n += obj->TypeCode() == type ? 1 : 0;
        return n;
    }
    // The position in the board's full list, or -1 when the object is not there.
    int IndexOf(PhysObj* obj) const {
        int i = 0;
        for (auto& o : board->objects) {
            if (o.Get() == obj) return i;
            ++i;
        }
        return -1;
    }
    // A new peg of the level at a field point, selected (as current when asked).
    Ball* Peg(float x, float y, bool select = true, bool current = true) {
        // The board takes the new ball over through AddObject. The peg info has to be created by
        // SetHasPegInfo before its type can be set.
        auto* ball = new Ball(1);
        ball->SetRadius(10);
        ball->MoveTo(x, y);
        ball->SetHasPegInfo(true);
        ball->pegInfo->pegType = 1;
        board->AddObject(ball);
        if (select) editor->Select(ball, current);
        return ball;
    }
    // A selected object other than the current one; null when there is none.
    PhysObj* OtherSelected() const {
        // With two objects selected this is the one that is not current. With more, it is the
        // first found in the selection's order.
        for (auto& [obj, ref] : editor->selection)
            if (obj != editor->current.Get()) return obj;
        return nullptr;
    }
    // The brick starts from the editor's present brick defaults. Its shape is built after the move
    // and before the board gets it, so that it lies where the brick does.
    Brick* NewBrickAt(float x, float y) {
        Brick* brick = editor->NewDefaultBrick();
        brick->MoveTo(x, y);
        brick->BuildShape();
        board->AddObject(brick);
        return brick;
    }
    const std::filesystem::path& User() const { return userDir->Path(); }
    // The tests read an empty string as "no such file", so one call serves both to look for a save
    // and to compare its bytes.
    std::string Saved(const std::string& path) const { return ZuboTest::ReadBytes(User() / path); }

    std::unique_ptr<ZuboTest::TempDir> config, userDir;
    // Time stands still unless a test advances it, so the editor's minute can be measured to the
    // millisecond.
    Platform::ManualClock clock{1000};
    Platform::Events events;
    std::unique_ptr<EditorApp> app;
    Board* board = nullptr;
    LevelEditorWidget* editor = nullptr;
    std::vector<Platform::FileDialog::Request> requests;
    std::string dialogAnswer;
    // What a case's set-up notes for its check.
    std::vector<Vector2> mark;
};

// Every key of the editor's table, pressed on the keyboard: each runs its command.
TEST_F(EditorInTheGame, EachKeyOfTheTableRunsItsCommand) {
    // A row presses one key on a freshly set up editor: setup prepares the objects, the key goes
    // through the message path, and check looks at the result. The modifiers use the letters of
    // WithModifiers.
    struct Case {
        const char* name;
        const char* mods;
        SDL_Keycode key;
        const char* text;
        std::function<void(EditorInTheGame&)> setup;
        std::function<void(EditorInTheGame&)> check;
    };
    using F = EditorInTheGame;
    auto none = [](F&) {};
    // Two moving pegs, the first current.
    auto twoPegs = [](F& f) {
        // Both pegs end up selected: the second joins the selection without becoming current.
        f.Peg(100, 100);
        f.Peg(160, 100, true, false);
    };
    const Case cases[] = {
        {"Ctrl+A", "c", SDLK_a, nullptr, none, [](F& f) { EXPECT_EQ(f.editor->panelCount, 2); }},
        {"Ctrl+Shift+A", "cs", SDLK_a, nullptr, none, [](F& f) { EXPECT_EQ(f.editor->panelCount, 0); }},
        {"Ctrl+C", "c", SDLK_c, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_FALSE(f.editor->buffers[LevelEditorWidget::kClipboard].empty()); }},
        {"Ctrl+D", "c", SDLK_d, nullptr, [](F& f) { f.editor->SetViewMode(2); },
         [](F& f) {
             // The set-up left view mode 2, so this shows that the key resets the mode as well as
             // turning the overlay on.
             EXPECT_EQ(f.editor->viewMode, 0);
             EXPECT_TRUE(f.editor->infoOverlay);
         }},
        {"Ctrl+E", "c", SDLK_e, nullptr, none, [](F& f) { EXPECT_FALSE(f.board->IsEditorActive()); }},
        {"Ctrl+G", "c", SDLK_g, nullptr, none, [](F& f) { EXPECT_TRUE(f.editor->gridOn); }},
        {"g", "", SDLK_g, "g", none, [](F& f) { EXPECT_TRUE(f.editor->gridOn); }},
        {"G", "s", SDLK_g, "G", none, [](F& f) { EXPECT_TRUE(f.editor->gridOn); }},
        {"Ctrl+L", "c", SDLK_l, nullptr,
         [](F& f) { f.dialogAnswer = (kContent / "levels/beach_2.dat").string(); },
         [](F& f) {
             ASSERT_EQ(f.requests.size(), 1u);
             EXPECT_EQ(f.requests[0].title, "Load Level");
             EXPECT_EQ(f.board->levelPath, (kContent / "levels/beach_2.dat").string());
         }},
        {"Ctrl+Shift+L", "cs", SDLK_l, nullptr, none,
         [](F& f) { EXPECT_EQ(f.board->levelPath, "levels/meadow_2.dat"); }},
        {"Ctrl+M", "c", SDLK_m, nullptr, [](F& f) { f.Peg(100, 100)->editorFlag = true; },
         [](F& f) { EXPECT_FALSE(f.editor->current->editorFlag); }},
        {"Ctrl+N", "c", SDLK_n, nullptr, none,
         [](F& f) {
             EXPECT_EQ(f.app->asked, std::vector<std::string>{"Do you want to clear the level?"});
             // The level's own objects go; the base level's stay under it.
             const std::vector<PhysObj*> left = f.Objects();
             // Without this check the next one would pass on an empty list, since all_of is true
             // when there is nothing to test.
             EXPECT_FALSE(left.empty());
             EXPECT_TRUE(std::all_of(left.begin(), left.end(), [](PhysObj* obj) { return obj->baseObj; }));
         }},
        {"Ctrl+O", "c", SDLK_o, nullptr,
         [](F& f) {
             // The pictures are dropped first, so one found afterwards can only have been read
             // again by the key.
             for (PhysObj* obj : f.Objects())
                 if (obj->background) obj->ReleaseImage();
         },
         [](F& f) {
             int pictures = 0;
             for (PhysObj* obj : f.Objects())
                 if (obj->background) pictures += obj->image ? 1 : 0;
             EXPECT_EQ(pictures, 1);  // the level's picture, read again
         }},
        {"Ctrl+R", "c", SDLK_r, nullptr,
         [](F& f) {
             // Saves 3 and 5 exist, with a gap between them. Ctrl+R opens 5, and Ctrl+Shift+R in
             // the next row opens 3, the other end of the range.
             ASSERT_TRUE(f.editor->SaveLevel("LevelEditor/autosave3.dat"));
             ASSERT_TRUE(f.editor->SaveLevel("LevelEditor/autosave5.dat"));
         },
         [](F& f) {
             EXPECT_EQ(f.app->asked, std::vector<std::string>{"Would you like to inspect AutoSaves?"});
             EXPECT_EQ(f.board->levelPath, "LevelEditor/autosave5.dat");
         }},
        {"Ctrl+Shift+R", "cs", SDLK_r, nullptr,
         [](F& f) {
             ASSERT_TRUE(f.editor->SaveLevel("LevelEditor/autosave3.dat"));
             ASSERT_TRUE(f.editor->SaveLevel("LevelEditor/autosave5.dat"));
         },
         [](F& f) { EXPECT_EQ(f.board->levelPath, "LevelEditor/autosave3.dat"); }},
        {"Ctrl+S", "c", SDLK_s, nullptr, [](F& f) { f.dialogAnswer = (f.User() / "levels/mine").string(); },
         [](F& f) {
             // The answer was given without an extension. ".dat" is added both to the file written
             // and to the path the level carries from then on.
             ASSERT_EQ(f.requests.size(), 1u);
             EXPECT_EQ(f.requests[0].title, "Save Level");
             EXPECT_FALSE(f.Saved("levels/mine.dat").empty());
             EXPECT_EQ(f.board->levelPath, (f.User() / "levels/mine.dat").string());
         }},
        {"Ctrl+T", "c", SDLK_t, nullptr, [](F& f) { f.Peg(100, 100)->SetMoverTick(40); },
         [](F& f) { EXPECT_EQ(f.editor->current->moverTick, 0); }},
        {"t", "", SDLK_t, "t", [](F& f) { f.Peg(100, 100)->SetMoverTick(40); },
         [](F& f) { EXPECT_EQ(f.editor->current->moverTick, 0); }},
        {"Ctrl+V", "c", SDLK_v, nullptr,
         [](F& f) {
             // The selection is emptied after copying, so a current object in the check must be
             // the pasted one. It lands under the pointer, which SetUp left at screen x 300.
             f.Peg(100, 100);
             f.editor->CopyToBuffer(LevelEditorWidget::kClipboard);
             f.editor->DeselectAll();
         },
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             EXPECT_FLOAT_EQ(f.editor->current->X(), f.FieldX(300));
         }},
        {"Ctrl+X", "c", SDLK_x, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) {
             EXPECT_FALSE(f.editor->buffers[LevelEditorWidget::kClipboard].empty());
             EXPECT_TRUE(f.editor->selection.empty());
             for (PhysObj* obj : f.Objects()) EXPECT_FALSE(obj->X() == 100 && obj->Y() == 100);
         }},
        {"Ctrl+Z", "c", SDLK_z, nullptr,
         [](F& f) {
             // The peg is deleted through the editor rather than the board, so that there is a
             // step to undo. Undoing brings it back at x 100 and makes it current again.
             f.Peg(100, 100);
             f.editor->DeleteSelection(true, true);
         },
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             EXPECT_FLOAT_EQ(f.editor->current->X(), 100);
         }},
        {"space", "", SDLK_SPACE, " ", none, [](F& f) { EXPECT_FALSE(f.editor->paused); }},
        {"+", "s", SDLK_EQUALS, "+", none, [](F& f) { EXPECT_FLOAT_EQ(f.editor->viewScale, 2.0f); }},
        {"-", "", SDLK_MINUS, "-", none, [](F& f) { EXPECT_FLOAT_EQ(f.editor->viewScale, 0.75f); }},
        {",", "", SDLK_COMMA, ",", none, [](F& f) { EXPECT_FALSE(f.editor->drawSelection); }},
        {".", "", SDLK_PERIOD, ".", none, [](F& f) { EXPECT_EQ(f.editor->handleDisplay, 0); }},
        {";", "", SDLK_SEMICOLON, ";", none, [](F& f) { EXPECT_TRUE(f.editor->multiPlace); }},
        {"=", "", SDLK_EQUALS, "=", twoPegs,
         [](F& f) {
             EXPECT_EQ(f.app->asked,
                       std::vector<std::string>{"Would you like to distribute movement phase among selected objects?"});
             // The pegs had no movers before, so the Yes to the question must have given one to
             // both.
             for (auto& [obj, ref] : f.editor->selection) EXPECT_TRUE(obj->mover);
         }},
        {"?", "s", SDLK_SLASH, "?", none,
         [](F& f) {
             ASSERT_TRUE(f.editor->keyboardHelp);
             EXPECT_TRUE(f.editor->keyboardHelp->IsShown());
             EXPECT_EQ(f.editor->keyboardHelp->mTitle, "Keyboard Reference");
             EXPECT_GT(f.editor->keyboardHelp->mList->LineCount(), 20);
             // Escape closes it, and the editor has the keys again.
             f.Press("", SDLK_ESCAPE);
             EXPECT_FALSE(f.editor->keyboardHelp->IsShown());
             f.Press("", SDLK_g, "g");
             EXPECT_TRUE(f.editor->gridOn);
         }},
        {"a", "", SDLK_a, "a", none,
         [](F& f) { EXPECT_FALSE(f.Saved("LevelEditor/autosave1.dat").empty()); }},
        {"b", "", SDLK_b, "b", none,
         [](F& f) {
             // A small "b" puts the brick down at once, which leaves placing at 0. The capital in
             // the next row keeps the new brick on the pointer, with placing at 1 and mouse mode
             // 1.
             ASSERT_TRUE(f.editor->current);
             EXPECT_EQ(f.editor->current->TypeCode(), 6);
             EXPECT_EQ(f.editor->placing, 0);
         }},
        {"B", "s", SDLK_b, "B", [](F& f) { f.editor->Select(f.NewBrickAt(200, 200), true); },
         [](F& f) {
             // The brick still being placed is already on the board, so it counts along with the
             // one from the set-up: two in all.
             EXPECT_EQ(f.editor->placing, 1);
             EXPECT_EQ(f.editor->mouseMode, 1);
             EXPECT_EQ(f.CountOfType(6), 2);
         }},
        {"v", "", SDLK_v, "v", [](F& f) { f.editor->Select(f.NewBrickAt(200, 200), true); },
         [](F& f) {
             // "v" copies the selected brick and puts the copy down; "V" below makes the copy too
             // but leaves it on the pointer.
             EXPECT_EQ(f.CountOfType(6), 2);
             EXPECT_EQ(f.editor->placing, 0);
         }},
        {"V", "s", SDLK_v, "V", [](F& f) { f.editor->Select(f.NewBrickAt(200, 200), true); },
         [](F& f) {
             EXPECT_EQ(f.CountOfType(6), 2);
             EXPECT_EQ(f.editor->placing, 1);
         }},
        {"c", "", SDLK_c, "c",
         [](F& f) {
             f.Peg(100, 100);
             // The pointer is moved 10 pixels into the first panel, because the key copies the
             // attribute group of the panel under it.
             const EditorWidget& panel = *f.editor->panels[0];
             f.MoveMouse(panel.mX + 10, panel.mY + 10);
         },
         [](F& f) {
             EXPECT_EQ(f.app->asked, std::vector<std::string>{
                                         "Do you want to copy the current group of attributes to all selected objects?"});
         }},
        {"d", "", SDLK_d, "d", none, [](F& f) { EXPECT_EQ(f.editor->mouseMode, 1); }},
        {"D", "s", SDLK_d, "D", none, [](F& f) { EXPECT_EQ(f.editor->mouseMode, 3); }},
        {"d in a mouse mode", "", SDLK_d, "d", [](F& f) { f.editor->SetMouseMode(4); },
         [](F& f) { EXPECT_EQ(f.editor->mouseMode, 0); }},
        {"e", "", SDLK_e, "e",
         [](F& f) {
             // Two neighbours of a ring, the second moved off its place.
             f.editor->NewBrickRing(false);
             // The ring's 12 bricks are the last of the list, so size - 12 is the first of them
             // and size - 11 its neighbour. The neighbour's place is noted before it is moved by
             // (7, -4), and the key must bring it back there, going by the current brick.
             std::vector<PhysObj*> ring = f.Objects();
             PhysObj* target = ring[ring.size() - 12];
             PhysObj* next = ring[ring.size() - 11];
             f.mark = {Vector2{next->X(), next->Y()}};
             f.editor->DeselectAll();
             f.editor->Select(next, false);
             // Selected last and as current, since the current brick is the one the other is lined
             // up with.
             f.editor->Select(target, true);
             next->OffsetWithMover(7, -4);
         },
         [](F& f) {
             ASSERT_NE(f.OtherSelected(), nullptr);
             EXPECT_NEAR(f.OtherSelected()->X(), f.mark[0].x, 0.01);
             EXPECT_NEAR(f.OtherSelected()->Y(), f.mark[0].y, 0.01);
         }},
        {"f", "", SDLK_f, "f", [](F& f) { f.Peg(100, 100); },
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             // Flipped about its own centre a single peg does not move. The capital flips about
             // (320, 240), which takes y from 100 to 2 * 240 - 100 = 380.
             EXPECT_FLOAT_EQ(f.editor->current->Y(), 100);  // about the object itself
         }},
        {"F", "s", SDLK_f, "F", [](F& f) { f.Peg(100, 100); },
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             EXPECT_FLOAT_EQ(f.editor->current->Y(), 380);  // about (320, 240)
         }},
        {"r", "", SDLK_r, "r", [](F& f) { f.Peg(100, 100); },
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             EXPECT_FLOAT_EQ(f.editor->current->X(), 100);
         }},
        {"R", "s", SDLK_r, "R", [](F& f) { f.Peg(100, 100); },
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             // Mirrored about x 320, 100 becomes 2 * 320 - 100 = 540.
             EXPECT_FLOAT_EQ(f.editor->current->X(), 540);
         }},
        {"h", "", SDLK_h, "h",
         [](F& f) {
             // The peg and the hole are both selected with the hole current, so the key has a peg
             // to link the hole to. The next row starts from a linked hole and undoes the link.
             f.Peg(100, 100);
             auto* hole = new Hole();
             hole->MoveTo(200, 200);
             f.board->AddObject(hole);
             f.editor->Select(hole, true);
         },
         [](F& f) { EXPECT_TRUE(static_cast<Hole*>(f.editor->current.Get())->linked); }},
        {"H", "s", SDLK_h, "H",
         [](F& f) {
             Ball* peg = f.Peg(100, 100);
             auto* hole = new Hole();
             hole->linked.Assign(peg);
             f.board->AddObject(hole);
             f.editor->Select(hole, true);
         },
         [](F& f) { EXPECT_FALSE(static_cast<Hole*>(f.editor->current.Get())->linked); }},
        {"i", "", SDLK_i, "i", none, [](F& f) { EXPECT_EQ(f.editor->mouseMode, 4); }},
        {"I", "s", SDLK_i, "I",
         [](F& f) { f.dialogAnswer = (kContent / "images/levels/meadow_1.jpg").string(); },
         [](F& f) {
             ASSERT_EQ(f.requests.size(), 1u);
             EXPECT_EQ(f.requests[0].title, "Load Image");
             EXPECT_EQ(f.editor->placing, 2);
             ASSERT_TRUE(f.editor->current);
             // The name is kept without its folder and extension.
             EXPECT_EQ(f.editor->current->imageName, "meadow_1");
         }},
        {"j", "", SDLK_j, "j",
         [](F& f) {
             // Both pegs get a mover first, because the link is made between movers: the current
             // peg's becomes the parent of the other's.
             f.Peg(100, 100)->EnsureMover();
             f.Peg(160, 100, true, false)->EnsureMover();
         },
         [](F& f) {
             ASSERT_NE(f.OtherSelected(), nullptr);
             EXPECT_EQ(f.OtherSelected()->mover->parent.Get(), f.editor->current->mover.Get());
         }},
        {"J", "s", SDLK_j, "J",
         [](F& f) {
             Ball* first = f.Peg(100, 100);
             Ball* second = f.Peg(160, 100, true, false);
             first->EnsureMover();
             second->SetParentMover(first);
         },
         [](F& f) {
             for (auto& [obj, ref] : f.editor->selection) EXPECT_FALSE(obj->mover && obj->mover->parent);
         }},
        {"k", "", SDLK_k, "k", none, [](F& f) { EXPECT_TRUE(f.editor->orderMode); }},
        {"l", "", SDLK_l, "l", none,
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             EXPECT_EQ(f.editor->current->shapeKind, PhysObj::kShapeLine);
             EXPECT_EQ(f.editor->placing, 1);
         }},
        {"m", "", SDLK_m, "m", [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_TRUE(f.editor->current->editorFlag); }},
        {"M", "s", SDLK_m, "M", [](F& f) { f.Peg(100, 100)->editorFlag = true; },
         [](F& f) { EXPECT_FALSE(f.editor->current->editorFlag); }},
        {"n", "", SDLK_n, "n",
         [](F& f) {
             // 77 is a radius set only on this brick, so finding it among the defaults shows that
             // it was taken from the selection. The panel is opened on the defaults first, to
             // check that it follows without a further refresh.
             Brick* brick = f.NewBrickAt(200, 200);
             brick->SetRadius(77);
             f.editor->Select(brick, true);
             f.editor->panels[0]->SelectGroup(11);  // "Brick Defaults"
         },
         [](F& f) {
             EXPECT_FLOAT_EQ(f.editor->brickRadius, 77);
             EXPECT_EQ(f.editor->panels[0]->fields[0]->mText, "77");  // the panel shows it at once
         }},
        {"N", "s", SDLK_n, "N",
         [](F& f) {
             Brick* brick = f.NewBrickAt(200, 200);
             brick->SetRadius(66);
             f.editor->Select(brick, true);
         },
         [](F& f) { EXPECT_FLOAT_EQ(f.editor->brickRadius, 66); }},
        {"o", "", SDLK_o, "o", none, [](F&) { EXPECT_EQ(GetPlayFieldState().shapeViewMode, 1); }},
        {"p", "", SDLK_p, "p", none,
         [](F& f) {
             ASSERT_TRUE(f.editor->current);
             EXPECT_EQ(f.editor->current->shapeKind, PhysObj::kShapePoly);
             EXPECT_EQ(f.editor->mouseMode, 2);
         }},
        {"P", "s", SDLK_p, "P",
         [](F& f) {
             Poly* poly = Poly::PolyFromRect(100, 100, 40, 20);
             f.board->AddObject(poly);
             f.editor->Select(poly, true);
             // The corners are copied before the key is pressed. The key must keep their number
             // but change at least one of them.
             f.mark = poly->points;
         },
         [](F& f) {
             const auto& points = static_cast<Poly*>(f.editor->current.Get())->points;
             ASSERT_EQ(points.size(), f.mark.size());
             bool same = true;
             for (size_t i = 0; i < points.size(); ++i)
                 same = same && points[i].x == f.mark[i].x && points[i].y == f.mark[i].y;
             EXPECT_FALSE(same);
         }},
        {"q", "", SDLK_q, "q", none,
         [](F& f) {
             // The ring's 12 bricks come out selected. "q" gives them movers and "Q" in the next
             // row does not.
             EXPECT_EQ(f.editor->selection.size(), 12u);
             for (auto& [obj, ref] : f.editor->selection) EXPECT_TRUE(obj->mover);
         }},
        {"Q", "s", SDLK_q, "Q", none,
         [](F& f) {
             EXPECT_EQ(f.editor->selection.size(), 12u);
             for (auto& [obj, ref] : f.editor->selection) EXPECT_FALSE(obj->mover);
         }},
        {"s", "", SDLK_s, "s", none, [](F& f) { EXPECT_TRUE(f.editor->singleSelection); }},
        {"S", "s", SDLK_s, "S", none, [](F& f) { EXPECT_TRUE(f.editor->singleSelection); }},
        {"u", "", SDLK_u, "u", none, [](F& f) { EXPECT_EQ(f.editor->viewMode, 1); }},
        {"U", "s", SDLK_u, "U", none, [](F& f) { EXPECT_EQ(f.editor->viewMode, 3); }},
        {"z", "", SDLK_z, "z", [](F& f) { f.editor->Select(f.Objects().front(), true); },
         [](F& f) { EXPECT_EQ(f.IndexOf(f.editor->current.Get()), int(f.board->objects.size()) - 1); }},
        {"Z", "s", SDLK_z, "Z", [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_EQ(f.IndexOf(f.editor->current.Get()), 0); }},
        // The keys of the keyboard itself.
        {"Alt+E", "a", SDLK_e, nullptr,
         [](F& f) { ASSERT_TRUE(f.editor->SaveLevel(LevelEditorWidget::kEditLevel)); },
         [](F& f) { EXPECT_EQ(f.board->levelPath, LevelEditorWidget::kEditLevel); }},
        {"5", "", SDLK_5, "5",
         [](F& f) {
             // Buffer 5 is filled and the selection emptied, so the key has to fetch the peg from
             // the buffer. While a buffer's objects are being placed, placing holds its number
             // negated, here -5.
             f.Peg(100, 100);
             f.editor->CopyToBuffer(5);
             f.editor->DeselectAll();
         },
         [](F& f) { EXPECT_EQ(f.editor->placing, -5); }},
        {"Ctrl+5", "c", SDLK_5, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_FALSE(f.Saved("LevelEditor/buffer5.dat").empty()); }},
        {"Alt+Left", "a", SDLK_LEFT, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_FLOAT_EQ(f.editor->current->X(), 99); }},
        {"Ctrl+Alt+Right", "ca", SDLK_RIGHT, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_FLOAT_EQ(f.editor->current->X(), 105); }},
        {"Shift+Alt+Up", "sa", SDLK_UP, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_FLOAT_EQ(f.editor->current->Y(), 80); }},
        {"Ctrl+Shift+Alt+Down", "csa", SDLK_DOWN, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) { EXPECT_FLOAT_EQ(f.editor->current->Y(), 150); }},
        {"Alt+Z", "a", SDLK_z, nullptr,
         [](F& f) {
             // The current object is the first and the peg the last. Alt+Z must bring the peg to
             // just after the current object, and Shift+Alt+Z in the next row to just before it.
             f.editor->Select(f.Objects().front(), true);
             f.Peg(100, 100, true, false);
         },
         [](F& f) {
             const int at = f.IndexOf(f.editor->current.Get());
             EXPECT_EQ(f.IndexOf(f.OtherSelected()), at + 1);
         }},
        {"Shift+Alt+Z", "sa", SDLK_z, nullptr,
         [](F& f) {
             f.editor->Select(f.Objects().front(), true);
             f.Peg(100, 100, true, false);
         },
         [](F& f) {
             const int at = f.IndexOf(f.editor->current.Get());
             EXPECT_EQ(f.IndexOf(f.OtherSelected()), at - 1);
         }},
        {"another key with Alt", "a", SDLK_q, nullptr,
         [](F& f) {
             f.Peg(100, 100);
             f.editor->RefreshPanels();
             // Moved behind the panel's back, which still shows 100. A key that has no command
             // with Alt must still refresh the panels, so the field then reads 123.
             f.editor->current->MoveTo(123, 100);
         },
         [](F& f) { EXPECT_EQ(f.editor->panels[0]->fields[0]->mText, "123"); }},
        {"Enter", "", SDLK_RETURN, nullptr, [](F& f) { f.editor->PlaceNewObject(0); },
         [](F& f) {
             // The object being placed is put down where the pointer is, and stays selected as
             // current.
             EXPECT_EQ(f.editor->placing, 0);
             ASSERT_TRUE(f.editor->current);
             EXPECT_FLOAT_EQ(f.editor->current->X(), f.FieldX(300));
         }},
        {"Escape", "", SDLK_ESCAPE, nullptr,
         [](F& f) {
             // Three states are entered together, so a single Escape must end all of them. The
             // unplaced brick goes too, and as the level has no bricks of its own the count
             // returns to 0.
             f.editor->PlaceNewObject(1);
             f.editor->SetMouseMode(1);
             f.editor->SetOrderMode(true);
         },
         [](F& f) {
             EXPECT_FALSE(f.editor->orderMode);
             EXPECT_EQ(f.editor->placing, 0);
             EXPECT_EQ(f.editor->mouseMode, 0);
             EXPECT_EQ(f.CountOfType(6), 0);
         }},
        {"Page Up", "", SDLK_PAGEUP, nullptr, none,
         [](F& f) {
             EXPECT_EQ(f.editor->placing, 1);
             EXPECT_EQ(f.editor->placeKind, 0);
         }},
        {"Page Down", "", SDLK_PAGEDOWN, nullptr, [](F& f) { f.editor->PlaceNewObject(2); },
         [](F& f) { EXPECT_EQ(f.editor->placeKind, 1); }},
        {"Ctrl+Page Down", "c", SDLK_PAGEDOWN, nullptr, none,
         [](F& f) { EXPECT_EQ(f.editor->panels[0]->groupIndex, 1); }},
        {"Left", "", SDLK_LEFT, nullptr, none, [](F& f) { EXPECT_FLOAT_EQ(f.editor->viewX, -75 - 50); }},
        {"Shift+Left", "s", SDLK_LEFT, nullptr, none,
         [](F& f) { EXPECT_FLOAT_EQ(f.editor->viewX, -75 - 0.1f); }},
        {"Down", "", SDLK_DOWN, nullptr, none, [](F& f) { EXPECT_FLOAT_EQ(f.editor->viewY, -40 + 50); }},
        {"Delete", "", SDLK_DELETE, nullptr, [](F& f) { f.Peg(100, 100); },
         [](F& f) {
             EXPECT_TRUE(f.editor->selection.empty());
             for (PhysObj* obj : f.Objects()) EXPECT_FALSE(obj->X() == 100 && obj->Y() == 100);
         }},
    };
    // The framework has already called SetUp for the first row. The later ones tear down and set
    // up again, so that no object, selection or saved file passes from one row to the next.
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        // The requests belong to the fixture and outlive TearDown, so they are cleared by hand.
        // The questions are cleared only after the set-up, so that just those the key raised are
        // checked.
        requests.clear();
        c.setup(*this);
        app->asked.clear();
        Press(c.mods, c.key, c.text);
        c.check(*this);
    }
}

// A changed level is saved by itself once a minute has passed since the last save, and not
// again until it changes once more.
TEST_F(EditorInTheGame, AChangedLevelIsAutosavedAfterAMinute) {
    auto update = [&] { app->mWidgetManager->RunUpdate(); };
    Press("", SDLK_b, "b");  // a new brick
    ASSERT_TRUE(editor->changed);
    // One millisecond short of the minute nothing may be saved; the next one reaches 60000 and is
    // enough.
    clock.Advance(59999);
    update();
    EXPECT_TRUE(Saved("LevelEditor/autosave1.dat").empty());
    clock.Advance(1);
    update();
    EXPECT_FALSE(Saved("LevelEditor/autosave1.dat").empty());
    EXPECT_FALSE(editor->changed);
    // Another full minute passes without a change, so no second file may appear.
    clock.Advance(60000);
    update();
    EXPECT_TRUE(Saved("LevelEditor/autosave2.dat").empty());
    // Nothing happens while the window does not have the focus.
    Press("", SDLK_b, "b");
    // The level is changed and the minute is over, yet the save waits for the focus. Once that
    // returns, the next update saves without the clock moving on, and under the next number, 2.
    app->mHasFocus = false;
    clock.Advance(60000);
    update();
    EXPECT_TRUE(Saved("LevelEditor/autosave2.dat").empty());
    app->mHasFocus = true;
    update();
    EXPECT_FALSE(Saved("LevelEditor/autosave2.dat").empty());
}

// Ctrl+S asks where to save, offering the level's own name in the levels folder; a name that
// becomes an existing level's (with its ".dat", or a game level the player's copy would hide) is
// saved only on Yes, and the level then carries the new name.
TEST_F(EditorInTheGame, SavingAsksForTheFileAndReplacesALevelOnlyOnYes) {
    Press("", SDLK_b, "b");
    // With an empty answer the hook reports Cancel. The request is still recorded, so what the
    // dialog would have offered can be checked.
    dialogAnswer.clear();  // cancelled
    Press("c", SDLK_s);
    ASSERT_EQ(requests.size(), 1u);
    const Platform::FileDialog::Request& request = requests[0];
    EXPECT_TRUE(request.save);
    EXPECT_TRUE(request.overwritePrompt);
    EXPECT_EQ(request.title, "Save Level");
    EXPECT_EQ(request.fileName, "meadow_1.dat");
    EXPECT_EQ(request.directory, "levels");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].first, "*.dat");
    // A cancelled save leaves the level marked as changed and under its old name, so nothing is
    // lost and the autosave still applies.
    EXPECT_TRUE(editor->changed);
    EXPECT_EQ(board->levelPath, kLevel);

    // The rows build on each other and must keep their order: the third writes the player's
    // meadow_1.dat, which the fourth then finds and must not replace. Answer 6 is Yes and 7 is No.
    struct Case {
        const char* answer;
        const char* file;
        int yesOrNo;
        bool asked, written;
    } cases[] = {
        // The game's level, which the player's copy would hide: No, then named whole, then Yes.
        {"levels/meadow_1", "levels/meadow_1.dat", 7, true, false},
        {"levels/meadow_1.dat", "levels/meadow_1.dat", 7, true, false},
        {"levels/meadow_1", "levels/meadow_1.dat", 6, true, true},
        // Now the player's own file; the system dialog asked about neither name.
        {"levels/meadow_1", "levels/meadow_1.dat", 7, true, false},
        // A new name: no question.
        {"levels/another", "levels/another.dat", 7, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // When the file is already there, only its bytes tell whether it was written again. A
        // brick added before every save makes a new version differ from the old one.
        const std::string before = Saved(c.file);
        dialogAnswer = (User() / c.answer).string();
        app->asked.clear();
        app->answer = c.yesOrNo;
        Press("", SDLK_b, "b");  // a change to save
        Press("c", SDLK_s);
        ASSERT_EQ(app->asked.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(app->asked[0], "meadow_1.dat already exists.\nDo you want to replace it?");
        }
        EXPECT_EQ(!Saved(c.file).empty() && Saved(c.file) != before, c.written);
        // A refused save keeps the level marked as changed; a written one clears the mark.
        EXPECT_EQ(editor->changed, !c.written);
        if (c.written) {
            EXPECT_EQ(board->levelPath, (User() / c.file).string());
        }
    }
}

// A level made from the level picker's, saved under a new name (its picture given by that name)
// and opened again, stands on the base level with its picture; played after the editor closes it
// has the picker's colours and plays shot for shot as the picker's level.
TEST_F(EditorInTheGame, ALevelSavedUnderANewNameOpensAndPlaysAsThePickersLevel) {
    dialogAnswer = (User() / "levels/mine").string();
    Press("c", SDLK_s);
    ASSERT_FALSE(Saved("levels/mine.dat").empty());
    // The picture is found by the level's name, so a copy called "mine" has to be there before the
    // level is opened again.
    std::filesystem::copy_file(kContent / "levels/meadow_1.jpg", User() / "levels/mine.jpg");
    dialogAnswer = (User() / "levels/mine.dat").string();
    // The notes are cleared so that the count below covers the loading alone. While the editor is
    // open, loading must not begin the level; that waits until the editor closes.
    app->notes.clear();
    Press("c", SDLK_l);
    ASSERT_EQ(board->levelPath, dialogAnswer);
    EXPECT_EQ(board->gameMode, 0);
    EXPECT_EQ(app->LevelsStarted(), 0) << "begun as the editor leaves it";

    // The picker's level, on a board of its own, from the same random numbers as the level that
    // is played below.
    Board picker(app.get());
    SeedRandom(11);
    ASSERT_TRUE(picker.LoadLevel(kLevel));
    // Both boards draw from the application's one picture cache, which a load empties: the
    // editor's board takes its pictures again before it draws (the picker's board is only
    // stepped from here on, never drawn).
    board->RefreshObjects(false);
    // Closing the editor begins the level and draws random numbers. The same seed, set again right
    // before it, makes those the numbers the picker's level began with.
    SeedRandom(11);
    app->notes.clear();
    Press("c", SDLK_e);  // the editor closes and the level begins, once
    ASSERT_FALSE(board->IsEditorActive());
    EXPECT_EQ(app->LevelsStarted(), 1);

    // Turns a board into one line per object, in the board's order, so that a difference can be
    // read in the failure. Coordinates are cut to whole numbers: an object of type 6 at (120.7,
    // 88.2) from the base level gives "6 120,88 base".
    auto layout = [](Board& b) {
        std::vector<std::string> list;
        for (auto& obj : b.objects) {
            if (obj->TypeCode() == 7) continue;
            std::string line = std::to_string(obj->TypeCode()) + " " + std::to_string(int(obj->X())) + "," +
                               std::to_string(int(obj->Y())) + (obj->baseObj ? " base" : "");
            if (obj->pegInfo) line += " peg " + std::to_string(obj->pegInfo->pegType);
            if (obj->background) line += " picture " + std::to_string(obj->image != nullptr);
            list.push_back(line);
        }
        return list;
    };
    EXPECT_EQ(layout(*board), layout(picker));
    EXPECT_EQ(board->logicMgr->orangePegs.size(), picker.logicMgr->orangePegs.size());
    // Two boards without orange pegs would also agree, so the number must be above 0.
    EXPECT_GT(board->logicMgr->orangePegs.size(), 0u);  // the pegs have their colours
    EXPECT_EQ(board->logicMgr->state, picker.logicMgr->state);

    // One shot at the same angle on both.
    auto shoot = [](Board& b) {
        // Fires one shot from aim to aim and returns the score and the balls left. Every wait is
        // bounded, so a game that gets stuck fails the expectation after it instead of hanging the
        // test.
        LogicMgr& rules = *b.logicMgr;
        for (int i = 0; i < 3000 && rules.state != LogicMgr::kStateAiming; ++i) b.Update();
        EXPECT_EQ(rules.state, LogicMgr::kStateAiming);
        // Down and a little to the right, into the pegs.
        rules.SetAimAngle(4.9f);
        b.gun->SetAimAngle(rules.aimAngle, true);
        rules.fireRequest = true;
        for (int i = 0; i < 3000 && rules.state != LogicMgr::kStateBallInPlay; ++i) b.Update();
        EXPECT_EQ(rules.state, LogicMgr::kStateBallInPlay);
        for (int i = 0; i < 20000 && rules.state != LogicMgr::kStateAiming; ++i) b.Update();
        EXPECT_EQ(rules.state, LogicMgr::kStateAiming);
        return std::make_pair(rules.score[0], rules.balls[0]);
    };
    const auto played = shoot(*board);
    // Two shots that hit nothing would also be equal, so the first must have scored.
    EXPECT_GT(played.first, 0);
    EXPECT_EQ(played, shoot(picker));
}

// Ctrl+L in play asks for a level and plays it outside the game's modes; turned down, the game
// goes on as it was.
TEST_F(EditorInTheGame, CtrlLInPlayAsksForALevel) {
    board->levelEditor->SetActive(false, false);
    app->SetDeveloperKeys(true);
    // Both modes start at 2, so that the 0 after loading shows that the level is played outside
    // them.
    app->mGameMode = 2;
    board->gameMode = 2;
    dialogAnswer.clear();
    Press("c", SDLK_l);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Load Level");
    EXPECT_FALSE(requests[0].save);
    // After a cancelled dialog the level is the same and the game is running again, not left
    // paused by the question.
    EXPECT_EQ(board->levelPath, kLevel);
    EXPECT_FALSE(board->IsPaused());
    dialogAnswer = (kContent / "levels/snow_3.dat").string();
    Press("c", SDLK_l);
    EXPECT_EQ(board->levelPath, dialogAnswer);
    EXPECT_EQ(board->gameMode, 0);
    EXPECT_EQ(app->GameMode(), 0);
    EXPECT_FALSE(board->IsPaused());
}

// Ctrl+T: the computer plays the last shot again from where it began, at the angle it chose; T
// shows the computer's paths with the last shot's best trial.
TEST_F(EditorInTheGame, CtrlTReplaysTheComputersLastShotAndTShowsItsPaths) {
    board->levelEditor->SetActive(false, false);
    app->SetDeveloperKeys(true);
    LogicMgr& rules = *board->logicMgr;
    AIMgr& ai = *board->aiMgr;
    // Steps the board alone, for at most 20000 updates, and tells whether the wanted state was
    // reached. It returns at once, without an update, if the game is already in that state.
    auto runUntil = [&](int wanted) {
        for (int i = 0; i < 20000 && rules.state != wanted; ++i) board->Update();
        return rules.state == wanted;
    };
    ASSERT_TRUE(runUntil(LogicMgr::kStateAiming));
    const int scoreBefore = rules.score[0], ballsBefore = rules.balls[0];
    Press("", SDLK_t, "t");  // the computer shoots for the player
    ASSERT_TRUE(runUntil(LogicMgr::kStateBallInPlay));
    ASSERT_TRUE(ai.bestTrial);
    // Copied now, because the trial no longer stands as the best one once the shot has ended.
    const float angle = ai.bestTrial->angle;
    // The computer's hand is off by a hair (a ten-thousandth of a radian either way).
    auto offBy = [&](float a) { return std::fabs(std::remainder(a - angle, 2 * float(M_PI))); };
    EXPECT_LT(offBy(rules.aimAngle), 2e-4);
    ASSERT_TRUE(runUntil(LogicMgr::kStateAiming));
    EXPECT_GT(rules.score[0], scoreBefore);
    EXPECT_FALSE(ai.bestTrial);  // kept as the previous one

    // The shot has ended and the aim has begun: Ctrl+T plays it again all the same. The game is
    // back where the shot began, and the computer shoots it again at once.
    Press("c", SDLK_t);
    // The state alone would prove little, as the game was aiming before the key too. The score and
    // the balls falling back to their values from before the shot show that it was rewound.
    EXPECT_EQ(rules.state, LogicMgr::kStateAiming);
    EXPECT_EQ(rules.score[0], scoreBefore);
    EXPECT_EQ(rules.balls[0], ballsBefore);
    EXPECT_TRUE(ai.runAtOnce);
    ASSERT_TRUE(runUntil(LogicMgr::kStateBallInPlay));
    EXPECT_LT(offBy(rules.aimAngle), 2e-4);
    ASSERT_TRUE(runUntil(LogicMgr::kStateAiming));
    EXPECT_GT(rules.score[0], scoreBefore);

    // The capital comes from the typed text alone, with no Shift sent: the same key with "t" made
    // the computer shoot.
    Press("", SDLK_t, "T");
    EXPECT_TRUE(ai.showPath);
    ASSERT_TRUE(ai.bestTrial);
    EXPECT_FLOAT_EQ(ai.bestTrial->angle, angle);
    Press("", SDLK_t, "T");
    EXPECT_FALSE(ai.showPath);
    // Using these keys marks the game as cheated, and switching the display off again does not
    // take the mark back.
    EXPECT_TRUE(board->debugMgr->cheated);
}

// Ctrl+click and Shift+click on empty space keep the selection but leave no object current; a
// plain click there empties the selection.
TEST_F(EditorInTheGame, ModifierClicksOnEmptySpaceLeaveNoCurrentObject) {
    for (const char* mods : {"c", "s"}) {
        SCOPED_TRACE(mods);
        editor->DeselectAll();
        // The peg is placed at the field point under screen (300, 200) and not selected, so that
        // the click has to do it. In the second round the first round's peg still lies there, and
        // the click must find the newer one.
        Ball* peg = Peg(FieldX(300), FieldY(200), false);
        Click(300, 200);
        ASSERT_EQ(editor->current.Get(), peg);
        // Makes sure that the next clicks really land on empty space, whatever objects the level
        // has.
        ASSERT_EQ(editor->HitTest(FieldX(100), FieldY(60)), nullptr);  // the field's top corner
        Click(100, 60, mods);
        EXPECT_FALSE(editor->current);
        EXPECT_TRUE(editor->IsSelected(peg));
        // The peg's own mark must agree with the editor's list: still selected, although no object
        // is current.
        EXPECT_EQ(peg->editorSelection, 1);
        Click(100, 60);
        EXPECT_TRUE(editor->selection.empty());
    }
}

}  // namespace
