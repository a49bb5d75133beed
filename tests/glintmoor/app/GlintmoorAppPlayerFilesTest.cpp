// The player's files in the running game, on the built content: a file that cannot be read is
// kept aside and the player told once, a resumed game's file waits until its next save succeeded,
// and progress that cannot be saved is said in the game once, with the reason.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "BuiltGameFixture.h"
#include "LevelPlay.h"
#include "glintmoor/app/AppProgressFiles.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "glintmoor/playfield/SavedGameHeader.h"
#include "glintmoor/playfield/UnseenNotices.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/widgets/Dialog.h"

using namespace Tovi;

namespace {

// The game with its system message boxes recorded.
class PlayerFilesApp : public GlintmoorApp {
public:
    PlayerFilesApp() { mRegistryKey = "Test\\PlayerFiles"; }
    // Start-up as the program makes it: the loading run (here on the test's thread) follows.
    void Init() override {
        GlintmoorApp::Init();
        LoadingThreadBody();
        mLoadingFinished = true;
    }
    ~PlayerFilesApp() override { Shutdown(); }
    int MessageBoxNarrow(const std::string& text, const std::string&, int) override {
        boxes.push_back(text);
        return 1;
    }
    // Runs updates until the dialogs that slid away are gone.
    void Run(int updates) {
        for (int i = 0; i < updates; ++i) UpdateApp();
        ProcessDeferredDeletes();
    }
    // The notice shown now: its header and lines, or "".
    std::string Notice() {
        Dialog* notice = GetDialog(kPlayerNoticeDialog);
        return notice ? notice->mHeader + ": " + notice->mLines : std::string();
    }
    void CloseNotice() { OnDialogButtonRelease(kPlayerNoticeDialog, Dialog::kYesButton); }
    // The saves made on the files' own thread, made.
    void FinishSaves() { static_cast<AppProgressFiles&>(GetProgressFiles()).FinishWrites(); }
    // The system asks the program to end (SIGTERM, the session's end: SDL's quit event), and the
    // window's messages are taken as the main loop takes them.
    void EndedBySystem() {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        DrainWindowMessages();
        ProcessDeferredMessages(false);
    }
    bool Ended() const { return mEndedBySystem; }
    std::vector<std::string> boxes;
};

class GlintmoorAppPlayerFiles : public ZuboTest::BuiltGameFixture {
protected:
    void SetUp() override {
        BuiltGameFixture::SetUp();
        Platform::SaveFailures::Clear();
        GetPlayFieldState().Reset();
    }
    void TearDown() override {
        Platform::Files::SetFaultHook({});
        Platform::SaveFailures::Clear();
        GetPlayFieldState().Reset();
        BuiltGameFixture::TearDown();
    }
    std::string UserFile(const std::string& name) { return ZuboTest::ReadBytes(user / name); }
    bool UserFileExists(const std::string& name) { return std::filesystem::exists(user / name); }
};

// The list naming Wren, file number 1.
const std::string kWrenList = std::string("\1\0\0\0\1\0\4\0Wren\1\0\0\0\1\0\0\0", 20);

TEST_F(GlintmoorAppPlayerFiles, AFileThatCannotBeReadIsKeptAsideAndThePlayerToldOnce) {
    PlayerInfo saved;
    saved.mFileNumber = 1;
    saved.mFurthestStage = 3;
    ASSERT_TRUE(saved.Save());
    const std::string whole = UserFile("userdata/user1.dat");
    std::string newer = whole;
    newer[0] = 23;
    const struct {
        const char* what;
        const char* file;
        std::string bytes;
        const char* keptAs;
        const char* told;
    } cases[] = {
        {"a damaged profile", "userdata/user1.dat", whole.substr(0, 30), "userdata/user1.dat.unreadable",
         "The progress of Wren could not be read: its file is damaged."},
        {"a profile of a later version", "userdata/user1.dat", newer, "userdata/user1.dat.newer",
         "The progress of Wren was saved by a newer version of the game"},
        {"a damaged list of players", "userdata/users.dat", kWrenList.substr(0, 12),
         "userdata/users.dat.unreadable", "The list of players could not be read: its file is damaged."},
        // Only a version field that a later version could write makes a file newer: bytes that
        // start with any other higher number are damage.
        {"a profile of noise", "userdata/user1.dat", "\x5c\xa1\x3e\x6b" + whole.substr(4),
         "userdata/user1.dat.unreadable", "The progress of Wren could not be read: its file is damaged."},
        {"a list of noise", "userdata/users.dat", "\x02\x77\x10\x39" + kWrenList.substr(4),
         "userdata/users.dat.unreadable", "The list of players could not be read: its file is damaged."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(user / "userdata");
        user.Write("userdata/users.dat", kWrenList);
        user.Write("userdata/user1.dat", whole);
        user.Write(c.file, c.bytes);
        {
            PlayerFilesApp app;
            app.Init();
            // Moved aside before anything could be written in its place; a list of players made
            // again from the players' files is written there at once.
            EXPECT_EQ(UserFileExists(c.file), std::string(c.file) == "userdata/users.dat");
            EXPECT_EQ(UserFile(c.keptAs), c.bytes);
            app.Run(1);
            const std::string notice = app.Notice();
            EXPECT_EQ(notice.rfind("File Kept: ", 0), 0u) << notice;
            EXPECT_NE(notice.find(c.told), std::string::npos) << notice;
            EXPECT_NE(notice.find(std::string("The file is kept as ") + c.keptAs + "."), std::string::npos)
                << notice;
            app.CloseNotice();
            app.Run(100);
            EXPECT_EQ(app.Notice(), "") << "told once";
            if (std::string(c.file) == "userdata/users.dat") {
                // The list is made again from Wren's file, whose progress stays Wren's.
                ASSERT_NE(app.mCurrentPlayer, nullptr);
                EXPECT_EQ(app.mCurrentPlayer->mName, "Player 1");
                EXPECT_EQ(app.mCurrentPlayer->mFurthestStage, 3);
                EXPECT_TRUE(app.mProfileMgr.Save());
            } else {
                ASSERT_NE(app.mCurrentPlayer, nullptr);
                EXPECT_EQ(app.mCurrentPlayer->mFurthestStage, 0);
            }
        }
        // The run's progress went into a new file; the old one is as it was.
        EXPECT_EQ(UserFile(c.keptAs), c.bytes);
        EXPECT_TRUE(UserFileExists(c.file));
        EXPECT_EQ(Platform::SaveFailures::ExitCode(), 0);
    }
}

// Anything in the place of the profile, the list of players or a saved game that is not a file
// of its kind (a FIFO, a device, a folder, a socket, a file larger than such files are) is kept
// aside at once with the reason, and the game goes on; nothing is waited on or read whole.
TEST_F(GlintmoorAppPlayerFiles, WhatIsNoPlayersFileIsKeptAsideWithItsReason) {
    for (const char* file : {"userdata/user1.dat", "userdata/users.dat", "userdata/arcade1.sav"}) {
        for (const ZuboTest::SpecialFileCase& c : ZuboTest::SpecialFileCases()) {
            SCOPED_TRACE(std::string(file) + ": " + c.name);
            std::filesystem::remove_all(user / "userdata");
            if (std::string(file) != "userdata/users.dat") user.Write("userdata/users.dat", kWrenList);
            ZuboTest::MakeSpecialFile(c.kind, user / file, SavedGameHeader::kMaxFileSize + 1);
            PlayerFilesApp app;
            app.Init();
            if (std::string(file).find(".sav") != std::string::npos) {
                ASSERT_NE(app.mCurrentPlayer, nullptr);
                app.mGameMode = 2;
                std::string text;
                EXPECT_EQ(app.PrepareSavedGameOffer(false, text), GlintmoorApp::SavedGameChoice::None);
            }
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(user / file)));
            EXPECT_TRUE(std::filesystem::exists(
                std::filesystem::symlink_status(user / (file + std::string(".unreadable")))));
            app.Run(1);
            const std::string notice = app.Notice();
            EXPECT_NE(notice.find("could not be read: '" + (user / file).string() + "' " + c.expected),
                      std::string::npos)
                << notice;
            EXPECT_NE(notice.find(std::string("The file is kept as ") + file + ".unreadable."),
                      std::string::npos)
                << notice;
        }
    }
}

