// Reading the resource manifest: declarations, defaults, attributes and the
// error texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ResourceTestSupport.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/widgets/ResourceManager.h"

using Tovi::ResourceManager;
using ImageRes = Tovi::ResourceManager::ImageRes;
using SoundRes = Tovi::ResourceManager::SoundRes;
using FontRes = Tovi::ResourceManager::FontRes;

namespace {

// The path is given to LoadManifest with a backslash, while Read writes the same file with a
// forward slash. Error texts quote it as it was passed in, so the tests below build their expected
// endings from this constant.
const char* const kFile = "properties\\resources.xml";

// Fixture for the tests below. A test hands manifest text to Read, then inspects the resulting
// manager through Ids (order within a group) and through Image, Sound and Font (the fields of one
// entry). References taken from those helpers point into the current manager, so they must not be
// used after the next Read, which replaces it.
class ManifestTest : public ::testing::Test {
protected:
    // Reads the text as the manifest into a fresh manager.
    bool Read(const std::string& xml) {
        // The file has to be written before LoadManifest opens it. A second Read in the same test
        // writes to the same path again.
        roots.content.Write("properties/resources.xml", xml);
        // A new manager is needed for each text: ids declared earlier would otherwise count as
        // duplicates, and an earlier error or set of defaults could carry over.
        manager = std::make_unique<ResourceManager>(&app);
        return manager->LoadManifest(kFile);
    }
    // Joins the ids of a group with single spaces, in list order, so one string comparison checks
    // both content and order. The result is empty for an unknown group as well as for a group
    // without entries; a test that must tell them apart has to ask GroupList itself.
    std::string Ids(const std::string& group) {
        std::string ids;
        if (const ResourceManager::ResList* list = manager->GroupList(group))
            for (const ResourceManager::BaseRes* res : *list) ids += (ids.empty() ? "" : " ") + res->mId;
        return ids;
    }
    // Looks up an entry by its full id, prefix included. The cast is unchecked, so T must be the
    // type the map really holds; Image, Sound and Font below fix the matching pairs.
    template <class T>
    T& Entry(const ResourceManager::ResMap& map, const std::string& id) {
        auto it = map.find(id);
        EXPECT_NE(it, map.end()) << id;
        return static_cast<T&>(*it->second);
    }
    ImageRes& Image(const std::string& id) { return Entry<ImageRes>(manager->ImageMap(), id); }
    SoundRes& Sound(const std::string& id) { return Entry<SoundRes>(manager->SoundMap(), id); }
    FontRes& Font(const std::string& id) { return Entry<FontRes>(manager->FontMap(), id); }

