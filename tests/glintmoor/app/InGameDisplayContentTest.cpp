/*
 * Tests the in-game display against the content folder that the build makes. One test compares the
 * font lookups by number with the resource names. The other loads the resources through an
 * application, gives a board's display and rules hand-set values, and paints two moments of play
 * into an 800 x 600 image in memory, each saved as a PNG. The resources must be loaded before a
 * board is made, and the board goes before the application. The folders and the play field state
 * are shared by the whole program, so they are set at the start and cleared at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "support/TempDir.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/Image.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceTestSupport.h"

using namespace Tovi;

namespace {

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

TEST(TextFontIds, MatchTheResourceManifest) {
    // The range runs past the last resource id, 320, so ids 321 to 399, whose name is empty, must
    // also be refused as fonts.
    for (int id = 0; id < 400; ++id) {
        const std::string name = GetResourceIdName(id);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test; an empty name gives no match and counts as no font.
        const bool font = name.rfind("FONT_", 0) == 0;
        EXPECT_EQ(IsTextFontId(id), font) << id;
        if (!font) continue;
        EXPECT_EQ(TextFontName(id), name);
    }
    EXPECT_EQ(TextFontName(kPlainFontId), "FONT_PLAIN");
    // The rules' fonts.
    const std::pair<int, const char*> rules[] = {{kFontOverload16, "FONT_OVERLOAD16"},
                                                 {kFontOverload16Outline, "FONT_OVERLOAD16OUTLINE"},
                                                 {kFontOverload12Outline, "FONT_OVERLOAD12OUTLINE"},
                                                 {kFontOverload24Outline, "FONT_OVERLOAD24OUTLINE"},
                                                 {kFontOverload24Grad2, "FONT_OVERLOAD24GRAD2"}};
    for (const auto& [id, name] : rules) EXPECT_EQ(TextFontName(id), name);
}

class DisplayApp : public GlintmoorApp {
public:
    // The fake sound manager is in place as soon as the application exists, before any resource is
    // loaded.
    DisplayApp() { mSoundManager = new ZuboTest::FakeSoundManager(); }
    // Keeps the message instead of handling it as the application would, so that the test can fail
    // with the text of the first error.
    void FatalErrorNarrow(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

// The display drawn with the built content, as a player sees it mid-shot; the picture is kept in
// test-artifacts/ to look at.
TEST(InGameDisplayContent, EveryPictureAndFontItNamesIsBuiltAndTheFrameIsComposed) {
    ZuboTest::TempDir user;
    Platform::Paths::SetUserDir(user.Path());
    Platform::Paths::SetContentDir(kContent);
    GetPlayFieldState().Reset();
    {
        // The inner block ends the application's life before the checks on the id variables below,
        // which look at what its destruction leaves behind.
        DisplayApp app;
        ASSERT_TRUE(app.mResourceManager->LoadManifest("properties/resources.xml"));
        ASSERT_TRUE(app.mResourceManager->LoadGroup("Init"));
        ASSERT_TRUE(ExtractInitResources(*app.mResourceManager));
        // Called directly on the test's own thread, so the lookups below start only once it has
        // returned.
        app.LoadingThreadBody();
        // The message is built only when the check fails, so front() is not reached on an empty
        // list.
        ASSERT_TRUE(app.errors.empty()) << app.errors.front();
        // A missing picture does not stop the loop, so one run reports every name that is absent.
        for (const char* name : {"IMAGE_INT_BALL",
                                 "IMAGE_INT_BALLBACK",
                                 "IMAGE_INT_PLUNGER",
                                 "IMAGE_INT_BALLGLASS",
                                 "IMAGE_INT_BUTTONCOVER",
                                 "IMAGE_INT_FEVERMETER",
                                 "IMAGE_INT_FEVERMETERTOP",
                                 "IMAGE_INT_FEVERMETERBOTTOM",
                                 "IMAGE_INT_FEVERBARS",
                                 "IMAGE_INT_FEVERBARLITES",
                                 "IMAGE_INT_FREEBALLMETER",
                                 "IMAGE_INT_FREEBALLMETERTOP",
                                 "IMAGE_INT_FEVERGLOW",
                                 "IMAGE_INT_FEVERGLOW1",
                                 "IMAGE_INT_FEVERGLOW2",
                                 "IMAGE_INT_FEVERGLOW3",
                                 "IMAGE_INT_SCOREHILIGHT",
                                 "IMAGE_INT_BALLOMASKBL",
                                 "IMAGE_INT_BALLOMASKBR",
                                 "IMAGE_INT_BALLOMASKTL",
                                 "IMAGE_INT_BALLOMASKTR",
                                 "IMAGE_INT_FBGLOW",
                                 "IMAGE_INT_FBFREEBALL",
                                 "IMAGE_INT_FBLIGHTUP",
                                 "IMAGE_INT_FBPOINTS",
                                 "IMAGE_IP_TLC",
                                 "IMAGE_IP_TL1",
                                 "IMAGE_IP_TL2",
                                 "IMAGE_IP_TR2",
                                 "IMAGE_IP_TR1",
                                 "IMAGE_IP_TRC",
                                 "IMAGE_IP_L1",
                                 "IMAGE_IP_L2",
                                 "IMAGE_IP_R1",
                                 "IMAGE_IP_R2",
                                 "IMAGE_IP_BLC",
                                 "IMAGE_IP_B",
                                 "IMAGE_IP_BRC",
                                 "IMAGE_IP_BALLOTRON",
                                 "IMAGE_IP_FEVERMETER",
                                 "IMAGE_IP_LWINDOW",
                                 "IMAGE_IP_RWINDOW",
                                 "IMAGE_IP_SHOOTERORB",
                                 "IMAGE_DLG_TEXTRECT",
                                 "IMAGE_TIPARROW",
                                 "IMAGE_CURSOR_POINTER"})
            EXPECT_NE(app.ResourceImage(name), nullptr) << name;
        for (const char* name : {"FONT_SMALL_DISP", "FONT_SCORE_DISP", "FONT_BALLSLEFT"})
            EXPECT_NE(app.ResourceFont(name), nullptr) << name;
        // Only the number of cells matters here: two rows of one column pass as well as one row of
        // two.
        EXPECT_EQ(app.ResourceImage("IMAGE_TIPARROW")->mRows * app.ResourceImage("IMAGE_TIPARROW")->mColumns,
                  2);

        // Declared after the application, whose address it is given, so it is destroyed first even
        // when an ASSERT leaves the test early.
        auto board = std::make_unique<Board>(&app);
        InterfaceMgr& display = *board->interfaceMgr;
        LogicMgr& rules = *board->logicMgr;
        board->gameMode = 2;
        // Twelve bare objects serve as the orange pegs still to hit, so no level has to be loaded.
        for (int i = 0; i < 12; ++i) rules.orangePegs.insert(CountedRef<PhysObj>(new PhysObj()));
        display.BuildFrame();
        EXPECT_EQ(display.theme, 0);
        // The frame is opaque where the wood is, and open over the play field.
        const uint32_t* left = display.leftFrame->GetPixels();
        ASSERT_NE(left, nullptr);
        // Row 300, column 10 of an image 88 pixels wide is index 26410. The shift leaves the alpha
        // byte, and 0xFF is opaque. Another frame width would make this index point at a different
        // spot.
        EXPECT_EQ(left[300 * 88 + 10] >> 24, 0xFFu);
        EXPECT_NE(display.meterCaps[0]->GetWidth(), 0);
        rules.score[0] = 123456;
        display.SyncScores();
        display.topScore = 250000;
        display.topScoreName = "Mira";
        rules.balls[0] = 9;
        display.SetTubeBalls(8);
        rules.SetState(LogicMgr::kStateBallInPlay);
        rules.shotScore = 52000;
        // Runs the display on by forty steps after the values are set, so that the picture shows
        // it in motion and not in its first state.
        for (int i = 0; i < 40; ++i) display.Update();

        MemoryImage screen;
        // One opaque dark blue for all 480000 pixels, so that what the display leaves uncovered is
        // easy to tell in the saved picture.
        std::vector<uint32_t> night(800 * 600, 0xFF102040u);
        screen.SetPixels(night.data(), 800, 600, false);
        Graphics g(&screen);
        display.Draw(g);
        // Drawn after Draw, so the panel lies on top of what that call painted.
        display.DrawBallPanel(g);
        const std::filesystem::path artifacts = std::filesystem::current_path() / "test-artifacts";
        std::filesystem::create_directories(artifacts);
        // Holds the screen by reference, so each call saves what is painted at that moment. The
        // copy takes exactly 800 * 600 pixels, so screen and picture must both keep that size.
        const auto save = [&](const char* name) {
            auto picture = ImageLib::Image::Create(800, 600);
            std::copy(screen.GetPixels(), screen.GetPixels() + 800 * 600, picture->GetBits());
            EXPECT_TRUE(ImageLib::SavePNGFile((artifacts / name).string(), *picture));
        };
        save("in-game-display.png");

        // The fever in a duel, a free ball just earned and a hint with its backing and arrow.
        rules.orangePegs.clear();
        // The duel and the second player's values are set before the flashes start and the updates
        // run, so all 45 steps see them.
        rules.duel = true;
        rules.playerName[0] = "Mira";
        rules.playerName[1] = "Tovo";
        rules.shotStats[1].mShots = 2;
        rules.balls[1] = 4;
        display.StartFeverFlash();
        display.FlashFreeBallMeter();
        rules.shotScore = 90000;
        for (int i = 0; i < 45; ++i) display.Update();
        FloatingText* hint = board->floatingTextMgr->AddText();
        hint->font = kFontOverload16Outline;
        hint->colour = 0xffffff;
        hint->backing = true;
        hint->pointer = 1;
        // The same number is passed to DrawLayer below; the two must agree for the hint to be in
        // the picture.
        hint->layer = 1;
        hint->x = 400;
        hint->y = 300;
        // The words between carets are colour marks: ff8000 is orange in hexadecimal and applies
        // to the one word, against the white set above. The line break makes a hint of two lines.
        hint->SetText("Hit the ^ff8000^orange^oldclr^ pegs\nto clear the level");
        // Lays the plain background again, as the second picture would otherwise be painted over
        // the first.
        screen.SetPixels(night.data(), 800, 600, false);
        Graphics fever(&screen);
        display.Draw(fever);
        display.DrawBallPanel(fever);
        board->floatingTextMgr->DrawLayer(fever, 1);
        save("in-game-display-fever.png");
        // The board must be gone before the closing brace destroys the application it was made
        // with.
        board.reset();
    }
    // What the application loaded went with its resource manager: no id variable points into it.
    EXPECT_EQ(IMAGE_INT_BALL, nullptr);
    EXPECT_EQ(FONT_SMALL_DISP, nullptr);
    GetPlayFieldState().Reset();
    // Later tests in the same program would otherwise still be pointed at this test's temporary
    // folder.
    Platform::Paths::SetUserDir({});
    Platform::Paths::SetContentDir({});
}

}  // namespace