// A list of players that cannot be used (a FIFO, a device, a folder, a socket, an oversized or a
// damaged file in its place) costs no player: each profile file on disk is listed again, named by
// its number, with its progress, and the player is told so; the list is written anew beside the
// one kept aside.
// A list that is missing (lost, or never written after the old one was moved aside) or cannot be
// used: the players are listed from their own files, a saved game alone included, and the list
// saved at once.
TEST_F(GlintmoorAppPlayerFiles, ThePlayersAreListedAgainFromTheirFilesWhenTheListCannotBeUsed) {
    struct Case {
        std::string name;
        std::function<void(const std::filesystem::path&)> make;
        bool keptAside;
    };
    std::vector<Case> cases;
    for (const ZuboTest::SpecialFileCase& c : ZuboTest::SpecialFileCases())
        cases.push_back({c.name,
                         [kind = c.kind](const std::filesystem::path& path) {
                             ZuboTest::MakeSpecialFile(kind, path, ProfileMgr::kMaxProfiles * 1024 * 1024);
                         },
                         true});
    cases.push_back(
        {"a damaged list", [this](const std::filesystem::path&) { user.Write("userdata/users.dat", kWrenList.substr(0, 12)); },
         true});
    cases.push_back({"a missing list", [](const std::filesystem::path&) {}, false});
    for (const auto& [name, make, keptAside] : cases) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(user / "userdata");
        for (const auto& [number, stage] : {std::pair{1, 3}, std::pair{4, 6}}) {
            PlayerInfo saved;
            saved.mFileNumber = number;
            saved.mFurthestStage = stage;
            ASSERT_TRUE(saved.Save());
        }
        // A player whose only file is a saved game.
        user.Write("userdata/duel6.sav", "saved");
        make(user / "userdata/users.dat");
        {
            PlayerFilesApp app;
            app.Init();
            std::vector<std::string> listed;
            for (const auto& [player, profile] : app.mProfileMgr.Profiles()) listed.push_back(player);
            EXPECT_EQ(listed, (std::vector<std::string>{"Player 1", "Player 4", "Player 6"}));
            // Saved at once: the next start finds the players listed, not a missing list.
            ProfileMgr next;
            next.Load();
            EXPECT_EQ(next.Profiles().size(), 3u);
            EXPECT_NE(next.Find("Player 4"), nullptr);
            PlayerInfo* fourth = app.mProfileMgr.SelectByName("Player 4");
            ASSERT_NE(fourth, nullptr);
            EXPECT_EQ(fourth->mFurthestStage, 6);
            EXPECT_EQ(app.mProfileMgr.CreateProfile("Ada")->mFileNumber, 7);
            app.Run(1);
            // Told whether the list was kept aside or missing.
            EXPECT_EQ(app.Notice().rfind(keptAside ? "File Kept: " : "File Missing: ", 0), 0u) << app.Notice();
            EXPECT_NE(app.Notice().find("The players are listed again from their own files"), std::string::npos)
                << app.Notice();
            EXPECT_TRUE(app.mProfileMgr.Save());
        }
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(user / "userdata/users.dat.unreadable")),
                  keptAside);
        ProfileMgr reread;
        reread.Load();
        EXPECT_EQ(reread.Profiles().size(), 4u);
        EXPECT_NE(reread.Find("Player 1"), nullptr);
    }
}

