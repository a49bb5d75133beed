#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FontFixtures.h"
#include "tovi/graphics/DrawFingerprint.h"
#include "tovi/graphics/FontData.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/graphics/MemoryImage.h"

using FontTest::BlitRecorder;
using Tovi::Color;
using Tovi::Graphics;
using Tovi::ImageFont;
using Tovi::Rect;

namespace {

// Four 10 x 12 glyphs A V T o made for 16 points, ascent 10, kerning AV -2,
// spacing 1.
const std::string kFace =
    "SetDefaultPointSize 16;\n"
    "CreateHorzSpanRectList Strip (0 0 0 12) (10 10 10 10);\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main glyphs.png;\n"
    "LayerSetImageMap Main ('A' 'V' 'T' 'o') Strip;\n"
    "LayerSetCharWidths Main ('A' 'V' 'T' 'o') (10 10 10 10);\n"
    "LayerSetPointSize Main 16;\n"
    "LayerSetAscent Main 10;\n"
    "LayerSetKerningPairs Main ('AV') (-2);\n"
    "LayerSetSpacing Main 1;\n";

class ImageFontTest : public ::testing::Test {
protected:
    std::unique_ptr<ImageFont> Font(const std::string& descriptor) {
        roots.content.Write("fonts/glyphs.png", FontTest::StripPng(4, 12));
        roots.content.Write("fonts/f.txt", descriptor);
        auto font = std::make_unique<ImageFont>(&app, "fonts/f.txt");
        EXPECT_TRUE(font->GetFontData()->mLoaded) << font->GetFontData()->ErrorText();
        return font;
    }
    // Draws with the recorder and returns the width output.
    int32_t Draw(ImageFont& font, const std::string& text, const Color& color,
                 std::vector<Rect>* rects = nullptr) {
        Graphics g(&recorder);
        g.SetColor(Color::ColorRGBA(1, 2, 3, 4));
        int32_t width = -1;
        font.RenderTextDetailed(&g, 0, 100, text, color, Rect(), rects, &width);
        EXPECT_EQ(g.GetColor().ToARGB(), Color::ColorRGBA(1, 2, 3, 4).ToARGB());  // put back
        EXPECT_FALSE(g.GetTintImages());
        return width;
    }

    ZuboTest::ScopedRoots roots;
    FontTest::RecordingApp app;
    BlitRecorder recorder;
};

TEST_F(ImageFontTest, KerningAndSpacingMeasureAndDrawAlike) {
    auto font = Font(kFace);
    EXPECT_EQ(font->GetAscent(), 10);
    EXPECT_EQ(font->GetHeight(), 12);
    EXPECT_EQ(font->GetDescent(), 2);
    EXPECT_EQ(font->MeasureChar('A'), 10);
    EXPECT_EQ(font->MeasureCharAfter('V', 'A'), 10 - 2 + 1);
    EXPECT_EQ(font->MeasureText("AV"), 10 + 10 - 2 + 1);
    EXPECT_EQ(font->MeasureText("VA"), 10 + 10 + 1);
    EXPECT_EQ(Draw(*font, "AV", Color::ColorRGB(255, 255, 255)), font->MeasureText("AV"));
    ASSERT_EQ(recorder.blits.size(), 2u);
    EXPECT_EQ(recorder.blits[0].x, 0);
    EXPECT_EQ(recorder.blits[0].y, 90);  // the top of the ascent
    EXPECT_EQ(recorder.blits[0].src, Rect(0, 0, 10, 12));
    EXPECT_EQ(recorder.blits[1].x, 9);
    EXPECT_EQ(recorder.blits[1].src, Rect(10, 0, 10, 12));
}

TEST_F(ImageFontTest, ScalingToThePointSize) {
    auto font = Font(kFace);
    Tovi::Image* own = font->mActiveLayers[0]->mImage;
    font->SetPointSize(24);
    // 16 -> 24 points: a 10-pixel glyph advances 15; the kerning -2 + 1 becomes -1.
    EXPECT_EQ(font->MeasureChar('A'), 15);
    EXPECT_EQ(font->MeasureText("AV"), 15 + 15 - 1);
    EXPECT_EQ(font->GetAscent(), 15);
    EXPECT_EQ(font->GetHeight(), 18);
    EXPECT_EQ(Draw(*font, "AV", Color::ColorRGB(255, 255, 255)), font->MeasureText("AV"));
    ASSERT_EQ(recorder.blits.size(), 2u);
    EXPECT_EQ(recorder.blits[0].src, Rect(0, 0, 15, 18));
    EXPECT_EQ(recorder.blits[1].src, Rect(30, 0, 15, 18));  // in code order: A T V o
    EXPECT_EQ(recorder.blits[1].x, 14);
    EXPECT_EQ(recorder.blits[0].y, 85);

    // The glyphs were stretched side by side into an image of the font's own.
    Tovi::Image* scaled = font->mActiveLayers[0]->mImage;
    EXPECT_NE(scaled, own);
    EXPECT_EQ(scaled->GetWidth(), 60);
    EXPECT_EQ(scaled->GetHeight(), 18);
    Tovi::MemoryImage target(&app);
    target.SetPixels(nullptr, 40, 30, false);
    Graphics g(&target);
    font->RenderText(&g, 0, 20, "A", Color::ColorRGB(255, 255, 255), Rect());
    const uint32_t* p = target.GetPixels();
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int(p[12 * 40 + 7] >> shift & 0xFF), int(FontTest::StripColor(0) >> shift & 0xFF), 1);
    EXPECT_EQ(p[12 * 40 + 14] >> 24, 0xFFu);
    EXPECT_EQ(p[12 * 40 + 15], 0u);  // 15 pixels wide
    EXPECT_EQ(p[4 * 40 + 7], 0u);    // from y 20 - 15 on
    EXPECT_EQ(p[5 * 40 + 7] >> 24, 0xFFu);

