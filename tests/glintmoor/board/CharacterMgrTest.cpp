/*
 * Tests the character table and the figure drawn from it. The first group feeds configuration text
 * and generated images to the parser and checks the records, frames and errors that result. The
 * second fills in records by hand and steps the figure's pupils, turning, glow and banner, so it
 * needs no files. The last group connects the manager to a board's rules, and then checks saving
 * and loading across stream versions. In each group the manager keeps its state between calls, so
 * many expected numbers depend on the steps made before them.
 */
#include "glintmoor/board/CharacterMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/DataReader.h"
#include "tovi/core/DataWriter.h"
#include "tovi/core/SyncStream.h"
#include "tovi/graphics/MemoryImage.h"

using Tovi::CharacterFrame;
using Tovi::CharacterMgr;
using Tovi::CharacterRecord;
using Tovi::MemoryImage;

namespace {

// Black with full alpha in the top byte. The tests care about a mask's alpha, so the colour does
// not matter.
constexpr uint32_t kOpaque = 0xFF000000u;

// A width x height image whose pixel (x, y) is pixel(x, y).
std::unique_ptr<MemoryImage> MakeImage(int width, int height,
                                       const std::function<uint32_t(int, int)>& pixel) {
    // The image must have its size before its pixels are fetched. They lie row by row from the
    // top, which is why (x, y) is found at y * width + x.
    auto image = std::make_unique<MemoryImage>();
    image->SetSize(width, height);
    uint32_t* p = image->GetPixels();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p[y * width + x] = pixel(x, y);
    return image;
}

// Frames of 10 x 8; the face mask of each is opaque but for a socket of columns 3-6, rows 2-4,
// moved one column to the right in every later frame.
std::unique_ptr<MemoryImage> StripMask(int frames) {
    // The frames are stacked downwards, so y / 8 is the frame and y % 8 the row in it. Pixel (5,
    // 18) is row 2 of frame 2, whose socket covers columns 5 to 8, so it is clear. The shift lets
    // a test tell the frames apart by their trimmed position.
    return MakeImage(10, 8 * frames, [](int x, int y) {
        const int frame = y / 8, row = y % 8, shift = frame;
        return x >= 3 + shift && x <= 6 + shift && row >= 2 && row <= 4 ? 0u : kOpaque;
    });
}

// Replaces the disk with two maps, one of images and one of files, so each test states exactly
// what the parser can find.
class CharacterTable : public ::testing::Test {
protected:
    CharacterTable()
        : mgr([this](const std::string& name, uint32_t) -> std::unique_ptr<MemoryImage> {
              // A null result is how the loader tells the manager that there is no such image, and
              // the parser turns it into an "Image not found" error.
              auto it = images.find(name);
              return it == images.end() ? nullptr : it->second();
          }) {
        // Three frames of 10 x 8 in one strip. The mask must have the same size as its image, so
        // it is built with three frames as well.
        images["characters/fig"] = [] { return MakeImage(10, 24, [](int, int) { return 0xFF336699u; }); };
        images["characters/figmask"] = [] { return StripMask(3); };
        images["characters/one"] = [] { return MakeImage(10, 8, [](int, int) { return kOpaque; }); };
        images["characters/onemask"] = [] { return StripMask(1); };
        images["characters/pupil"] = [] { return MakeImage(3, 3, [](int, int) { return kOpaque; }); };
        mgr.SetFileReader([this](const std::string& path, std::string& out) {
            auto it = files.find(path);
            // Returning false stands for a file that cannot be read; the text is then left
            // untouched.
            if (it == files.end()) return false;
            out = it->second;
            return true;
        });
        // Collects the reports so that a test can check both their text and that an error is
        // reported just once.
        mgr.SetErrorReport([this](const std::string& text) { reported.push_back(text); });
    }

    // Returns the parser's error text, which is empty on success. Each call overwrites the same
    // file name, so one test can parse many texts.
    std::string Parse(const std::string& text) {
        files["c.cfg"] = text;
        return mgr.ParseCharacters("c.cfg");
    }

