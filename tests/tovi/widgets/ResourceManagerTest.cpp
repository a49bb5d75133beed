// Loading the manifest's groups, the lookups, swapping and freeing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "WidgetTestSupport.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SysFont.h"
#include "tovi/widgets/ResourceManager.h"

using Tovi::Font;
using Tovi::ImageFont;
using Tovi::MemoryImage;
using Tovi::ResourceManager;
using Tovi::ResourceManagerException;
using Tovi::SharedImageHandle;
using ZuboTest::Png;

namespace {

// A font of two 10 x 12 glyphs, A and V.
const char* const kFace =
    "CreateHorzSpanRectList Pair (0 0 0 12) (10 10);\n"
    "CreateLayer Main;\n"
    "LayerSetImage Main glyphs.png;\n"
    "LayerSetImageMap Main ('A' 'V') Pair;\n"
    "LayerSetCharWidths Main ('A' 'V') (10 10);\n"
    "LayerSetAscent Main 10;\n";

const char* const kManifest = R"(<?xml version="1.0"?>
<ResourceManifest>
  <Resources id="Init">
    <SetDefaults path="images" idprefix="IMAGE_"/>
    <Image path="ball.png"/>
    <Image id="GRID" path="grid.png" nopal a4r4g4b4 a8r8g8b8 minsubdivide rows="3" cols="2"
           anim="loop" framedelay="4" alphagrid="grid_a.png"/>
    <Image id="LOGO" path="!program"/>
  </Resources>
  <Resources id="Game">
    <Image id="PANEL" path="panel.png" nopal alphaimage="panel_a.png"/>
    <Image id="GLOW" path="glow.png" nopal alphacolor="FF8000"/>
    <Image id="BLANK" path="!blank"/>
    <SetDefaults path="sounds" idprefix="SOUND_"/>
    <Sound path="click" volume="0.5" pan="-300"/>
    <Sound path="thud"/>
    <SetDefaults path="fonts" idprefix="FONT_"/>
    <Font id="BIG" path="big.txt" tags="glow, outline"/>
    <Font id="COPY" path="!ref:FONT_BIG"/>
    <Font id="STRIP" path="strip.txt" image="fonts/strip.png"/>
    <Font id="SANS" path="!sys:DejaVu Sans" size="12" shadow="yes" bold="yes"/>
  </Resources>
</ResourceManifest>
)";

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("images/ball.png", Png(4, 4, 0xFF102030));
        // A 40 x 60 grid of 3 rows and 2 columns of 20 x 20 cells.
        Write("images/grid.png", Png(40, 60, 0xFFC0C0C0));
        Write("images/grid_a.png",
              Png(20, 20, [](int x, int y) { return 0xFF000000u | uint32_t(x + 10 * y); }));
        Write("images/panel.png", Png(3, 2, 0xFF00FF00));
        Write("images/panel_a.png",
              Png(3, 2, [](int x, int y) { return 0xFF000000u | uint32_t(40 * x + y); }));
        // An image that exists only as its alpha file.
        Write("images/_glow.png", Png(2, 2, 0xFF808080));
        Write("fonts/glyphs.png", Png(20, 12, 0xFFFFFFFF));
        Write("fonts/big.txt", kFace);
        Write("fonts/strip.png", Png(20, 12, 0xFFFFFFFF));
        Write("fonts/strip.txt", "4 10\nA 10\nV 10\n");
    }
    void Write(const std::string& path, const std::string& bytes) { roots.content.Write(path, bytes); }
    ResourceManager& Manager() { return *app.mResourceManager; }
    bool ReadManifest(const std::string& xml = kManifest) {
        Write("properties/resources.xml", xml);
        return Manager().LoadManifest("properties\\resources.xml");
    }
    // Loads the group step by step; the number of steps that loaded one.
    int StepThrough(const std::string& group) {
        Manager().BeginGroupLoad(group);
        int loaded = 0;
        while (Manager().LoadNextResource()) ++loaded;
        return loaded;
    }
    MemoryImage* Image(const std::string& id) { return Manager().GetImageThrow(id).GetMemoryImage(); }
    ResourceManager::SoundRes& SoundEntry(const std::string& id) {
        return static_cast<ResourceManager::SoundRes&>(*Manager().SoundMap().at(id));
    }

    ZuboTest::ScopedRoots roots;
    ZuboTest::ResourceApp app;
};

