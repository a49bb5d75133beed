#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/MyReplayEdit.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/ListWidget.h"
#include "support/Eventually.h"
#include "support/SpecialFiles.h"
#include "support/TempDir.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/widgets/WidgetTestSupport.h"

using namespace Tovi;

namespace {

class ReplayApp : public GlintmoorApp {
public:
    ReplayApp() { mRegistryKey = "Test\\Replay"; }
    ~ReplayApp() override {
        mCurrentPlayer = nullptr;
        for (int i = 0; i < 10; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
    }
    void Ready(PlayerInfo* profile, const std::string& pending) {
        mCurrentPlayer = profile;
        mLoadingFinished = true;
        mPendingReplayFile = pending;
    }
    Board* ShownBoard() { return mBoard; }
    // The player's notice shown now: its header and lines, or "".
    std::string Notice() {
        Dialog* notice = GetDialog(kPlayerNoticeDialog);
        return notice ? notice->mHeader + ": " + notice->mLines : std::string();
    }
    // As in the game: the pending replay's file is read on a thread, and the update after the read
    // plays it.
    void PlayPending() {
        PlayPendingReplay();
        ASSERT_TRUE(ZuboTest::Eventually([&] {
            if (mReplayWaitsForRead) UpdateApp();
            return !mReplayWaitsForRead;
        }));
    }
    // A replay file of two (or count) shots of a fresh board's state.
    bool WriteTwoShots(const std::string& path, size_t count = 2) {
        std::vector<uint8_t> state;
        {
            Board source(this);
            state = source.WriteState();
        }
        const std::vector<uint8_t> bytes = ReplayFile::Write(std::deque<std::vector<uint8_t>>(count, state), -2);
        return GetProgressFiles().Write(path, std::string(bytes.begin(), bytes.end()));
    }

    ZuboTest::ScopedTestFonts fonts;
};

std::string FileOf(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(GlintmoorAppReplay, AHandedOverReplayPlaysInABoardOfItsOwnAndADamagedOneIsRefused) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    profile.mName = "Tester";
    std::vector<uint8_t> state;
    {
        // A quick-play game with a score: one the player would keep were it theirs.
        Board source(&app);
        source.gameMode = 2;
        source.logicMgr->score[0] = 1200;
        state = source.WriteState();
    }
    const std::string good = FileOf(ReplayFile::Write({state, state}, -2));
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Two.zubo", good));
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Cut.zubo", good.substr(0, good.size() - 9)));

    app.Ready(&profile, "userdata/replays/Two.zubo");
    // It waits for a screen it may replace: the menu, loading, a board, the level or challenge screen.
    app.PlayPending();
    EXPECT_TRUE(app.HasPendingReplay());
    app.ShowMainMenu();
    app.PlayPending();
    EXPECT_FALSE(app.HasPendingReplay());
    EXPECT_EQ(app.mMainMenu, nullptr);
    Board* board = app.ShownBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->replayFileView);
    EXPECT_TRUE(board->replayFromCommandLine);
    EXPECT_EQ(board->replayRing.size(), 2u);
    EXPECT_TRUE(board->logicMgr->replaying);
    EXPECT_FALSE(board->HasGameToSave());

    // Saving every shot of the replay proposes the next numbered name; the board goes on after.
    board->OpenReplayFileDialog(true, -2, false);
    auto* files = dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kId));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->mHeader, "Save All");
    EXPECT_EQ(files->Name(), "Replay1");
    EXPECT_TRUE(board->IsPaused());
    files->OnButtonRelease(Dialog::kYesButton);
    EXPECT_FALSE(board->IsPaused());
    std::string saved;
    ASSERT_TRUE(GetProgressFiles().Read("userdata/replays/Replay1.zubo", saved));
    EXPECT_EQ(saved, good);

    app.Ready(&profile, "userdata/replays/Cut.zubo");
    app.PlayPending();
    EXPECT_NE(app.GetDialog(31), nullptr);
    app.ProcessDeferredDeletes();
}