    // Holds functions rather than images because the loader gives each image away: a new one is
    // made for each request, and one entry can be copied under another name.
    std::map<std::string, std::function<std::unique_ptr<MemoryImage>()>> images;
    std::map<std::string, std::string> files;
    std::vector<std::string> reported;
    // Declared last so that the maps its callbacks capture are built before it and destroyed after
    // it.
    CharacterMgr mgr;
};

// Covers the keys in one text: those outside a group set a template for the characters that
// follow, those inside belong to one character.
TEST_F(CharacterTable, ReadsRecordsFramesEyesAndTemplateKeys) {
    // Successive eyes lines move on by one frame and stay at the last, which is why the third
    // frame gets two of them. POWERUP in capitals is accepted like the mixed-case spelling used in
    // the error test.
    const std::string error = Parse(
        "tweenspeed: 9\n"
        "Character \"Pim\" {\n"
        "  image: \"fig\", 3\n"
        "  eyes: 1, 2, 3, 4\n"
        "  eyes: 1, 12, 3, 14\n"
        "  eyes: 1, 22, 3, 24\n"
        "  eyes: 5, 6, 7, 8\n"
        "  charoff: -2, 3\n"
        "  eyeimage: \"pupil\"\n"
        "  pos: -3, -2\n"
        "  POWERUP: spookyball\n"
        "  desc: \"A ghost.\"\n"
        "  tip: \"one\"\n"
        "  tip: \"two\"\n"
        "}\n"
        "turnline: 7\n"
        "Character \"Bob\" { image: \"one\"; eyes: 4, 5, -1, 0 }\n");
    ASSERT_EQ(error, "");
    EXPECT_TRUE(reported.empty());
    ASSERT_EQ(mgr.Count(), 2);
    const CharacterRecord& pim = *mgr.GetRecord(0);
    EXPECT_EQ(pim.name, "Pim");
    EXPECT_EQ(pim.power, 6);
    EXPECT_EQ(pim.description, "A ghost.");
    EXPECT_EQ(pim.tips, (std::vector<std::string>{"one", "two"}));
    // The offsets in pos count from an origin of (400, 70): 400 - 3 = 397 and 70 - 2 = 68.
    EXPECT_EQ(pim.x, 397);
    EXPECT_EQ(pim.y, 68);
    EXPECT_EQ(pim.tweenSpeed, 9);
    EXPECT_EQ(pim.turnLine, 50) << "a key after the group changes only the characters that follow";
    ASSERT_EQ(pim.frames.size(), 3u);
    // Each of the first three eyes lines is in strip coordinates; the fourth sets the last frame again.
    const float eyes[3][4] = {{1, 2, 3, 4}, {1, 4, 3, 6}, {5, 6, 7, 8}};
    // For the second frame the eye's y of 12 loses the 8 rows above that frame and becomes 4. In
    // the last frame the fourth line gives the same y values as the third (22 - 16 = 6, 24 - 16 =
    // 8), so only the eye's x, 5 instead of 1, shows that it was overwritten.
    for (int i = 0; i < 3; ++i) {
        const CharacterFrame& f = pim.frames[size_t(i)];
        EXPECT_EQ(f.sourceRect.mY, 8 * i);
        EXPECT_EQ(f.eye1.x, eyes[i][0]);
        EXPECT_EQ(f.eye1.y, eyes[i][1]) << i;
        EXPECT_EQ(f.eye2.y, eyes[i][3]) << i;
        // The socket, trimmed, then widened by a pixel on each side into the composite.
        EXPECT_EQ(f.trimOffset.x, 3 + i);
        EXPECT_EQ(f.trimOffset.y, 2);
        // The trimmed socket is 4 x 3. With the added pixel on each side a cell of the composite
        // is 6 x 5, so the cells start 5 rows apart and the socket starts at row 5 * i + 1.
        EXPECT_EQ(f.trimRect.mWidth, 4);
        EXPECT_EQ(f.trimRect.mHeight, 3);
        EXPECT_EQ(f.compositeRect.mX, 1);
        EXPECT_EQ(f.compositeRect.mY, 5 * i + 1);
        EXPECT_EQ(f.pupilMask, f.composite) << "without a pupil mask the face layer bounds the pupils";
    }
    // The charoff line comes after the eyes lines and applies to the last frame alone; the first
    // keeps an offset of 0.
    EXPECT_EQ(pim.frames[2].offset.x, -2);
    EXPECT_EQ(pim.frames[2].offset.y, 3);
    EXPECT_EQ(pim.frames[0].offset.x, 0);
    // One composite image is shared by the three frames, whose cells of 5 rows each stack up to
    // 15.
    EXPECT_EQ(pim.frames[0].composite->GetHeight(), 15);
    // The face layer keeps the opaque face around the socket and nothing inside it.
    const uint32_t* layer = pim.frames[0].composite->GetPixels();
    // The composite is 6 wide. Row 1, column 0 lies on the added border left of the socket and is
    // opaque; row 2, column 2 lies within the socket and is fully clear.
    EXPECT_EQ(layer[1 * 6 + 0] >> 24, 255u);
    EXPECT_EQ(layer[2 * 6 + 2], 0u);
    EXPECT_EQ(pim.pupilImage1->GetWidth(), 3);

    const CharacterRecord& bob = *mgr.GetRecord(1);
    // Shows the template at work: the turn line was changed between the two groups and reaches
    // only this character, while the tween speed set at the top still applies.
    EXPECT_EQ(bob.turnLine, 7);
    EXPECT_EQ(bob.tweenSpeed, 9);
    EXPECT_EQ(bob.x, 400) << "without pos a character stands at the origin";
    // An image without a count is taken as a single frame.
    ASSERT_EQ(bob.frames.size(), 1u);
    EXPECT_EQ(bob.frames[0].eye1.y, 5);
    // A negative x for the second eye is kept as a negative value and not moved into the frame.
    EXPECT_LT(bob.frames[0].eye2.x, 0);
}

// The first character takes the template's pos: 400 + 5 and 70 + 6. The second gives its own,
// which replaces the template's, so its x is 401 and not 406.
TEST_F(CharacterTable, TemplatePositionIsMeasuredFromTheOriginOnce) {
    ASSERT_EQ(Parse("pos: 5, 6\nCharacter \"A\" {}\nCharacter \"B\" { pos: 1, 1 }\n"), "");
    EXPECT_EQ(mgr.GetRecord(0)->x, 405);
    EXPECT_EQ(mgr.GetRecord(0)->y, 76);
    EXPECT_EQ(mgr.GetRecord(1)->x, 401);
}

// Starts with one frame and adds three, so the numbers address a list of four: index 9 is outside
// it and is skipped, and index 3 removes the last, leaving three.
TEST_F(CharacterTable, ImageAndFrameKeysAddressFrames) {
    // deleteframe takes a valid frame away and ignores others; charoff right after a second
    // multi-frame image addresses the frame before the new ones.
    ASSERT_EQ(Parse("Character \"A\" { image: \"one\"; image: \"fig\", 3; charoff: 4, 4; deleteframe: 9;"
                    " deleteframe: 3 }\n"),
              "");
    const CharacterRecord& a = *mgr.GetRecord(0);
    ASSERT_EQ(a.frames.size(), 3u);
    EXPECT_EQ(a.frames[0].offset.x, 4);
    EXPECT_EQ(a.frames[0].sourceRect.mHeight, 8);
}

// Whichever error occurs, the table must end up with exactly one record, so that code which looks
// up a character still finds one.
TEST_F(CharacterTable, ErrorsLeaveOneFallbackCharacter) {
    // Each image added here breaks one rule: no mask, a mask of 16 rows instead of 24, a second
    // mask of 8 rows, and a mask without a clear socket to trim to.
    images["characters/nomask"] = images["characters/fig"];
    images["characters/wide"] = images["characters/fig"];
    images["characters/widemask"] = [] { return StripMask(2); };
    images["characters/two"] = images["characters/fig"];
    images["characters/twomask"] = images["characters/figmask"];
    images["characters/twomask2"] = [] { return StripMask(1); };
    images["characters/flat"] = images["characters/fig"];
    images["characters/flatmask"] = [] { return MakeImage(10, 24, [](int, int) { return kOpaque; }); };
    // The charoff row fails because, right after a multi-frame image, that key addresses the frame
    // before the new ones, and the first image has none before it.
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"Thing \"x\" {}", "Unexpected Group - "},
        {"Character \"a\" { Character \"b\" {} }", "Unexpected Group - "},
        {"Character \"a\" { wibble: 1 }", "Unexpected Key - "},
        {"Character \"\" {}", "Need name for character"},
        {"Character \"a\" { image: \"nope\" }", "Image not found: characters/nope"},
        {"Character \"a\" { image: \"nomask\", 3 }", "Image not found: characters/nomaskmask"},
        {"Character \"a\" { image: \"wide\", 3 }", "Mask size must be the same as image size"},
        {"Character \"a\" { image: \"two\", 3 }", "Mask2 size must be the same as image size"},
        {"Character \"a\" { image: \"fig\", 0 }", "Invalid number of frames"},
        {"Character \"a\" { image: \"fig\", 5 }", "Image height not divisble by number of frames"},
        {"Character \"a\" { image: \"flat\", 3 }", "characters/flatmask messed."},
        {"Character \"a\" { eyes: 1, 2, 3, 4 }", "You need to specify an image first."},
        {"Character \"a\" { image: \"fig\", 3; charoff: 1, 1 }", "You need to specify an image first."},
        {"Character \"a\" { Powerup: Bogus }", "Unknown powerup type"},
        {"Character \"a\" { eyeimage: \"pupil\", \"gone\" }", "Image not found: characters/gone"},
    };
    for (const auto& c : cases) {
        reported.clear();
        // A good character comes first, so a count of 1 afterwards shows that an error also drops
        // the records already read.
        const std::string error = Parse(std::string("Character \"ok\" {}\n") + c.body + "\n");
        // Compares only the start of the message, since the parser may add details after it.
        EXPECT_EQ(error.rfind("Character error: " + std::string(c.error), 0), 0u)
            << c.body << " -> " << error;
        // An error is both returned and reported, once and with the same text.
        ASSERT_EQ(reported.size(), 1u) << c.body;
        EXPECT_EQ(reported[0], error);
        ASSERT_EQ(mgr.Count(), 1) << c.body;
        const CharacterRecord& fallback = *mgr.GetRecord(0);
        EXPECT_EQ(fallback.name, "Name");
        EXPECT_EQ(fallback.x, 320);
        EXPECT_EQ(fallback.y, 40);
        EXPECT_TRUE(fallback.frames.empty());
    }
    reported.clear();
    // A file that cannot be read ends like an error in the text: a message, one report and the
    // fallback record.
    EXPECT_NE(mgr.ParseCharacters("missing.cfg"), "");
    EXPECT_EQ(mgr.Count(), 1);
    EXPECT_EQ(reported.size(), 1u);
}