    // A scale alone scales too; a copy shares the scaled image, which outlives the original, and
    // a change to the copy builds layers of its own and leaves the original's as they were.
    font->SetScale(2.0);
    EXPECT_EQ(font->MeasureChar('A'), 30);
    auto copy = std::unique_ptr<Tovi::Font>(font->Clone());
    auto* copied = static_cast<ImageFont*>(copy.get());
    EXPECT_EQ(copied->GetFontData(), font->GetFontData());
    EXPECT_EQ(copied->mActiveLayers[0]->mImage, font->mActiveLayers[0]->mImage);
    auto other = std::unique_ptr<Tovi::Font>(font->Clone());
    static_cast<ImageFont*>(other.get())->SetScale(1.0);
    EXPECT_EQ(other->MeasureChar('A'), 15);
    EXPECT_EQ(font->MeasureChar('A'), 30);
    EXPECT_EQ(font->mActiveLayers[0]->mImage, copied->mActiveLayers[0]->mImage);
    font.reset();
    EXPECT_EQ(copy->MeasureText("AV"), 30 + 30 - 3);  // factor 2 x 24 / 16
    Tovi::MemoryImage target2(&app);
    target2.SetPixels(nullptr, 40, 40, false);
    Graphics g2(&target2);
    copy->RenderText(&g2, 0, 35, "A", Color::ColorRGB(255, 255, 255), Rect());
    EXPECT_EQ(target2.GetPixels()[20 * 40 + 29] >> 24, 0xFFu);  // 30 pixels wide, drawn from the shared image
    EXPECT_EQ(target2.GetPixels()[20 * 40 + 30], 0u);
}

TEST_F(ImageFontTest, LayerSelectionByPointSizeAndTags) {
    auto font = Font(
        "SetDefaultPointSize 16;"
        "CreateLayer Any; CreateLayer Small; LayerPointRange Small 0 20;"
        "CreateLayer Bold; LayerRequireTags Bold ('bold');"
        "CreateLayer Plain; LayerExcludeTags Plain ('Bold');"
        "CreateLayer Big; LayerPointRange Big 20 -1;");
    auto active = [&] {
        font->EnsureActiveLayers();
        std::string names;
        for (const auto& a : font->mActiveLayers)
            for (const auto& [name, layer] : font->GetFontData()->mLayerNames)
                if (layer == a->mLayer) names += name + " ";
        return names;
    };
    EXPECT_EQ(active(), "ANY SMALL PLAIN ");
    font->SetPointSize(24);
    EXPECT_EQ(active(), "ANY PLAIN BIG ");
    EXPECT_TRUE(font->AddTag("BOLD"));
    EXPECT_EQ(active(), "ANY BOLD BIG ");
    EXPECT_FALSE(font->AddTag("bold"));
    EXPECT_EQ(font->mTags.size(), 1u);
    EXPECT_TRUE(font->HasTag("BOLD"));
    EXPECT_FALSE(font->HasTag("bold"));
    font->SetPointSize(20);
    EXPECT_EQ(active(), "ANY SMALL BOLD BIG ");
    EXPECT_TRUE(font->RemoveTag("Bold"));
    EXPECT_FALSE(font->RemoveTag("Bold"));
    EXPECT_EQ(active(), "ANY SMALL PLAIN BIG ");
    EXPECT_EQ(font->GetDefaultPointSize(), 16);
}