    // Members are destroyed in reverse order, so the manager goes first, then the app it was given
    // a pointer to, then the roots. Keep the manager declared last.
    ZuboTest::ScopedRoots roots;
    ZuboTest::ResourceApp app;
    std::unique_ptr<ResourceManager> manager;
};

TEST_F(ManifestTest, EveryKindAndAttributeIsRecorded) {
    ASSERT_TRUE(Read(R"(<?xml version="1.0"?>
<!-- every kind of declaration -->
<ResourceManifest>
  <Resources id="Init">
    <SetDefaults path="images\" idprefix="IMAGE_/"/>
    <Image path="Ball.png"/>
    <Image id="PANEL" path="ui\panel.png" nopal a4r4g4b4 a8r8g8b8 minsubdivide ddsurface nobits
           alphaimage="panel_a.png" alphagrid="grid.png" alphacolor="ff8000" variant="Dim" rows="2" cols="3"/>
    <Image id="LOGO" path="!program"/>
    <Image path="!program"/>
  </Resources>
  <Resources id="Game">
    <Image id="SPIN" path="spin.png" cols="4" anim="PingPong" framedelay="5" begindelay="20" enddelay="30"/>
    <Image id="WALK" path="walk.png" rows="3" anim="once" perframedelay="3,0,10" framemap="2, 1,0"/>
    <Image id="STILL" path="still.png" framedelay="9" framemap="1,2"/>
    <SetDefaults path="sounds" idprefix="SOUND_"/>
    <Sound path="click" volume="0.5" pan="-300"/>
    <Sound id="PANEL" path="thud"/>
    <SetDefaults path="fonts/" idprefix="FONT_"/>
    <Font id="BIG" path="big.txt" tags="glow, outline"/>
    <Font id="SANS" path="!sys:DejaVu Sans" size="12" bold italic shadow underline />
    <Font id="COPY" path="!ref:FONT_BIG"/>
    <Font id="STRIP" path="strip.txt" image="art\strip.png" size="99" bold />
  </Resources>
  <Resources id="Empty"></Resources>
  <Resources id="Init">
    <Image id="LATE" path="late.png"/>
  </Resources>
</ResourceManifest>
)")) << manager->ErrorText();
    EXPECT_FALSE(manager->HasError());

    // Groups in manifest order; a repeated group appends.
    // The defaults of the last group still hold in the repeated one.
    EXPECT_EQ(Ids("Init"), "IMAGE_Ball IMAGE_PANEL IMAGE_LOGO IMAGE_!program FONT_LATE");
    // Ids here are prefix plus the id attribute, or prefix plus the file name when no id is given:
    // "click" becomes SOUND_click. The prefix in force is that of the latest SetDefaults, which is
    // why one group mixes three prefixes.
    EXPECT_EQ(
        Ids("Game"),
        "IMAGE_SPIN IMAGE_WALK IMAGE_STILL SOUND_click SOUND_PANEL FONT_BIG FONT_SANS FONT_COPY FONT_STRIP");
    // Ids returns an empty string for an absent group too, so this check is what proves that a
    // group without entries is still recorded.
    ASSERT_NE(manager->GroupList("Empty"), nullptr);
    EXPECT_EQ(Ids("Empty"), "");
    EXPECT_EQ(manager->GroupList("Nowhere"), nullptr);

    // The program's own entries are not counted, except by the total.
    EXPECT_EQ(manager->CountGroupResources("Init"), 3);
    EXPECT_EQ(manager->CountGroupResources("Game"), 9);
    EXPECT_EQ(manager->CountGroupResources("Empty"), 0);
    // An empty name asks for the total over the groups: 5 in Init, 9 in Game and 0 in Empty make
    // 14.
    EXPECT_EQ(manager->CountGroupResources(""), 14);

    ImageRes& ball = Image("IMAGE_Ball");
    // The default folder "images\" loses its trailing separator and is joined with a forward
    // slash. The prefix "IMAGE_/" loses its trailing slash in the same way.
    EXPECT_EQ(ball.mPath, "images/Ball.png");
    EXPECT_EQ(ball.mResGroup, "Init");
    EXPECT_TRUE(ball.mPalettize);
    EXPECT_FALSE(ball.mA4R4G4B4 || ball.mA8R8G8B8 || ball.mMinSubdivide || ball.mWantDDSurface ||
                 ball.mFreePixels);
    EXPECT_EQ(ball.mRows, 1);
    EXPECT_EQ(ball.mCols, 1);
    EXPECT_EQ(ball.mAlphaColor, 0xFFFFFFu);
    EXPECT_EQ(ball.mCellTiming.mKind, Tovi::ANIM_NONE);

    ImageRes& panel = Image("IMAGE_PANEL");
    // Only the joint is a forward slash; a separator inside the path attribute stays as written.
    EXPECT_EQ(panel.mPath, "images/ui\\panel.png");
    EXPECT_FALSE(panel.mPalettize);
    EXPECT_TRUE(panel.mA4R4G4B4 && panel.mA8R8G8B8 && panel.mMinSubdivide && panel.mWantDDSurface);
    EXPECT_TRUE(panel.mFreePixels);
    // The alpha image and alpha grid paths get the default folder too, unlike the image of a font
    // further down.
    EXPECT_EQ(panel.mAlphaImage, "images/panel_a.png");
    EXPECT_EQ(panel.mAlphaGrid, "images/grid.png");
    EXPECT_EQ(panel.mAlphaColor, 0xFF8000u);
    EXPECT_EQ(panel.mVariant, "Dim");
    EXPECT_EQ(panel.mRows, 2);
    EXPECT_EQ(panel.mCols, 3);

    EXPECT_TRUE(Image("IMAGE_LOGO").mFromProgram);
    // A path starting with "!" gets no default folder in front; the same holds for the "!sys:" and
    // "!ref:" fonts below.
    EXPECT_EQ(Image("IMAGE_LOGO").mPath, "!program");
    EXPECT_FALSE(Image("IMAGE_Ball").mFromProgram);

    // Animation timing is built from the larger of rows and columns.
    const Tovi::CellTiming& spin = Image("IMAGE_SPIN").mCellTiming;
    EXPECT_EQ(spin.mKind, Tovi::ANIM_PINGPONG);
    // Four columns give cells 0 to 3, then the way back without either end: 2, 1. Leaving out 3
    // and 0 keeps them from being shown twice in a row when the cycle turns or repeats.
    EXPECT_EQ(spin.mFrameMap, (std::vector<int32_t>{0, 1, 2, 3, 2, 1}));
    // The six steps start with framedelay 5 each; begindelay then replaces the first and enddelay
    // the last. The total is 20 + 4 * 5 + 30 = 70.
    EXPECT_EQ(spin.mPerFrameDelays, (std::vector<int32_t>{20, 5, 5, 5, 5, 30}));
    EXPECT_EQ(spin.mTotal, 70);
    const Tovi::CellTiming& walk = Image("IMAGE_WALK").mCellTiming;
    EXPECT_EQ(walk.mKind, Tovi::ANIM_ONCE);
    EXPECT_EQ(walk.mFrameMap, (std::vector<int32_t>{2, 1, 0}));
    // The delay of 0 in "3,0,10" is raised to 1, so a step never takes no time.
    EXPECT_EQ(walk.mPerFrameDelays, (std::vector<int32_t>{3, 1, 10}));
    EXPECT_EQ(walk.GetCellForTime(0), 2);
    // The first step lasts 3, covering times 0 to 2, so time 3 already falls in the second step,
    // which maps to cell 1. The whole run takes 3 + 1 + 10 = 14, well short of the 100 asked for
    // next.
    EXPECT_EQ(walk.GetCellForTime(3), 1);
    EXPECT_EQ(walk.GetCellForTime(100), 0);  // once: stays on the last
    // Without an animation the timing attributes are not read.
    const Tovi::CellTiming& still = Image("IMAGE_STILL").mCellTiming;
    EXPECT_EQ(still.mKind, Tovi::ANIM_NONE);
    EXPECT_TRUE(still.mFrameMap.empty());
    // The delay stays at its default of 1 although the manifest says 9.
    EXPECT_EQ(still.mFrameDelay, 1);

    EXPECT_EQ(Sound("SOUND_click").mPath, "sounds/click");
    EXPECT_EQ(Sound("SOUND_click").mVolume, 0.5);
    EXPECT_EQ(Sound("SOUND_click").mPanning, -300);
    // -1 marks a volume that the manifest does not give, so it can be told apart from a silent 0.
    EXPECT_EQ(Sound("SOUND_PANEL").mVolume, -1);
    EXPECT_EQ(Sound("SOUND_PANEL").mSoundId, -1);

    FontRes& big = Font("FONT_BIG");
    EXPECT_EQ(big.mPath, "fonts/big.txt");
    // The tag list is kept as one string, with its comma and space, and not split here.
    EXPECT_EQ(big.mTags, "glow, outline");
    EXPECT_FALSE(big.mSysFont);
    FontRes& sans = Font("FONT_SANS");
    EXPECT_TRUE(sans.mSysFont);
    EXPECT_EQ(sans.mPath, "!sys:DejaVu Sans");
    EXPECT_EQ(sans.mSize, 12);
    EXPECT_TRUE(sans.mBold && sans.mItalic && sans.mShadow && sans.mUnderline);
    EXPECT_EQ(Font("FONT_COPY").mPath, "!ref:FONT_BIG");
    // The glyph image path is used as written; the system font attributes
    // belong to system fonts only.
    FontRes& strip = Font("FONT_STRIP");
    EXPECT_EQ(strip.mImagePath, "art\\strip.png");
    EXPECT_EQ(strip.mPath, "fonts/strip.txt");
    // The manifest gives size 99 and bold, yet the size remains at its unset value of -1 because
    // the path does not start with "!sys:".
    EXPECT_EQ(strip.mSize, -1);
    EXPECT_FALSE(strip.mBold);
}

TEST_F(ManifestTest, AttributeValuesAreReadLeniently) {
    // Numbers are read up to the first character that does not fit, then limited. " -3" reads as
    // -3 and becomes 1, "+4x" gives 4, "2.9" gives 2, and a value too large for the type stops at
    // INT32_MAX. Colours are hexadecimal with or without "0x" and keep the low 32 bits:
    // "123456789" leaves 0x23456789. An unreadable colour becomes 0, not the default white.
    struct Case {
        const char* attributes;
        int32_t rows, cols;
        uint32_t alphaColor;
        // Fields that are empty or not a number become 0, so ",7,x," yields four entries: 0, 7, 0,
        // 0. Entries are not checked against the cell count: 10 is kept for an image of one cell.
        // An empty list still yields one entry, and without an animation the map stays empty.
        std::vector<int32_t> frameMap;
    } cases[] = {
        {R"(rows="abc" cols="0")", 1, 1, 0xFFFFFF, {}},  // no number, or below one: one row
        {R"(rows=" -3" cols="+4x")", 1, 4, 0xFFFFFF, {}},
        {R"(rows="99999999999" cols="2.9")", INT32_MAX, 2, 0xFFFFFF, {}},
        {R"(alphacolor="0x00ff00")", 1, 1, 0x00FF00, {}},
        {R"(alphacolor="zz")", 1, 1, 0, {}},
        {R"(alphacolor="123456789")", 1, 1, 0x23456789, {}},
        {R"(anim="loop" framemap="3,3,10")", 1, 1, 0xFFFFFF, {3, 3, 10}},
        {R"(anim="LOOP" framemap="")", 1, 1, 0xFFFFFF, {0}},
        {R"(anim="Loop" framemap=",7,x,")", 1, 1, 0xFFFFFF, {0, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(
            Read(std::string("<ResourceManifest><Resources id=\"G\"><Image id=\"A\" path=\"a.png\" ") +
                 c.attributes + "/></Resources></ResourceManifest>"))
            << c.attributes << ": " << manager->ErrorText();
        ImageRes& a = Image("A");
        EXPECT_EQ(a.mRows, c.rows) << c.attributes;
        EXPECT_EQ(a.mCols, c.cols) << c.attributes;
        EXPECT_EQ(a.mAlphaColor, c.alphaColor) << c.attributes;
        EXPECT_EQ(a.mCellTiming.mFrameMap, c.frameMap) << c.attributes;
    }

    // Volumes: a real number, negative or absent for "not given".
    ASSERT_TRUE(Read(R"(<ResourceManifest><Resources id="S">
        <Sound id="A" path="a" volume=" 0.25dB" pan="12.5"/>
        <Sound id="B" path="b" volume="-0.5"/>
        <Sound id="C" path="c" volume="inf"/>
        <Sound id="D" path="d" volume="loud"/>
        </Resources></ResourceManifest>)"));
    // Leading blanks and trailing text are ignored, so " 0.25dB" reads as 0.25.
    EXPECT_EQ(Sound("A").mVolume, 0.25);
    EXPECT_EQ(Sound("A").mPanning, 12);
    EXPECT_EQ(Sound("B").mVolume, -0.5);
    // An infinite volume is treated as not given, whereas text without a number, as in the next
    // check, reads as 0.
    EXPECT_EQ(Sound("C").mVolume, -1);
    EXPECT_EQ(Sound("D").mVolume, 0);
}

TEST_F(ManifestTest, PixelFreeingFollowsTheDisplayMode) {
    const std::string xml = R"(<ResourceManifest><Resources id="G">
        <Image id="ANY" path="a.png" nobits />
        <Image id="IN3D" path="b.png" nobits3d />
        <Image id="IN2D" path="c.png" nobits2d />
        <Image id="KEEP" path="d.png"/>
        </Resources></ResourceManifest>)";
    // This first pass runs before a 3D display is set: nobits2d takes effect and nobits3d does
    // not. Plain nobits applies in both passes.
    ASSERT_TRUE(Read(xml));
    EXPECT_TRUE(Image("ANY").mFreePixels);
    EXPECT_FALSE(Image("IN3D").mFreePixels);
    EXPECT_TRUE(Image("IN2D").mFreePixels);
    EXPECT_FALSE(Image("KEEP").mFreePixels);

    // The mode has to be set before the second Read, since the result is stored in the entry while
    // the manifest is read.
    app.mDisplay = new Tovi::DDInterface(&app);
    app.mDisplay->mIs3D = true;
    ASSERT_TRUE(Read(xml));
    EXPECT_TRUE(Image("ANY").mFreePixels);
    EXPECT_TRUE(Image("IN3D").mFreePixels);
    EXPECT_FALSE(Image("IN2D").mFreePixels);
    EXPECT_FALSE(Image("KEEP").mFreePixels);
}

TEST_F(ManifestTest, DefaultsAndIds) {
    ASSERT_TRUE(Read(R"(<ResourceManifest>
        <Resources id="A">
          <SetDefaults path="gfx/" idprefix="IMAGE_"/>
          <Image path="images/Ball.png"/>
          <Image path="x.y\dir.v2\noext"/>
          <Sound id="Ball" path="ball"/>
        </Resources>
        <Resources id="B">
          <Image path="two.dots.png"/>
          <SetDefaults idprefix="P\"/>
          <Image id="" path="!other"/>
          <SetDefaults path=""/>
          <Image path="bare.gif"/>
        </Resources>
        </ResourceManifest>)"))
        << manager->ErrorText();
    // The defaults carry across groups until changed; an image and a sound
    // may share an id.
    EXPECT_EQ(Image("IMAGE_Ball").mPath, "gfx/images/Ball.png");
    // Both kinds of slash end a folder name when an id is taken from a path, and dots in folder
    // names are not mistaken for an extension: "x.y\dir.v2\noext" gives "noext".
    EXPECT_EQ(Image("IMAGE_noext").mPath, "gfx/x.y\\dir.v2\\noext");
    EXPECT_EQ(Sound("IMAGE_Ball").mPath, "gfx/ball");
    // Only the last extension is cut, so "two.dots.png" gives "two.dots".
    EXPECT_EQ(Image("IMAGE_two.dots").mResGroup, "B");
    // An empty id attribute counts as given, so the id is the bare prefix: "P\" without its
    // trailing separator. Had the path been used instead, the id would be "P!other".
    EXPECT_EQ(Image("P").mPath, "!other");
    // Starting with "!" is not enough to be the program's own entry.
    EXPECT_FALSE(Image("P").mFromProgram);
    // An empty default folder is no folder (not the root).
    EXPECT_EQ(Image("Pbare").mPath, "bare.gif");
}

// The first error of a manifest, with its line and file.
TEST_F(ManifestTest, ErrorTexts) {
    struct Case {
        const char* xml;
        // Without the file part, which the loop below adds. An empty text means that the manifest
        // must load without error.
        const char* error;
        const char* firstGroupIds;
    } cases[] = {
        {"", "Expecting ResourceManifest tag on Line 1", ""},
        {"<!-- nothing here -->\n", "Expecting ResourceManifest tag on Line 2", ""},
        // A wrong root is recorded, and what follows is still read (and its
        // errors dropped).
        {"<Manifest>\n<Resources id=\"G\">\n<Image path=\"a.png\"/>\n<Image path=\"a.png\"/>\n</Resources>\n",
         "Expecting ResourceManifest tag on Line 1", "a"},
        {"<ResourceManifest>\n<Group/>", "Invalid Section 'Group' on Line 2", ""},
        {"<ResourceManifest>\nhello\n<Resources id=\"G\"/>", "Element Not Expected 'hello' on Line 3", ""},
        {"<ResourceManifest><Resources>\n</Resources>", "No id specified. on Line 1", ""},
        {"<ResourceManifest><Resources id=\"\"/>", "No id specified. on Line 1", ""},
        {"<ResourceManifest><Resources id=\"G\">\n<Image path=\"a.png\"/>\n<Music path=\"m\"/>",
         "Invalid Section 'Music' on Line 3", "a"},
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\"/>\nwords\n<Image path=\"b.png\"/>",
         "Element Not Expected 'words' on Line 3", "a"},
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\"><Sound path=\"s\"/></Image>",
         "Unexpected element found. on Line 1", "a"},
        {"<ResourceManifest><Resources id=\"G\"><Image id=\"A\"/>", "No path specified. on Line 1", ""},
        {"<ResourceManifest><Resources id=\"G\"><Sound path=\"\"/>", "No path specified. on Line 1", ""},
        {"<ResourceManifest><Resources id=\"G\"><Font id=\"A\" path=\"a\"/></Resources>\n"
         "<Resources id=\"H\"><Font id=\"A\" path=\"b\"/>",
         "Resource already defined. on Line 2", "A"},
        // A failing attribute leaves the entry declared.
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\" anim=\"bounce\"/><Image "
         "path=\"b.png\"/>",
         "Invalid animation type. on Line 1", "a"},
        {"<ResourceManifest><Resources id=\"G\"><Font id=\"F\" path=\"!sys:Serif\" size=\"0\"/>",
         "SysFont needs point size on Line 1", "F"},
        {"<ResourceManifest><Resources id=\"G\"><Font id=\"F\" path=\"!sys:Serif\"/>",
         "SysFont needs point size on Line 1", "F"},
        // The group ends only at an end tag.
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\"/>", "", "a"},
    };
    for (const Case& c : cases) {
        const bool ok = Read(c.xml);
        const std::string expected = *c.error ? std::string(c.error) + " in File '" + kFile + "'" : "";
        EXPECT_EQ(manager->ErrorText(), expected) << c.xml;
        // The return value, HasError and the error text must agree on whether the load failed.
        EXPECT_EQ(ok, expected.empty()) << c.xml;
        EXPECT_EQ(manager->HasError(), !expected.empty()) << c.xml;
        EXPECT_EQ(Ids("G"), c.firstGroupIds) << c.xml;
    }
}

TEST_F(ManifestTest, TheLineOfAnErrorDeepInTheFile) {
    EXPECT_FALSE(
        Read("<?xml version=\"1.0\"?>\r\n<ResourceManifest>\r\n  <Resources id=\"Init\">\r\n"
             "    <SetDefaults path=\"images\" idprefix=\"IMAGE_\"/>\r\n"
             "    <Image path=\"a.png\"/>\r\n\r\n    <Image path=\"b.png\" anim=\"bounce\"/>\r\n"));
    EXPECT_EQ(manager->ErrorText(), std::string("Invalid animation type. on Line 7 in File '") + kFile + "'");
}

TEST_F(ManifestTest, FileAndParserErrors) {
    // Read is bypassed here because it would write a manifest and load that one.
    manager = std::make_unique<ResourceManager>(&app);
    EXPECT_FALSE(manager->LoadManifest("properties\\nothere.xml"));
    // Neither line nor file is added for a file that could not be opened.
    EXPECT_EQ(manager->ErrorText(), "Resource file not found: properties\\nothere.xml");

    // The XML reader's own text is the one held.
    EXPECT_FALSE(Read("<ResourceManifest>\n<Resources id=\"G\">\n<Image path=\"a.png\"\n"));
    // The wording belongs to the XML reader, so the test checks only that a line was added to it,
    // not the full text.
    EXPECT_NE(manager->ErrorText().find(" on Line "), std::string::npos) << manager->ErrorText();
    // Searching backwards from position 0 can match only at the start, so this asserts that the
    // text does not begin with "Expecting", the manager's own complaint about the root tag.
    EXPECT_EQ(manager->ErrorText().rfind("Expecting", 0), std::string::npos) << manager->ErrorText();

    // A UTF-16 manifest reads as well.
    std::string utf16 = "\xFF\xFE";
    // After the little-endian byte order mark, each ASCII character is written as its own byte
    // followed by a zero byte. The zero must be added as a char: the literal "\0" would count as
    // an empty string and add nothing.
    for (char c : std::string("<ResourceManifest><Resources id=\"G\"><Image path=\"w.png\"/></Resources>"))
        utf16 += std::string(1, c) + '\0';
    EXPECT_TRUE(Read(utf16)) << manager->ErrorText();
    EXPECT_EQ(Ids("G"), "w");
}

}  // namespace