// Five characters are loaded, so indexes wrap modulo 5: 7 becomes 2 and -6 becomes 4.
TEST_F(CharacterTable, IndexesWrapForSelectionButNotForPlainLookUp) {
    ASSERT_EQ(Parse("Character \"A\" { tip: \"a0\"; tip: \"a1\"; tip: \"a2\" }\n"
                    "Character \"B\" {} Character \"C\" {} Character \"D\" {} Character \"E\" {}\n"),
              "");
    const struct {
        int index;
        int selected;
        int record;  // -1: none
    } cases[] = {{-1, 4, -1}, {7, 2, -1}, {-5, 0, -1}, {3, 3, 3}, {-6, 4, -1}};
    for (const auto& c : cases) {
        // Selecting stores the wrapped index, so the current character is a valid one for any
        // number passed in while the table is not empty.
        mgr.SelectCharacter(c.index);
        EXPECT_EQ(mgr.current, c.selected) << c.index;
        EXPECT_EQ(mgr.GetRecordWrapped(c.index), mgr.GetRecord(c.selected)) << c.index;
        // The plain look-up gives null outside 0 to 4, so its callers have to check; of these rows
        // only index 3 finds a record.
        EXPECT_EQ(mgr.GetRecord(c.index), c.record < 0 ? nullptr : mgr.GetRecord(c.record)) << c.index;
    }
    EXPECT_EQ(mgr.GetName(1), "B");
    EXPECT_EQ(mgr.GetName(5), "");
    // -1 is 4294967295 unsigned, which leaves 0 modulo 3.
    EXPECT_EQ(mgr.GetTip(0, -1), "a0");
    // Tip numbers wrap over the character's own tips: 4 modulo 3 is 1.
    EXPECT_EQ(mgr.GetTip(0, 4), "a1");
    // A character without tips gives an empty text, which also avoids a modulo by zero.
    EXPECT_EQ(mgr.GetTip(1, 0), "");
    EXPECT_EQ(mgr.GetTip(-1, 0), "");
    // Names are found regardless of case, and an unknown name gives -1.
    EXPECT_EQ(mgr.IndexOfName("c"), 2);
    EXPECT_EQ(mgr.IndexOfName("Z"), -1);
}