// A player listed again from their files (the list missing, or damaged) takes back the name that
// their saved game carries, and stays the current player; one without a saved game of their own is
// "Player" and the number. The player is told in the game, and the log counts the players in words.
TEST_F(GlintmoorAppPlayerFiles, APlayerListedAgainTakesBackTheNameTheirSavedGameCarries) {
    // Wren leaves a quick-play game with a shot fired for the main menu: it is saved.
    {
        PlayerFilesApp app;
        app.Init();
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
        ASSERT_TRUE(app.mProfileMgr.Save());
        app.mGameMode = 2;
        app.ShowBoard(true);
        ASSERT_TRUE(ZuboTest::FireAtAnOrangePeg(app));
        app.ShowMainMenu();
        app.FinishSaves();
    }
    ASSERT_TRUE(UserFileExists("userdata/arcade1.sav"));
    const std::string list = UserFile("userdata/users.dat");
    const struct {
        const char* what;
        bool damaged;
        bool anotherPlayer;
        std::vector<std::string> listed;
        const char* logged;
    } cases[] = {
        {"a missing list", false, false, {"Wren"}, "1 player is listed again from their files"},
        {"a missing list, two players", false, true, {"Player 4", "Wren"}, "2 players are listed again from their files"},
        {"a damaged list", true, true, {"Player 4", "Wren"}, "2 players are listed again from their files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(user / "userdata/users.dat");
        std::filesystem::remove(user / "userdata/users.dat.unreadable");
        std::filesystem::remove(user / "userdata/user4.dat");
        // The case before left its notice unanswered: it would be shown first.
        std::filesystem::remove(user / UnseenNotices::kFileName);
        if (c.damaged) user.Write("userdata/users.dat", list.substr(0, 12));
        if (c.anotherPlayer) {
            PlayerInfo other;
            other.mFileNumber = 4;
            ASSERT_TRUE(other.Save());
        }
        std::string log;
        Platform::Log::SetSink([&log](std::string_view text) { log += text; });
        PlayerFilesApp app;
        app.Init();
        Platform::Log::SetSink({});
        std::vector<std::string> listed;
        for (const auto& [name, profile] : app.mProfileMgr.Profiles()) listed.push_back(name);
        EXPECT_EQ(listed, c.listed);
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        EXPECT_EQ(app.mCurrentPlayer->mName, "Wren");
        EXPECT_EQ(app.mCurrentPlayer->mFileNumber, 1);
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        app.Run(1);
        EXPECT_EQ(app.Notice().rfind(c.damaged ? "File Kept: " : "File Missing: ", 0), 0u) << app.Notice();
        EXPECT_NE(app.Notice().find("The players are listed again from their own files"), std::string::npos)
            << app.Notice();
    }
}

// A players' list made again (the list missing, or damaged and kept aside) is saved at once, well
// before its notice can be shown over the loaded game: a run the system ends between the two (the
// window closed, the session ended during the loading) leaves the notice for the next start, which
// shows it, and so does a screen-saver run, which shows none; once answered it is not shown again.
TEST_F(GlintmoorAppPlayerFiles, AListMadeAgainIsToldAtTheNextStartWhenTheRunEndsBeforeItsNotice) {
    PlayerInfo saved;
    saved.mFileNumber = 1;
    ASSERT_TRUE(saved.Save());
    const char* const missing = "File Missing: The list of players was not found. ";
    const char* const damaged =
        "File Kept: The list of players could not be read: its file is damaged. The file is kept as "
        "userdata/users.dat.unreadable. ";
    const struct {
        const char* what;
        std::string list;
        bool screenSaver;
        const char* told;
    } cases[] = {
        {"a missing list, the run ended by the system", "", false, missing},
        {"a damaged list, the run ended by the system", kWrenList.substr(0, 12), false, damaged},
        {"a missing list, a screen-saver run", "", true, missing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(user / "userdata/users.dat");
        std::filesystem::remove(user / "userdata/users.dat.unreadable");
        if (!c.list.empty()) user.Write("userdata/users.dat", c.list);
        if (c.screenSaver) {
            Platform::CommandLine::Set(std::vector<std::string>{"zubo", "-screensaver"});
            PlayerFilesApp app;
            app.Init();
            ASSERT_TRUE(app.IsScreenSaver());
            ASSERT_TRUE(UserFileExists("userdata/users.dat")) << "the list made again is saved at the start";
            app.Run(100);
            EXPECT_EQ(app.Notice(), "") << "the screen saver shows none";
            app.Shutdown();
            Platform::CommandLine::Set(std::vector<std::string>{"zubo"});
        } else {
            PlayerFilesApp app;
            app.GlintmoorApp::Init();
            ASSERT_TRUE(UserFileExists("userdata/users.dat")) << "the list made again is saved at the start";
            app.EndedBySystem();
            ASSERT_TRUE(app.Ended());
        }
        {
            PlayerFilesApp app;
            app.Init();
            app.Run(1);
            EXPECT_EQ(app.Notice().rfind(c.told, 0), 0u) << app.Notice();
            EXPECT_NE(app.Notice().find("The players are listed again from their own files"),
                      std::string::npos)
                << app.Notice();
            app.CloseNotice();
            app.Run(100);
            EXPECT_EQ(app.Notice(), "");
        }
        PlayerFilesApp app;
        app.Init();
        app.Run(100);
        EXPECT_EQ(app.Notice(), "") << "answered at the start before";
    }
}

// Notices not yet shown whose file cannot be read: the file is kept aside and that is told, once.
TEST_F(GlintmoorAppPlayerFiles, NoticesWhoseFileCannotBeReadAreKeptAsideAndThatIsTold) {
    user.Write("userdata/users.dat", kWrenList);
    const std::string noise("\x01\0\0\0\x07\0\x30", 7);
    user.Write("userdata/notices.dat", noise);
    {
        PlayerFilesApp app;
        app.Init();
        EXPECT_EQ(UserFile("userdata/notices.dat.unreadable"), noise);
        app.Run(1);
        EXPECT_EQ(
            app.Notice(),
            "File Kept: The notices not yet shown could not be read: its file is damaged. The file is kept "
            "as userdata/notices.dat.unreadable.");
        app.CloseNotice();
        app.Run(100);
    }
    PlayerFilesApp app;
    app.Init();
    app.Run(100);
    EXPECT_EQ(app.Notice(), "");
    EXPECT_EQ(UserFile("userdata/notices.dat.unreadable"), noise);
}

// A damaged list on a full disk: it is moved aside (a rename takes no room), but the list made
// again cannot be written. The next start, with room again, lists the player from their file.
TEST_F(GlintmoorAppPlayerFiles, PlayersListedAgainOnAFullDiskAreListedAtTheNextStart) {
    PlayerInfo saved;
    saved.mFileNumber = 3;
    saved.mFurthestStage = 5;
    ASSERT_TRUE(saved.Save());
    user.Write("userdata/users.dat", kWrenList.substr(0, 12));
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "write"; });
    {
        PlayerFilesApp app;
        app.Init();
        EXPECT_NE(app.mProfileMgr.Find("Player 3"), nullptr);
    }
    Platform::Files::SetFaultHook({});
    ASSERT_FALSE(UserFileExists("userdata/users.dat"));
    PlayerFilesApp app;
    app.Init();
    PlayerInfo* third = app.mProfileMgr.SelectByName("Player 3");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->mFurthestStage, 5);
    EXPECT_TRUE(UserFileExists("userdata/users.dat"));
}