// The replay files on disk, by their names there.
std::vector<std::string> ReplayFilesOnDisk() {
    std::vector<std::string> names;
    for (const auto& entry : Platform::Files::List("userdata/replays/*.zubo")) names.push_back(entry.name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Disk(const std::string& fileName) {
    std::string bytes;
    return GetProgressFiles().Read("userdata/replays/" + fileName, bytes) ? bytes : "(none)";
}

// A board shown with a ring of two different shots, and its dialog opened in save mode.
struct SaveBench {
    explicit SaveBench(ReplayApp& app) : app(app) {
        app.ShowBoard(false);
        board = app.ShownBoard();
        board->logicMgr->score[0] = 100;
        first = board->WriteState();
        board->logicMgr->score[0] = 200;
        second = board->WriteState();
        board->replayRing = {first, second};
    }
    ~SaveBench() { app.CloseAllScreens(true); }
    ReplayFileDialog* Open(int selection, bool askSaveAll) {
        board->OpenReplayFileDialog(true, selection, askSaveAll);
        return dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kId));
    }
    ReplayApp& app;
    Board* board = nullptr;
    std::vector<uint8_t> first, second;
};

TEST(GlintmoorAppReplay, SavingAsksBeforeOverwritingAndAboutAllShotsOncePerOk) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Replay1.zubo", "one"));
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/replay3.zubo", "three"));
    SaveBench bench(app);

    ReplayFileDialog* files = bench.Open(0, true);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->mHeader, "Save Replay");
    EXPECT_EQ(files->Name(), "Replay4");
    EXPECT_EQ(files->mList->mLines, (std::vector<std::string>{"Replay1", "Replay3"}));

    // A listed name in another letter case is the same file: overwrite it?
    files->mNameField->SetContent("REPLAY3", true);
    files->OnButtonRelease(Dialog::kYesButton);
    Dialog* overwrite = app.GetDialog(ReplayFileDialog::kOverwritePrompt);
    ASSERT_NE(overwrite, nullptr);
    EXPECT_EQ(overwrite->mHeader, "Overwrite Replay?");
    EXPECT_EQ(overwrite->mLines, "REPLAY3 already exists.  Do you want to overwrite it?");
    EXPECT_EQ(Disk("replay3.zubo"), "three");

    // Yes leads to the one "Save All?" of this OK; Save Single writes the shot shown.
    app.OnDialogButtonRelease(ReplayFileDialog::kOverwritePrompt, Dialog::kYesButton);
    Dialog* saveAll = app.GetDialog(ReplayFileDialog::kSaveAllPrompt);
    ASSERT_NE(saveAll, nullptr);
    EXPECT_EQ(saveAll->mLines,
              "Would you like to save all the shots in the replay or just this indvidual shot?");
    EXPECT_EQ(saveAll->mYesButton->mLabel, "Save All");
    EXPECT_EQ(saveAll->mNoButton->mLabel, "Save Single");
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kOverwritePrompt), nullptr);
    app.OnDialogButtonRelease(ReplayFileDialog::kSaveAllPrompt, Dialog::kNoButton);
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), nullptr);
    EXPECT_FALSE(bench.board->IsPaused());
    EXPECT_EQ(ReplayFilesOnDisk(), (std::vector<std::string>{"Replay1.zubo", "replay3.zubo"}));
    EXPECT_EQ(Disk("replay3.zubo"), FileOf(ReplayFile::Write({bench.first}, -2)));
    EXPECT_EQ(profile.mLastReplayName, "REPLAY3");
    EXPECT_TRUE(profile.mChanged);

    // A new name: "Save All?" first, and Save All writes both shots.
    files = bench.Open(0, true);
    ASSERT_NE(files, nullptr);
    files->OnButtonRelease(Dialog::kYesButton);
    ASSERT_NE(app.GetDialog(ReplayFileDialog::kSaveAllPrompt), nullptr);
    EXPECT_EQ(Disk("Replay4.zubo"), "(none)");
    app.OnDialogButtonRelease(ReplayFileDialog::kSaveAllPrompt, Dialog::kYesButton);
    EXPECT_EQ(Disk("Replay4.zubo"), FileOf(ReplayFile::Write({bench.first, bench.second}, -2)));
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), nullptr);

    // An empty ring saves nothing and the dialog stays.
    bench.board->replayRing.clear();
    files = bench.Open(-1, false);
    ASSERT_NE(files, nullptr);
    files->OnButtonRelease(Dialog::kYesButton);
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), files);
    EXPECT_EQ(Disk("Replay5.zubo"), "(none)");
    app.ProcessDeferredDeletes();
}