// ---- The figure ----

class CharacterFigure : public ::testing::Test {
protected:
    // One character at (100, 100) with frames of 20 x 20 and eyes at (6, 10) and (14, 10).
    void AddRecord(int frames, MemoryImage* mask) {
        // Filled in by hand, without the parser, so that the figure's tests depend on no
        // configuration or image look-up.
        CharacterRecord record;
        record.x = record.y = 100;
        record.tweenSpeed = 6;
        record.turnLine = 50;
        for (int i = 0; i < frames; ++i) {
            // The frames are alike, since the tests of turning look at the frame's index and not
            // at its picture.
            CharacterFrame frame;
            frame.sourceRect = Tovi::Rect(0, 0, 20, 20);
            frame.eye1 = {6, 10};
            frame.eye2 = {14, 10};
            // Only a plain pointer is stored. The image belongs to the test, which must keep it
            // alive while the figure is updated.
            frame.pupilMask = mask;
            frame.pupilMaskRect = Tovi::Rect(0, 0, 20, 20);
            record.frames.push_back(frame);
        }
        mgr.characters.push_back(record);
    }
    CharacterRecord& Record() { return mgr.characters[0]; }

    CharacterMgr mgr;
};

// A 20 x 20 frame centred on (100, 100) has its corner at (90, 90), so an eye at (6, 10) in the
// frame is at (96, 100) on the screen. A pupil walks from there towards the look-at point until
// the mask ends its socket.
TEST_F(CharacterFigure, PupilsWalkToTheSocketEdgeTowardsTheLookAtPoint) {
    // A socket of alpha below 100 five pixels around each eye (a 11 x 11 square), opaque beyond.
    auto mask = MakeImage(20, 20, [](int x, int y) {
        // The two squares overlap in columns 9 to 11, so they form one open area. That is why the
        // left pupil can walk on to column 19, the far edge of the right eye's square.
        const bool inLeft = x >= 1 && x <= 11 && y >= 5 && y <= 15;
        const bool inRight = x >= 9 && x <= 19 && y >= 5 && y <= 15;
        // The alpha here is 80, below the limit of 100 and yet not zero, so the test also shows
        // that a half-clear pixel counts as socket.
        return inLeft || inRight ? 0x50000000u : kOpaque;
    });
    AddRecord(1, mask.get());
    auto pupil = MakeImage(3, 3, [](int, int) { return kOpaque; });
    Record().pupilImage1 = Record().pupilImage2 = pupil.get();
    // Eye centres on the screen: (96, 100) and (104, 100).
    mgr.lookInside = false;
    mgr.lookAt = {300, 100};
    // The true argument snaps the pupils to their goal, so one call gives the final position
    // without easing.
    mgr.UpdateFigure(true);
    // Left eye: columns 6..19 are socket (14 steps), n = 14 - 1 - 1 = 12.
    EXPECT_FLOAT_EQ(mgr.pupil[0].x, 108);
    EXPECT_FLOAT_EQ(mgr.pupil[0].y, 100);
    // Right eye: columns 14..19 (6 steps), n = 4.
    EXPECT_FLOAT_EQ(mgr.pupil[1].x, 108);
    // Straight above the left eye: the walk is upwards only, x stays at 96 and y ends at 100 - 4 =
    // 96.
    mgr.lookAt = {96, 0};
    mgr.UpdateFigure(true);
    EXPECT_FLOAT_EQ(mgr.pupil[0].x, 96);
    EXPECT_FLOAT_EQ(mgr.pupil[0].y, 96) << "rows 10..5 are socket: 6 steps, n = 4";
    // A look-at point on an eye centre leaves that pupil where it was.
    const CharacterFrame::FloatPair before = mgr.pupil[1];
    // The distance from the eye to the point is zero, so there is no direction to walk in and the
    // old position must be kept.
    mgr.lookAt = {104, 100};
    mgr.UpdateFigure(true);
    EXPECT_FLOAT_EQ(mgr.pupil[1].x, before.x);
    EXPECT_FLOAT_EQ(mgr.pupil[1].y, before.y);
    // Looking at the figure itself: no walk, the pupils sit on the centres.
    mgr.lookInside = true;
    mgr.lookAt = {300, 100};
    mgr.UpdateFigure(true);
    EXPECT_FLOAT_EQ(mgr.pupil[0].x, 96);
    EXPECT_FLOAT_EQ(mgr.pupil[1].x, 104);
    // Without snap the pupils ease: half the distance, at most 3 pixels a step.
    mgr.lookInside = false;
    // The left pupil is at 96 and its goal at 108. Half the distance would be 6, which is cut to
    // 3, so it moves to 99.
    mgr.UpdateFigure(false);
    EXPECT_FLOAT_EQ(mgr.pupil[0].x, 99);
}