// A first start has none of the player's files yet: that is no error, in the log or in the game.
TEST_F(GlintmoorAppPlayerFiles, AFirstStartReportsNoMissingFile) {
    std::string log;
    Platform::Log::SetSink([&log](std::string_view text) { log += text; });
    {
        PlayerFilesApp app;
        app.Init();
        app.Run(1);
        EXPECT_EQ(app.Notice(), "");
    }
    Platform::Log::SetSink({});
    EXPECT_EQ(log.find("Could not read"), std::string::npos) << log;
    EXPECT_EQ(log.find("high scores"), std::string::npos) << log;
    EXPECT_EQ(Platform::SaveFailures::ExitCode(), 0);
}

// A resumed game's file waits aside until the board's game is saved again: a save that fails
// puts it back, one that succeeds replaces it, a game that ended takes it away, and a game that
// cannot be restored keeps it as unreadable.
TEST_F(GlintmoorAppPlayerFiles, AResumedGameIsKeptUntilItsNextSaveSucceeds) {
    PlayerFilesApp app;
    app.Init();
    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
    ASSERT_NE(app.mCurrentPlayer, nullptr);
    app.mGameMode = 2;
    app.ShowBoard(true);
    ASSERT_NE(app.mBoard, nullptr);
    app.mBoard->logicMgr->score[0] = 4200;
    app.ShowMainMenu();
    const std::string saved = UserFile("userdata/arcade1.sav");
    ASSERT_FALSE(saved.empty());

    const auto resume = [&] {
        ASSERT_TRUE(app.ReadBufferFromFile("userdata/arcade1.sav", app.mSavedGameBuffer));
        app.ResumeSavedGame(true);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_FALSE(UserFileExists("userdata/arcade1.sav")) << "offered once";
    };
    resume();
    EXPECT_EQ(app.mBoard->logicMgr->score[0], 4200);
    EXPECT_EQ(UserFile("userdata/arcade1.sav.resumed"), saved);

    // The disk is full when the game is left: the game resumed is back.
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "write"; });
    app.mBoard->logicMgr->score[0] = 5000;
    app.ShowMainMenu();
    Platform::Files::SetFaultHook({});
    EXPECT_EQ(UserFile("userdata/arcade1.sav"), saved);
    EXPECT_FALSE(UserFileExists("userdata/arcade1.sav.resumed"));
    app.Run(1);
    EXPECT_EQ(app.Notice().rfind("Progress Not Saved: Your progress could not be saved: Unable to write", 0), 0u)
        << app.Notice();
    app.CloseNotice();
    app.Run(100);

    // Saved again, the new save takes its place.
    resume();
    app.mBoard->logicMgr->score[0] = 6000;
    app.ShowMainMenu();
    const std::string later = UserFile("userdata/arcade1.sav");
    EXPECT_NE(later, saved);
    EXPECT_FALSE(UserFileExists("userdata/arcade1.sav.resumed"));

    // Given up, nothing is kept.
    resume();
    app.AbandonBoardGame();
    app.ShowMainMenu();
    EXPECT_FALSE(UserFileExists("userdata/arcade1.sav"));
    EXPECT_FALSE(UserFileExists("userdata/arcade1.sav.resumed"));

    // A game that cannot be restored is kept as unreadable, and nothing is saved in its place.
    const std::string cut = later.substr(0, later.size() / 2);
    user.Write("userdata/arcade1.sav", cut);
    ASSERT_TRUE(app.ReadBufferFromFile("userdata/arcade1.sav", app.mSavedGameBuffer));
    app.ResumeSavedGame(true);
    ASSERT_NE(app.GetDialog(GlintmoorApp::kSaveGameErrorDialogId), nullptr);
    EXPECT_NE(app.mMainMenu, nullptr);
    EXPECT_EQ(UserFile("userdata/arcade1.sav.unreadable"), cut);
    EXPECT_FALSE(UserFileExists("userdata/arcade1.sav"));
    EXPECT_FALSE(UserFileExists("userdata/arcade1.sav.resumed"));
}

