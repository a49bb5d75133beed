/*
 * Tests the demo system, which records a run's inputs and the outcomes of its file, setting and
 * network operations as a bit stream and feeds them back in a later run. ScriptApp and DemoWidgets
 * log what the program saw, so a recording and its replay can be compared line by line. Other
 * tests build streams or file headers by hand to pin down the format and how bad data is refused.
 * An application has to be marked as recording or playing before the operations under test run.
 * The fixture gives each test temporary folders and collects message boxes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "TestApp.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/online/HTTPTransfer.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/Settings.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/JumpTimeDialog.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/MarkerListDialog.h"
#include "../widgets/WidgetTestSupport.h"

using namespace Tovi::Platform;
using Tovi::Buffer;
using Tovi::HTTPTransfer;
using Tovi::ToviAppBase;
using ZuboTest::ScopedTestFonts;
using ZuboTest::TestApp;

namespace {

// Widgets that log every input with the update count it arrived at. A move
// to where the mouse already is changes nothing and is not logged.
class DemoWidgets : public Tovi::WidgetManager {
public:
    explicit DemoWidgets(Tovi::ToviAppBase* app) : WidgetManager(app), mApp(app) {}
    bool OnMouseMove(int x, int y) override {
        // The test comes before the base class gets the move, while mMouseX and mMouseY still hold
        // the previous position.
        if (x != mMouseX || y != mMouseY) Note("move " + Point(x, y));
        return WidgetManager::OnMouseMove(x, y);
    }
    bool OnMouseDown(int x, int y, int clicks) override {
        Note("down " + Point(x, y) + " " + std::to_string(clicks));
        return WidgetManager::OnMouseDown(x, y, clicks);
    }
    bool OnMouseUp(int x, int y, int clicks) override {
        Note("up " + Point(x, y) + " " + std::to_string(clicks));
        return WidgetManager::OnMouseUp(x, y, clicks);
    }
    bool OnKeyPressed(int key) override {
        Note("key " + std::to_string(key));
        return WidgetManager::OnKeyPressed(key);
    }
    bool OnKeyReleased(int key) override {
        Note("keyup " + std::to_string(key));
        return WidgetManager::OnKeyReleased(key);
    }
    bool OnChar(char ch) override {
        // The cast shows 0xE9 as 233; where char is signed it would otherwise print as -23.
        Note("char " + std::to_string(uint8_t(ch)));
        return true;
    }
    void OnWheel(int notches) override { Note("wheel " + std::to_string(notches)); }
    void OnAppActivated() override {
        Note("activated");
        WidgetManager::OnAppActivated();
    }
    void OnAppDeactivated() override {
        Note("deactivated");
        WidgetManager::OnAppDeactivated();
    }

    std::vector<std::string> log;

private:
    Tovi::ToviAppBase* mApp;
    static std::string Point(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    // The update count is read at the moment of the call, so an input replayed one update early or
    // late changes the log even if its content is right.
    void Note(const std::string& s) { log.push_back("u" + std::to_string(mApp->mUpdateCount) + " " + s); }
};

// A test application whose updates draw random numbers, read, test and write
// files, read a setting and pass a value through the demo, logging what each
// update saw.
class ScriptApp : public TestApp {
public:
    explicit ScriptApp(ManualClock& c) : TestApp(c) {
        // The manager that TestApp created is replaced, and widgets, which pointed to it, is
        // cleared so that no stale pointer remains.
        delete mWidgetManager;
        widgets = nullptr;
        demoWidgets = new DemoWidgets(this);
        mWidgetManager = demoWidgets;
        mRegistryKey = "Ombrix\\DemoTest";
        mDemoFileName = "run.dmo";
        // Loading finishes during the run, which the demo records too.
        mLoadingCompletionHandled = false;
        // TestApp had marked the completion as handled; with both flags set this way it is still
        // to come when the loop starts.
        mLoadingFinished = true;
    }
    // Each operation is tied to a fixed update count, so recording and replay ask for the same
    // things in the same order. A replay that asked in another order would meet the wrong record.
    // The call goes straight to ToviAppBase and so leaves TestApp's trace alone.
    void UpdateApp() override {
        ToviAppBase::UpdateApp();
        int u = mUpdateCount;
        std::string line = "u" + std::to_string(u);
        // A draw every seventh update makes a wrong seed, or one draw too many elsewhere, visible
        // in all later lines.
        if (u % 7 == 0) line += " rand " + std::to_string(Tovi::RandomInt());
        if (u == 12 || u == 60) {
            Buffer b;
            // The first name differs from the file on disk in its slash and its capital letter;
            // the second has no file, so a failed read is recorded too.
            bool ok = ReadBufferFromFile(u == 12 ? "levels\\One.txt" : "missing.txt", b);
            line += " read " + std::to_string(ok) + " " +
                    std::string(reinterpret_cast<const char*>(b.Data()), b.ByteLength());
        }
        if (u == 13) line += " exists " + std::to_string(FileExists("levels/two.txt"));
        if (u == 20) {
            // A copy is synchronised, so liveValue keeps what the test set. The recording stores
            // 42, and a replay that starts with 7 has to come out with 42.
            int32_t v = liveValue;
            SyncDemoInt(v);
            line += " sync " + std::to_string(v);
        }
        if (u == 25) line += " write " + std::to_string(WriteBytesToFile("saves/slot.dat", "abc", 3));
        if (u == 26) {
            std::string name;
            line += " setting " + std::to_string(RegistryReadString("Name", name)) + " " + name;
        }
        state.push_back(line);
    }

    // The same object as mWidgetManager, kept under its own type so that tests can reach the log.
    DemoWidgets* demoWidgets;
    int32_t liveValue = 0;
    std::vector<std::string> state;
};

struct Input {
    // The earliest update count at which the input is sent. Tables must be sorted by it, since
    // RunScript looks only at the next entry.
    int update;
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
};

// Runs the loop, sending each input once its update count is reached, until
// the run quits.
void RunScript(ScriptApp& app, const std::vector<Input>& inputs) {
    size_t next = 0;
    // The step limit turns a run that never quits into a failed check instead of a hang.
    for (int step = 0; step < 100000 && !app.mQuit; ++step) {
        // One loop step may pass more than one update, hence >= and not ==. Inputs with the same
        // count go out together, in table order.
        while (next < inputs.size() && app.mUpdateCount >= inputs[next].update) {
            const Input& in = inputs[next++];
            app.Send(in.message, in.wParam, in.lParam);
        }
        app.LoopStep(nullptr);
    }
}

// Replaces the four bytes at an offset with a little-endian value.
void Patch32(std::string& bytes, size_t at, uint32_t v) {
    // The lowest byte comes first: 0xFFFFFFF0 is stored as F0 FF FF FF. The caller must make sure
    // that four bytes exist at the offset.
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(v >> (8 * i));
}

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        MessageBox::SetHandler(
            [this](const std::string& text, const std::string&, MessageBox::Icon, MessageBox::Buttons) {
                boxes.push_back(text);
                return MessageBox::kOk;
            });
    }
    // Both hooks are global. The handler captures this fixture, and a fault hook left behind would
    // make file writes fail in later tests.
    void TearDown() override {
        MessageBox::SetHandler(nullptr);
        Files::SetFaultHook(nullptr);
    }
    ZuboTest::TempDir config;
    ZuboTest::ScopedRoots roots;
    std::vector<std::string> boxes;
};

}  // namespace

TEST_F(DemoTest, RecordedRunReplaysTheSameUpdatesInputsAndOutcomes) {
    using Tovi::Platform::PackPoint;
    // Points are window points. The mapping set below takes off the 80-pixel bar and halves the
    // rest: 372,68 becomes 146,34 and -20,-10 becomes -50,-5. The wheel entry carries -120, one
    // notch backwards, in the high half of wParam. The close at update 90 is what ends both the
    // recording and the replay.
    const std::vector<Input> inputs = {
        {2, Msg::MouseMove, 0, PackPoint(280, 100)},
        {3, Msg::MouseMove, 0, PackPoint(310, 130)},
        {4, Msg::LButtonDown, 0, PackPoint(310, 130)},
        {5, Msg::LButtonUp, 0, PackPoint(310, 130)},
        {6, Msg::MouseMove, 0, PackPoint(372, 68)},
        {8, Msg::RButtonDblClk, 0, PackPoint(372, 68)},
        {9, Msg::RButtonUp, 0, PackPoint(372, 68)},
        {10, Msg::MouseMove, 0, PackPoint(-20, -10)},  // dragged out above and left
        {11, Msg::MouseWheel, uint64_t(uint16_t(int16_t(-120))) << 16, 0},
        {14, Msg::KeyDown, 'A', 0},
        {14, Msg::Char, 'a', 0},
        {14, Msg::KeyUp, 'A', 0},
        {15, Msg::Char, 0xE9, 0},
        // Ctrl+Alt+D switches the developer keys on; F11 then goes to their tools, not the widgets.
        {16, Msg::KeyDown, VKey::Control, 0},
        {16, Msg::KeyDown, VKey::Menu, 0},
        {16, Msg::KeyDown, 'D', 0},
        {16, Msg::KeyUp, 'D', 0},
        {16, Msg::KeyUp, VKey::Menu, 0},
        {16, Msg::KeyUp, VKey::Control, 0},
        {17, Msg::KeyDown, VKey::F1 + 10, 0},
        {17, Msg::KeyUp, VKey::F1 + 10, 0},
        {18, Msg::ActivateApp, 0, 0},
        {19, Msg::ActivateApp, 1, 0},
        {70, Msg::KeyDown, VKey::Space, 0},
        {71, Msg::MButtonDown, 0, PackPoint(80, 0)},
        {71, Msg::MButtonUp, 0, PackPoint(80, 0)},
        {90, Msg::Close, 0, 0},
    };
    Settings().WriteText("SOFTWARE\\Ombrix\\DemoTest", "Name", "Ada");
    roots.user.Write("levels/one.txt", "first");
    roots.user.Write("levels/two.txt", "second");

    std::vector<std::string> recordedState, recordedInput;
    {
        ManualClock clock(1000);
        ScriptApp app(clock);
        // Letterboxed full screen: the widgets see window points halved.
        app.mWidgetManager->SetMouseMapping({0, 0, 640, 480}, {80, 0, 1280, 960});
        app.mRecordingDemo = true;
        // The demo file takes its seed from mRandomSeed, while the generator is seeded apart from
        // it, so the two calls need the same number.
        app.mRandomSeed = 1234;
        Tovi::SeedRandom(1234);
        app.liveValue = 42;
        RunScript(app, inputs);
        ASSERT_TRUE(app.mQuit);
        // The loop is stepped by hand here, so the test also saves the demo by hand, to the
        // run.dmo named in the constructor.
        app.WriteDemoFile();
        // The logs are copied because the application goes at the end of this block. It must be
        // gone before the next one is built, since its destructor uninstalls the clock that the
        // next one installs.
        recordedState = app.state;
        recordedInput = app.demoWidgets->log;
        EXPECT_TRUE(app.mDebugKeysEnabled);
    }
    // The recorded points are the widgets' own, with their signs.
    std::string joined;
    for (const auto& s : recordedInput) joined += s + "\n";
    EXPECT_NE(joined.find("move 100,50"), std::string::npos) << joined;
    EXPECT_NE(joined.find("down 146,34 -2"), std::string::npos) << joined;
    EXPECT_NE(joined.find("move -50,-5"), std::string::npos) << joined;
    EXPECT_NE(joined.find("wheel -1"), std::string::npos) << joined;
    EXPECT_NE(joined.find("char 233"), std::string::npos) << joined;
    // F11 was recorded as a message but went to the developer tools, so it must not show up among
    // the widget inputs.
    EXPECT_EQ(joined.find("key " + std::to_string(VKey::F1 + 10)), std::string::npos) << joined;

    // The world changes before the replay.
    Settings().WriteText("SOFTWARE\\Ombrix\\DemoTest", "Name", "Bob");
    // From here on every source the recorded run used gives another answer: the setting, both
    // level files, the saved slot and the random generator. A replay that asked any of them would
    // differ from the recorded log.
    roots.user.Write("levels/one.txt", "changed");
    std::filesystem::remove(roots.user / "levels/two.txt");
    std::filesystem::remove(roots.user / "saves/slot.dat");
    Tovi::SeedRandom(999);

    ManualClock clock(5000);
    // No mouse mapping is set this time. The demo holds widget coordinates, so a replay does not
    // depend on the window layout of the recording, nor on the clock, which starts at 5000 and not
    // at 1000.
    ScriptApp app(clock);
    app.mPlayingDemo = true;
    app.liveValue = 7;
    std::string error;
    ASSERT_TRUE(app.ReadDemoFile(error)) << error;
    EXPECT_EQ(app.mRandomSeed, 1234u);
    // With no live inputs, nothing but the close stored in the demo can end the loop before the
    // step limit.
    RunScript(app, {});
    EXPECT_TRUE(app.mQuit) << "the recorded close ends the replay";
    // Covers random draws, file results, the synchronised value and the setting at once, each with
    // its update number.
    EXPECT_EQ(app.state, recordedState);
    EXPECT_EQ(app.demoWidgets->log, recordedInput);
    EXPECT_TRUE(app.mDebugKeysEnabled) << "the developer keys are switched as in the recorded run";
    EXPECT_FALSE(std::filesystem::exists(roots.user / "saves/slot.dat")) << "replay writes nothing";
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(app.mDemoBroken);
}

TEST_F(DemoTest, RecordCodecTable) {
    struct Case {
        const char* name;
        int update;
        std::vector<Input> inputs;  // inputs[i].update unused
        // The length of the whole stream in bits. A record header takes 10 bits (4 delta, 1 kind,
        // 5 command) and a key adds 8. Four bits hold a delta of at most 15, so a gap of 40 is
        // split 15 + 15 + 10: two bare headers as fillers, then the key record, 2 * 10 + 18 = 38.
        // A near move takes 18 bits in place of 34, because its two offsets share 12 bits; six
        // signed bits reach from -32 to 31, so 31 still fits and 32 does not.
        int64_t bits;
        // The widget log after playback, with a | after each entry.
        const char* replay;
    } cases[] = {
        {"gap 40: two fillers and a delta of 10",
         40,
         {{0, Msg::KeyDown, 'K', 0}},
         2 * 10 + 18,
         "u40 key 75|"},
        {"move (31,-31) is relative", 0, {{0, Msg::MouseMove, 0, PackPoint(31, -31)}}, 18, "u0 move 31,-31|"},
        {"move (32,0) is absolute", 0, {{0, Msg::MouseMove, 0, PackPoint(32, 0)}}, 34, "u0 move 32,0|"},
        {"absolute (-5,12) keeps its sign",
         0,
         {{0, Msg::MouseMove, 0, PackPoint(100, 100)}, {0, Msg::MouseMove, 0, PackPoint(-5, 12)}},
         68,
         "u0 move 100,100|u0 move -5,12|"},
        {"right double click is button -2", 0, {{0, Msg::RButtonDblClk, 0, 0}}, 10, "u0 down 0,0 -2|"},
        {"wheel -1",
         0,
         {{0, Msg::MouseWheel, uint64_t(uint16_t(int16_t(-120))) << 16, 0}},
         18,
         "u0 wheel -1|"},
        {"char 0xE9", 0, {{0, Msg::Char, 0xE9, 0}}, 19, "u0 char 233|"},
    };
    for (const Case& c : cases) {
        ManualClock clock(1000);
        Buffer stream;
        {
            ScriptApp rec(clock);
            rec.mRecordingDemo = true;
            // The record's delta counts from the start of the stream, so this one assignment
            // creates the whole gap.
            rec.mUpdateCount = c.update;
            for (const Input& in : c.inputs)
                rec.RecordDemoMessage({TestApp::kWindow, in.message, in.wParam, in.lParam});
            EXPECT_EQ(rec.mDemoBuffer.BitLength(), c.bits) << c.name;
            // Whole bytes are copied, so 38 bits arrive as 5 bytes with 2 bits of padding. The
            // stream must still count as exhausted at the end.
            stream.AssignBytes(rec.mDemoBuffer.Data(), rec.mDemoBuffer.ByteLength());
        }
        ScriptApp play(clock);
        play.mPlayingDemo = true;
        play.mDemoBuffer.AssignBytes(stream.Data(), stream.ByteLength());
        // Playback visits each update from 0 on, as a real run would. A filler that let its
        // successor through too early would show as a lower number than u40.
        for (int u = 0; u <= c.update; ++u) {
            play.mUpdateCount = u;
            play.PlayDemoRecords();
        }
        std::string log;
        for (const auto& s : play.demoWidgets->log) log += s + "|";
        EXPECT_EQ(log, c.replay) << c.name;
        EXPECT_TRUE(play.DemoStreamExhausted()) << c.name;
    }
}

TEST_F(DemoTest, DemoFileHeaderTable) {
    ManualClock clock(1000);
    std::string valid;
    {
        TestApp rec(clock);
        rec.mRecordingDemo = true;
        rec.mRandomSeed = 77;
        rec.mDemoMarkers = {{"start", 5}, {"end", 90}};
        rec.mUpdateCount = 3;
        // One key record of 18 bits, made at update 3. The count is then moved on to 120, which
        // the file stores as the demo's length.
        rec.RecordDemoMessage({TestApp::kWindow, Msg::KeyDown, 'Q', 0});
        rec.mUpdateCount = 120;
        valid = rec.DemoFileBytes();
    }
    const std::string version = ZUBO_VERSION;
    // The version text starts at offset 14, right after its own 2-byte length; the number of the
    // file format sits at offset 4.
    const size_t m = 14 + version.size();  // the marker block's length
    // The marker block is a 4-byte length, a 4-byte count and, for each marker, a 2-byte text
    // length, the text and a 4-byte update count: "start" takes 2 + 5 + 4 bytes and "end" 2 + 3 +
    // 4.
    const size_t markerEnd = m + 4 + 4 + 2 + 5 + 4 + 2 + 3 + 4;
    ASSERT_EQ(valid.size(), markerEnd + 4 + 3);  // demo length, then 18 bits of records

    // Version 1: no marker block, the demo length follows the version text.
    std::string v1 = valid.substr(0, m) + valid.substr(markerEnd);
    Patch32(v1, 4, 1);
    std::string otherProduct = valid;
    // The replacement is just as long as the original, so the length in front of it stays right
    // and the text itself is what gets refused.
    otherProduct.replace(14, version.size(), std::string(version.size(), 'x'));
    std::string markerAll = valid, markerNegative = valid, markerCount = valid;
    // The block claims every byte after its length field, which leaves no room for the demo length
    // that has to follow.
    Patch32(markerAll, m, uint32_t(valid.size() - m - 4));
    // Read as a signed number this is -16, which must not move the reader backwards.
    Patch32(markerNegative, m, 0xFFFFFFF0u);
    // The count says three while the block holds two markers.
    Patch32(markerCount, m + 4, 3);
    std::string badMagic = valid;
    badMagic[0] ^= 1;

    struct Case {
        const char* name;
        std::string bytes;
        const char* error;  // "" for a good file
    } cases[] = {
        {"version 2", valid, ""},
        {"version 1 without markers", v1, ""},
        {"wrong magic", badMagic, "Invalid demo file."},
        {"other product", otherProduct, ""},
        {"marker block as long as the rest", markerAll, "Invalid demo file."},
        {"negative marker block", markerNegative, "Invalid demo file."},
        {"more markers than the block holds", markerCount, "Invalid demo file."},
        {"no records", valid.substr(0, markerEnd + 4), "Invalid demo file."},
        {"empty", "", "Invalid demo file."},
    };
    for (const Case& c : cases) {
        TestApp play(clock);
        std::string error;
        bool ok = play.ReadDemoBytes(c.bytes, error);
        // This error names the product found in the file, so it cannot share the table's fixed
        // text.
        if (std::string(c.name) == "other product") {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, "This demo file appears to be for '" + std::string(version.size(), 'x') + "'");
            continue;
        }
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(ok, *c.error == 0) << c.name;
        if (!ok) continue;
        EXPECT_EQ(play.mRandomSeed, 77u) << c.name;
        EXPECT_EQ(play.mDemoLength, 120) << c.name;
        // Among the files that load, the version 1 file is the shorter one and has no markers;
        // size is enough to tell them apart.
        EXPECT_EQ(play.mDemoMarkers.size(), c.bytes.size() == valid.size() ? 2u : 0u) << c.name;
    }
    // Every cut short of the first record is refused the same way.
    for (size_t n = 0; n < markerEnd + 5; ++n) {
        // The longest cut tried is markerEnd + 4 bytes. It ends right after the demo length, so
        // the header is complete but not one byte of records follows.
        TestApp play(clock);
        std::string error;
        EXPECT_FALSE(play.ReadDemoBytes(valid.substr(0, n), error)) << n;
        EXPECT_EQ(error, "Invalid demo file.") << n;
    }
    TestApp play(clock);
    // A missing file has its own message with the name in it, apart from the one for unusable
    // content.
    play.mDemoFileName = "nothere.dmo";
    std::string error;
    EXPECT_FALSE(play.ReadDemoFile(error));
    EXPECT_EQ(error, "Demo file not found: nothere.dmo");
    ASSERT_TRUE(play.ReadDemoBytes(valid, error));
    EXPECT_EQ(play.mDemoMarkers[1].name, "end");
    EXPECT_EQ(play.mDemoMarkers[1].updateCount, 90);
}

TEST_F(DemoTest, PlayingABadDemoExitsNonZeroWithTheError) {
    // Five bytes in all, so the file ends inside the 4-byte format number.
    roots.user.Write("bad.dmo", "\x78\xEF\xBE\x42\x02");
    // EXPECT_EXIT runs the block in a child process, so the command line and the removed handler
    // do not carry over to later tests. Without the handler the error text has to reach standard
    // error, where it is matched.
    EXPECT_EXIT(
        {
            MessageBox::SetHandler(nullptr);
            CommandLine::Set({"/opt/zubo", "-play", "-demofile=bad.dmo"});
            ManualClock clock(1000);
            TestApp app(clock);
            app.mSingleCopy = false;
            app.Init();
        },
        ::testing::ExitedWithCode(ToviAppBase::kExitFatal), "Invalid demo file.");
}

TEST_F(DemoTest, RecordsThatDoNotFitStopThePlaybackWithAnError) {
    // Each stream holds one record at update 0: delta, kind, command, payload.
    auto command = [](Buffer& b, int cmd) {
        // A delta of 0 makes the record due at once, and the kind bit 0 marks a command and not a
        // mouse record.
        b.WriteBits(0, 4);
        b.WriteBits(0, 1);
        b.WriteBits(uint32_t(cmd), 5);
    };
    // The first function writes the stream and the second runs the operation that meets it.
    // Operations with an output also check that a refused record gives a failure or leaves the
    // value alone.
    struct Case {
        const char* name;
        std::function<void(Buffer&)> stream;
        std::function<void(ToviAppBase&)> use;
    } cases[] = {
        {"file read of 2 GB",
         [&](Buffer& b) {
             command(b, 15);
             b.WriteBits(1, 1);
             // The found bit is set and the length is the largest an int32 can hold, with no data
             // behind it. The length has to be checked against what is left in the stream before
             // it is used.
             b.WriteInt32(0x7FFFFFFF);
         },
         [](ToviAppBase& a) {
             Buffer out;
             EXPECT_FALSE(a.ReadBufferFromFile("x", out));
         }},
        {"file read of negative length",
         [&](Buffer& b) {
             command(b, 15);
             b.WriteBits(1, 1);
             // A negative length would become a huge one if converted to an unsigned size first.
             b.WriteInt32(-5);
         },
         [](ToviAppBase& a) {
             Buffer out;
             EXPECT_FALSE(a.ReadBufferFromFile("x", out));
         }},
        {"synced value longer than the demo",
         [&](Buffer& b) {
             command(b, 18);
             // Claims 1000 bytes where none follow; v must keep its 5.
             b.WriteInt32(1000);
         },
         [](ToviAppBase& a) {
             int32_t v = 5;
             a.SyncDemoInt(v);
             EXPECT_EQ(v, 5);
         }},
        {"setting longer than its buffer",
         [&](Buffer& b) {
             command(b, 11);
             b.WriteBits(1, 1);
             b.WriteInt32(4);
             // Eight bytes are announced, and they do follow, but the setting is read into a
             // 4-byte integer. The stream has enough data here, so the target's size must be
             // checked as well.
             b.WriteInt32(8);
             b.WriteInt32(1);
             b.WriteInt32(2);
         },
         [](ToviAppBase& a) {
             int32_t v = 0;
             EXPECT_FALSE(a.RegistryReadInteger("Value", v));
         }},
        {"another command than the operation's",
         [&](Buffer& b) {
             // Command 14 records a file test while the program is writing, which records command
             // 16. The write still reports success.
             command(b, 14);
             b.WriteBits(1, 1);
         },
         [](ToviAppBase& a) { EXPECT_TRUE(a.WriteBytesToFile("x", "y", 1)); }},
        {"a mouse record where a command was due",
         [&](Buffer& b) {
             // The kind bit is 1, so this is a complete 18-bit mouse move, not a damaged record;
             // it just stands where a file test needs its own.
             b.WriteBits(0, 4);
             b.WriteBits(1, 1);
             b.WriteBits(0, 1);
             b.WriteBits(0, 12);
         },
         [](ToviAppBase& a) { EXPECT_TRUE(a.FileExists("x")); }},
        {"an operation after the last record", [&](Buffer& b) { b.WriteBits(0, 3); },
         [](ToviAppBase& a) { EXPECT_TRUE(a.FileExists("x")); }},
        {"a payload record that its operation never took",
         [&](Buffer& b) {
             command(b, 16);
             // The record holds the result of a write, but no write comes. PlayDemoRecords cannot
             // act on it, so it has to stop the playback and not skip the record.
             b.WriteBits(1, 1);
         },
         [](ToviAppBase& a) { a.PlayDemoRecords(); }},
    };
    for (const Case& c : cases) {
        // The boxes collect over the whole test, so they are emptied to count the errors of one
        // case.
        boxes.clear();
        ManualClock clock(1000);
        TestApp app(clock);
        app.mRegistryKey = "Ombrix\\DemoTest";
        app.mPlayingDemo = true;
        c.stream(app.mDemoBuffer);
        c.use(app);
        EXPECT_TRUE(app.mDemoBroken) << c.name;
        EXPECT_EQ(boxes, std::vector<std::string>{"Invalid demo file."}) << c.name;
        // The run goes on: operations give their fixed results, nothing is
        // left to replay and no second error follows.
        EXPECT_TRUE(app.FileExists("x")) << c.name;
        // A broken stream counts as exhausted, so a replay that ends with its stream can still
        // end.
        EXPECT_TRUE(app.DemoStreamExhausted()) << c.name;
        EXPECT_EQ(boxes.size(), 1u) << c.name;
    }
}

TEST_F(DemoTest, DemoAwareOperationsAfterTheWindowClosedAndWhilePlaying) {
    ManualClock clock(1000);
    roots.user.Write("keep.txt", "kept");
    TestApp app(clock);
    app.mRegistryKey = "Ombrix\\DemoTest";
    app.mPlayingDemo = true;
    // Ten set bits that no operation here should consume; the read position further down proves
    // it.
    app.mDemoBuffer.WriteBits(0x3FF, 10);  // a record nobody may take
    // Erasing reports success during a playback, yet the file stays and the stream is left alone.
    EXPECT_TRUE(app.EraseFile("keep.txt"));
    EXPECT_TRUE(std::filesystem::exists(roots.user / "keep.txt"));

    // Once the window is closed the operations answer without the stream: tests and writes
    // succeed, reads fail and values stay as they are.
    app.mWindowClosedDuringPlayback = true;
    Buffer b;
    int32_t v = 3;
    EXPECT_TRUE(app.FileExists("nothing"));
    EXPECT_FALSE(app.ReadBufferFromFile("keep.txt", b));
    EXPECT_TRUE(app.WriteBytesToFile("keep.txt", "new", 3));
    app.SyncDemoInt(v);
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(app.RegistryWriteInteger("Value", 1));
    EXPECT_FALSE(app.RegistryReadInteger("Value", v));
    EXPECT_EQ(app.mDemoBuffer.ReadPosition(), 0);
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "keep.txt"), "kept");
    // A read that does not sync reads the file itself.
    EXPECT_TRUE(app.ReadBufferFromFile("keep.txt", b, true));
    // The four bytes are "kept", the content on disk, so the read did not use the stream.
    EXPECT_EQ(b.ByteLength(), 4u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(DemoTest, FileOperationsOutsideAPlayback) {
    ManualClock clock(1000);
    TestApp app(clock);
    // Recording is on so that the end of the test can read the outcomes back out of the stream.
    app.mRecordingDemo = true;
    roots.user.Write("saves/slot.dat", "old");
    std::filesystem::create_directories(roots.user / "folder.dat");
    EXPECT_FALSE(app.FileExists("folder.dat")) << "a folder is no file";
    Buffer folder;
    EXPECT_FALSE(app.ReadBufferFromFile("folder.dat", folder));

    // A failed write says so and leaves the old file.
    Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    // The fault hits the rename, after which the old name still leads to the old content. A write
    // straight into the target would have lost "old" by then.
    EXPECT_FALSE(app.WriteBytesToFile("saves/slot.dat", "new", 3));
    Files::SetFaultHook(nullptr);
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "saves/slot.dat"), "old");
    // Missing folders are made.
    Buffer b;
    b.WriteString("hi");
    EXPECT_TRUE(app.WriteBufferToFile("a/b/c.dat", b));
    // WriteString puts a 2-byte length, lowest byte first, before the text: 02 00 h i. The
    // explicit size 4 is needed because the zero byte would end the literal early.
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "a/b/c.dat"), std::string("\x02\x00hi", 4));
    EXPECT_TRUE(app.EraseFile("a/b/c.dat"));
    EXPECT_FALSE(std::filesystem::exists(roots.user / "a/b/c.dat"));

    // The outcomes were recorded in order: 14 found 0, 15 found 0, 16 result 0, 16 result 1.
    Buffer& s = app.mDemoBuffer;
    // The stream was filled by writing, so reading has to start again from its first bit.
    s.RewindRead();
    const int expected[][2] = {{14, 0}, {15, 0}, {16, 0}, {16, 1}};
    for (const auto& e : expected) {
        // Each record is a delta of 0, kind 0, the command and one outcome bit. A failed read
        // stores nothing after its 0 bit, or the next record's fields would be out of step here.
        EXPECT_EQ(s.ReadBits(4, false), 0);
        EXPECT_EQ(s.ReadBits(1, false), 0);
        EXPECT_EQ(s.ReadBits(5, false), e[0]);
        EXPECT_EQ(s.ReadBits(1, false), e[1]);
    }
}

TEST_F(DemoTest, NumberedDemosMatchTheBaseNameOfTheirPrefix) {
    ManualClock clock(1000);
    TestApp app(clock);
    for (int n : {1, 2, 5}) roots.user.Write("demos/toviapp" + std::to_string(n) + ".dmo", "x");
    roots.user.Write("demos/other9.dmo", "x");
    // The result is the highest number in use under this prefix; the 9 of other9.dmo must not
    // count. With 3 passed in, file 1 lies below 5 - 3 = 2 and is deleted, while file 2 stays.
    EXPECT_EQ(app.FindNumberedDemo("demos/toviapp", 3, true), 5);
    EXPECT_FALSE(std::filesystem::exists(roots.user / "demos/toviapp1.dmo"));
    EXPECT_TRUE(std::filesystem::exists(roots.user / "demos/toviapp2.dmo"));
    // With false the call searches without deleting, and a prefix without files gives 0.
    EXPECT_EQ(app.FindNumberedDemo("demos/toviapp", 0, false), 5);
    EXPECT_EQ(app.FindNumberedDemo("demos/none", 1, true), 0);
}

TEST_F(DemoTest, PlaybackToolsJumpListMarkersAndToggleSound) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.mDemoLength = 20000;
    // The text is a time before the end of the demo, at 100 updates a second with one second
    // added: 1:30 is 90 s, or 9000 + 100 updates. An empty text counts as 0 s. A time longer than
    // the demo gives a negative target, here 20000 - 360100 = -340100.
    EXPECT_EQ(app.JumpTargetFromText("1:30"), 20000 - 9100);
    EXPECT_EQ(app.JumpTargetFromText(""), 20000 - 100);
    EXPECT_EQ(app.JumpTargetFromText("1:0:0"), 20000 - 360100);

    app.mDemoMarkers = {{"early", 10}, {"boss", 13800}};
    app.mUpdateCount = 100;
    auto lines = app.DemoMarkerLines();
    // The marker at 10 already lies behind update 100 and is left out. The time shown is what
    // remains after the marker: (20000 - 13800) / 100 = 62 s, or 00:01:02.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first, "boss (00:01:02)");
    EXPECT_EQ(lines[0].second, 13800);

    app.mPlayingDemo = true;
    app.mMusicVolume = 0.5;
    app.mSfxVolume = 0.25;
    // Upper and lower case work alike. The first key silences both volumes and the second brings
    // back each one's own value, so they must be remembered separately.
    app.Send(Msg::Char, 'S');
    EXPECT_EQ(app.GetMusicVolume(), 0.0);
    EXPECT_EQ(app.GetSfxVolume(), 0.0);
    app.Send(Msg::Char, 's');
    EXPECT_EQ(app.GetMusicVolume(), 0.5);
    EXPECT_EQ(app.GetSfxVolume(), 0.25);
}

namespace {

// Plays the part of the person at the keyboard while a playback tool's
// dialog is open: each poll runs the next step of the script, which sees the
// open dialog and adds live messages. With the script done there is no input
// left and the dialog goes without a result.
class ToolApp : public TestApp {
public:
    using Step = std::function<void(Tovi::Dialog&, std::vector<DeferredMessage>&)>;
    using TestApp::TestApp;
    bool PollToolMessages(std::vector<DeferredMessage>& out) override {
        // Without a script, or with no dialog open, the answer is that no input is left, which
        // lets the dialog end instead of waiting for ever.
        if (script.empty() || !mToolDialog) return false;
        // The step is copied before it is erased, since erasing destroys the stored function.
        // While it runs, the script already holds just the steps still to come.
        Step step = script.front();
        script.erase(script.begin());
        step(*mToolDialog, out);
        return true;
    }
    DeferredMessage Mouse(uint32_t message, int x, int y) const {
        // Packs x into the low 16 bits and y into the high 16. The masks keep a negative x from
        // overwriting y: -1,2 becomes 0x0002FFFF.
        return {kWindow, message, 0, int64_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16)};
    }
    std::vector<Step> script;
};

}  // namespace

// "L" and "J" open their dialogs over the held demo; only the live input
// given to the dialog decides, and only a choice moves the jump target.
TEST_F(DemoTest, MarkerListAndJumpToTimeDialogs) {
    ManualClock clock(1000);
    ToolApp app(clock);
    ScopedTestFonts fonts;
    app.mPlayingDemo = true;
    app.mDemoLength = 20000;
    app.mUpdateCount = 100;
    app.mJumpTarget = 0;
    app.mDemoMarkers = {{"early", 10}, {"boss", 13800}, {"end", 19000}};

    // A double click on the second line of the list jumps to its marker.
    std::vector<std::string> shown;
    auto doubleClickLine = [&](int line) {
        // The line number is captured by value because the parameter is gone by the time the step
        // runs; the other captures live as long as the test.
        return [&, line](Tovi::Dialog& d, std::vector<DeferredMessage>& out) {
            auto& list = *dynamic_cast<Tovi::MarkerListDialog&>(d).mList;
            for (int i = 0; i < list.LineCount(); ++i) shown.push_back(list.LineAt(i));
            // Text starts 4 pixels below the top of the list and rows are 13 high, so the extra 6
            // aims at the middle of the row. The list's position is relative to its dialog, hence
            // the sum of both.
            const int x = d.mX + list.mX + 10, y = d.mY + list.mY + 4 + 13 * line + 6;
            out.push_back(app.Mouse(Msg::MouseMove, x, y));
            out.push_back(app.Mouse(Msg::LButtonDown, x, y));
            out.push_back(app.Mouse(Msg::LButtonUp, x, y));
            // A double click arrives as a full click followed by this message in place of a second
            // button press.
            out.push_back(app.Mouse(Msg::LButtonDblClk, x, y));
        };
    };
    app.script = {doubleClickLine(1)};
    // The call returns after the dialog has closed, so the results can be checked straight away.
    app.Send(Msg::Char, 'L');
    EXPECT_EQ(shown, (std::vector<std::string>{"boss (00:01:02)", "end (00:00:10)"}));
    EXPECT_EQ(app.mJumpTarget, 19000);
    EXPECT_EQ(app.mToolDialog, nullptr);
    EXPECT_EQ(app.mUpdateCount, 100) << "the demo holds while the dialog is open";

    // A single click only selects; Escape leaves without a jump.
    app.mJumpTarget = 0;
    app.script = {[&](Tovi::Dialog& d, std::vector<DeferredMessage>& out) {
                      auto& list = *dynamic_cast<Tovi::MarkerListDialog&>(d).mList;
                      const int x = d.mX + list.mX + 10, y = d.mY + list.mY + 4 + 6;
                      out.push_back(app.Mouse(Msg::MouseMove, x, y));
                      out.push_back(app.Mouse(Msg::LButtonDown, x, y));
                      out.push_back(app.Mouse(Msg::LButtonUp, x, y));
                  },
                  [&](Tovi::Dialog& d, std::vector<DeferredMessage>& out) {
                      // Runs on the next poll, after the click of the first step has been handled,
                      // so the selection is visible while the dialog is still open.
                      EXPECT_EQ(dynamic_cast<Tovi::MarkerListDialog&>(d).mList->mSelected, 0);
                      out.push_back({ToolApp::kWindow, Msg::KeyDown, VKey::Escape, 0});
                  }};
    app.Send(Msg::Char, 'l');
    EXPECT_EQ(app.mJumpTarget, 0);
    // Shows that both steps ran; otherwise the check of the selection might have been skipped
    // unnoticed.
    EXPECT_TRUE(app.script.empty());

    // Jump To Time: the stored answer, all selected, is replaced by what is
    // typed; Enter stores it and jumps.
    app.mRegistryKey = "Ombrix\\DemoTest";
    const std::string key = "SOFTWARE\\Ombrix\\DemoTest";
    Settings().WriteText(key, "DemoJumpTime", "0:10");
    std::string offered;
    app.script = {[&](Tovi::Dialog& d, std::vector<DeferredMessage>& out) {
        // The offered text is read before the typed characters count, as they are merely queued at
        // this point. Had the old answer not been selected, typing would have added to "0:10"
        // instead of replacing it.
        offered = dynamic_cast<Tovi::JumpTimeDialog&>(d).Text();
        for (char ch : std::string("1:30")) out.push_back({ToolApp::kWindow, Msg::Char, uint64_t(ch), 0});
        out.push_back({ToolApp::kWindow, Msg::KeyDown, VKey::Return, 0});
    }};
    app.Send(Msg::Char, 'J');
    EXPECT_EQ(offered, "0:10");
    EXPECT_EQ(app.mJumpTarget, 20000 - 9100);
    std::string stored;
    // The dialog stores the text as typed, not the update count worked out from it.
    EXPECT_TRUE(Settings().ReadText(key, "DemoJumpTime", stored));
    EXPECT_EQ(stored, "1:30");

    // Cancel, and a window closed meanwhile: nothing jumps or is stored,
    // and the close request reaches the program.
    app.mJumpTarget = 0;
    app.script = {[&](Tovi::Dialog& d, std::vector<DeferredMessage>& out) {
        // A character is typed first, so that cancelling has a changed text to throw away.
        out.push_back({ToolApp::kWindow, Msg::Char, uint64_t('5'), 0});
        auto* cancel = d.mNoButton;
        // Unlike the list, the button's position is used without adding the dialog's.
        const int x = cancel->mX + 5, y = cancel->mY + 5;
        out.push_back(app.Mouse(Msg::MouseMove, x, y));
        out.push_back(app.Mouse(Msg::LButtonDown, x, y));
        out.push_back(app.Mouse(Msg::LButtonUp, x, y));
    }};
    app.Send(Msg::Char, 'J');
    EXPECT_EQ(app.mJumpTarget, 0);
    app.script = {[&](Tovi::Dialog&, std::vector<DeferredMessage>& out) {
        out.push_back({ToolApp::kWindow, Msg::Char, uint64_t('5'), 0});
        // The close ends the dialog without a result and has to stay queued for the main loop;
        // otherwise the user would have to close the window a second time.
        out.push_back({ToolApp::kWindow, Msg::Close, 0, 0});
    }};
    app.Send(Msg::Char, 'J');
    EXPECT_EQ(app.mJumpTarget, 0);
    EXPECT_TRUE(Settings().ReadText(key, "DemoJumpTime", stored));
    EXPECT_EQ(stored, "1:30");
    ASSERT_EQ(app.mPostedMessages.size(), 1u);
    EXPECT_EQ(app.mPostedMessages.front().message, Msg::Close);
}

namespace {

// A whole application on the real start-up path, without the one-copy lock.
class StartedApp : public ToviAppBase {
public:
    StartedApp() {
        mRegistryKey = "Ombrix\\DemoTest";
        mSingleCopy = false;
    }
    // Reports success without changing the directory, so start-up leaves the test process where it
    // is.
    bool OverrideWorkingDirectory(const std::string&) override { return true; }
};

}  // namespace

TEST_F(DemoTest, StartUpRecordsAndReplaysSettingsAndScreenMode) {
    Settings().WriteNumber("SOFTWARE\\Ombrix\\DemoTest", "MusicVolume", 30);
    Settings().WriteNumber("SOFTWARE\\Ombrix\\DemoTest", "ScreenMode", 0);
    CommandLine::Set({"/opt/zubo", "-record", "-demofile=start.dmo"});
    {
        StartedApp app;
        app.Init();
        // Sent before Start, so the close is already there when the main loop begins and the
        // recorded run stays short.
        app.AppWindowProc({app.mMainWindowHandle, Msg::Close, 0, 0});
        app.Start();
        EXPECT_TRUE(app.mQuit);
    }
    ASSERT_TRUE(std::filesystem::exists(roots.user / "start.dmo"));

    // The setting now differs from the recorded 30, so a volume of 0.3 in the replay can come from
    // the demo alone. The new value also shows afterwards whether the replay wrote its old one
    // back.
    Settings().WriteNumber("SOFTWARE\\Ombrix\\DemoTest", "MusicVolume", 90);
    CommandLine::Set({"/opt/zubo", "-play", "-demofile=start.dmo"});
    {
        StartedApp app;
        app.Init();
        EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.3) << "the recorded setting";
        // The recorded ScreenMode of 0 stands for a window.
        EXPECT_TRUE(app.mWindowed);
        app.Start();
        EXPECT_TRUE(app.mQuit) << "the recorded close ends the replay";
        EXPECT_FALSE(app.mDemoBroken);
    }
    // The command line is global; left as it is, later start-ups in this process would play the
    // demo as well.
    CommandLine::Set(std::vector<std::string>{});
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    int32_t stored = 0;
    Settings().ReadNumber("SOFTWARE\\Ombrix\\DemoTest", "MusicVolume", stored);
    EXPECT_EQ(stored, 90) << "the replay changed no setting";
}

TEST_F(DemoTest, RecordingOnAFreshInstallSavesTheDemoAndAFailedSaveIsShownOnce) {
    // Failed saves are counted for the whole process, so the count is cleared here and again at
    // the end.
    SaveFailures::Clear();
    ZuboTest::TempDir fresh;
    Paths::SetUserDir(fresh / "share/zubo");  // not made yet
    CommandLine::Set({"/opt/zubo", "-record"});
    {
        StartedApp app;
        app.Init();
        app.AppWindowProc({app.mMainWindowHandle, Msg::Close, 0, 0});
        app.Start();
    }
    CommandLine::Set(std::vector<std::string>{});
    // No file name was given on the command line, so the default one is used, and the missing
    // folders have to be created on the way.
    EXPECT_TRUE(std::filesystem::exists(fresh / "share/zubo/toviapp.dmo"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(SaveFailures::ExitCode(), 0);

    fresh.Write("blocked", "a file where the player's folder should be");
    // A plain file now stands where a folder is needed, so creating the path fails with a real
    // system error and needs no fault hook.
    Paths::SetUserDir(fresh / "blocked/zubo");
    ManualClock clock(1000);
    TestApp app(clock);
    app.mRecordingDemo = true;
    app.WriteDemoFile();
    // The second attempt fails in the same way but must not open a second box.
    app.WriteDemoFile();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The demo was not saved: "), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("toviapp.dmo': Not a directory"), std::string::npos) << boxes[0];
    EXPECT_EQ(SaveFailures::ExitCode(), ToviAppBase::kExitSaveFailed);

    // A player's file that could not be saved counts until a save of it succeeds.
    Paths::SetUserDir(roots.user.Path());
    app.mRecordingDemo = false;
    // A second failure, now of an ordinary file, so that two different files are unsaved at the
    // same time.
    Files::SetFaultHook([](std::string_view step) { return step == "flush"; });
    EXPECT_FALSE(app.WriteBytesToFile("saves/slot.dat", "abc", 3));
    Files::SetFaultHook(nullptr);
    app.mRecordingDemo = true;
    app.mDemoFileName = "later.dmo";
    app.WriteDemoFile();
    // Saving later.dmo succeeds but settles neither slot.dat nor the first demo, because failures
    // are kept per file.
    EXPECT_EQ(SaveFailures::ExitCode(), ToviAppBase::kExitSaveFailed);
    EXPECT_TRUE(app.WriteBytesToFile("saves/slot.dat", "abc", 3));
    EXPECT_EQ(SaveFailures::ExitCode(), ToviAppBase::kExitSaveFailed) << "the first demo is still unsaved";
    SaveFailures::Clear();
}

namespace {

TEST_F(DemoTest, HttpResultsReplayByTransferIdWhenDue) {
    ManualClock clock(1000);
    Buffer stream;
    {
        ScriptApp rec(clock);
        rec.mRecordingDemo = true;
        // All three results share one update, so their order in the stream alone decides who gets
        // which.
        rec.mUpdateCount = 3;
        rec.RecordDemoHttpResult(7, 2, "");
        // The explicit length keeps the zero byte and what follows it; the body has to be stored
        // by length and not as a C string.
        rec.RecordDemoHttpResult(7, 0, std::string("bo\0dy", 5));
        rec.RecordDemoHttpResult(9, 4, "");
        stream.AssignBytes(rec.mDemoBuffer.Data(), rec.mDemoBuffer.ByteLength());
    }
    ScriptApp play(clock);
    play.mPlayingDemo = true;
    play.mDemoBuffer.AssignBytes(stream.Data(), stream.ByteLength());
    int result = -1;
    std::string body;
    play.mUpdateCount = 2;
    EXPECT_FALSE(play.TakeDemoHttpResult(7, result, body));  // not due yet
    play.mUpdateCount = 3;
    // A refused request must leave the stream as it was, since the same record is taken
    // successfully on the next line.
    EXPECT_FALSE(play.TakeDemoHttpResult(9, result, body));  // 7's record comes first
    ASSERT_TRUE(play.TakeDemoHttpResult(7, result, body));
    EXPECT_EQ(result, 2);
    // The same transfer may have several results; each call takes one, in the order of recording.
    ASSERT_TRUE(play.TakeDemoHttpResult(7, result, body));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(body, std::string("bo\0dy", 5));
    ASSERT_TRUE(play.TakeDemoHttpResult(9, result, body));
    EXPECT_EQ(result, 4);
    EXPECT_TRUE(play.DemoStreamExhausted());
    EXPECT_FALSE(play.mDemoBroken);

    // Every result a transfer can end with plays back; a byte that is no result code stops the
    // playback.
    struct Row {
        int recorded;
        bool plays;
    };
    // kTooLarge is the highest code accepted. One above it tests the limit itself, and 200 is a
    // value far outside that still fits in a byte.
    for (const Row row : {Row{HTTPTransfer::kTooLarge, true}, Row{HTTPTransfer::kTooLarge + 1, false},
                          Row{200, false}}) {
        ScriptApp rec(clock);
        rec.mRecordingDemo = true;
        rec.RecordDemoHttpResult(5, row.recorded, "");
        ScriptApp replay(clock);
        replay.mPlayingDemo = true;
        replay.mDemoBuffer.AssignBytes(rec.mDemoBuffer.Data(), rec.mDemoBuffer.ByteLength());
        // Reset so that a result left over from the row before cannot pass for a new one.
        result = -1;
        EXPECT_EQ(replay.TakeDemoHttpResult(5, result, body), row.plays) << row.recorded;
        EXPECT_EQ(replay.mDemoBroken, !row.plays) << row.recorded;
        if (row.plays) {
            EXPECT_EQ(result, row.recorded);
        }
    }
}

}  // namespace