TEST_F(ResourceManagerTest, GroupsLoadStepByStepWithProgress) {
    ASSERT_TRUE(ReadManifest()) << Manager().ErrorText();
    ResourceManager& manager = Manager();
    EXPECT_EQ(manager.CountGroupResources("Init"), 2);
    EXPECT_EQ(manager.CountGroupResources("Game"), 9);

    // One true answer per loaded resource; the program's own are skipped.
    EXPECT_EQ(StepThrough("Init"), 2);
    EXPECT_FALSE(manager.HasError()) << manager.ErrorText();
    EXPECT_EQ(StepThrough("Game"), 9);
    EXPECT_FALSE(manager.HasError()) << manager.ErrorText();
    // Everything is loaded already: no step loads, and the group is fine.
    EXPECT_EQ(StepThrough("Game"), 0);
    EXPECT_TRUE(manager.LoadGroup("Game"));
    EXPECT_FALSE(manager.LoadNextResource());  // after the end
    // An unknown group is empty.
    EXPECT_EQ(StepThrough("Nowhere"), 0);
    EXPECT_FALSE(manager.HasError());

    // Images: palettized unless "nopal", with texture flags, grid and timing.
    MemoryImage* ball = Image("IMAGE_ball");
    EXPECT_TRUE(ball->HasPalette());
    EXPECT_EQ(ball->mRows, 1);
    EXPECT_EQ(ball->mCellTiming, nullptr);
    MemoryImage* grid = Image("IMAGE_GRID");
    EXPECT_FALSE(grid->HasPalette());
    EXPECT_EQ(grid->mTextureFlags,
              Tovi::TEXTURE_A4R4G4B4 | Tovi::TEXTURE_A8R8G8B8 | Tovi::TEXTURE_MIN_SUBDIVIDE);
    EXPECT_EQ(grid->mRows, 3);
    EXPECT_EQ(grid->mColumns, 2);
    EXPECT_EQ(grid->GetCellWidth(), 20);
    EXPECT_EQ(grid->GetCellHeight(), 20);
    ASSERT_NE(grid->mCellTiming, nullptr);
    EXPECT_EQ(grid->mCellTiming->mKind, Tovi::ANIM_LOOP);
    EXPECT_EQ(grid->mCellTiming->mFrameCount, 3);
    EXPECT_EQ(grid->GetAnimCellForTime(0), 0);
    EXPECT_EQ(grid->GetAnimCellForTime(4), 1);
    EXPECT_EQ(grid->GetAnimCellForTime(8), 2);
    EXPECT_EQ(grid->GetAnimCellForTime(12), 0);
    // The image has a timing of its own.
    const auto& gridEntry = static_cast<ResourceManager::ImageRes&>(*manager.ImageMap().at("IMAGE_GRID"));
    EXPECT_NE(grid->mCellTiming.get(), &gridEntry.mCellTiming);

    // The alpha grid reaches all six cells; the alpha image every pixel.
    const uint32_t* gridPixels = grid->GetPixels();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            for (int y : {0, 7, 19})
                for (int x : {0, 13, 19})
                    EXPECT_EQ(gridPixels[(row * 20 + y) * 40 + col * 20 + x],
                              uint32_t(x + 10 * y) << 24 | 0xC0C0C0)
                        << row << " " << col << " " << x << " " << y;
    const uint32_t* panel = Image("IMAGE_PANEL")->GetPixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(panel[y * 3 + x], uint32_t(40 * x + y) << 24 | 0x00FF00);
    EXPECT_TRUE(Image("IMAGE_PANEL")->mHasAlpha);
    // The colour of an image made from its alpha file is the entry's own.
    EXPECT_EQ(Image("IMAGE_GLOW")->GetPixels()[0], 0x80FF8000u);
    // Other '!' paths are empty images made by the application.
    EXPECT_EQ(Image("IMAGE_BLANK")->GetWidth(), 0);

    // Sounds: a free id each, with base volume and pan when given.
    const int click = manager.GetSoundThrow("SOUND_click");
    const int thud = manager.GetSoundThrow("SOUND_thud");
    EXPECT_NE(click, thud);
    EXPECT_EQ(app.sounds->slots[click].file, "sounds/click");
    EXPECT_EQ(app.sounds->slots[click].volume, 0.5);
    EXPECT_EQ(app.sounds->slots[click].pan, -300);
    EXPECT_EQ(app.sounds->slots[thud].volume, -1);
    EXPECT_EQ(app.sounds->slots[thud].pan, 0);

    // Fonts: descriptor with tags, "!ref:" copy, glyph image with metrics,
    // system font with its shadow.
    auto* big = dynamic_cast<ImageFont*>(manager.GetFontThrow("FONT_BIG"));
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->HasTag("GLOW"));
    EXPECT_TRUE(big->HasTag("OUTLINE"));
    EXPECT_EQ(big->MeasureText("AV"), 20);
    Font* copy = manager.GetFontThrow("FONT_COPY");
    EXPECT_NE(copy, big);
    EXPECT_EQ(copy->MeasureText("VAV"), 30);
    EXPECT_TRUE(dynamic_cast<ImageFont*>(copy)->HasTag("GLOW"));
    Font* strip = manager.GetFontThrow("FONT_STRIP");
    EXPECT_EQ(strip->MeasureText("A V"), 24);
    EXPECT_EQ(strip->GetAscent(), 10);
    auto* sans = dynamic_cast<Tovi::SysFont*>(manager.GetFontThrow("FONT_SANS"));
    ASSERT_NE(sans, nullptr);
    EXPECT_TRUE(sans->mDropShadow);
    EXPECT_FALSE(sans->mDoubleDraw);
    EXPECT_GT(sans->GetHeight(), 0);

    // The program's own image waits for the program.
    EXPECT_THROW(manager.GetImageThrow("IMAGE_LOGO"), ResourceManagerException);
    EXPECT_TRUE(app.errors.empty());
}