TEST(GlintmoorAppReplay, AReplayThatCannotBeWrittenIsSaidSoAndTheDialogStays) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Keep.zubo", "kept"));
    SaveBench bench(app);
    ReplayFileDialog* files = bench.Open(-1, false);
    ASSERT_NE(files, nullptr);
    files->mNameField->SetContent("Keep", true);
    files->OnButtonRelease(Dialog::kYesButton);
    Platform::Files::SetFaultHook([](std::string_view step) { return step == "write"; });
    app.OnDialogButtonRelease(ReplayFileDialog::kOverwritePrompt, Dialog::kYesButton);
    Platform::Files::SetFaultHook(nullptr);
    Dialog* error = app.GetDialog(ReplayFileDialog::kErrorPrompt);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mHeader, "File Error");
    EXPECT_EQ(error->mLines, "Unable to open replay file.");
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), files);
    EXPECT_TRUE(bench.board->IsPaused());
    EXPECT_EQ(Disk("Keep.zubo"), "kept");
    EXPECT_EQ(profile.mLastReplayName, "");
    app.OnDialogButtonRelease(ReplayFileDialog::kErrorPrompt, Dialog::kYesButton);
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kErrorPrompt), nullptr);
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), files);
    app.ProcessDeferredDeletes();
}

TEST(GlintmoorAppReplay, RenameRefusesAnExistingNameAndDeleteSelectsTheLineBefore) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    for (const char* name : {"Alpha", "replay3", "Zed"})
        ASSERT_TRUE(GetProgressFiles().Write(std::string("userdata/replays/") + name + ".zubo", name));
    SaveBench bench(app);
    ReplayFileDialog* files = bench.Open(-1, false);
    ASSERT_NE(files, nullptr);
    files->OnLineClicked(0, 1, 1);
    EXPECT_EQ(files->Name(), "Replay3");

    auto rename = [&](const std::string& to) {
        files->OnButtonRelease(ReplayFileDialog::kRenameButton);
        auto* renamer = dynamic_cast<EditDialog*>(app.GetDialog(ReplayFileDialog::kRenamePrompt));
        if (!renamer) return false;
        renamer->SetText(to);
        app.OnDialogButtonRelease(ReplayFileDialog::kRenamePrompt, Dialog::kYesButton);
        return true;
    };
    ASSERT_TRUE(rename("zed"));
    Dialog* error = app.GetDialog(ReplayFileDialog::kErrorPrompt);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->mHeader, "Rename Error");
    EXPECT_EQ(error->mLines, "There is already another replay with that name.");
    EXPECT_NE(app.GetDialog(ReplayFileDialog::kRenamePrompt), nullptr);
    app.OnDialogButtonRelease(ReplayFileDialog::kErrorPrompt, Dialog::kYesButton);
    app.KillDialogById(ReplayFileDialog::kRenamePrompt);

    // Only the letter case differs: nothing changes.
    ASSERT_TRUE(rename("REPLAY3"));
    EXPECT_EQ(ReplayFilesOnDisk(), (std::vector<std::string>{"Alpha.zubo", "Zed.zubo", "replay3.zubo"}));
    ASSERT_TRUE(rename("best shot"));
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kErrorPrompt), nullptr);
    EXPECT_EQ(ReplayFilesOnDisk(), (std::vector<std::string>{"Alpha.zubo", "Best shot.zubo", "Zed.zubo"}));
    EXPECT_EQ(Disk("Best shot.zubo"), "replay3");
    EXPECT_EQ(files->Name(), "Best shot");
    EXPECT_EQ(files->mList->mLines, (std::vector<std::string>{"Alpha", "Best shot", "Zed"}));

    // Deleting the selected line selects the one before it.
    files->OnLineClicked(0, 1, 1);
    files->OnButtonRelease(ReplayFileDialog::kDeleteButton);
    Dialog* sure = app.GetDialog(ReplayFileDialog::kDeletePrompt);
    ASSERT_NE(sure, nullptr);
    EXPECT_EQ(sure->mLines, "Are you sure you want to delete Best shot?");
    app.OnDialogButtonRelease(ReplayFileDialog::kDeletePrompt, Dialog::kYesButton);
    EXPECT_EQ(ReplayFilesOnDisk(), (std::vector<std::string>{"Alpha.zubo", "Zed.zubo"}));
    EXPECT_EQ(files->mList->mLines, (std::vector<std::string>{"Alpha", "Zed"}));
    EXPECT_EQ(files->Name(), "Alpha");
    app.ProcessDeferredDeletes();
}