// The record keeps the current frame and the side the figure last turned to, while the manager
// keeps the delay until the next turn. Each block continues from where the one before left the
// figure.
TEST_F(CharacterFigure, TurnsOneFrameAtATimeWaitingAtTheEnds) {
    AddRecord(5, nullptr);
    Record().currentFrame = 2;
    // Figure centre line: left 90 + 10 = 100. Far to the right: turn right.
    mgr.lookAt = {400, 0};
    // This call also sets the delay before the first turn, so the ticks below count from it.
    mgr.UpdateFigure(true);
    ASSERT_EQ(mgr.turnDelay, 6);
    std::vector<int> turnedAt;
    int frame = Record().currentFrame;
    // Records the steps at which the frame changed instead of the frame itself, so the waiting
    // times can be compared directly.
    for (int step = 1; step <= 40; ++step) {
        mgr.AnimationTick();
        if (Record().currentFrame != frame) {
            frame = Record().currentFrame;
            turnedAt.push_back(step);
        }
    }
    // Middle frames are left after tweenSpeed steps; the last frame is the end.
    EXPECT_EQ(turnedAt, (std::vector<int>{6, 12}));
    // From frame 2 the turns lead to 3 and then 4. The remaining 28 ticks change nothing because
    // there is no frame beyond the last.
    EXPECT_EQ(frame, 4);
    EXPECT_FALSE(Record().turnedLeft);
    // Turned right, the figure turns back only once the point is turnLine (50) left of its centre.
    for (int step = 0; step < 30; ++step) mgr.AnimationTick();
    // These ticks let any delay run out first, so that the figure staying put below is due to the
    // turn line alone.
    mgr.lookAt = {60, 0};
    for (int step = 0; step < 30; ++step) mgr.AnimationTick();
    EXPECT_EQ(Record().currentFrame, 4) << "40 left of the centre is within the turn line";
    // The point is now 51 left of the centre line at 100, just past the turn line of 50.
    mgr.lookAt = {49, 0};
    turnedAt.clear();
    for (int step = 1; step <= 60; ++step) {
        mgr.AnimationTick();
        if (Record().currentFrame != frame) {
            frame = Record().currentFrame;
            turnedAt.push_back(step);
        }
    }
    // The delay had already run out, so the first turn comes at once and the others follow 6 steps
    // apart, through frames 3, 2 and 1 to 0.
    EXPECT_EQ(turnedAt, (std::vector<int>{1, 7, 13, 19}));
    EXPECT_TRUE(Record().turnedLeft);
    // A pause settles a figure caught in a middle frame on the end it turned to.
    Record().currentFrame = 2;
    // The figure last turned left, so it settles on frame 0, and the delay is cleared along with
    // it.
    mgr.PauseStep();
    EXPECT_EQ(Record().currentFrame, 0);
    EXPECT_EQ(mgr.turnDelay, 0);
}