// A game continued and then cut short before its next save (the program killed, its file still
// waiting aside) is offered again at the next start; continued again and then given up, it is
// offered no more. Where its file cannot wait aside (that name is taken by a game cut short long
// ago) it waits in its own place, and the same holds: the older game is what is offered next.
TEST_F(GlintmoorAppPlayerFiles, AResumedGameCutShortIsOfferedAgainAndAGameGivenUpIsNot) {
    user.Write("userdata/users.dat", kWrenList);
    std::string saved;
    {
        PlayerFilesApp app;
        app.Init();
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        app.mGameMode = 2;
        app.ShowBoard(true);
        app.mBoard->logicMgr->score[0] = 4200;
        app.ShowMainMenu();
        saved = UserFile("userdata/arcade1.sav");
        ASSERT_FALSE(saved.empty());
    }
    for (const bool asideTaken : {false, true}) {
        SCOPED_TRACE(asideTaken ? "its name aside taken" : "held aside");
        // What a run killed while the game was continued leaves.
        std::filesystem::remove(user / "userdata/arcade1.sav");
        user.Write("userdata/arcade1.sav.resumed", saved);
        PlayerFilesApp app;
        app.Init();
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        app.mGameMode = 2;
        std::string text;
        ASSERT_EQ(app.PrepareSavedGameOffer(false, text), GlintmoorApp::SavedGameChoice::Offer);
        EXPECT_NE(text.find("Score: 4,200"), std::string::npos) << text;
        const std::string older = saved.substr(0, saved.size() - 1) + "\x01";
        if (asideTaken) user.Write("userdata/arcade1.sav.resumed", older);
        app.ResumeSavedGame(true);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.mBoard->logicMgr->score[0], 4200);
        EXPECT_EQ(UserFile(asideTaken ? "userdata/arcade1.sav" : "userdata/arcade1.sav.resumed"), saved);
        app.AbandonBoardGame();
        app.ShowMainMenu();
        EXPECT_EQ(UserFile("userdata/arcade1.sav.resumed"), asideTaken ? older : "");
        EXPECT_FALSE(UserFileExists("userdata/arcade1.sav"));
        EXPECT_EQ(app.PrepareSavedGameOffer(false, text),
                  asideTaken ? GlintmoorApp::SavedGameChoice::Offer : GlintmoorApp::SavedGameChoice::None);
        EXPECT_EQ(UserFile("userdata/arcade1.sav"), asideTaken ? older : "");
    }
}

