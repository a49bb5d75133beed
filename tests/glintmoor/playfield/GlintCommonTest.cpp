#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DrawRecorder.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "support/QuietGameServices.h"

using namespace Tovi;

namespace {

// An image of w x h pixels of the given ARGB values, row by row.
std::unique_ptr<MemoryImage> MakeImage(int w, int h, const std::vector<uint32_t>& pixels) {
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->SetPixels(pixels.data(), w, h, false);
    return image;
}

// An image whose pixels are opaque grey where the pattern has '#' and empty where it has '.'.
std::unique_ptr<MemoryImage> FromPattern(const std::vector<std::string>& rows) {
    std::vector<uint32_t> pixels;
    for (const std::string& row : rows)
        for (char c : row) pixels.push_back(c == '#' ? 0xFF808080u : 0u);
    return MakeImage(int(rows[0].size()), int(rows.size()), pixels);
}

std::vector<int> Alphas(MemoryImage& image) {
    std::vector<int> out;
    const uint32_t* p = image.GetPixels();
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) out.push_back(int(p[i] >> 24));
    return out;
}

}  // namespace

TEST(GlintCommon, PureHelpersAnswerTheirTables) {
    const struct {
        unsigned kind;
        int full, reduced;
    } bonuses[] = {{0, 5000, 2500}, {2, 10000, 2500},  {3, 20000, 2500}, {4, 25000, 2500},
                   {9, 1000, 1000}, {10, 25000, 2500}, {11, 0, 0},       {unsigned(-1), 0, 0}};
    for (const auto& b : bonuses) {
        EXPECT_EQ(StyleShotBonus(b.kind, false), b.full) << b.kind;
        EXPECT_EQ(StyleShotBonus(b.kind, true), b.reduced) << b.kind;
    }
    EXPECT_EQ(GetAimAngleLimit(), 83.0f);

    const struct {
        float a, b, wrapped;
    } wraps[] = {{-30, 360, 330}, {-360, 360, 360}, {370, 360, 10}, {0, 360, 0}, {-0.5f, 2, 1.5f}};
    for (const auto& w : wraps) EXPECT_EQ(WrapFloat(w.a, w.b), w.wrapped) << w.a << " " << w.b;
    // Low is checked first: with low above high, a value below low gives low, one above high high.
    EXPECT_EQ(ClampFloat(1.5f, 0, 1), 1.0f);
    EXPECT_EQ(ClampFloat(-1, 2, 0), 2.0f);
    EXPECT_EQ(ClampFloat(3, 2, 0), 0.0f);
    const struct {
        int value, low, high, clamped;
    } clamps[] = {{5, 0, 9, 5}, {-1, 0, 9, 0}, {12, 0, 9, 9}, {-1, 2, 0, 2}, {1, 2, 0, 2}, {3, 2, 0, 0}};
    for (const auto& c : clamps)
        EXPECT_EQ(ClampInt(c.value, c.low, c.high), c.clamped)
            << c.value << " in " << c.low << ", " << c.high;
    for (const auto& [value, floor] :
         {std::pair{2.5f, 2.0f}, {-2.5f, -3.0f}, {-3.0f, -3.0f}, {-0.25f, -1.0f}})
        EXPECT_EQ(FloorFloat(value), floor) << value;
}

// Names order as lower-case unsigned bytes, a prefix first: the order of every name-keyed set.
TEST(GlintCommon, NamesOrderWithoutRegardToCase) {
    const struct {
        const char *a, *b;
        bool less;
    } names[] = {{"apple", "Banana", true}, {"Banana", "apple", false},
                 {"WREN", "wren", false},   {"wren", "WREN", false},
                 {"Pim", "pim2", true},     {"pim2", "Pim", false},
                 {"z", "\xE9", true},       {"[", "A", true},
                 {"A", "[", false},         {"", "a", true}};
    for (const auto& n : names) EXPECT_EQ(StringLessNoCase(n.a, n.b), n.less) << n.a << " < " << n.b;
}

namespace {

class FakeServices : public ZuboTest::QuietGameServices {
public:
    Board* GetBoard() override { return board; }
    Rect GetPlayFieldRect() override { return Rect(75, 40, 650, 560); }
    Point GetMousePosition() override { return Point(100, 50); }
    void SetTitle(const std::string& t, const std::string& caption) override {
        title = t;
        utf8 = caption;
    }

    Board* board = nullptr;
    std::string title = "unset", utf8 = "unset";
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override { SetGameServices(&services); }
    void TearDown() override { SetGameServices(nullptr); }
    FakeServices services;
};

}  // namespace