// With two frames each is an end, so the longer wait of 20 applies to each turn in place of the
// record's tween speed of 6.
TEST_F(CharacterFigure, TwoFramesWaitTwentyStepsAfterEveryTurnAndOneNeverTurns) {
    AddRecord(2, nullptr);
    mgr.lookAt = {400, 0};
    mgr.UpdateFigure(true);
    EXPECT_EQ(mgr.turnDelay, 20);
    // One tick short of the delay the frame must still be the first; the next tick makes the turn.
    for (int step = 0; step < 19; ++step) mgr.AnimationTick();
    EXPECT_EQ(Record().currentFrame, 0);
    mgr.AnimationTick();
    EXPECT_EQ(Record().currentFrame, 1);
    EXPECT_EQ(mgr.turnDelay, 20);
    // Partial steps run the delay down too; at the end there is nowhere further to turn.
    for (int step = 0; step < 20; ++step) mgr.PartialStep();
    EXPECT_EQ(mgr.turnDelay, 0);
    // The point is 100 left of the centre, beyond the turn line, and the delay is spent, so a turn
    // is due.
    mgr.lookAt = {0, 0};
    mgr.PartialStep();
    mgr.AnimationTick();
    EXPECT_EQ(Record().currentFrame, 0);
    // A full 20 also shows that the turn came from the tick: had the partial step made it, the
    // tick would have lowered the delay to 19.
    EXPECT_EQ(mgr.turnDelay, 20) << "the turn back waits again";
    // The old record has to go first, because Record() refers to the first one in the list.
    mgr.characters.clear();
    AddRecord(1, nullptr);
    for (int step = 0; step < 50; ++step) mgr.AnimationTick();
    EXPECT_EQ(Record().currentFrame, 0);
}

TEST_F(CharacterFigure, GlowFollowsTheSwitchWithinTenSteps) {
    mgr.SetPowerGlow(true);
    for (int step = 1; step <= 10; ++step) {
        mgr.AnimationTick();
        // The level rises by a tenth in each step. Such sums are not exact in floats, hence the
        // tolerance; one more step must then stop at exactly 1.
        EXPECT_NEAR(mgr.glowLevel, step / 10.0f, 1e-5f);
    }
    mgr.AnimationTick();
    EXPECT_EQ(mgr.glowLevel, 1.0f);
    mgr.SetPowerGlow(false);
    for (int step = 0; step < 10; ++step) mgr.AnimationTick();
    EXPECT_EQ(mgr.glowLevel, 0.0f);
    mgr.StartPowerFlash(2);
    EXPECT_EQ(mgr.powerFlash, 79);
    // The flash counts down by one with each tick.
    mgr.AnimationTick();
    EXPECT_EQ(mgr.powerFlash, 78);
}

