#include <gtest/gtest.h>

#include <filesystem>

#include "glintmoor/app/AppProgressFiles.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "support/TempDir.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/SaveFailures.h"

using namespace Tovi;

namespace {

TEST(AppProgressFiles, ProfilesGoThroughTheApplicationWhileItLives) {
    ZuboTest::ScopedRoots roots;
    ProgressFiles* direct = &GetProgressFiles();
    {
        GlintmoorApp app;
        EXPECT_NE(&GetProgressFiles(), direct);
        PlayerInfo p;
        p.mFileNumber = 2;
        p.mRetries = 4;
        ASSERT_TRUE(p.Save());
        PlayerInfo back;
        back.mFileNumber = 2;
        back.Load();
        EXPECT_EQ(back.mRetries, 4);

        // A save that fails on the files' thread is noted then, and made at the end.
        // Other tests in the same process may have left failures of their own behind.
        const uint64_t mark = Platform::SaveFailures::Said();
        std::string reason;
        Platform::Files::SetFaultHook([](std::string_view step) { return step == "open"; });
        p.SetCharacter(3);
        EXPECT_TRUE(p.SaveIfChanged()) << "on its way";
        auto& files = static_cast<AppProgressFiles&>(GetProgressFiles());
        back.Load();  // a read waits for the saves on their way
        EXPECT_TRUE(Platform::SaveFailures::Outstanding(mark, reason));
        EXPECT_NE(back.mCharacter, 3);
        Platform::Files::SetFaultHook({});
        files.FinishWrites();
        EXPECT_FALSE(Platform::SaveFailures::Outstanding(mark, reason)) << reason;
        back.Load();
        EXPECT_EQ(back.mCharacter, 3);

        // Nothing is erased while a demo plays back.
        app.mPlayingDemo = true;
        p.DeleteFiles();
        EXPECT_TRUE(std::filesystem::exists(roots.user / "userdata/user2.dat"));
        app.mPlayingDemo = false;
        p.DeleteFiles();
        EXPECT_FALSE(std::filesystem::exists(roots.user / "userdata/user2.dat"));
    }
    EXPECT_EQ(&GetProgressFiles(), direct);
}

}  // namespace