TEST_F(ServicesTest, BoardCoordinatesFollowTheBoardsPlayField) {
    EXPECT_EQ(GetBoard(), nullptr);
    EXPECT_EQ(ScreenToBoardX(75), 75);
    EXPECT_EQ(ScreenToBoardY(40), 40);
    EXPECT_EQ(MouseBoardX(), 100);

    services.board = reinterpret_cast<Board*>(&services);  // any non-null board will do
    EXPECT_EQ(GetBoard(), services.board);
    EXPECT_EQ(ScreenToBoardX(75), 0);
    EXPECT_EQ(ScreenToBoardY(40), 0);
    EXPECT_EQ(MouseBoardX(), 25);
    EXPECT_EQ(MouseBoardY(), 10);

    SetGameServices(nullptr);
    EXPECT_EQ(GetBoard(), nullptr);
    EXPECT_EQ(ScreenToBoardX(75), 75);
}

TEST_F(ServicesTest, WindowTitleNamesTheLevelInTheCaptionsEncoding) {
    const std::string product = std::string("Zubo ") + ZUBO_VERSION;
    UpdateWindowTitle("");
    EXPECT_EQ(services.title, product);
    EXPECT_EQ(services.utf8, product);
    UpdateWindowTitle("Caf\xE9");
    EXPECT_EQ(services.title, product + " - Caf\xE9");
    EXPECT_EQ(services.utf8, product + " - Caf\xC3\xA9");
}

TEST(GlintCommonImages, SmoothAlphaEdgesRampsStepsAndKeepsTheRest) {
    // A solid square has no solid back diagonal on any open side: nothing changes.
    std::vector<std::string> square(12, "............");
    for (int y = 1; y <= 10; ++y) square[y] = ".##########.";
    auto image = FromPattern(square);
    std::vector<int> before = Alphas(*image);
    SmoothAlphaEdges(*image);
    EXPECT_EQ(Alphas(*image), before);

    // A step: the middle row's run from x = 2 ends under the upper row's edge at x = 5 and rises
    // 63, 127, 191. The upper row's run from x = 5 reaches the image's edge and is left alone.
    // Mirrored, the right-to-left pass ramps the run in memory order (192, 128, 64); turned on its
    // side, the column passes do what the row passes did.
    const struct {
        std::vector<std::string> rows;
        std::vector<int> alphas;
    } steps[] = {
        // clang-format off
        {{".....###",
          "..######",
          ".#######"}, {0,   0,   0,   0,   0,   255, 255, 255,
                        0,   0,   63,  127, 191, 255, 255, 255,
                        0,   255, 255, 255, 255, 255, 255, 255}},
        {{"###.....",
          "######..",
          "#######."}, {255, 255, 255, 0,   0,   0,   0,   0,
                        255, 255, 255, 192, 128, 64,  0,   0,
                        255, 255, 255, 255, 255, 255, 255, 0}},
        {{"...", "..#", ".##", ".##", ".##", "###", "###", "###"},
                       {0, 0,   0,    0, 0,   255,  0, 63,  255,  0, 127, 255,
                        0, 191, 255,  255, 255, 255,  255, 255, 255,  255, 255, 255}},
        // clang-format on
    };
    for (const auto& step : steps) {
        image = FromPattern(step.rows);
        SmoothAlphaEdges(*image);
        EXPECT_EQ(Alphas(*image), step.alphas) << step.rows[0];
    }
    // The colour of a ramped pixel is kept.
    EXPECT_EQ(image->GetPixels()[2 * 3 + 1] & 0xFFFFFF, 0x808080u);

    // A run with an open side ending where the other side goes on: a ramp up and down again.
    const struct {
        std::vector<std::string> rows;
        std::vector<int> middle;
    } twoSided[] = {{{"...", ".#.", "###"}, {0, 128, 0}},
                    {{"......", ".####.", "######"}, {0, 85, 170, 170, 85, 0}}};
    for (const auto& t : twoSided) {
        image = FromPattern(t.rows);
        SmoothAlphaEdges(*image);
        std::vector<int> alphas = Alphas(*image);
        const int w = image->GetWidth();
        EXPECT_EQ(std::vector<int>(alphas.begin() + w, alphas.begin() + 2 * w), t.middle);
        EXPECT_EQ(std::vector<int>(alphas.begin() + 2 * w, alphas.end()), std::vector<int>(w, 255));
    }
}