TEST_F(ImageFontTest, OrderModesAndColours) {
    auto font = Font(kFace +
                     "CreateLayerFrom Shadow Main; LayerSetBaseOrder Shadow -1; LayerSetOffset Shadow (2 1);"
                     "LayerSetDrawMode Shadow 1; LayerSetColorMult Shadow (0 0 0 0.5);"
                     "LayerSetColorAdd Main (0.392157 0 0 0);"
                     "LayerSetCharOrders Main ('A') (200);"
                     "Define Hello 'x y';");
    std::vector<Rect> rects;
    const int32_t width = Draw(*font, "AVo", Color::ColorRGBA(200, 100, 0, 128), &rects);
    EXPECT_EQ(width, font->MeasureText("AVo"));
    // All shadow glyphs first, then the faces; A's order 200 puts it last.
    ASSERT_EQ(recorder.blits.size(), 6u);
    const int32_t xs[] = {2, 11, 22, 9, 20, 0};
    const Tovi::DrawMode modes[] = {1, 1, 1, 0, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(recorder.blits[i].x, xs[i]) << i;
        EXPECT_EQ(recorder.blits[i].mode, modes[i]) << i;
    }
    EXPECT_EQ(recorder.blits[0].y, 91);
    EXPECT_EQ(recorder.blits[0].color, Color::ColorRGBA(0, 0, 0, 127 * 128 / 255).ToARGB());
    EXPECT_EQ(recorder.blits[5].color, Color::ColorRGBA(255, 100, 0, 128).ToARGB());
    // Rects come character by character, layer by layer.
    ASSERT_EQ(rects.size(), 6u);
    EXPECT_EQ(rects[0], Rect(0, 90, 10, 12));
    EXPECT_EQ(rects[1], Rect(2, 91, 10, 12));
    EXPECT_EQ(font->LookUpDefine("hello"), "'x y'");  // as written
    EXPECT_EQ(font->LookUpDefine("strip"),
              "((0, 0, 10, 12), (10, 0, 10, 12), (20, 0, 10, 12), (30, 0, 10, 12))");
    EXPECT_EQ(font->LookUpDefine("none"), "");
}

TEST_F(ImageFontTest, PlainColourTransform) {
    auto font = Font(kFace);
    Draw(*font, "A", Color::ColorRGBA(200, 100, 0, 128));
    ASSERT_EQ(recorder.blits.size(), 1u);
    EXPECT_EQ(recorder.blits[0].color, Color::ColorRGBA(200, 100, 0, 128).ToARGB());
}

TEST_F(ImageFontTest, HighBytesAndLongTexts) {
    auto font = Font(kFace + "SetCharMap ('\xE9') ('A');");
    EXPECT_EQ(font->MeasureText("\xE9"), 10);
    // Bytes without glyphs advance only by the spacing after them.
    EXPECT_EQ(font->MeasureText("\xFF\x80\xE9"), 0 + 1 + 0 + 1 + 10);
    // Past 4096 glyph draws the rest of the text is neither drawn nor measured.
    auto twoLayers = Font(kFace + "CreateLayerFrom Copy Main;");
    std::vector<Rect> rects;
    EXPECT_EQ(Draw(*twoLayers, std::string(3000, 'o'), Color(), &rects), 2048 * 11);
    EXPECT_EQ(rects.size(), 4096u);
}

