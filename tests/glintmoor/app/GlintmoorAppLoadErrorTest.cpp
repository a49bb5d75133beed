// A level that cannot be loaded, met as a player meets it in the running game on the built
// content: the "Load Error" message, and where its OK leads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyPage.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/LevelScreen.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/TrophyScreen.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "tovi/widgets/Dialog.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kSlideUpdates;

namespace {

// The first bytes of a zip archive: a file of another kind in a level's place.
const std::string kNoLevel("PK\x03\x04\x14\0\0\0\x08\0", 10);

class GlintmoorAppLoadError : public ZuboTest::BuiltGameFixture {
protected:
    // The play field's program-wide values (the base level refused among them) start afresh.
    void SetUp() override {
        BuiltGameFixture::SetUp();
        GetPlayFieldState().Reset();
    }
    void TearDown() override {
        GetPlayFieldState().Reset();
        BuiltGameFixture::TearDown();
    }
    // The "Load Error" message come to rest, answered with its OK (Enter), and the screens settled.
    static void AnswerLoadError(FlowApp& app) {
        GlintDialog* error = app.AtRest(GlintmoorApp::kLoadErrorDialog);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->mLines, "The level is damaged and cannot be played.");
        app.Press(SDLK_RETURN);
        app.Updates(kSlideUpdates * 3);
        EXPECT_EQ(app.GetDialog(GlintmoorApp::kLoadErrorDialog), nullptr);
    }
};