TEST(GlintCommonImages, MaskCopyTakesTheMasksAlpha) {
    // Per pixel: source alpha and mask alpha -> the destination's pixel.
    const uint32_t kOld = 0x11223344;
    const struct {
        uint32_t source, mask, expected;
    } rows[] = {
        {0xFF804020, 0x00000000, kOld},        // mask 0: unchanged
        {0xFF804020, 0x80FFFFFF, 0x80804020},  // opaque source: the mask's alpha
        {0xC8804020, 0x80FFFFFF, 0x64804020},  // 200 x 128 / 256 = 100
        {0x00804020, 0x80FFFFFF, kOld},        // transparent source: unchanged
    };
    for (const auto& r : rows) {
        auto source = MakeImage(1, 1, {r.source});
        auto mask = MakeImage(1, 1, {r.mask});
        auto dest = MakeImage(1, 1, {kOld});
        CopyWithMaskAlpha(*source, *mask, Rect(0, 0, 1, 1), *dest, 0, 0, 0, 0);
        EXPECT_EQ(dest->GetPixels()[0], r.expected) << std::hex << r.source << " " << r.mask;
    }

    // Each image advances by its own width; the rectangle picks the source's pixels.
    auto source = MakeImage(3, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006});
    auto mask = MakeImage(2, 2, {0xFFFFFFFF, 0x40FFFFFF, 0x00FFFFFF, 0xFFFFFFFF});
    auto dest = MakeImage(2, 2, {0, 0, 0, 0});
    CopyWithMaskAlpha(*source, *mask, Rect(1, 0, 2, 2), *dest, 0, 0, 0, 0);
    EXPECT_EQ(std::vector<uint32_t>(dest->GetPixels(), dest->GetPixels() + 4),
              (std::vector<uint32_t>{0xFF000002, 0x40000003, 0, 0xFF000006}));

    // A cut-out at the source's right edge: the piece is cut, the destination takes the mask's size.
    auto small = MakeImage(1, 1, {0});
    CutOutWithMask(*source, *mask, *small, 2, 0);
    ASSERT_EQ(small->GetWidth(), 2);
    ASSERT_EQ(small->GetHeight(), 2);
    EXPECT_EQ(std::vector<uint32_t>(small->GetPixels(), small->GetPixels() + 4),
              (std::vector<uint32_t>{0xFF000003, 0, 0, 0}));
}

TEST(GlintCommonImages, TranslucentBoundsCoverOnlyTheFirstBand) {
    const uint32_t O = 0xFF000000, T = 0x80000000;
    // Rows 1-2 hold translucent pixels, row 3 none, row 4 again: only rows 1-2 count.
    auto image = MakeImage(5, 5, {O, O, O, O, O,  //
                                  O, O, T, O, O,  //
                                  O, T, O, O, O,  //
                                  O, O, O, O, O,  //
                                  T, O, O, O, T});
    EXPECT_EQ(FindTranslucentBounds(*image, Rect(0, 0, 5, 5)), Rect(1, 1, 2, 2));
    EXPECT_EQ(FindTranslucentBounds(*image, Rect(2, 0, 3, 2)), Rect(2, 1, 1, 1));
    // Nothing translucent: the defined empty answer.
    EXPECT_EQ(FindTranslucentBounds(*image, Rect(2, 2, 3, 2)), Rect(5, 4, -2, -1));
}

TEST(GlintCommonImages, GreyAndDesaturatedCopies) {
    const std::vector<uint32_t> colours = {0x4DC86432, 0xFFFFFFFF, 0x00000000, 0xFF00FF00};
    auto grey = MakeImage(4, 1, colours);
    ConvertToGreyscale(*grey);
    // 153 x 100 / 255 + 76 x 200 / 255 + 26 x 50 / 255 = 60 + 59 + 5; white stays white (255).
    EXPECT_EQ(std::vector<uint32_t>(grey->GetPixels(), grey->GetPixels() + 4),
              (std::vector<uint32_t>{0x4D7C7C7C, 0xFFFFFFFF, 0x00000000, 0xFF999999}));

    auto same = MakeImage(4, 1, colours);
    DesaturateImage(*same, 255);
    EXPECT_EQ(std::vector<uint32_t>(same->GetPixels(), same->GetPixels() + 4), colours);
    auto none = MakeImage(4, 1, colours);
    DesaturateImage(*none, 0);
    EXPECT_EQ(std::vector<uint32_t>(none->GetPixels(), none->GetPixels() + 4),
              std::vector<uint32_t>(grey->GetPixels(), grey->GetPixels() + 4));
    auto half = MakeImage(1, 1, {colours[0]});
    DesaturateImage(*half, 128);
    // red (128 x 200 + 127 x 124) / 255 = 162, green 111, blue 86
    EXPECT_EQ(half->GetPixels()[0], 0x4DA26F56u);
}