TEST_F(CharacterFigure, BannerAndCounterBlinkAndTheCounterStopsAt99) {
    AddRecord(1, nullptr);
    Record().power = 7;  // ZenShot blinks while available: 30 steps unlit, 30 lit
    mgr.powerAvailable = true;
    std::string lit;
    // Uses the manager's own tick as the loop variable and samples it every 15 steps: two samples
    // fall in each unlit half of 30 steps and two in each lit half.
    for (mgr.tick = 0; mgr.tick < 120; mgr.tick += 15) lit += mgr.BannerLit() ? '1' : '0';
    EXPECT_EQ(lit, "00110011");
    Record().power = 2;
    // This power does not blink, so its banner is lit steadily while the power is available.
    EXPECT_TRUE(mgr.BannerLit());
    mgr.StartPowerFlash(2);  // 79 steps: lit while (steps / 20) is odd
    lit.clear();
    // Samples the flash at 79, 69, 59 and so on down to 9. 79 / 20 = 3 is odd and lit, 59 / 20 = 2
    // is even and dark, and 39 / 20 = 1 is lit again. The availability set above does not keep the
    // banner lit during a flash.
    for (int step = 0; step < 80; step += 10, mgr.powerFlash -= 10) lit += mgr.BannerLit() ? '1' : '0';
    EXPECT_EQ(lit, "11001100");
    mgr.powerAvailable = false;
    // The loop left the flash below zero, so it is set to 0 to test the plain case: not available
    // and no flash means not lit.
    mgr.powerFlash = 0;
    EXPECT_FALSE(mgr.BannerLit());

    mgr.StartCountFlash();
    EXPECT_EQ(mgr.countFlash, 239);
    EXPECT_TRUE(mgr.CounterShown());
    mgr.countFlash = 200;
    EXPECT_FALSE(mgr.CounterShown());
    mgr.lastPowerCount[1] = 123;
    // Only the text is limited to two digits; the stored count stays at 123.
    EXPECT_EQ(mgr.CounterText(1), "99");
    mgr.lastPowerCount[1] = -1;
    // A count of -1 means that there is no number to show.
    EXPECT_EQ(mgr.CounterText(1), "");
}

// ---- The power state and the board state ----

class CharacterOnBoard : public ZuboTest::BoardTestBase {
protected:
    // The test's own manager, passed the board in each call, so its counts and look-at point are
    // touched only by the calls the test makes.
    CharacterMgr mgr;
};

TEST_F(CharacterOnBoard, PowerKindsGiveTheCounterAndWhetherThePowerIsReady) {
    Tovi::LogicMgr& rules = *board->logicMgr;
    // Each row sets a power kind, a rules state, that power's counter, the green-peg flag and a
    // label, then gives the count to show and whether the power is ready. Guide with a counter of
    // 3 shows 3 while aiming, but 3 - 1 = 2 in flight; with a counter of 1 it is at 0 in flight
    // and no longer available.
    const struct {
        int kind;
        int state;
        int counter;
        bool green;
        const char* label;
        int count;
        bool available;
    } cases[] = {
        {1, 1, 3, false, "", 3, true},     // Guide while aiming
        {1, 2, 3, false, "", 2, true},     // Guide in flight: the running shot uses one
        {1, 2, 1, false, "", 0, false},    //
        {2, 2, 2, false, "", 2, true},     // Flippers
        {4, 1, 0, false, "", 0, false},    // Pyramid without a charge
        {3, 2, 0, true, "", -1, true},     // Multiball after a green peg
        {5, 2, 0, false, "", -1, false},   // SpaceBlast without one
        {7, 2, 2, false, "Zen", 1, true},  // ZenShot with its label
        {12, 1, 1, false, "", 1, false},   // Fireball without a label
        {8, 1, 5, true, "x", -1, false},   // ShotExtender shows nothing
        {13, 1, 0, false, "", -1, false},  // LuckySpin before a spin
        {0, 1, 5, true, "x", -1, false},
    };
    for (const auto& c : cases) {
        // Forgets the count of the row before, so that each row is a first count and must not
        // blink.
        mgr.Reset(false);
        rules.currentPlayer = 1;
        rules.powerKind[1] = c.kind;
        rules.state = c.state;
        // The counters of the other kinds have to be zero, as LuckySpin looks beyond its own
        // counter.
        for (auto& counters : rules.powerCounters) counters[1] = 0;
        rules.powerCounters[c.kind][1] = c.counter;
        rules.greenHitThisShot = c.green;
        rules.counterLabel = c.label;
        mgr.UpdatePowerState(board.get());
        EXPECT_EQ(mgr.lastPowerCount[1], c.count) << c.kind << " " << c.state;
        EXPECT_EQ(mgr.powerAvailable, c.available) << c.kind << " " << c.state;
        EXPECT_EQ(mgr.countFlash, 0) << "the first count after a reset does not blink";
    }
    // LuckySpin shows the smallest running counter of the powers it gives.
    rules.powerKind[1] = 13;
    rules.state = 1;
    // The counters of two powers now run at 3 and 2 and the smaller is shown; counters at 0 are
    // not running and do not count as the smallest.
    rules.powerCounters[1][1] = 3;
    rules.powerCounters[4][1] = 2;
    mgr.UpdatePowerState(board.get());
    EXPECT_EQ(mgr.lastPowerCount[1], 2);
    EXPECT_TRUE(mgr.powerAvailable);
    // There was no reset since the last row, which left a count of -1, so going to 2 is a change
    // and starts the blink.
    EXPECT_EQ(mgr.countFlash, 239) << "a changed count blinks";
}