// A level that cannot be loaded leaves no empty board behind: OK leads back to where the level
// was chosen (the main menu or the adventure's screen for the adventure, the level picker for
// quick play, the challenge screen for a challenge), which has the keys, and nothing of the level
// is kept as the player's game.
TEST_F(GlintmoorAppLoadError, OkLeadsBackToWhereTheLevelWasChosen) {
    // The level the choice starts: the adventure's first, or the first challenge's.
    const auto firstLevel = [](FlowApp& app) { return app.mStageMgr.GetStage(0)->GetLevel(0)->mName; };
    const auto firstChallengesLevel = [](FlowApp& app) {
        return app.mTrophyMgr.GetPage(0)->mTrophies.at(0)->mLevels.at(0);
    };
    struct Case {
        const char* what;
        int adventuresCompleted;
        std::function<std::string(FlowApp&)> level;
        std::function<void(FlowApp&)> choose;
        std::function<Widget*(FlowApp&)> backAt;
        const char* savedGame;
        const char* picture;
    };
    const Case cases[] = {
        {"the adventure from the main menu", 0, firstLevel,
         [](FlowApp& app) { app.ClickCentre(app.mMainMenu->mAdventureButton); },
         [](FlowApp& app) -> Widget* { return app.mMainMenu; }, "userdata/stage1.sav",
         "after_load_error_adventure"},
        {"the adventure from its screen", 1, firstLevel,
         [](FlowApp& app) {
             app.ClickCentre(app.mMainMenu->mAdventureButton);
             app.Updates(kSlideUpdates);
             ASSERT_NE(app.mAdventureScreen, nullptr);
             app.ClickCentre(app.mAdventureScreen->mContinueButton);
         },
         [](FlowApp& app) -> Widget* { return app.mAdventureScreen; }, "userdata/stage1.sav",
         "after_load_error_adventure_screen"},
        {"quick play from the level picker", 0, firstLevel,
         [](FlowApp& app) {
             app.ClickCentre(app.mMainMenu->mQuickPlayButton);
             app.Updates(kSlideUpdates);
             ASSERT_NE(app.mLevelScreen, nullptr);
             app.ClickCentre(app.mLevelScreen->mSlots[0].button);
         },
         [](FlowApp& app) -> Widget* { return app.mLevelScreen; }, "userdata/arcade1.sav",
         "after_load_error_quick_play"},
        {"a challenge from the challenge screen", 1, firstChallengesLevel,
         [](FlowApp& app) {
             app.ClickCentre(app.mMainMenu->mChallengeButton);
             app.Updates(kSlideUpdates);
             ASSERT_NE(app.mTrophyScreen, nullptr);
             app.ClickCentre(app.mTrophyScreen->mSlots[0].button);
         },
         [](FlowApp& app) -> Widget* { return app.mTrophyScreen; }, "userdata/trophy1.sav",
         "after_load_error_challenge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(user.Path()))
            std::filesystem::remove_all(entry.path());
        FlowApp app;
        app.Start();
        app.mCurrentPlayer->mAdventuresCompleted = c.adventuresCompleted;
        user.Write("levels/" + c.level(app) + ".dat", kNoLevel);
        app.AtMainMenu();
        c.choose(app);
        if (HasFatalFailure()) return;
        ASSERT_NE(app.mBoard, nullptr);
        AnswerLoadError(app);
        if (HasFatalFailure()) return;
        Widget* back = c.backAt(app);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(app.mBoard, nullptr);
        EXPECT_EQ(app.Focus(), back);
        app.KeepScreen(c.picture);
        app.Shutdown();
        EXPECT_FALSE(std::filesystem::exists(user / c.savedGame));
    }
}

// Permission bits hold for the calling thread while this lives, for root as well: the
// capabilities that pass over them are out of its effective set (a user without them loses
// nothing).
class FileRightsHeld {
public:
    FileRightsHeld() {
        if (syscall(SYS_capget, &mHeader, mSaved) != 0) return;
        __user_cap_data_struct lowered[2] = {mSaved[0], mSaved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        mLowered = syscall(SYS_capset, &mHeader, lowered) == 0;
    }
    ~FileRightsHeld() {
        if (mLowered) syscall(SYS_capset, &mHeader, mSaved);
    }
    FileRightsHeld(const FileRightsHeld&) = delete;
    FileRightsHeld& operator=(const FileRightsHeld&) = delete;

private:
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2]{};
    bool mLowered = false;
};

// A base level of the player's own that cannot be played, in every way it can be so: checked as
// the game starts, before any level, and set aside once under a name that says so; the player is
// told once, in words that name their own base level and where it is kept in their folder (no
// path of the machine), and every level, a restart included, plays on the game's own base level
// with no Load Error. The next start finds nothing to tell.
TEST_F(GlintmoorAppLoadError, AnOwnBaseLevelThatCannotBePlayedIsSetAsideAtTheStartAndTheGamesOwnPlays) {
    namespace fs = std::filesystem;
    const std::string base = ZuboTest::ReadBytes(kContent / "levels/_base.dat");
    ASSERT_GT(base.size(), 100u);
    std::string noise("\x35\0\0\0\x01", 5);
    for (int i = 0; i < 300; ++i) noise += char((i * 73 + 41) % 251);
    // Each maker gives the bytes of the file it made (none for what is no regular file).
    const auto file = [](std::string bytes) {
        return [bytes](const fs::path& path) {
            fs::create_directories(path.parent_path());
            std::ofstream(path, std::ios::binary) << bytes;
            return bytes;
        };
    };
    const auto special = [](ZuboTest::SpecialFile kind) {
        return [kind](const fs::path& path) {
            ZuboTest::MakeSpecialFile(kind, path, LevelFile::kMaxFileSize + 1);
            // A folder with a level in it is passed over whole, never read.
            if (kind == ZuboTest::SpecialFile::kFolder)
                std::ofstream(path / "_base.dat", std::ios::binary) << "inside";
            return kind == ZuboTest::SpecialFile::kOversized ? std::string(LevelFile::kMaxFileSize + 1, '\0')
                                                             : std::string();
        };
    };
    const char* const damaged = "could not be read: its file is damaged.";
    struct Case {
        const char* what;
        std::function<std::string(const fs::path&)> make;
        const char* keptAs;
        std::string told;
    };
    const Case cases[] = {
        {"a bad header", file(kNoLevel), ".unreadable", damaged},
        {"a truncated level", file(base.substr(0, base.size() / 2)), ".unreadable", damaged},
        {"an empty file", file(""), ".unreadable", damaged},
        {"garbage after a level's header", file(noise), ".unreadable", damaged},
        {"a level of a later version", file("\x36" + base.substr(1)), ".newer",
         "was saved by a newer version of the game and cannot be read by this one."},
        {"an oversized file", special(ZuboTest::SpecialFile::kOversized), ".unreadable",
         "could not be read: it is larger than a level can be (1 MB)."},
        {"a folder", special(ZuboTest::SpecialFile::kFolder), ".unreadable",
         "could not be read: it is a folder, not a file."},
        {"a FIFO", special(ZuboTest::SpecialFile::kFifo), ".unreadable",
         "could not be read: it is a FIFO, not a file."},
        {"an unreadable file",
         [&](const fs::path& path) {
             file(base)(path);
             fs::permissions(path, fs::perms::none);
             return base;
         },
         ".unreadable", "could not be read: it cannot be opened (Permission denied)."},
    };
    const fs::path own = user / "levels/_base.dat";
    // One case: the first start, until the restarted level; then the next start.
    const auto startTwice = [&](const Case& c) {
        for (const auto& entry : fs::directory_iterator(user.Path())) fs::remove_all(entry.path());
        const std::string bytes = c.make(own);
        const bool regular = fs::is_regular_file(fs::symlink_status(own));
        const fs::path keptAt = user / (std::string("levels/_base.dat") + c.keptAs);
        {
            FlowApp app;
            {
                FileRightsHeld rights;
                // Whatever the test runs as, a file without rights cannot be read.
                if (regular && (fs::status(own).permissions() & fs::perms::all) == fs::perms::none) {
                    ASSERT_FALSE(std::ifstream(own, std::ios::binary).is_open())
                        << "the file can be read here";
                }
                app.Init();
            }
            // Set aside as the game started, before any level.
            EXPECT_FALSE(fs::exists(fs::symlink_status(own)));
            EXPECT_TRUE(fs::exists(fs::symlink_status(keptAt)));
            if (regular) {
                std::error_code none;
                fs::permissions(keptAt, fs::perms::owner_read | fs::perms::owner_write, none);
                EXPECT_TRUE(ZuboTest::ReadBytes(keptAt) == bytes)
                    << "the file kept holds what the player's did";
            }
            app.LoadingThreadBody();
            app.mLoadingFinished = true;
            GlintDialog* notice = app.AtRest(GlintmoorApp::kPlayerNoticeDialog);
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->mHeader, "File Kept");
            EXPECT_EQ(notice->mLines, "Your own base level, levels/_base.dat in your player folder, " +
                                          c.told + " The file is kept as levels/_base.dat" + c.keptAs +
                                          ". Every level stands on the game's own base level instead.");
            EXPECT_EQ(notice->mLines.find(user.Path().string()), std::string::npos);
            app.Press(SDLK_RETURN);
            ASSERT_TRUE(
                app.RunUntil([&] { return app.GetDialog(GlintmoorApp::kPlayerNoticeDialog) == nullptr; }));

            // The adventure's level, and the same level started again, on the game's own base.
            app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
            ASSERT_NE(app.mCurrentPlayer, nullptr);
            ASSERT_TRUE(app.mProfileMgr.Save());
            app.AtMainMenu();
            app.ClickCentre(app.mMainMenu->mAdventureButton);
            for (const bool restarted : {false, true}) {
                SCOPED_TRACE(restarted ? "the level restarted" : "the level");
                ASSERT_NE(app.mBoard, nullptr);
                app.Updates(kSlideUpdates);
                EXPECT_EQ(app.GetDialog(GlintmoorApp::kLoadErrorDialog), nullptr);
                EXPECT_FALSE(app.mBoard->levelPath.empty());
                int baseObjects = 0;
                for (const auto& object : app.mBoard->objects)
                    baseObjects += object->baseObj && !object->background;
                EXPECT_GT(baseObjects, 0);
                if (restarted) break;
                app.ConfirmRestart(0);
                ASSERT_NE(app.AtRest(GlintmoorApp::kRestartDialog), nullptr);
                app.OnDialogButtonRelease(GlintmoorApp::kRestartDialog, Dialog::kYesButton);
            }
        }
        // Told once: the next start has nothing to tell and moves nothing again.
        FlowApp again;
        again.Init();
        again.LoadingThreadBody();
        again.mLoadingFinished = true;
        again.Updates(kSlideUpdates);
        EXPECT_EQ(again.GetDialog(GlintmoorApp::kPlayerNoticeDialog), nullptr);
        EXPECT_FALSE(
            fs::exists(fs::symlink_status(user / (std::string("levels/_base.dat") + c.keptAs + "-2"))));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startTwice(c);
    }
}

}  // namespace