TEST(GlintmoorAppReplay, TheBrowserPlaysALowerCaseFileAndRemembersItsName) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    ASSERT_TRUE(app.WriteTwoShots("userdata/replays/replay3.zubo"));
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Broken.zubo", std::string("\x35\0\0\0\x09", 5)));
    app.ShowMainMenu();
    app.ShowReplayBrowser();
    Board* board = app.ShownBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->mVisible);
    auto* files = dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kId));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->mHeader, "Show Replay");
    EXPECT_EQ(files->mYesButton->mLabel, "Play");
    EXPECT_EQ(files->mNoButton->mLabel, "Cancel");

    // A file the board cannot read, or none at all, is refused and the dialog stays.
    for (const char* name : {"Broken", "Missing"}) {
        files->mNameField->SetContent(name, true);
        files->OnButtonRelease(Dialog::kYesButton);
        Dialog* error = app.GetDialog(ReplayFileDialog::kErrorPrompt);
        ASSERT_NE(error, nullptr) << name;
        EXPECT_EQ(error->mHeader, "File Error");
        app.OnDialogButtonRelease(ReplayFileDialog::kErrorPrompt, Dialog::kYesButton);
        EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), files);
    }

    // "Replay3" is listed for replay3.zubo, and a double click on it plays it.
    const int line = int(std::find(files->mList->mLines.begin(), files->mList->mLines.end(), "Replay3") -
                         files->mList->mLines.begin());
    ASSERT_LT(line, int(files->mList->mLines.size()));
    files->OnLineClicked(0, line, 2);
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), nullptr);
    EXPECT_TRUE(board->mVisible);
    EXPECT_EQ(board->replayRing.size(), 2u);
    EXPECT_TRUE(board->replayFileView);
    EXPECT_TRUE(board->logicMgr->replaying);
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(profile.mLastReplayName, "Replay3");

    // The next opening (Done in the replay) starts at the remembered name; Cancel leads to the
    // main menu.
    board->OpenReplayFileDialog(false, -1, false);
    files = dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kId));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->Name(), "Replay3");
    EXPECT_EQ(files->mList->mSelected, line);
    EXPECT_EQ(files->mNoButton->mLabel, "Main Menu");
    files->OnButtonRelease(Dialog::kNoButton);
    EXPECT_NE(app.mMainMenu, nullptr);
    app.ProcessDeferredDeletes();
}

// A replay handed over while the replay browser is open takes the browser's place: the file dialog
// goes, the hidden board shows and plays the file unpaused, and the menu under it goes.
TEST(GlintmoorAppReplay, AHandedOverReplayTakesTheOpenBrowsersPlace) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    ASSERT_TRUE(app.WriteTwoShots("userdata/replays/Two.zubo"));
    app.ShowMainMenu();
    app.ShowReplayBrowser();
    Board* board = app.ShownBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_NE(app.GetDialog(ReplayFileDialog::kId), nullptr);
    ASSERT_TRUE(board->IsPaused());

    app.Ready(&profile, "userdata/replays/Two.zubo");
    app.PlayPending();
    EXPECT_FALSE(app.HasPendingReplay());
    EXPECT_EQ(app.GetDialog(ReplayFileDialog::kId), nullptr);
    EXPECT_EQ(app.ShownBoard(), board);
    EXPECT_TRUE(board->mVisible);
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(board->replayRing.size(), 2u);
    EXPECT_TRUE(board->logicMgr->replaying);
    EXPECT_EQ(app.mMainMenu, nullptr);
    app.ProcessDeferredDeletes();
}

