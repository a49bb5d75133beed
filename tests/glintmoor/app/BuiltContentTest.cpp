// The content folder that the build makes: the manifest agrees with the resource-id module, every
// group loads through the real resource manager, and each resource has the shape the game needs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "BuiltContentFixture.h"
#include "glintmoor/app/ResourceIds.h"
#include "support/TempDir.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceTestSupport.h"
#include "tovi/widgets/SoundFile.h"

using namespace Tovi;

namespace {

class BuiltContent : public ZuboTest::BuiltContentFixture {
protected:
    const ResourceManager::ResMap& MapOf(ResourceKind kind) {
        switch (kind) {
            case ResourceKind::Image:
                return Manager().ImageMap();
            case ResourceKind::Sound:
                return Manager().SoundMap();
            case ResourceKind::Font:
                return Manager().FontMap();
        }
        return Manager().ImageMap();
    }
    void LoadAll() {
        for (const char* group : kResourceGroupNames) LoadGroups({group});
    }
};

TEST_F(BuiltContent, ManifestDeclaresExactlyTheModulesIds) {
    // Every id of the module, in its group, with its kind ...
    for (const ResourceEntry& e : kResourceTable) {
        const auto& map = MapOf(e.kind);
        auto it = map.find(e.name);
        ASSERT_NE(it, map.end()) << e.name;
        EXPECT_EQ(it->second->mResGroup, kResourceGroupNames[static_cast<int>(e.group)]) << e.name;
        // The builder's stand-in for an image that no painter drew is not content.
        EXPECT_EQ(it->second->mPath.find("images/missing/"), std::string::npos)
            << e.name << " is not painted";
    }
    // ... and nothing else.
    EXPECT_EQ(Manager().ImageMap().size(), 256u);
    EXPECT_EQ(Manager().SoundMap().size(), 42u);
    EXPECT_EQ(Manager().FontMap().size(), 23u);
    const int kinds[] = {ResourceManager::kImage, ResourceManager::kSound, ResourceManager::kFont};
    for (int g = 0; g < kResourceGroupCount; ++g) {
        const ResourceManager::ResList* list = Manager().GroupList(kResourceGroupNames[g]);
        ASSERT_NE(list, nullptr) << kResourceGroupNames[g];
        for (const ResourceManager::BaseRes* res : *list) {
            const ResourceEntry* entry = nullptr;
            for (const ResourceEntry& e : kResourceTable)
                if (res->mId == e.name && res->mType == kinds[static_cast<int>(e.kind)]) entry = &e;
            ASSERT_NE(entry, nullptr) << res->mId << " is not an id of the module";
            EXPECT_EQ(static_cast<int>(entry->group), g) << res->mId;
        }
    }
}

TEST_F(BuiltContent, EveryGroupLoadsAndFillsItsVariables) {
    LoadAll();
    EXPECT_TRUE(app.errors.empty()) << app.errors.front();
    for (const ResourceEntry& e : kResourceTable) {
        switch (e.kind) {
            case ResourceKind::Image:
                EXPECT_EQ(GetResourceById(e.id), Manager().GetImageThrow(e.name).GetMemoryImage()) << e.name;
                EXPECT_NE(GetResourceById(e.id), nullptr) << e.name;
                break;
            case ResourceKind::Font:
                EXPECT_NE(GetResourceById(e.id), nullptr) << e.name;
                break;
            case ResourceKind::Sound:
                EXPECT_EQ(*static_cast<int*>(GetResourceVariable(e.id)), Manager().GetSoundThrow(e.name))
                    << e.name;
                break;
        }
    }
    // Every sound names its own file.
    std::set<std::string> files;
    for (const auto& [id, res] : Manager().SoundMap()) files.insert(res->mPath);
    EXPECT_EQ(files.size(), 42u);
}

TEST_F(BuiltContent, ImagesHaveTheCellsTheyDeclare) {
    LoadAll();
    for (const auto& [id, res] : Manager().ImageMap()) {
        const auto& entry = static_cast<const ResourceManager::ImageRes&>(*res);
        MemoryImage* image = Manager().GetImageThrow(id).GetMemoryImage();
        ASSERT_NE(image, nullptr) << id;
        EXPECT_GT(image->GetWidth(), 0) << id;
        EXPECT_GT(image->GetHeight(), 0) << id;
        EXPECT_EQ(image->mRows, entry.mRows) << id;
        EXPECT_EQ(image->mColumns, entry.mCols) << id;
        ASSERT_GT(entry.mRows, 0) << id;
        ASSERT_GT(entry.mCols, 0) << id;
        EXPECT_EQ(image->GetWidth() % entry.mCols, 0) << id << " is not whole cells across";
        EXPECT_EQ(image->GetHeight() % entry.mRows, 0) << id << " is not whole cells down";
    }
}

TEST_F(BuiltContent, StripsAndButtonFramesHaveTheShapeTheGameCuts) {
    LoadAll();
    // The peg and brick drawings cut their strips into eight cells.
    for (MemoryImage* strip : {IMAGE_BALLPEG, IMAGE_BALLPEGCB, IMAGE_BRICK, IMAGE_BRICKCB})
        EXPECT_EQ(strip->mRows * strip->mColumns, 8);
    // Buttons are strips of equal frames stacked one above the other: idle, hover, pressed (the
    // play button: hover and pressed).
    struct Frames {
        MemoryImage* image;
        int frames;
    } buttons[] = {{IMAGE_DLG_BUTTON3, 3},
                   {IMAGE_DLG_BROWNBUTTON1, 3},
                   {IMAGE_DLG_BROWNBUTTON2, 3},
                   {IMAGE_DLG_PURPLEBUTTON, 3},
                   {IMAGE_DLG_PLAYBUTTON1, 2}};
    for (const Frames& b : buttons) {
        EXPECT_EQ(b.image->GetHeight() % b.frames, 0) << b.frames;
        // Each state looks different from the one before.
        int h = b.image->GetHeight() / b.frames, w = b.image->GetWidth();
        const uint32_t* px = b.image->GetPixels();
        for (int f = 1; f < b.frames; ++f) {
            int differing = 0;
            for (int i = 0; i < w * h; ++i) differing += px[(f - 1) * w * h + i] != px[f * w * h + i];
            EXPECT_GT(differing, w * h / 20) << "frame " << f;
        }
    }
}

TEST_F(BuiltContent, FontsHaveTheirLayersAndEvenDigits) {
    LoadAll();
    for (const ResourceEntry& e : kResourceTable) {
        if (e.kind != ResourceKind::Font) continue;
        auto* font = dynamic_cast<ImageFont*>(static_cast<Font*>(GetResourceById(e.id)));
        ASSERT_NE(font, nullptr) << e.name;
        font->EnsureActiveLayers();
        EXPECT_GT(font->GetAscent(), 0) << e.name;
        EXPECT_GT(font->GetHeight(), font->GetAscent()) << e.name;
        std::string name = e.name;
        std::size_t layers = font->mActiveLayers.size();
        if (name == "FONT_BUTTON") {
            EXPECT_EQ(layers, 3u) << "the button styles recolour exactly three layers";
        } else if (name.find("OUTLINE") != std::string::npos || name.find("GRAD") != std::string::npos) {
            EXPECT_GE(layers, 2u) << name;
        }
        // Letters, and the upper half of the code page that player names may use.
        EXPECT_GT(font->MeasureText("Zubo"), 0) << name;
        EXPECT_GT(font->MeasureChar(static_cast<char>(0xC4)), 0) << name;
        if (name.find("MONO") != std::string::npos || name == "FONT_SCORE_DISP" || name == "FONT_BALLSLEFT") {
            for (char digit = '1'; digit <= '9'; ++digit)
                EXPECT_EQ(font->MeasureChar(digit), font->MeasureChar('0')) << name << " " << digit;
        }
    }
}

TEST_F(BuiltContent, FontsKernTheirPairs) {
    ASSERT_TRUE(Manager().LoadGroup("LoadingThread")) << Manager().ErrorText();
    ASSERT_TRUE(ExtractLoadingThreadResources(Manager()));
    // A font without extra spacing: "To" and "AV" sit closer than their letters alone.
    EXPECT_LT(FONT_OVERLOAD24->MeasureText("To"),
              FONT_OVERLOAD24->MeasureChar('T') + FONT_OVERLOAD24->MeasureChar('o'));
    EXPECT_LT(FONT_OVERLOAD24->MeasureText("AV"),
              FONT_OVERLOAD24->MeasureChar('A') + FONT_OVERLOAD24->MeasureChar('V'));
    // Score digits never kern: columns of numbers stay aligned.
    EXPECT_EQ(FONT_SCORE_DISP->MeasureText("1711"),
              4 * FONT_SCORE_DISP->MeasureChar('1') +
                  3 * (FONT_SCORE_DISP->MeasureText("11") - 2 * FONT_SCORE_DISP->MeasureChar('1')));
}

TEST_F(BuiltContent, SoundsAreCleanCdRateWaves) {
    for (const auto& [id, res] : Manager().SoundMap()) {
        std::string bytes = ZuboTest::ReadBytes(kContent / (res->mPath + ".wav"));
        SoundFile::Pcm pcm;
        ASSERT_TRUE(SoundFile::ReadWave(bytes, pcm, [](const std::string&) { return 0; })) << id;
        EXPECT_EQ(pcm.rate, 44100u) << id;
        EXPECT_EQ(pcm.bits, 16) << id;
        EXPECT_EQ(pcm.channels, 1) << id;
        ASSERT_GE(pcm.bytes.size(), 128u) << id;
        const auto* s = reinterpret_cast<const int16_t*>(pcm.bytes.data());
        std::size_t n = pcm.bytes.size() / 2;
        int peak = 0;
        for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int(s[i])));
        // Under the effects' ceiling of -6 dBFS, but not far under it (at least one of peak and
        // loudness is what holds each sound); starts and ends at rest, so nothing clicks.
        EXPECT_LE(20 * std::log10(peak / 32767.0), -5.95) << id;
        EXPECT_GE(20 * std::log10(peak / 32767.0), -12.0) << id;
        EXPECT_LT(std::abs(int(s[0])), 200) << id;
        EXPECT_LT(std::abs(int(s[n - 1])), 200) << id;
    }
}