// A player's folder that cannot be written (a file stands where a folder should be): the first
// failed save is said in the game with its reason, later ones are not, and the run ends with the
// exit code of unsaved data. A failure that comes only at the end goes into a message box.
TEST_F(GlintmoorAppPlayerFiles, ProgressThatCannotBeSavedIsSaidInTheGameOnce) {
    user.Write("userdata", "not a folder");
    {
        PlayerFilesApp app;
        app.Init();
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
        app.mGameMode = 1;
        app.StepAdventureLevel(1);  // the end of an adventure level saves the profile
        app.FinishSaves();
        app.Run(1);
        const std::string notice = app.Notice();
        EXPECT_EQ(notice.rfind("Progress Not Saved: Your progress could not be saved: ", 0), 0u) << notice;
        EXPECT_NE(notice.find((user / "userdata").string()), std::string::npos) << notice;
        EXPECT_NE(notice.find("Not a directory"), std::string::npos) << notice;
        app.CloseNotice();
        app.Run(100);
        app.StepAdventureLevel(1);
        EXPECT_FALSE(app.mProfileMgr.Save());
        app.Run(100);
        EXPECT_EQ(app.Notice(), "") << "said once";
        app.Shutdown();
        EXPECT_TRUE(app.boxes.empty()) << "already said in the game";
    }
    EXPECT_EQ(Platform::SaveFailures::ExitCode(), ToviAppBase::kExitSaveFailed);

    Platform::SaveFailures::Clear();
    PlayerFilesApp app;
    app.Init();
    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Ada");
    app.Shutdown();  // the profile's save at the end is the first to fail
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0].rfind("Your progress could not be saved: ", 0), 0u) << app.boxes[0];
    EXPECT_EQ(Platform::SaveFailures::ExitCode(), ToviAppBase::kExitSaveFailed);
}

