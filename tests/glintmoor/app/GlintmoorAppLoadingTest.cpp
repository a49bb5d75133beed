#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "tovi/graphics/MemoryImage.h"
#include "support/TempDir.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/ResourceTestSupport.h"

using namespace Tovi;

namespace {

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

// The application with the errors it would show and its image preparations recorded.
class LoadingApp : public GlintmoorApp {
public:
    LoadingApp() { mSoundManager = new ZuboTest::FakeSoundManager(); }
    void FatalErrorNarrow(const std::string& text) override { errors.push_back(text); }
    void PreparePlayFieldImages() override {
        ++preparations;
        GlintmoorApp::PreparePlayFieldImages();
    }
    std::vector<std::string> errors;
    int preparations = 0;
};

// The loading routine on the built content, or on a copy of it whose manifest is changed.
class GlintmoorAppLoading : public ::testing::Test {
protected:
    void TearDown() override {
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
    }
    // The content folder: the built one, or one whose manifest has `from` replaced by `to`.
    void UseContent(const std::string& from = "", const std::string& to = "") {
        std::filesystem::path dir = kContent;
        if (!from.empty()) {
            dir = copy.Path();
            for (const char* sub : {"images", "fonts", "sounds", "music"})
                std::filesystem::create_directory_symlink(kContent / sub, dir / sub);
            std::string manifest = ZuboTest::ReadBytes(kContent / "properties/resources.xml");
            size_t at = manifest.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            copy.Write("properties/resources.xml", manifest.replace(at, from.size(), to));
        }
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(dir);
        ASSERT_TRUE(app.mResourceManager->LoadManifest("properties/resources.xml"))
            << app.mResourceManager->ErrorText();
    }
    int CountOf(std::initializer_list<const char*> groups) {
        int n = 0;
        for (const char* group : groups) n += app.mResourceManager->CountGroupResources(group);
        return n;
    }
    int TotalOfAllGroups() {
        int n = 0;
        for (const char* group : GlintmoorApp::kLoadingGroups)
            n += app.mResourceManager->CountGroupResources(group);
        return n;
    }

    ZuboTest::TempDir user, copy;
    LoadingApp app;
};

TEST_F(GlintmoorAppLoading, LoadsEveryGroupCountsEachStepAndPreparesThePlayFieldImages) {
    UseContent();
    // A group loaded before adds to the total only.
    ASSERT_TRUE(app.mResourceManager->LoadGroup("Help"));
    int total = TotalOfAllGroups();
    int help = CountOf({"Help"});
    ASSERT_GT(help, 0);
    app.LoadingThreadBody();
    EXPECT_TRUE(app.errors.empty()) << app.errors.front();
    EXPECT_EQ(app.mLoadingTotal, total);
    EXPECT_EQ(app.mLoadingDone, total - help);
    EXPECT_FALSE(app.mShutdownRequested);
    EXPECT_EQ(app.preparations, 1);
    EXPECT_NE(app.GetPlayFieldImages()->mBrickGlowImage, nullptr);
    // The screens reach the loaded resources by name.
    EXPECT_NE(app.ResourceImage("IMAGE_BALLPEG"), nullptr);
    EXPECT_NE(app.ResourceFont("FONT_PLAIN"), nullptr);
    EXPECT_NE(app.SoundId("SOUND_BUTTON1"), -1);
    EXPECT_EQ(app.ResourceImage("IMAGE_NOSUCH"), nullptr);
    EXPECT_EQ(app.ResourceImage("FONT_PLAIN"), nullptr);
    EXPECT_EQ(app.SoundId("IMAGE_BALLPEG"), -1);
    EXPECT_DOUBLE_EQ(app.GetLoadingProgress(), 0.0);  // the thread was not started by the framework
}

TEST_F(GlintmoorAppLoading, AnErrorInTheThirdGroupIsShownOnceAndEndsTheLoading) {
    // "MainMenu" is the third group: its first image cannot be read.
    UseContent("images/screen/mm_right.png", "images/missing.png");
    app.LoadingThreadBody();
    ASSERT_EQ(app.errors.size(), 1u);
    EXPECT_NE(app.errors[0].find("images/missing.png"), std::string::npos) << app.errors[0];
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_EQ(app.preparations, 0);
    // The first two groups loaded, the rest never begun.
    EXPECT_EQ(app.mLoadingDone, CountOf({"LoadingThread", "Game"}));
}

TEST_F(GlintmoorAppLoading, AShutDownAskedForMidGroupEndsQuietly) {
    UseContent();
    app.mShutdownRequested = true;
    app.LoadingThreadBody();
    EXPECT_TRUE(app.errors.empty());
    EXPECT_EQ(app.preparations, 0);
    EXPECT_EQ(app.mLoadingDone, 1);
}

// F1's reload reads the images again; one whose file has gone bad keeps its old picture.
TEST_F(GlintmoorAppLoading, TheDeveloperReloadReadsTheImagesAgainAndKeepsOnesItCannotRead) {
    UseContent();
    app.LoadingThreadBody();
    ASSERT_TRUE(app.errors.empty());
    MemoryImage* ballPeg = IMAGE_BALLPEG;
    ASSERT_NE(ballPeg, nullptr);
    const int ballPegWidth = ballPeg->GetWidth();
    // The player's folder overrides the content: a broken peg strip and another picture as the glow.
    user.Write("images/game/ballpeg.png", "not a picture");
    user.Write("images/game/pegglow.png", ZuboTest::ReadBytes(kContent / "images/game/pegshadow.png"));
    ASSERT_NE(IMAGE_PEGSHADOW->GetWidth(), IMAGE_PEGGLOW->GetWidth());

    app.ReloadDeveloperImages();
    EXPECT_EQ(IMAGE_BALLPEG, ballPeg);
    EXPECT_EQ(IMAGE_BALLPEG->GetWidth(), ballPegWidth);
    ASSERT_NE(IMAGE_PEGGLOW, nullptr);
    EXPECT_EQ(IMAGE_PEGGLOW->GetWidth(), IMAGE_PEGSHADOW->GetWidth());
    EXPECT_NE(FONT_PLAIN, nullptr);
    EXPECT_EQ(app.preparations, 2);
}

}  // namespace