TEST(GlintCommonImages, CircleTintedBoxAndFrameDrawWhereTheySay) {
    MemoryImage source(nullptr);
    source.SetSize(20, 20);
    ZuboTest::DrawRecorder screen;
    Graphics g(&screen);

    const struct {
        float radius;
        int extra;
        const char* op;
        Rect where;
    } circles[] = {
        {10, 0, "blit", Rect(40, 40, 20, 20)},       // exactly the diameter: unscaled
        {9, 1, "blit", Rect(40, 40, 20, 20)},        // the extra radius counts
        {9.5f, 0, "stretch", Rect(41, 41, 19, 19)},  // else stretched into the box, truncated
    };
    for (const auto& c : circles) {
        screen.blits.clear();
        DrawImageInCircle(g, 50.5f, 50.5f, c.radius, &source, nullptr, c.extra);
        ASSERT_EQ(screen.blits.size(), 1u);
        const auto& b = screen.blits[0];
        EXPECT_EQ(b.op, c.op) << c.radius;
        const Rect at = b.op == std::string("stretch")
                            ? b.dest
                            : Rect(int(b.x), int(b.y), b.source.mWidth, b.source.mHeight);
        EXPECT_EQ(at, c.where) << c.radius;
        EXPECT_EQ(b.source, Rect(0, 0, 20, 20));
    }
    // A given part of the image is what is measured and drawn.
    screen.blits.clear();
    const Rect part(0, 10, 10, 10);
    DrawImageInCircle(g, 10, 10, 5, &source, &part, 0);
    ASSERT_EQ(screen.blits.size(), 1u);
    EXPECT_EQ(screen.blits[0].op, "blit");
    EXPECT_EQ(screen.blits[0].source, part);

    // The tinted box: drawn in the context's colour with the quick stretch, which stays on;
    // tinting goes back off.
    screen.blits.clear();
    g.SetColor(Color::ColorRGBA(10, 20, 30, 40));
    DrawTintedImageStretched(g, 100, 50, 10.5f, 5, &source);
    ASSERT_EQ(screen.blits.size(), 1u);
    EXPECT_EQ(screen.blits[0].dest, Rect(89, 45, 21, 10));
    EXPECT_TRUE(ColorEquals(screen.blits[0].color, Color::ColorRGBA(10, 20, 30, 40)));
    EXPECT_TRUE(screen.blits[0].quick);
    EXPECT_FALSE(g.GetTintImages());
    EXPECT_EQ(g.mQuickStretch, 1);

    // The frame: left, top, bottom and right pieces.
    MemoryImage left(nullptr), top(nullptr), bottom(nullptr), right(nullptr);
    left.SetSize(75, 600);
    top.SetSize(650, 40);
    bottom.SetSize(650, 10);
    right.SetSize(75, 600);
    screen.blits.clear();
    DrawScreenFrame(g, &left, &top, &bottom, &right);
    ASSERT_EQ(screen.blits.size(), 4u);
    const std::pair<Image*, Point> expected[] = {
        {&left, Point(0, 0)}, {&top, Point(75, 0)}, {&bottom, Point(75, 590)}, {&right, Point(725, 0)}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(screen.blits[i].image, expected[i].first) << i;
        EXPECT_EQ(int(screen.blits[i].x), expected[i].second.mX) << i;
        EXPECT_EQ(int(screen.blits[i].y), expected[i].second.mY) << i;
    }
}

TEST(GlintCommonImages, CopyPixelsKeepsThemExactAndStaysInsideBothImages) {
    auto source = MakeImage(3, 2, {0x80000001, 0xFF000002, 0x00000003, 0x10000004, 0x20000005, 0x30000006});
    const struct {
        Rect rect;
        int dx, dy;
        std::vector<uint32_t> dest;  // 2 x 2, starting empty
    } copies[] = {
        {Rect(1, 0, 2, 2), 0, 0, {0xFF000002, 0x00000003, 0x20000005, 0x30000006}},  // exact, alpha too
        {Rect(2, 1, 2, 2), 0, 0, {0x30000006, 0, 0, 0}},                             // cut at the source
        {Rect(0, 0, 3, 2), 1, 1, {0, 0, 0, 0x80000001}},                             // cut at the destination
        {Rect(-1, 0, 2, 1), 0, 0, {0, 0x80000001, 0, 0}},                            // left of the source
        {Rect(0, 0, 2, 2), 2, 0, {0, 0, 0, 0}},                                      // wholly outside
    };
    for (const auto& c : copies) {
        auto dest = MakeImage(2, 2, {0, 0, 0, 0});
        CopyPixels(*source, c.rect, *dest, c.dx, c.dy);
        EXPECT_EQ(std::vector<uint32_t>(dest->GetPixels(), dest->GetPixels() + 4), c.dest)
            << c.rect.mX << "," << c.rect.mY << " to " << c.dx << "," << c.dy;
    }
}