// A player's folder that cannot be written is said on the first screen, before anything is saved
// or played; one that can be written again by the end no longer counts as a failed save.
TEST_F(GlintmoorAppPlayerFiles, AnUnwritablePlayersFolderIsSaidBeforePlay) {
    user.Write("userdata", "not a folder");
    PlayerFilesApp app;
    app.Init();
    app.Run(1);
    const std::string notice = app.Notice();
    EXPECT_EQ(notice.rfind("Progress Not Saved: Your progress could not be saved: ", 0), 0u) << notice;
    EXPECT_NE(notice.find((user / "userdata").string() + "': Not a directory"), std::string::npos) << notice;
    app.CloseNotice();
    std::filesystem::remove(user / "userdata");
    app.Shutdown();
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_EQ(Platform::SaveFailures::ExitCode(), 0);
}

// The saves of a level's end (the statistics, then the player's profile) are made on the files'
// own thread: a program that ends right after the level's end has made them whole, each file
// holding the last save asked for and no temporary file left; a file read meanwhile is read as
// saved.
TEST_F(GlintmoorAppPlayerFiles, TheSavesOfALevelsEndAreMadeWholeBeforeTheProgramEnds) {
    std::string profile, statistics, written;
    {
        PlayerFilesApp app;
        app.Init();
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        app.mGameMode = 2;
        app.SetCurrentLevel(0, 0);
        app.ShowBoard(true);
        ASSERT_NE(app.mBoard, nullptr);
        const int plays = app.mUserStats.mPlays;
        app.mBoard->logicMgr->EndLevel();
        ASSERT_EQ(app.mUserStats.mPlays, plays + 1);
        // Read through the files while the saves may still be on their way: as saved.
        PlayStats read;
        ASSERT_TRUE(read.Load());
        EXPECT_EQ(read.mPlays, plays + 1);
        // Saved again and again: the last save is what the file holds.
        for (int character = 1; character <= 3; ++character) {
            app.mCurrentPlayer->SetCharacter(character);
            ASSERT_TRUE(app.mCurrentPlayer->Save());
        }
        app.Shutdown();
        profile = SyncToBytes(*app.mCurrentPlayer);
        statistics = SyncToBytes(app.mUserStats);
        written = app.mUserStats.GetDefaultPath();
    }
    EXPECT_EQ(UserFile("userdata/user1.dat"), profile);
    EXPECT_EQ(UserFile(written), statistics);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".zubo-tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(Platform::SaveFailures::ExitCode(), 0);
}