TEST_F(ImageFontTest, FailedDescriptorGivesAnEmptyFont) {
    ImageFont font(&app, "fonts/none.txt");
    EXPECT_FALSE(font.GetFontData()->mLoaded);
    EXPECT_EQ(font.MeasureText("AV"), 0);
    EXPECT_EQ(Draw(font, "AV", Color()), 0);
    EXPECT_TRUE(recorder.blits.empty());
}

// Recorded for a comparison, a text is one item over all its glyphs: a change of any glyph,
// of its colour or place changes it, the same text drawn again does not.
TEST_F(ImageFontTest, ATextIsOneItemOfAFingerprint) {
    auto font = Font(kFace);
    std::vector<Rect> glyphs;
    Draw(*font, "AVTo", Color::ColorRGB(255, 255, 255), &glyphs);
    const auto record = [&](const std::string& text, const Color& color, int32_t x) {
        Tovi::DrawFingerprint screen(4000, 400);
        Graphics g(&screen);
        g.FillRect(0, 0, 5, 5);
        font->RenderText(&g, x, 100, text, color, Rect(0, 0, 4000, 400));
        g.FillRect(0, 0, 5, 5);
        return screen.TakeItems();
    };
    const auto items = record("AVTo", Color::ColorRGB(255, 255, 255), 0);
    ASSERT_EQ(items.size(), 3u);
    ASSERT_EQ(glyphs.size(), 4u);
    const Rect bounds(glyphs[0].mX, glyphs[0].mY, glyphs[3].mX + glyphs[3].mWidth - glyphs[0].mX,
                      glyphs[0].mHeight);
    EXPECT_EQ(items[1].area, bounds);
    Rect area;
    ASSERT_TRUE(Tovi::DrawFingerprint::Difference(items, record("AVTo", Color::ColorRGB(255, 255, 255), 0), area));
    EXPECT_EQ(area, Rect());
    for (const auto& changed : {record("AVTA", Color::ColorRGB(255, 255, 255), 0),
                                record("AVTo", Color::ColorRGB(255, 0, 255), 0),
                                record("AVTo", Color::ColorRGB(255, 255, 255), 1)}) {
        ASSERT_TRUE(Tovi::DrawFingerprint::Difference(items, changed, area));
        EXPECT_EQ(area.Intersection(bounds), bounds);
    }
}

// A text wholly outside the clip draws nothing and still gives its width; what the font keeps of
// a text follows its size and the context's move.
TEST_F(ImageFontTest, ATextOutsideTheClipIsMeasuredWithoutDrawing) {
    auto font = Font(kFace);
    const auto draw = [&](int32_t dy) {
        recorder.blits.clear();
        Graphics g(&recorder);
        g.Translate(7, dy);
        g.NarrowClip(-7, 102 - dy, 4000, 100);  // from row 102 down
        int32_t width = -1;
        font->RenderTextDetailed(&g, 0, 100, "AV", Color::ColorRGB(255, 255, 255), g.mClipRect, nullptr,
                                 &width);
        EXPECT_EQ(width, font->MeasureText("AV"));
        return recorder.blits.size();
    };
    // At 16 points the glyphs cover rows 90 to 101.
    EXPECT_EQ(draw(0), 0u);
    EXPECT_EQ(draw(1), 2u);
    EXPECT_EQ(draw(0), 0u);
    // At 24 points rows 85 to 102.
    font->SetPointSize(24);
    EXPECT_EQ(draw(0), 2u);
    EXPECT_EQ(draw(-1), 0u);
    EXPECT_EQ(font->MeasureText("AV"), 15 + 15 - 1);
}

TEST_F(ImageFontTest, FontFromImage) {
    Tovi::MemoryImage image(&app);
    image.SetPixels(nullptr, 20, 8, false);
    roots.content.Write("fonts/w.txt", "4 6\na 7\nb 9\n");
    ImageFont font(&image, "fonts/w.txt");
    ASSERT_TRUE(font.GetFontData()->mLoaded);
    EXPECT_EQ(font.GetPointSize(), 0);
    EXPECT_EQ(font.MeasureText("ab A"), 7 + 9 + 4 + 7);
    EXPECT_EQ(font.GetAscent(), 6);
    EXPECT_EQ(font.GetHeight(), 8);
}

}  // namespace