TEST_F(ResourceManagerTest, DisplayFlagsOfTheImageEntries) {
    ASSERT_TRUE(ReadManifest(R"(<ResourceManifest><Resources id="G">
        <Image id="OPAQUE" path="images/ball.png" ddsurface="1" nobits="1"/>
        <Image id="SOFT" path="images/panel.png" ddsurface="1" alphaimage="images/panel_a.png" nopal="1"/>
        <Image id="MANY" path="images/many.png"/>
        </Resources></ResourceManifest>)"));
    Write("images/many.png", Png(20, 20, [](int x, int y) { return 0xFF000000u | uint32_t(x * 20 + y); }));
    ASSERT_TRUE(Manager().LoadGroup("G")) << Manager().ErrorText();
    // No partial alpha: a display surface, and the pixels go.
    auto* opaque = dynamic_cast<Tovi::DDImage*>(Image("OPAQUE"));
    ASSERT_NE(opaque, nullptr);
    EXPECT_TRUE(opaque->mWantSurface);
    EXPECT_TRUE(opaque->mReleasePixels);
    auto* soft = dynamic_cast<Tovi::DDImage*>(Image("SOFT"));
    EXPECT_FALSE(soft->mWantSurface);
    EXPECT_FALSE(soft->mReleasePixels);
    EXPECT_TRUE(soft->HasPixels());
    // More than 256 colours stay in 32-bit form.
    EXPECT_FALSE(Image("MANY")->HasPalette());
    EXPECT_TRUE(Image("MANY")->HasPixels());
}

// Every load failure: the text names what failed, the group stops there and
// the first error is kept.
TEST_F(ResourceManagerTest, LoadFailures) {
    struct Case {
        const char* declarations;
        const char* error;
    } cases[] = {
        {R"(<Image path="images/nothere.png"/>)", "Failed to load image: images/nothere.png"},
        {R"(<Image path="images/panel.png" alphaimage="images/none.png"/>)",
         "Failed to load image: images/none.png"},
        {R"(<Image path="images/panel.png" alphaimage="images/ball.png"/>)",
         "AlphaImage size mismatch between images/panel.png and images/ball.png"},
        {R"(<Image path="images/grid.png" rows="2" cols="2" alphagrid="images/grid_a.png"/>)",
         "GridAlphaImage size mismatch between images/grid.png and images/grid_a.png"},
        {R"(<Image path="images/grid.png" alphagrid="images/gone.png"/>)",
         "Failed to load image: images/gone.png"},
        {R"(<Sound path="missing"/>)", "Failed to load sound: missing"},
        {R"(<Sound path="broken"/>)", "Failed to load sound: broken"},
        // The source of a copy must be loaded first.
        {R"(<Font id="COPY" path="!ref:BIG"/><Font id="BIG" path="fonts/big.txt"/>)",
         "Ref font not found: BIG"},
        {R"(<Font id="BAD" path="fonts/nothere.txt"/>)", "Failed to load font: fonts/nothere.txt"},
        {R"(<Font id="BAD" path="fonts/strip.txt" image="fonts/none.png"/>)",
         "Failed to load image: fonts/none.png"},
        {R"(<Font id="BAD" path="fonts/nothere.txt" image="fonts/strip.png"/>)",
         "Failed to load font: fonts/nothere.txt"},
    };
    for (const Case& c : cases) {
        ZuboTest::ResourceApp caseApp;
        ResourceManager manager(&caseApp);
        Write("properties/case.xml", std::string("<ResourceManifest><Resources id=\"G\">") + c.declarations +
                                         "<Image id=\"AFTER\" path=\"images/ball.png\"/></Resources>"
                                         "</ResourceManifest>");
        ASSERT_TRUE(manager.LoadManifest("properties/case.xml")) << manager.ErrorText();
        EXPECT_FALSE(manager.LoadGroup("G")) << c.declarations;
        EXPECT_EQ(manager.ErrorText(), c.error);
        // The rest of the group is not loaded.
        EXPECT_THROW(manager.GetImageThrow("AFTER"), ResourceManagerException) << c.declarations;
        EXPECT_EQ(manager.ErrorText(), c.error);  // the first error stays
        // A failed sound leaves its id free.
        EXPECT_EQ(caseApp.sounds->LoadedSoundCount(), 0) << c.declarations;
        // A new group load starts a new series.
        manager.BeginGroupLoad("Other");
        EXPECT_FALSE(manager.HasError());
        EXPECT_EQ(manager.ErrorText(), "");
    }
}

TEST_F(ResourceManagerTest, SoundIds) {
    ASSERT_TRUE(ReadManifest(R"(<ResourceManifest><Resources id="G">
        <Sound id="A" path="a"/><Sound id="BROKEN" path="broken"/>
        </Resources><Resources id="H"><Sound id="B" path="b"/><Sound id="C" path="c"/></Resources>
        </ResourceManifest>)"));
    ResourceManager& manager = Manager();
    EXPECT_FALSE(manager.LoadGroup("G"));
    const int a = manager.GetSoundThrow("A");
    EXPECT_EQ(a, 0);
    // The id that the broken sound had is free again and goes to the next one.
    ASSERT_EQ(app.sounds->freed.size(), 1u);
    EXPECT_FALSE(app.sounds->slots[1].loaded);
    try {
        manager.GetSoundThrow("BROKEN");
        ADD_FAILURE() << "no exception";
    } catch (const ResourceManagerException& e) {
        EXPECT_EQ(e.mText, "Failed to load sound: broken");
    }
    app.sounds->reserved = 254;  // ids 0 and 1 only
    manager.BeginGroupLoad("H");
    EXPECT_TRUE(manager.LoadNextResource());
    EXPECT_EQ(manager.GetSoundThrow("B"), 1);
    EXPECT_FALSE(manager.LoadNextResource());
    EXPECT_EQ(manager.ErrorText(), "Out of free sound ids");

    // Freeing the group frees its sounds in the sound manager.
    manager.DeleteResources("H");
    EXPECT_FALSE(app.sounds->slots[1].loaded);
    EXPECT_TRUE(app.sounds->slots[0].loaded);
    EXPECT_EQ(SoundEntry("B").mSoundId, -1);
    manager.DeleteResources("");
    EXPECT_FALSE(app.sounds->slots[0].loaded);
}

TEST_F(ResourceManagerTest, ThrowingLookupsCarryTheFirstError) {
    ASSERT_TRUE(ReadManifest());
    ResourceManager& manager = Manager();
    struct Case {
        std::function<void()> lookup;
        const char* error;
    } cases[] = {
        {[&] { manager.GetImageThrow("IMAGE_NONE"); }, "Image resource not found: IMAGE_NONE"},
        {[&] { manager.GetImageThrow("IMAGE_ball"); }, "Image resource not found: IMAGE_ball"},  // not loaded
        {[&] { manager.GetSoundThrow("SOUND_click"); }, "Sound resource not found: SOUND_click"},
        {[&] { manager.GetFontThrow("FONT_NONE"); }, "Font resource not found: FONT_NONE"},
    };
    for (const Case& c : cases) {
        manager.BeginGroupLoad("Nowhere");  // a new series
        for (int i = 0; i < 2; ++i) {
            try {
                c.lookup();
                ADD_FAILURE() << c.error;
            } catch (const ResourceManagerException& e) {
                EXPECT_EQ(e.mText, c.error);
            }
        }
        EXPECT_TRUE(manager.HasError());
    }
    // An on-demand load still works with an error recorded, and keeps it.
    EXPECT_NE(manager.FindImage("IMAGE_ball").GetSharedImage(), nullptr);
    EXPECT_EQ(manager.ErrorText(), "Font resource not found: FONT_NONE");
}

TEST_F(ResourceManagerTest, OnDemandLookupsSwapsAndDrops) {
    ASSERT_TRUE(ReadManifest());
    ResourceManager& manager = Manager();
    // Loaded on demand; the group load then has one fewer to do.
    SharedImageHandle ball = manager.FindImage("IMAGE_ball");
    ASSERT_NE(ball.GetSharedImage(), nullptr);
    EXPECT_EQ(manager.FindImage("IMAGE_ball").GetSharedImage(), ball.GetSharedImage());
    EXPECT_EQ(StepThrough("Init"), 1);
    EXPECT_EQ(manager.FindImage("IMAGE_NONE").GetMemoryImage(), nullptr);
    EXPECT_EQ(manager.FindImage("IMAGE_LOGO").GetMemoryImage(), nullptr);  // the program's own
    EXPECT_FALSE(manager.HasError());

    // A dropped image is read from its file again by the next lookup.
    ball.Release();
    EXPECT_TRUE(manager.DropImage("IMAGE_ball"));
    EXPECT_THROW(manager.GetImageThrow("IMAGE_ball"), ResourceManagerException);
    manager.BeginGroupLoad("x");
    app.UpdateApp();  // the update deletes the dropped image
    Write("images/ball.png", Png(6, 5, 0xFF102030));
    EXPECT_EQ(manager.FindImage("IMAGE_ball").GetMemoryImage()->GetWidth(), 6);

    // A swapped-in image belongs to the manager; the throwing lookup hands it out.
    auto* made = new MemoryImage(&app);
    EXPECT_TRUE(manager.SwapImage("IMAGE_LOGO", made));
    EXPECT_EQ(Image("IMAGE_LOGO"), made);
    EXPECT_TRUE(manager.SwapImage("IMAGE_LOGO", new MemoryImage(&app)));  // the first is deleted
    EXPECT_FALSE(manager.SwapImage("IMAGE_NONE", nullptr));
    EXPECT_FALSE(manager.DropFont("FONT_NONE"));

    // Fonts on demand, dropped and made again; a "!ref:" copy follows its source.
    EXPECT_EQ(manager.GetLoadedFont("FONT_BIG"), nullptr);
    EXPECT_EQ(manager.FindFont("FONT_COPY"), nullptr);
    EXPECT_EQ(manager.ErrorText(), "Ref font not found: FONT_BIG");
    manager.BeginGroupLoad("x");
    Font* big = manager.FindFont("FONT_BIG");
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(manager.GetLoadedFont("FONT_BIG"), big);
    EXPECT_NE(manager.FindFont("FONT_COPY"), nullptr);
    EXPECT_TRUE(manager.DropFont("FONT_BIG"));
    EXPECT_EQ(manager.GetLoadedFont("FONT_BIG"), nullptr);
    Font* own = new ZuboTest::TestFont();
    EXPECT_TRUE(manager.SwapFont("FONT_BIG", own));
    EXPECT_EQ(manager.FindFont("FONT_BIG"), own);
}

TEST_F(ResourceManagerTest, ACopiedFontOutlivesItsSource) {
    ASSERT_TRUE(ReadManifest(R"(<ResourceManifest>
        <Resources id="A"><Font id="STRIP" path="fonts/strip.txt" image="fonts/strip.png"/></Resources>
        <Resources id="B"><Font id="COPY" path="!ref:STRIP"/></Resources>
        </ResourceManifest>)"));
    ResourceManager& manager = Manager();
    ASSERT_TRUE(manager.LoadGroup("A"));
    ASSERT_TRUE(manager.LoadGroup("B"));
    // Freeing the source's group leaves the copy's glyph image in place.
    manager.DeleteResources("A");
    EXPECT_EQ(manager.GetLoadedFont("STRIP"), nullptr);
    Font* copy = manager.GetLoadedFont("COPY");
    ASSERT_NE(copy, nullptr);
    MemoryImage canvas(&app);
    canvas.SetSize(40, 20);
    Tovi::Graphics g(&canvas);
    copy->RenderText(&g, 0, 12, "AV", Tovi::Color::ColorRGB(255, 255, 255), Tovi::Rect(0, 0, 40, 20));
    EXPECT_EQ(canvas.GetPixels()[5 * 40 + 3] >> 24, 0xFFu);  // drawn
    // And the source loads again.
    ASSERT_TRUE(manager.LoadGroup("A"));
    EXPECT_NE(manager.GetLoadedFont("STRIP"), nullptr);
}

TEST_F(ResourceManagerTest, EntriesOfOneFileAndVariantShareTheImage) {
    ASSERT_TRUE(ReadManifest(R"(<ResourceManifest><Resources id="G">
        <Image id="FIRST" path="images/panel.png" nopal="1"/>
        <Image id="SECOND" path="IMAGES/Panel.PNG" nopal="1" alphaimage="images/panel_a.png" rows="2" cols="3"/>
        <Image id="OTHER" path="images/panel.png" nopal="1" variant="b" alphaimage="images/panel_a.png"/>
        </Resources></ResourceManifest>)"));
    ASSERT_TRUE(Manager().LoadGroup("G")) << Manager().ErrorText();
    MemoryImage* first = Image("FIRST");
    // The second entry's alpha is not applied to the shared image, but its
    // grid is.
    EXPECT_EQ(Image("SECOND"), first);
    EXPECT_EQ(first->GetPixels()[0], 0xFF00FF00u);
    EXPECT_EQ(first->mRows, 2);
    EXPECT_EQ(first->mColumns, 3);
    // Another variant is an image of its own.
    EXPECT_NE(Image("OTHER"), first);
    EXPECT_EQ(Image("OTHER")->GetPixels()[1], 40u << 24 | 0x00FF00);
}

// Pictures decoded ahead on other threads while the group loads give the group a load alone
// gives: a file that an entry gives an alpha picture is still made by that entry's load.
// Made ahead on other threads, or by the loader itself when no thread has begun them (no threads
// at all), the pictures and fonts are what the group's load alone makes (a palette only where the
// entries ask for it); the fonts come with their tags and their layers ready for software drawing.
TEST_F(ResourceManagerTest, PicturesAndFontsMadeAheadLoadAsTheGroupAlone) {
    for (const int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        ZuboTest::ResourceApp fresh;
        ResourceManager& manager = *fresh.mResourceManager;
        Write("properties/resources.xml", R"(<ResourceManifest><Resources id="G">
            <Font id="BIG" path="fonts/big.txt" tags="glow, outline"/>
            <Font id="COPY" path="!ref:BIG"/>
            <Image id="FIRST" path="images/panel.png" nopal="1"/>
            <Image id="SECOND" path="IMAGES/Panel.PNG" nopal="1" alphaimage="images/panel_a.png" rows="2" cols="3"/>
            <Image id="OTHER" path="images/panel.png" nopal="1" variant="b" alphaimage="images/panel_a.png"/>
            <Image id="BALL" path="images/ball.png"/>
            <Image id="FULL" path="images/ball.png" variant="full" nopal="1"/>
            <Font id="STRIP" path="fonts/strip.txt" image="fonts/strip.png"/>
            <Image id="MISSING" path="images/none.png"/>
            </Resources></ResourceManifest>)");
        ASSERT_TRUE(manager.LoadManifest("properties\\resources.xml"));
        {
            const auto prefetch = manager.PrefetchImages({"G"}, threads);
            ASSERT_NE(prefetch, nullptr);
            EXPECT_FALSE(manager.LoadGroup("G"));
            EXPECT_NE(manager.ErrorText().find("images/none.png"), std::string::npos) << manager.ErrorText();
        }
        EXPECT_FALSE(manager.OverlappingUseSeen());
        MemoryImage* first = manager.GetImageThrow("FIRST").GetMemoryImage();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetPixels()[0], 0xFF00FF00u);
        EXPECT_EQ(first->mRows, 2);
        EXPECT_EQ(manager.GetImageThrow("OTHER").GetMemoryImage()->GetPixels()[1], 40u << 24 | 0x00FF00);
        MemoryImage* ball = manager.GetImageThrow("BALL").GetMemoryImage();
        ASSERT_NE(ball, nullptr);
        EXPECT_NE(ball->mPalette, nullptr);
        EXPECT_EQ(ball->GetPixels()[5], 0xFF102030u);
        MemoryImage* full = manager.GetImageThrow("FULL").GetMemoryImage();
        EXPECT_EQ(full->mPalette, nullptr);
        EXPECT_EQ(full->GetPixels()[5], 0xFF102030u);

        auto* big = dynamic_cast<ImageFont*>(manager.GetFontThrow("BIG"));
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(big->HasTag("GLOW") && big->HasTag("OUTLINE"));
        EXPECT_EQ(big->MeasureText("AVA"), 30);
        ASSERT_EQ(big->mActiveLayers.size(), 1u);
        const auto* layer = dynamic_cast<const MemoryImage*>(big->mActiveLayers[0]->mImage);
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->mNativeAlpha && layer->mRLAlpha);
        EXPECT_EQ(layer->GetWidth(), 20);
        auto* copy = dynamic_cast<ImageFont*>(manager.GetFontThrow("COPY"));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetFontData(), big->GetFontData());
        EXPECT_EQ(copy->MeasureText("AV"), 20);
        EXPECT_NE(manager.GetFontThrow("STRIP"), nullptr);
    }
}

TEST_F(ResourceManagerTest, FreeingGroupsKeepsTheDeclarations) {
    ASSERT_TRUE(ReadManifest());
    ResourceManager& manager = Manager();
    ASSERT_TRUE(manager.LoadGroup("Init"));
    ASSERT_TRUE(manager.LoadGroup("Game"));
    manager.SwapImage("IMAGE_LOGO", new MemoryImage(&app));
    manager.DeleteResources("Init");
    // The program's own entries are freed too.
    EXPECT_THROW(manager.GetImageThrow("IMAGE_LOGO"), ResourceManagerException);
    EXPECT_THROW(manager.GetImageThrow("IMAGE_ball"), ResourceManagerException);
    manager.BeginGroupLoad("x");
    EXPECT_NE(Image("IMAGE_PANEL"), nullptr);
    EXPECT_EQ(StepThrough("Init"), 2);
    manager.DeleteResources("");
    EXPECT_THROW(manager.GetFontThrow("FONT_BIG"), ResourceManagerException);
    EXPECT_EQ(app.sounds->LoadedSoundCount(), 0);
    EXPECT_EQ(manager.CountGroupResources(""), 12);
    EXPECT_EQ(StepThrough("Game"), 9);
}

}  // namespace