// A level that cannot be read is refused with the load error, in a level's words, and nothing of
// it is used: one whose object list holds an entry of none, and one whose version field no program
// wrote (a file of another kind, a negative version) are damaged; only a version a later program
// could write is too new.
TEST_F(GlintmoorAppPlayerFiles, ADamagedOrNewerLevelIsALoadErrorThatSaysWhich) {
    const char* const kDamaged = "The level is damaged and cannot be played.";
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"an object of none",
         std::string("\x35\0\0\0\x01\x02\0\0\0\x01\0\0\0\x01\0\0\0\xe0\0\0\0\0\0\0\0", 25),
         kDamaged},
        {"a zip archive", std::string("PK\x03\x04\x14\0\0\0\x08\0", 10), kDamaged},
        {"a negative version", std::string("\xfe\xff\xff\xff\x01\0\0\0\0", 9), kDamaged},
        {"the next version", std::string("\x36\0\0\0\x01\0\0\0\0", 9),
         "The level was made by a newer version of the game and cannot be played by this one."},
    };
    PlayerFilesApp app;
    app.Init();
    // A quick-play game of the first level; its saved game begins as a level does: the version,
    // then a byte 1.
    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
    app.mGameMode = 2;
    app.ShowBoard(true);
    ASSERT_NE(app.mBoard, nullptr);
    ASSERT_FALSE(app.mBoard->objects.empty());
    const std::vector<uint8_t> state = app.mBoard->WriteState();
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.push_back({"a saved game", std::string(state.begin(), state.end()), kDamaged});
    for (const Case& c : all) {
        SCOPED_TRACE(c.name);
        user.Write("levels/broken.dat", c.bytes);
        EXPECT_FALSE(app.mBoard->LoadLevel("levels/broken.dat"));
        Dialog* error = app.GetDialog(GlintmoorApp::kLoadErrorDialog);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->mHeader, "Load Error");
        EXPECT_EQ(error->mLines, c.text);
        EXPECT_TRUE(app.mBoard->objects.empty());
        app.KillDialogById(GlintmoorApp::kLoadErrorDialog);
    }
}

// A level whose file in the player's levels folder cannot be read (a FIFO, a device, a folder, a
// socket, a file larger than levels are) says why in the game's load error; the game goes on, back
// where the level was chosen, and the next level that can be read plays.
TEST_F(GlintmoorAppPlayerFiles, ALevelThatCannotBeReadSaysWhy) {
    PlayerFilesApp app;
    app.Init();
    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
    app.mGameMode = 2;
    const LevelInfo* level = app.GetCurrentLevelInfo();
    ASSERT_NE(level, nullptr);
    const std::filesystem::path path = user / ("levels/" + level->mName + ".dat");
    for (const ZuboTest::SpecialFileCase& c : ZuboTest::SpecialFileCases()) {
        SCOPED_TRACE(c.name);
        ZuboTest::MakeSpecialFile(c.kind, path, LevelFile::kMaxFileSize + 1);
        app.ShowBoard(true);
        ASSERT_NE(app.mBoard, nullptr);
        Dialog* error = app.GetDialog(GlintmoorApp::kLoadErrorDialog);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->mHeader, "Load Error");
        EXPECT_EQ(error->mLines.rfind("'" + path.string() + "' " + c.expected, 0), 0u) << error->mLines;
        EXPECT_TRUE(app.mBoard->objects.empty());
        app.OnDialogButtonRelease(GlintmoorApp::kLoadErrorDialog, Dialog::kYesButton);
        app.Run(100);
        EXPECT_EQ(app.mBoard, nullptr);
        std::filesystem::remove_all(path);
        app.ShowBoard(true);
        ASSERT_NE(app.mBoard, nullptr);
        EXPECT_EQ(app.GetDialog(GlintmoorApp::kLoadErrorDialog), nullptr);
        EXPECT_FALSE(app.mBoard->objects.empty());
        app.AbandonBoardGame();
        app.ShowMainMenu();
        app.Run(100);
    }
}

}  // namespace