TEST(GlintmoorAppReplay, AShotThatCannotBePlayedLeadsBackToTheListUnpaused) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    // A well-formed file whose one shot is not a board state.
    const std::vector<uint8_t> junk = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Odd.zubo", FileOf(ReplayFile::Write({junk}, -2))));
    app.ShowMainMenu();
    app.ShowReplayBrowser();
    Board* board = app.ShownBoard();
    ASSERT_NE(board, nullptr);
    auto* files = dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kId));
    ASSERT_NE(files, nullptr);
    files->mNameField->SetContent("Odd", true);
    files->OnButtonRelease(Dialog::kYesButton);
    app.ProcessDeferredDeletes();
    ASSERT_NE(app.GetDialog(GlintmoorApp::kReplayLoadErrorDialog), nullptr);
    EXPECT_EQ(board->pauseCount, 1);

    // OK lifts the message's pause; the list that opens again holds its own until it closes.
    app.OnDialogButtonRelease(GlintmoorApp::kReplayLoadErrorDialog, Dialog::kYesButton);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kReplayLoadErrorDialog), nullptr);
    files = dynamic_cast<ReplayFileDialog*>(app.GetDialog(ReplayFileDialog::kId));
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(board->pauseCount, 1);
    files->OnButtonRelease(Dialog::kNoButton);
    EXPECT_EQ(board->pauseCount, 0);
    app.ProcessDeferredDeletes();
}

// A replay named on the command line or handed over by a second copy that is no file a replay can
// be read from (a FIFO nobody writes to, a device, a folder, a socket, a file larger than replays
// are) is refused at once with its reason, and the game goes on at the main menu.
TEST(GlintmoorAppReplay, ASpecialOrOversizedFileIsRefusedWithItsReasonAndTheGameGoesOn) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    app.ShowMainMenu();
    for (const ZuboTest::SpecialFileCase& c : ZuboTest::SpecialFileCases()) {
        for (const bool handedOver : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (handedOver ? ", handed over" : ", on the command line"));
            const std::filesystem::path path = roots.user / "elsewhere/special.zubo";
            ZuboTest::MakeSpecialFile(c.kind, path, ReplayFile::kMaxFileSize + 1);
            if (handedOver) {
                ASSERT_TRUE(Platform::Files::WriteFile(GlintmoorApp::HandOverFile(), path.string() + "\n"));
                app.HandleInstanceNotify(0, 0);
            } else {
                app.HandleCommandLineParam("-replay", path.string());
            }
            app.PlayPending();
            EXPECT_FALSE(app.HasPendingReplay());
            Dialog* error = app.GetDialog(GlintmoorApp::kReplayLoadErrorDialog);
            ASSERT_NE(error, nullptr);
            EXPECT_EQ(
                error->mLines,
                "There was an error loading the replay.\n\n'" + path.string() + "' " + c.expected +
                    (c.kind == ZuboTest::SpecialFile::kOversized ? ": more than 16 MB is not read." : "."));
            EXPECT_NE(app.mMainMenu, nullptr);
            app.OnDialogButtonRelease(GlintmoorApp::kReplayLoadErrorDialog, Dialog::kYesButton);
            app.ProcessDeferredDeletes();
            std::filesystem::remove_all(path);
        }
    }
}