// The look-at point is in screen coordinates. It is kept between updates, so the cases where it
// must not move are seen by its old value surviving.
TEST_F(CharacterOnBoard, LooksAtTheBallThenTheGazePointThenTheMouse) {
    Tovi::LogicMgr& rules = *board->logicMgr;
    host.mouse = {175, 340};
    rules.state = Tovi::LogicMgr::kStateAiming;
    mgr.Update(board.get());
    EXPECT_EQ(mgr.lookAt.x, 175);
    EXPECT_EQ(mgr.lookAt.y, 340);
    rules.state = Tovi::LogicMgr::kStateShotSummary;
    // The rules give the gaze point in field coordinates, which are shifted by 75 and 40 for the
    // screen: 10 + 75 = 85 and 20 + 40 = 60.
    rules.gazeX = 10;
    rules.gazeY = 20;
    mgr.Update(board.get());
    EXPECT_EQ(mgr.lookAt.x, 85);
    EXPECT_EQ(mgr.lookAt.y, 60);
    // The ZenShot search and a replay leave the point alone.
    rules.state = Tovi::LogicMgr::kStateZenShot;
    mgr.Update(board.get());
    rules.state = Tovi::LogicMgr::kStateAiming;
    rules.replaying = true;
    mgr.Update(board.get());
    // The mouse is still at 175, so an update that followed it in either case would have changed
    // this value.
    EXPECT_EQ(mgr.lookAt.x, 85);
    // The extra argument makes the figure follow the mouse even though a replay is running.
    mgr.Update(board.get(), true);
    EXPECT_EQ(mgr.lookAt.x, 175);
    // The computer playing by itself keeps the pupils centred.
    rules.replaying = false;
    board->gameMode = 6;
    mgr.Update(board.get());
    EXPECT_TRUE(mgr.lookInside);
}

// The three versions lie on either side of two changes: the flashes are stored from 39 on, the
// glow switch from 48 on. So 53 has both, 47 only the flashes and 38 neither.
TEST(CharacterState, BlockRoundTripsAndOlderVersionsClearTheFlashes) {
    for (int version : {53, 47, 38}) {
        CharacterMgr saved;
        saved.characters.resize(4);
        saved.current = 3;
        saved.powerFlash = 11;
        saved.countFlash = 22;
        saved.glowOn = true;
        Tovi::SyncStream writer;
        // The version is set by hand on both streams and must be the same, since it decides which
        // fields the block holds.
        writer.SetVersion(version);
        Tovi::DataWriter& out = writer.WriteToMemory(64);
        saved.Sync(writer);
        // Copied so that the reader works on bytes that do not depend on the writer's buffer.
        const std::vector<uint8_t> bytes(out.Data(), out.Data() + out.Size());

        CharacterMgr loaded;
        // As many characters as in the saved manager, so that the stored index 3 is valid here
        // too.
        loaded.characters.resize(4);
        // Filled with other values beforehand, so that a field which loading clears can be told
        // from one it leaves alone.
        loaded.powerFlash = loaded.countFlash = 5;
        loaded.tick = 9;
        loaded.lastPowerCount[0] = 4;
        Tovi::SyncStream reader;
        reader.SetVersion(version);
        reader.ReadFromMemory(bytes.data(), bytes.size());
        loaded.Sync(reader);
        EXPECT_EQ(loaded.current, 3) << version;
        EXPECT_EQ(loaded.powerFlash, version >= 39 ? 11 : 0) << version;
        EXPECT_EQ(loaded.countFlash, version >= 39 ? 22 : 0) << version;
        EXPECT_EQ(loaded.glowOn, version >= 48) << version;
        // The level follows the loaded switch at once, fully on or off, instead of fading over ten
        // steps.
        EXPECT_EQ(loaded.glowLevel, version >= 48 ? 1.0f : 0.0f) << version;
        EXPECT_EQ(loaded.tick, 0);
        // After loading, the last count is -2, which is neither a real count nor the -1 for no
        // number.
        EXPECT_EQ(loaded.lastPowerCount[0], -2);
    }
}

}  // namespace