TEST_F(BuiltContent, ExtractingAGroupThatIsNotLoadedNamesItsFirstIdInByteOrder) {
    EXPECT_FALSE(ExtractCharacterResources(Manager()));
    // CHARACTER1 sorts before CHARACTER10 and CHARACTERS.
    EXPECT_EQ(Manager().ErrorText(), "Image resource not found: IMAGE_CHR_CHARACTER1");
    // The names are exact, with case.
    ASSERT_TRUE(Manager().LoadGroup("Story"));
    EXPECT_FALSE(ExtractResourcesByName(Manager(), "story"));
    EXPECT_FALSE(ExtractResourcesByName(Manager(), "Nowhere"));
    EXPECT_TRUE(ExtractResourcesByName(Manager(), "Story"));
    EXPECT_NE(IMAGE_STORY_WIN, nullptr);
}

TEST_F(BuiltContent, AReplacedImageIsReadAgainOnDemand) {
    MemoryImage* first = LoadImageById(Manager(), IMAGE_STORY_WIN_ID);
    ASSERT_NE(first, nullptr);
    int width = first->GetWidth();
    ReplaceImageById(Manager(), IMAGE_STORY_WIN_ID, nullptr);
    EXPECT_EQ(IMAGE_STORY_WIN, nullptr);
    MemoryImage* again = LoadImageById(Manager(), IMAGE_STORY_WIN_ID);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, IMAGE_STORY_WIN);
    EXPECT_EQ(again->GetWidth(), width);
    // Not an image: nothing is loaded or replaced.
    EXPECT_EQ(LoadImageById(Manager(), SOUND_GONG_ID), nullptr);
    EXPECT_EQ(LoadImageById(Manager(), 321), nullptr);
}

}  // namespace