// Three replays handed over at once play in turn: the next once the player leaves the one on view
// with its Done (which opens the list of files); one that cannot be read is refused with its
// message, and the next waits for the message to close.
TEST(GlintmoorAppReplay, ReplaysHandedOverAtOncePlayInTurn) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    PlayerInfo profile;
    app.Ready(&profile, "");
    app.ShowMainMenu();
    for (size_t shots = 1; shots <= 3; ++shots)
        ASSERT_TRUE(app.WriteTwoShots("userdata/replays/R" + std::to_string(shots) + ".zubo", shots));
    ASSERT_TRUE(GetProgressFiles().Write("userdata/replays/Bad.zubo", "not a replay"));
    const char* handed[] = {"R1", "R2", "Bad", "R3"};
    for (int n = 0; n < 4; ++n) {
        const std::string file = (roots.user / ("replayfile-" + std::to_string(n) + ".txt")).string();
        ASSERT_TRUE(Platform::Files::WriteFile(file, (roots.user / "userdata/replays").string() + "/" +
                                                         handed[n] + ".zubo\n"));
    }
    app.HandleInstanceNotify(0, 0);
    const auto leave = [&] {
        Board* board = app.ShownBoard();
        ASSERT_NE(board, nullptr);
        board->OpenReplayFileDialog(false, -1, false);  // what its Done does
    };
    for (size_t shots : {1u, 2u}) {
        SCOPED_TRACE(shots);
        app.PlayPending();
        for (int i = 0; i < 5; ++i) app.UpdateApp();  // the one on view stays
        Board* board = app.ShownBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_TRUE(board->mVisible);
        EXPECT_EQ(board->replayRing.size(), shots);
        EXPECT_TRUE(app.HasPendingReplay());
        leave();
        app.UpdateApp();
    }
    app.PlayPending();
    ASSERT_NE(app.GetDialog(GlintmoorApp::kReplayLoadErrorDialog), nullptr);
    for (int i = 0; i < 5; ++i) app.UpdateApp();  // the last waits for the message
    EXPECT_TRUE(app.HasPendingReplay());
    app.OnDialogButtonRelease(GlintmoorApp::kReplayLoadErrorDialog, Dialog::kYesButton);
    app.UpdateApp();
    app.PlayPending();
    ASSERT_NE(app.ShownBoard(), nullptr);
    EXPECT_EQ(app.ShownBoard()->replayRing.size(), 3u);
    EXPECT_FALSE(app.HasPendingReplay());
    app.ProcessDeferredDeletes();
}

// Replays handed over while 64 wait are not played, and the player hears of them: one notice for
// a burst, counting every replay dropped until it is shown, and while it is shown.
TEST(GlintmoorAppReplay, ReplaysHandedOverBeyondThoseThatWaitAreToldToThePlayer) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    app.Ready(nullptr, "");  // without a player none is played, so the queue only grows
    app.ShowMainMenu();
    int written = 0;
    const auto handOver = [&](int count) {
        for (int i = 0; i < count; ++i, ++written) {
            const std::string file = (roots.user / FormatString("replayfile-%06d.txt", written)).string();
            ASSERT_TRUE(Platform::Files::WriteFile(file, FormatString("/elsewhere/game %d.zubo\n", written)));
        }
        app.HandleInstanceNotify(0, 0);
    };
    handOver(64);  // one is taken up to be played, 63 wait
    app.UpdateApp();
    EXPECT_EQ(app.Notice(), "");
    handOver(3);  // one more waits
    handOver(2);
    app.UpdateApp();
    EXPECT_EQ(app.Notice(),
              "Replays Not Played: 4 replays were not played: 64 replays already wait their turn.\n\n"
              "Open them again once those have been watched.");
    handOver(1);  // while the notice is up
    app.UpdateApp();
    EXPECT_EQ(app.Notice(),
              "Replays Not Played: 5 replays were not played: 64 replays already wait their turn.\n\n"
              "Open them again once those have been watched.");
    app.OnDialogButtonRelease(GlintmoorApp::kPlayerNoticeDialog, Dialog::kYesButton);
    for (int i = 0; i < 100; ++i) app.UpdateApp();
    app.ProcessDeferredDeletes();
    EXPECT_EQ(app.Notice(), "") << "told once";
}

TEST(GlintmoorAppReplay, APendingReplayWaitsForAProfile) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    app.Ready(nullptr, "userdata/replays/Any.zubo");
    app.PlayPending();
    EXPECT_TRUE(app.HasPendingReplay());
    EXPECT_EQ(app.ShownBoard(), nullptr);
}

}  // namespace
