/*
 * Checks that a FontData reads font descriptor text, and a plain image with a widths file, into
 * layers, glyphs, defines and a character map. Descriptor tests mostly go through the fixture's
 * Load, which writes the files under temporary roots, reads them back and hands over the FontData,
 * whose public fields the test then inspects. Failure shows in three places: mLoaded stays false,
 * ErrorText holds the last message, and the fixture's app records the boxes that would have been
 * shown. Commands run in order and what came before the failing one stays applied, so several
 * tests look at a half-built font.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FontFixtures.h"
#include "tovi/graphics/FontData.h"
#include "tovi/graphics/MemoryImage.h"

using FontTest::RecordingApp;
using Tovi::Color;
using Tovi::FontData;
using Tovi::FontLayerDef;
using Tovi::Rect;

namespace {

class FontDataTest : public ::testing::Test {
protected:
    // Loads the descriptor from fonts/f.txt beside a 4-glyph strip
    // fonts/glyphs.png (40 x 12).
    std::unique_ptr<FontData> Load(const std::string& text) {
        // The strip goes beside the descriptor because an image name in it is looked up from the
        // descriptor's own folder: glyphs.png there finds fonts/glyphs.png.
        roots.content.Write("fonts/glyphs.png", FontTest::StripPng(4, 12));
        roots.content.Write("fonts/f.txt", text);
        auto data = std::make_unique<FontData>();
        // This holds for broken descriptors too: Load returns true once it has read one, and
        // whether the commands succeeded is told by mLoaded alone. A test has to check that field
        // itself.
        EXPECT_TRUE(data->Load(&app, "fonts/f.txt"));
        return data;
    }
    static FontLayerDef& Layer(FontData& data, const std::string& name) {
        // Layer names are stored in upper case, so the caller passes "MAIN" for a layer created as
        // Main. A name that is not there makes at() throw, which fails the test.
        return *data.mLayerNames.at(name);
    }

    // Declared before app, so the roots are destroyed after it.
    ZuboTest::ScopedRoots roots;
    RecordingApp app;
};

TEST_F(FontDataTest, CommandsBuildLayersGlyphsAndKerning) {
    // The rect list and the layer are both called Main and do not clash: LayerSetImageMap takes
    // the first Main as a layer and the last as a define. The lower-case createlayer shows that
    // command names ignore case.
    auto data = Load(
        "SetDefaultPointSize 16;\n"
        "CreateHorzSpanRectList Main (0 0 0 12) (10 10 10);\n"
        "createlayer Main;\n"
        "LayerSetImage Main glyphs.png;\n"
        "LayerSetImageMap Main ('A' 'B' 'C') Main;\n"
        "LayerSetCharWidths Main ('A' 'B' 'C') (10 9 8);\n"
        "LayerSetCharOffsets Main ('A') ((1 -2));\n"
        "LayerSetKerningPairs Main ('AV' 'To') (-2 0x1FF);\n"
        "LayerSetCharOrders Main ('B') (3);\n"
        "LayerSetColorMult Main (1 0.5 0 1);\n"
        "LayerSetColorAdd Main 0x00FF0000;\n"
        "LayerSetDrawMode Main 1;\n"
        "LayerSetOffset Main (3 4);\n"
        "LayerPointRange Main 10 -1;\n"
        "LayerRequireTags Main ('bold');\n"
        "LayerExcludeTags Main (\"Small\");\n"
        "LayerSetAscent Main 9; LayerSetSpacing Main -1; LayerSetBaseOrder Main 2;\n"
        "SetCharMap ('a' 'b') ('A' 'B');\n"
        "CreateLayerFrom Shadow Main;\n"
        "LayerSetPointSize Shadow 16;\n");
    ASSERT_TRUE(data->mLoaded) << data->ErrorText();
    EXPECT_TRUE(app.errors.empty());
    EXPECT_EQ(data->mDefaultPointSize, 16);
    EXPECT_EQ(data->mCharMap[uint8_t('a')], 'A');
    // A character that SetCharMap does not mention stands for itself.
    EXPECT_EQ(data->mCharMap[uint8_t('c')], 'c');

    FontLayerDef& main = Layer(*data, "MAIN");
    ASSERT_NE(main.mImage.GetMemoryImage(), nullptr);
    EXPECT_TRUE(main.mImage.GetMemoryImage()->HasPalette());  // palettised when first loaded
    // The span widths add up from x = 0, so the second rect starts at 10 and the third at 20.
    EXPECT_EQ(main.mGlyphs[uint8_t('B')].mImageRect, Rect(10, 0, 10, 12));
    EXPECT_EQ(main.mGlyphs[uint8_t('C')].mImageRect, Rect(20, 0, 10, 12));
    // The map's rects are 10 wide; LayerSetCharWidths comes later and replaces the width while the
    // image rect keeps its size.
    EXPECT_EQ(main.mGlyphs[uint8_t('C')].mWidth, 8);
    EXPECT_EQ(main.mGlyphs[uint8_t('A')].mOffsetY, -2);
    EXPECT_EQ(main.mImageMapHeight, 12);  // the map came before the offsets
    EXPECT_EQ(main.mGlyphs[uint8_t('A')].mKerning[uint8_t('V')], -2);
    EXPECT_EQ(main.mGlyphs[uint8_t('T')].mKerning[uint8_t('o')], -1);  // the low 8 bits, signed
    EXPECT_EQ(main.mGlyphs[uint8_t('B')].mOrder, 3);
    // A factor is scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127.
    EXPECT_EQ(main.mColorMult.ToARGB(), Color::ColorRGBA(255, 127, 0, 255).ToARGB());
    // The descriptor gives 0x00FF0000; a colour written with zero alpha is taken as opaque.
    EXPECT_EQ(main.mColorAdd.ToARGB(), 0xFFFF0000u);
    EXPECT_EQ(main.mDrawMode, 1);
    EXPECT_EQ(main.mOffsetX, 3);
    EXPECT_EQ(main.mMinPointSize, 10);
    // Tags are turned to upper case when stored, whether quoted with single or double quotes.
    EXPECT_EQ(main.mRequiredTags, std::vector<std::string>{"BOLD"});
    EXPECT_EQ(main.mExcludedTags, std::vector<std::string>{"SMALL"});
    EXPECT_EQ(main.mSpacing, -1);

    FontLayerDef& shadow = Layer(*data, "SHADOW");
    EXPECT_EQ(shadow.mGlyphs[uint8_t('A')].mKerning[uint8_t('V')], -2);
    // CreateLayerFrom copies the glyph data but shares the image, so both layers hold the same
    // pointer.
    EXPECT_EQ(shadow.mImage.GetImage(), main.mImage.GetImage());
    EXPECT_EQ(shadow.mPointSize, 16);
    // Setting the point size on the copy must not reach back into the layer it was made from.
    EXPECT_EQ(main.mPointSize, 0);
    EXPECT_EQ(data->LookUpDefine("main") != nullptr, true);
    EXPECT_EQ(FontData::DataElementToString(*data->LookUpDefine("MAIN")),
              "((0, 0, 10, 12), (10, 0, 10, 12), (20, 0, 10, 12))");
}

TEST_F(FontDataTest, SpanRectListAndDefines) {
    auto data = Load(
        "CreateHorzSpanRectList Main (0 10 0 20) (5 7 3);\n"
        "Define Size 12;\n"
        "Define Copy Main;\n"
        "Define Word 'quoted';\n");
    ASSERT_TRUE(data->mLoaded);
    // The first list gives the start x, the y and the height, and the second the widths: 0, then 0
    // + 5 = 5, then 5 + 7 = 12.
    EXPECT_EQ(FontData::DataElementToString(*data->LookUpDefine("MAIN")),
              "((0, 10, 5, 20), (5, 10, 7, 20), (12, 10, 3, 20))");
    // A define whose value is the name of another define takes over that one's list.
    EXPECT_EQ(FontData::DataElementToString(*data->LookUpDefine("copy")),
              FontData::DataElementToString(*data->LookUpDefine("MAIN")));
    EXPECT_EQ(FontData::DataElementToString(*data->LookUpDefine("WORD")), "'quoted'");
}

// Each descriptor ends with a command that fails; the message is its last error.
TEST_F(FontDataTest, WrongArgumentsTable) {
    struct Case {
        const char* commands;
        // Compared whole with ErrorText, so it has to match the reader's wording letter by letter.
        // Where a command raises two errors, as the layer Nope does, the later one counts.
        const char* message;
    } cases[] = {
        {"CreateLayer L; LayerSetDrawMode L 2", "Invalid Paramater Type"},
        {"Define H 12; CreateLayer L; LayerSetHeight L H", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetColorMult L (1 0 0)", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetColorAdd L red", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetOffset L (1 2 3)", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetAscent L 99999999", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetCharWidths L ('A' 'B') (1 -1)", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetCharWidths L ('A' 'B') (1)", "List Size Mismatch"},
        {"CreateLayer L; LayerSetKerningPairs L ('A') (1)", "Invalid Paramater Type"},
        {"Define 5 x", "Invalid Paramater Type"},
        {"CreateLayer L; LayerSetAscent L", "Invalid Number of Parameters"},
        {"LayerSetAscent Nope 3", "Invalid Paramater Type"},
        {"Bogus 1", "Unknown Command"},
        {"CreateLayer L; LayerSetImageMap L ('A') ((0 0 1 1))", "Layer image not set"},
        {"CreateLayer L; LayerSetImage L missing.png", "Failed to Load Image"},
        {"CreateLayer L; LayerSetImage L '../fonts/glyphs.png'", "Failed to Load Image"},
        {"CreateLayer L; LayerSetImage L (a b)", "Invalid Paramater Type"},
        {"SetCharMap ('a' 'b') ('A')", "List Size Mismatch"},
    };
    for (const Case& c : cases) {
        app.errors.clear();
        // Every case gets a new FontData, so that creating L again does not run into the L of the
        // case before.
        auto data = Load(c.commands);
        EXPECT_FALSE(data->mLoaded) << c.commands;
        EXPECT_EQ(data->ErrorText(), c.message) << c.commands;
    }
}

TEST_F(FontDataTest, ErrorBoxText) {
    auto data = Load("CreateLayer Main;\n\n# note\nLayerSetAscent\n  Nope 3;\nCreateLayer Never;");
    EXPECT_FALSE(data->mLoaded);
    // The undefined layer and the wrong argument each show a box.
    ASSERT_EQ(app.errors.size(), 2u);
    const std::string head = "Font Descriptor Error in fonts/f.txt\r\n";
    EXPECT_EQ(app.errors[0], head + "Undefined Layer on Line 4:\r\n\r\nLayerSetAscent\nNope 3");
    EXPECT_EQ(app.errors[1], head + "Invalid Paramater Type on Line 4:\r\n\r\nLayerSetAscent\nNope 3");
    EXPECT_EQ(data->mLayerNames.count("NEVER"), 0u);  // reading stopped

    // Without an application nothing is shown.
    FontData quiet;
    // Unlike Load, LoadDescriptorText returns false itself when a command fails.
    EXPECT_TRUE(quiet.LoadDescriptorText("Bogus;") == false);
    EXPECT_EQ(quiet.ErrorText(), "Unknown Command");
}

TEST_F(FontDataTest, PartialListsApplyTheirGoodEntries) {
    // 'ab' is not a single character, so its entry is passed over and the descriptor fails, yet
    // the pair after it is still applied. That 'a' maps to itself below shows that the first
    // letter of 'ab' was not used instead.
    auto data = Load("SetCharMap ('ab' 'c') ('X' 'Y');");
    EXPECT_FALSE(data->mLoaded);
    EXPECT_EQ(data->mCharMap[uint8_t('c')], 'Y');
    EXPECT_EQ(data->mCharMap[uint8_t('a')], 'a');

    data = Load("CreateLayer L; LayerSetCharWidths L ('A' 'BB' 'C' '\xE9') (4 5 6 7);");
    EXPECT_EQ(Layer(*data, "L").mGlyphs[uint8_t('A')].mWidth, 4);
    EXPECT_EQ(Layer(*data, "L").mGlyphs[uint8_t('C')].mWidth, 6);
    // Glyphs are indexed by unsigned byte; a signed char would turn 0xE9 into a negative index.
    EXPECT_EQ(Layer(*data, "L").mGlyphs[0xE9].mWidth, 7);
}

TEST_F(FontDataTest, ImageMapBounds) {
    // The strip is 40 x 12: a rect ending at the edge fits, one pixel more does not.
    auto data = Load(
        "CreateLayer L; LayerSetImage L glyphs.png; LayerSetImageMap L ('A' 'B') ((30 0 10 12) (0 2 1 10));");
    // The first rect ends at 30 + 10 = 40 across and at 12 down, exactly the size of the strip.
    ASSERT_TRUE(data->mLoaded);
    // The second rect is 10 high and does not lower the height that the first one gave.
    EXPECT_EQ(Layer(*data, "L").mImageMapHeight, 12);

    // In turn: 31 + 10 = 41 passes the width, 1 + 12 = 13 passes the height, x is negative, and
    // the width is negative. The last would end at 5 - 2 = 3, inside the strip, so a check of the
    // far edge alone would let it through.
    for (const char* rect : {"(31 0 10 12)", "(0 1 1 12)", "(-1 0 1 1)", "(5 0 -2 3)"}) {
        app.errors.clear();
        data =
            Load(std::string(
                     "CreateLayer L; LayerSetImage L glyphs.png;\nLayerSetImageMap L ('A' 'B') ((0 0 1 1) ") +
                 rect + ");");
        EXPECT_FALSE(data->mLoaded) << rect;
        EXPECT_EQ(data->ErrorText(), "Image rectangle out of bounds") << rect;
        // Rects are applied one by one: the good first one stays although the second is refused,
        // and the second glyph keeps its empty rect.
        EXPECT_EQ(Layer(*data, "L").mGlyphs[uint8_t('A')].mImageRect, Rect(0, 0, 1, 1)) << rect;
        EXPECT_EQ(Layer(*data, "L").mGlyphs[uint8_t('B')].mImageRect, Rect()) << rect;
    }
}

TEST_F(FontDataTest, DuplicateLayerNameKeepsLoading) {
    auto data = Load("CreateLayer Main; LayerSetAscent Main 5; CreateLayer main; LayerSetAscent MAIN 7;");
    EXPECT_TRUE(data->mLoaded);
    // The second "main" is the same name, as case is ignored. It shows a box but, unlike the other
    // errors here, neither stops the reading nor clears mLoaded.
    ASSERT_EQ(app.errors.size(), 1u);
    EXPECT_NE(app.errors[0].find("Layer Already Exists on Line 1:"), std::string::npos);
    ASSERT_EQ(data->mLayers.size(), 2u);
    // The name stays with the first layer, so the later LayerSetAscent replaces its 5 with 7. The
    // second layer exists but is reached by index alone.
    EXPECT_EQ(data->mLayers[0]->mAscent, 7);
    EXPECT_EQ(data->mLayers[1]->mAscent, 0);
}

TEST_F(FontDataTest, SizesAreBounded) {
    std::string many;
    // The loop runs up to and including kMaxLayers, one layer more than is allowed.
    for (size_t i = 0; i <= FontData::kMaxLayers; ++i) many += "CreateLayer L" + std::to_string(i) + ";";
    auto data = Load(many);
    EXPECT_FALSE(data->mLoaded);
    EXPECT_EQ(data->ErrorText(), "Too Many Layers");
    EXPECT_EQ(data->mLayers.size(), FontData::kMaxLayers);

    // A define copied again and again stops at the bound of all defines together.
    std::string big = "Define Big (";
    // With 100000 values in Big, the list and Copy0 to Copy9 would hold 1,100,000 together, so the
    // bound has to stop the reading by Copy9 at the latest.
    for (int i = 0; i < 100000; ++i) big += "1 ";
    big += ");";
    for (int i = 0; i < 12; ++i) big += "Define Copy" + std::to_string(i) + " Big;";
    data = Load(big);
    EXPECT_FALSE(data->mLoaded);
    EXPECT_EQ(data->ErrorText(), "Defines Too Large");
    EXPECT_EQ(data->LookUpDefine("Copy9"), nullptr);
}

TEST_F(FontDataTest, FontFromImageAndWidths) {
    Tovi::MemoryImage image(&app);
    // No pixels are needed, just the 40 x 12 size the rects are measured against. The layer keeps
    // a pointer to this image, which is declared before data and so outlives it.
    image.SetPixels(nullptr, 40, 12, false);
    // The first line holds the width of the space and the ascent; each further line holds a
    // character and its width.
    roots.content.Write("fonts/w.txt", "6 10\na 7\nB 9\n\xE9 3\n");
    FontData data;
    ASSERT_TRUE(data.LoadFromImage(&image, "fonts/w.txt"));
    EXPECT_TRUE(data.mLoaded);
    const FontLayerDef& layer = *data.mLayers[0];
    EXPECT_EQ(layer.mImage.GetImage(), &image);
    EXPECT_EQ(layer.mGlyphs[uint8_t(' ')].mWidth, 6);
    EXPECT_EQ(layer.mGlyphs[uint8_t(' ')].mImageRect, Rect());
    EXPECT_EQ(layer.mAscent, 10);
    EXPECT_EQ(layer.mImageMapHeight, 12);
    // Glyphs lie side by side in file order over the full height: a covers 0 to 6, B starts at 7,
    // and the last at 7 + 9 = 16.
    EXPECT_EQ(layer.mGlyphs[uint8_t('a')].mImageRect, Rect(0, 0, 7, 12));
    EXPECT_EQ(layer.mGlyphs[uint8_t('B')].mImageRect, Rect(7, 0, 9, 12));
    EXPECT_EQ(layer.mGlyphs[0xE9].mImageRect, Rect(16, 0, 3, 12));
    // A letter without a glyph falls back to its other case if that one has a glyph: A uses a, and
    // b uses B. With neither, as for c, it stays itself.
    EXPECT_EQ(data.mCharMap[uint8_t('A')], 'a');
    EXPECT_EQ(data.mCharMap[uint8_t('b')], 'B');
    EXPECT_EQ(data.mCharMap[uint8_t('c')], 'c');
    EXPECT_FALSE(data.LoadFromImage(&image, "fonts/w.txt"));  // loaded once

    // Widths that are negative or reach past the image, and malformed files, are refused.
    for (const char* widths :
         {"6 10\na -3\nb 4\n", "6 10\na 30\nb 11\n", "-1 10\n", "6 10\nab 3\n", "6\n", "6 10\na\n"}) {
        // A new object each time, since one already loaded would refuse whatever it is given and
        // the case would prove nothing. In the second case 30 + 11 = 41 is one pixel past the
        // image.
        FontData bad;
        roots.content.Write("fonts/bad.txt", widths);
        EXPECT_FALSE(bad.LoadFromImage(&image, "fonts/bad.txt")) << widths;
        EXPECT_FALSE(bad.mLoaded) << widths;
    }
    FontData missing;
    EXPECT_FALSE(missing.LoadFromImage(&image, "fonts/none.txt"));
}

}  // namespace
