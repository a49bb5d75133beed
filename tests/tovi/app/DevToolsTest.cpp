/*
 * Tests the developer keys and what they lead to: stepping and speed, video statistics, the FPS
 * and demo time overlays, screenshots and the image dump, and also the clipboard during demos and
 * the lookup of the program's version. Most tests set the modifiers with Hold and then pass a key
 * straight to HandleDebugKey. Time comes from a manual clock, message boxes end up in a list of
 * the fixture, and files go below temporary roots. The overlays are checked through a font that
 * logs its text, and once through real pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestApp.h"
#include "support/TempDir.h"
#include "tovi/core/SectionProfiler.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/sdl/Clipboard.h"
#include "tovi/platform/sdl/MessageBox.h"

using namespace Tovi::Platform;
using Tovi::MemoryImage;
using ZuboTest::TestApp;
using Step = Tovi::ToviAppBase::StepMode;

namespace {

// The function keys have consecutive codes, so the key Fn is F1 + (n - 1).
constexpr uint32_t kF2 = VKey::F1 + 1, kF3 = VKey::F1 + 2, kF8 = VKey::F1 + 7;
constexpr uint32_t kF11 = VKey::F1 + 10;

// A font that notes what it is asked to draw.
class NotingFont : public Tovi::Font {
public:
    // These sizes show up in the expected results: the text is drawn at y = 9, the ascent, and an
    // overlay is 12 + 4 = 16 pixels high.
    NotingFont() {
        mAscent = 9;
        mHeight = 12;
    }
    void RenderText(Tovi::Graphics*, int32_t x, int32_t y, const std::string& text, const Tovi::Color&,
                    const Tovi::Rect&) override {
        // An entry such as "FPS: 60@2,9" holds the text and the position, so one comparison checks
        // both.
        drawn.push_back(text + "@" + std::to_string(x) + "," + std::to_string(y));
    }
    // The copy takes the log along but has its own from then on; what a clone draws does not
    // appear in the original.
    Font* Clone() override { return new NotingFont(*this); }
    std::vector<std::string> drawn;
};

class DevToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        // The handler is global and captures this fixture, so TearDown has to remove it before the
        // fixture is destroyed.
        MessageBox::SetHandler([this](const std::string& text, const std::string& caption, MessageBox::Icon,
                                      MessageBox::Buttons) {
            boxes.push_back(caption + "|" + text);
            return MessageBox::kOk;
        });
    }
    void TearDown() override {
        MessageBox::SetHandler(nullptr);
        // F2 starts the process-wide profiler; the next test finds it off again.
        Tovi::SectionProfiler::Instance().Start(true);
    }
    // Sets all three modifiers on every call, so none is left over from an earlier key.
    void Hold(TestApp& app, bool shift, bool ctrl, bool alt) {
        app.widgets->mKeyDown[VKey::Shift] = shift;
        app.widgets->mKeyDown[VKey::Control] = ctrl;
        app.widgets->mKeyDown[VKey::Menu] = alt;
    }

    ZuboTest::TempDir config;
    // Relative names such as "_screenshots/image8.png" are found below roots.user, which keeps the
    // tests away from real folders.
    ZuboTest::ScopedRoots roots;
    ManualClock clock{1000};
    std::vector<std::string> boxes;
};

TEST_F(DevToolsTest, DebugKeyTable) {
    // A key that is not consumed may still have had an effect: F3 is passed on, and yet it
    // switches the FPS display. Ctrl+F10 goes back to 1.0 only from 0.25; from 1.0 and also from
    // 2.0 it goes to 0.25.
    struct Case {
        const char* name;
        uint32_t key;
        bool shift, ctrl, alt;
        double speedBefore;
        bool consumed;
        double speedAfter;
        Step stepAfter;
    } cases[] = {
        {"Ctrl+F10 from 1.0", VKey::F10, false, true, false, 1.0, true, 0.25, Step::Run},
        {"Ctrl+F10 from 0.25", VKey::F10, false, true, false, 0.25, true, 1.0, Step::Run},
        {"Ctrl+F10 from 2.0", VKey::F10, false, true, false, 2.0, true, 0.25, Step::Run},
        {"F10 steps once", VKey::F10, false, false, false, 1.0, true, 1.0, Step::StepOnce},
        {"Shift+F10 runs", VKey::F10, true, false, false, 1.0, true, 1.0, Step::Run},
        {"F8 shows the statistics", kF8, false, false, false, 1.0, true, 1.0, Step::Run},
        {"Alt+R is passed on", 'R', false, false, true, 1.0, false, 1.0, Step::Run},
        {"F3 is passed on", kF3, false, false, false, 1.0, false, 1.0, Step::Run},
        {"F2 is passed on", kF2, false, false, false, 1.0, false, 1.0, Step::Run},
        {"other keys are passed on", 'Q', false, false, false, 1.0, false, 1.0, Step::Run},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app(clock);
        // Starting from Run, the case would pass even if the key did nothing.
        app.mStepMode = c.key == VKey::F10 && c.shift ? Step::Hold : Step::Run;  // Shift+F10 leaves the hold
        app.mSpeedFactor = c.speedBefore;
        Hold(app, c.shift, c.ctrl, c.alt);
        EXPECT_EQ(app.HandleDebugKey(c.key), c.consumed);
        EXPECT_EQ(app.mSpeedFactor, c.speedAfter);
        EXPECT_EQ(app.mStepMode, c.stepAfter);
    }
    // Of all the cases in the table only F8 opens a box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, 50), "Video Stats|3D-Mode is Off (3D is Unsupported on t");
    EXPECT_NE(boxes[0].find("\r\nA8R8G8B8: 0 - 0 KB\r\n"), std::string::npos);

    TestApp app(clock);
    Hold(app, true, false, false);
    // Shift+F8 asks for the other mode; the box tells the mode the display
    // ended in (software again where 3D cannot start).
    EXPECT_TRUE(app.HandleDebugKey(kF8));
    EXPECT_TRUE(app.m3DSwitched);
    // The expected text is built from the state the application ended in, so the test holds on
    // machines with and without 3D.
    EXPECT_EQ(boxes.back(), std::string("Mode Switch|3D-Mode: ") + (app.Is3DAccelerated() ? "ON" : "OFF"));
    EXPECT_TRUE(app.IsHandledAltKey('r') && app.IsHandledAltKey('R') && app.IsHandledAltKey('\r'));
    EXPECT_FALSE(app.IsHandledAltKey('x'));
    EXPECT_FALSE(app.HandleKeyWithModifiers('A', true, true));
}

TEST_F(DevToolsTest, FpsDisplayModesAndOverlays) {
    TestApp app(clock);
    NotingFont font;
    app.mDevFont = &font;
    app.mWidth = 800;
    app.mHeight = 600;
    MemoryImage frame(&app);
    frame.SetSize(800, 600);
    app.widgets->mScreenImage = &frame;

    // With Shift, F3 first turns the display on in mode 1 and then moves on to mode 0. Without
    // Shift it turns the display off again.
    Hold(app, true, false, false);
    app.HandleDebugKey(kF3);
    EXPECT_TRUE(app.mShowFps);
    EXPECT_EQ(app.mFpsMode, 1);  // mouse position first
    app.widgets->OnMouseMove(123, 45);
    app.DrawDevOverlays();
    EXPECT_EQ(font.drawn.back(), "123,45@2,9");
    ASSERT_TRUE(app.mFpsOverlay);
    EXPECT_EQ(app.mFpsOverlay->GetWidth(), 50);
    EXPECT_EQ(app.mFpsOverlay->GetHeight(), 16);

    app.HandleDebugKey(kF3);
    EXPECT_EQ(app.mFpsMode, 0);
    EXPECT_TRUE(app.mShowFps);
    app.DrawDevOverlays();  // the first refresh shows 0
    EXPECT_EQ(font.drawn.back(), "FPS: 0@2,9");
    // Together 59 steps of 16 ms make 944 ms, so the shown number has to stay. The 56 ms added
    // after the loop complete the second.
    for (int i = 0; i < 59; ++i) {
        clock.Advance(16);
        app.DrawDevOverlays();
    }
    EXPECT_EQ(font.drawn.back(), "FPS: 0@2,9");  // under a second: unchanged
    clock.Advance(1000 - 59 * 16);
    app.DrawDevOverlays();  // 60 frames in exactly 1000 ms
    EXPECT_EQ(font.drawn.back(), "FPS: 60@2,9");

    Hold(app, false, false, false);
    app.HandleDebugKey(kF3);
    EXPECT_FALSE(app.mShowFps);
    // Remembers the length of the log, since a display that is switched off must not draw any text
    // at all.
    size_t before = font.drawn.size();
    app.DrawDevOverlays();
    EXPECT_EQ(font.drawn.size(), before);

    // The demo's time left, at most once a second of ticks.
    app.mShowFps = true;
    app.mPlayingDemo = true;
    // At 100 ticks a second, taking away the 50 ticks already played leaves 372300, which is 3723
    // seconds or 01:02:03.
    app.mDemoLength = 100 * 3723 + 50;
    app.mUpdateCount = 50;
    app.DrawDevOverlays();
    EXPECT_EQ(font.drawn.back(), "01:02:03@2,9");
    // Now 372200 ticks are left, or 01:02:02, but the text keeps its old value until the clock has
    // moved on too.
    app.mUpdateCount = 150;
    app.DrawDevOverlays();
    EXPECT_NE(font.drawn.back(), "01:02:02@2,9");
    clock.Advance(1000);
    app.DrawDevOverlays();
    EXPECT_EQ(font.drawn.back(), "01:02:02@2,9");
    app.mPlayingDemo = false;
}

// The FPS overlay goes over every frame the loop shows, also one in which no widget repainted.
TEST_F(DevToolsTest, TheFpsOverlayIsDrawnOnEveryShownFrame) {
    TestApp app(clock);
    NotingFont font;
    app.mDevFont = &font;
    app.mWidth = 800;
    app.mHeight = 600;
    MemoryImage frame(&app);
    frame.SetSize(800, 600);
    app.widgets->mScreenImage = &frame;
    Hold(app, false, false, false);
    app.HandleDebugKey(kF3);
    ASSERT_TRUE(app.mShowFps);
    ASSERT_EQ(app.mFpsMode, 0);
    // With no widget to repaint, the forced present is the only reason for a frame.
    app.widgets->dirty = false;
    app.mForcePresent = true;
    ASSERT_TRUE(app.DrawFrame());
    ASSERT_FALSE(font.drawn.empty());
    EXPECT_EQ(font.drawn.back(), "FPS: 0@2,9");
    // Nothing repainted and no present due: no frame, no overlay.
    const size_t drawn = font.drawn.size();
    clock.Advance(16);
    // The first frame used up the forced present, so this call has nothing to show and returns
    // false.
    EXPECT_FALSE(app.DrawFrame());
    EXPECT_EQ(font.drawn.size(), drawn);
}

// Without a font given, the overlays make their own and show white text on
// black in the frame's bottom right corner.
TEST_F(DevToolsTest, OverlaysDrawWithTheirOwnFont) {
    TestApp app(clock);
    app.mWidth = 800;
    app.mHeight = 600;
    MemoryImage frame(&app);
    frame.SetSize(800, 600);
    app.widgets->mScreenImage = &frame;
    app.HandleDebugKey(kF3);
    app.mPlayingDemo = true;
    app.mDemoLength = 100000;
    app.DrawDevOverlays();
    app.mPlayingDemo = false;
    ASSERT_TRUE(app.mFpsOverlay);
    ASSERT_TRUE(app.mDemoTimeOverlay);
    Tovi::Font* font = app.GetDevFont();
    ASSERT_NE(font, nullptr);
    // The same rule as for the noting font, with 4 pixels added to the height, now applied to the
    // font the application made.
    EXPECT_EQ(app.mFpsOverlay->GetHeight(), font->GetHeight() + 4);
    for (MemoryImage* overlay : {app.mFpsOverlay.get(), app.mDemoTimeOverlay.get()}) {
        const uint32_t* p = overlay->GetPixels();
        size_t n = size_t(overlay->GetWidth()) * size_t(overlay->GetHeight());
        // Finding at least one pure white pixel proves that text was drawn, without tying the test
        // to the shape of the letters.
        EXPECT_NE(std::find(p, p + n, 0xFFFFFFFFu), p + n);
    }
    // The FPS overlay sits 10 pixels in from the right and the bottom.
    const uint32_t* f = frame.GetPixels();
    int light = 0;
    // The overlay is 50 pixels wide, so it covers x from 800 - 10 - 50 = 740 up to 789, and its
    // last row is y = 589. Pixels count as light when their lowest colour byte is at least 0xF0.
    for (int y = 600 - 10 - app.mFpsOverlay->GetHeight(); y < 590; ++y)
        for (int x = 740; x < 790; ++x) light += (f[y * 800 + x] & 0xFF) >= 0xF0;
    EXPECT_GT(light, 0);
}

TEST_F(DevToolsTest, ScreenshotIsTheNextNumberedPng) {
    // The next number follows the highest one in use, 7, and does not fill the gap after 1.
    // Neither shot.png nor image99.txt counts, since the name must be "image", a number and
    // ".png".
    roots.user.Write("_screenshots/image1.png", "x");
    roots.user.Write("_screenshots/image7.png", "x");
    roots.user.Write("_screenshots/shot.png", "x");
    roots.user.Write("_screenshots/image99.txt", "x");
    TestApp app(clock);
    MemoryImage frame(&app);
    frame.SetSize(800, 600);
    // Marks the very last pixel with three different colour bytes, so that a cut-off row or
    // swapped channels would be noticed after loading.
    frame.GetPixels()[600 * 800 - 1] = 0xFF123456;
    app.widgets->mScreenImage = &frame;
    EXPECT_TRUE(app.HandleDebugKey(kF11));
    auto shot = Tovi::ImageLib::LoadPNGImage("_screenshots/image8.png");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetWidth(), 800);
    EXPECT_EQ(shot->GetHeight(), 600);
    EXPECT_EQ(shot->GetBits()[600 * 800 - 1], 0xFF123456u);
    // Now image8.png exists as well, so the same search arrives at 9.
    app.TakeScreenshot();
    EXPECT_TRUE(std::filesystem::exists(roots.user / "_screenshots/image9.png"));

    // Without a frame there is nothing to take.
    app.widgets->mScreenImage = nullptr;
    app.TakeScreenshot();
    EXPECT_FALSE(std::filesystem::exists(roots.user / "_screenshots/image10.png"));
}

TEST_F(DevToolsTest, ImageDumpMemoryTableAndFiles) {
    TestApp app(clock);
    MemoryImage both(&app);
    both.SetSize(100, 50);
    both.GetPixels();
    both.mPalette = std::make_unique<uint32_t[]>(256);
    both.mPaletteIndices = std::make_unique<uint8_t[]>(5000);
    // The pixels take 100 * 50 * 4 = 20000 bytes, the indices one byte for each of the 5000 pixels
    // and the palette 256 * 4 = 1024, which makes 26024.
    EXPECT_EQ(TestApp::MemoryOfImage(&both).Total(), 20000 + 5000 + 1024);

    // Two tiny images keep the sums easy to follow: x has 2 pixels or 8 bytes, and y has 4 bytes
    // of pixels and 1 byte of RLAlpha. This gives the total of 13, of which 12 are in the mBits
    // column.
    MemoryImage x(&app), y(&app);
    x.SetSize(2, 1);
    x.GetPixels();
    x.mFileName = "images\\x.png";
    // The flags are set by hand so that the page depends on these values alone; the ones set to 1
    // appear by name, and the others leave a blank cell.
    x.mVolatile = 1;
    x.mForced = 0;
    x.mHasAlpha = 0;
    x.mHasTrans = 1;
    y.SetSize(1, 1);
    y.GetPixels();
    y.mRLAlpha = std::make_unique<uint8_t[]>(1);
    y.mHasAlpha = 0;
    y.mHasTrans = 0;
    // Compares the whole page byte for byte, so a change to a column, a line break or the order of
    // the cells has to be made here too.
    EXPECT_EQ(TestApp::ImageListHtml({&x, &y}, "Tue Mar 04 05:06:07 2008"),
              "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>Tue Mar 04 05:06:07 2008\n"
              "</B></FONT><BR>\n"
              "Total Image Allocation: 13 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4><TR>\n"
              "<TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
              "<TD ALIGN=RIGHT>2 x 1<BR>8 bytes</TD>\n"
              "<TD>mBits<BR>8</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>Volatile</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>HasTrans</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>images\\x.png</TD>\n"
              "</TR>\n"
              "<TR>\n"
              "<TD><A HREF=img0001.png><IMG SRC=thumb0001.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
              "<TD ALIGN=RIGHT>1 x 1<BR>5 bytes</TD>\n"
              "<TD>mBits<BR>4</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>RLAlpha<BR>1</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>&nbsp;</TD>\n"
              "</TR>\n"
              "<TD>Totals</TD>\n<TD>13</TD>\n<TD>12</TD>\n<TD>0</TD>\n<TD>0</TD>\n<TD>0</TD>\n"
              "<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n<TD>&nbsp;</TD>\n"
              "<TD>0</TD>\n<TD>1</TD>\n<TD>0</TD>\n<TD>&nbsp;</TD>\n"
              "</TABLE></CENTER></BODY></HTML>\n");

    // The dump: a stale folder goes (a link in it is removed, not followed),
    // the largest image comes first and an empty image is left out.
    roots.user.Write("_dump/old.txt", "old");
    auto keep = roots.user.Write("elsewhere/keep.txt", "keep");
    // The link leads to a folder outside the dump. If the clean-up followed it, keep.txt would be
    // deleted, which is checked after the dump.
    std::filesystem::create_directory_symlink(roots.user / "elsewhere", roots.user / "_dump/link");
    MemoryImage empty(&app);
    // Has a height but no width and therefore no pixels to write.
    empty.SetSize(0, 7);
    // A fixed time makes the heading predictable; the check below compares only the year and the
    // text right after it.
    app.mUnixTimeSource = [] { return int64_t(1204607167); };
    Hold(app, true, false, false);
    EXPECT_TRUE(app.HandleDebugKey(kF11));
    EXPECT_FALSE(std::filesystem::exists(roots.user / "_dump/old.txt"));
    EXPECT_TRUE(std::filesystem::exists(keep));
    std::string html = ZuboTest::ReadBytes(roots.user / "_dump/imagelist.html");
    EXPECT_NE(html.find("2008\n</B>"), std::string::npos);
    // All images of the application are added up, including the two small ones: 26024 + 8 + 5 =
    // 26037, written with a comma between the thousands.
    EXPECT_NE(html.find("Total Image Allocation: 26,037 bytes"), std::string::npos);
    EXPECT_NE(html.find("img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>\n"
                        "<TD ALIGN=RIGHT>100 x 50<BR>26,024 bytes"),
              std::string::npos);
    EXPECT_EQ(html.find("0 x 7"), std::string::npos);
    // Numbers 0 to 2 belong to the three images with pixels. Both files have to load again, and
    // the thumbnail is 64 pixels wide even for the image of a single pixel.
    for (int k = 0; k < 3; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "_dump/img%04d.png", k);
        EXPECT_TRUE(Tovi::ImageLib::LoadPNGImage(name)) << name;
        std::snprintf(name, sizeof name, "_dump/thumb%04d.jpg", k);
        auto thumb = Tovi::ImageLib::LoadJPEGImage(name);
        ASSERT_TRUE(thumb) << name;
        EXPECT_EQ(thumb->GetWidth(), 64);
    }
    EXPECT_FALSE(std::filesystem::exists(roots.user / "_dump/img0003.png"));
    // Writing a paletted image as PNG must not convert the original, or a dump would change the
    // memory use it is meant to report.
    EXPECT_TRUE(both.HasPalette());  // the dump leaves the images as they were
}

TEST_F(DevToolsTest, ClipboardPassesThroughTheDemo) {
    Tovi::Buffer stream;
    {
        TestApp rec(clock);
        rec.mRecordingDemo = true;
        // The byte E9 lies outside ASCII, so the text also shows that such bytes pass through the
        // clipboard and the demo unchanged.
        rec.CopyToClipboard("caf\xE9");
        EXPECT_EQ(rec.ReadClipboard(), "caf\xE9");
        // Copies the recorded bytes, because the recording application and its buffer end with
        // this block.
        stream.AssignBytes(rec.mDemoBuffer.Data(), rec.mDemoBuffer.ByteLength());
    }
    // Puts a different text on the real clipboard, so that a playback that writes to it or reads
    // from it gives itself away.
    Clipboard::SetText("live");
    TestApp play(clock);
    play.mPlayingDemo = true;
    play.mDemoBuffer.AssignBytes(stream.Data(), stream.ByteLength());
    play.CopyToClipboard("changed");
    std::string live;
    EXPECT_TRUE(Clipboard::GetText(live));
    EXPECT_EQ(live, "live");
    // The text comes from the recorded stream, so a demo plays back the same way whatever the
    // clipboard holds at the time.
    EXPECT_EQ(play.ReadClipboard(), "caf\xE9");
}

TEST_F(DevToolsTest, ProductVersionOfTheProgramItself) {
    TestApp app(clock);
    // On Linux this path leads to the running test program, so the version read from the file must
    // match the one compiled in.
    EXPECT_EQ(app.ReadProductVersion("/proc/self/exe"), ZUBO_VERSION);
    // The shell is a valid program but yields no product version here, and the result is an empty
    // text rather than an error.
    EXPECT_EQ(app.ReadProductVersion("/bin/sh"), "");
    EXPECT_EQ(app.ReadProductVersion(""), "");
}

}  // namespace
