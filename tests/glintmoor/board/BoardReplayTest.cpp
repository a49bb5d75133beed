#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "support/TempDir.h"
#include "tovi/core/MersenneTwister.h"

using namespace Tovi;

namespace {

class ReplayHost : public ZuboTest::FakeBoardHost {
public:
    void ShowReplayLoadError() override { ++loadErrors; }
    void OpenReplayFileDialog(Board*, bool saveMode, int selection, bool askSaveAll) override {
        fileDialogs.push_back({saveMode, selection, askSaveAll});
    }
    struct FileDialog {
        bool saveMode;
        int selection;
        bool askSaveAll;
        bool operator==(const FileDialog&) const = default;
    };
    int loadErrors = 0;
    std::vector<FileDialog> fileDialogs;
};

// What a shot did: the main ball's path (every update with a ball in play), the score after it
// and each peg's lit and shown flags.
struct ShotResult {
    std::vector<std::pair<float, float>> path;
    int32_t score = 0;
    std::vector<int> pegs;
    bool operator==(const ShotResult&) const = default;
};

class BoardReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        SeedRandom(4321);
        board = std::make_unique<Board>(&host);
        LogicMgr& rules = *board->logicMgr;
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 10; ++i) {
                Ball* peg = ZuboTest::NewPeg(70 + 55 * float(i) + 20 * float(row), 220 + 70 * float(row),
                                             (i + row) % 4 == 0 ? PegInfo::kGoal : PegInfo::kNormal);
                board->AddObject(peg);
            }
        rules.StartLevel(true, false, false);
        for (int i = 0; i < 400 && rules.state != LogicMgr::kStateAiming; ++i) board->Update();
        ASSERT_EQ(rules.state, LogicMgr::kStateAiming);
    }
    void TearDown() override {
        board.reset();
        GetPlayFieldState().Reset();
    }
    // Runs updates while a ball is in play, recording the shot, then until the rules are idle,
    // aiming or over.
    ShotResult RunShot(ShotResult result = {}) {
        LogicMgr& rules = *board->logicMgr;
        for (int i = 0; i < 6000 && rules.state == LogicMgr::kStateBallInPlay; ++i) {
            const int before = board->stepCount;
            board->Update();
            if (board->stepCount != before && !board->balls.empty())
                result.path.emplace_back(board->balls[0]->x, board->balls[0]->y);
        }
        result.score = rules.score[0];
        for (const auto& peg : rules.pegs)
            result.pegs.push_back((peg->pegInfo->lit ? 1 : 0) + (peg->visible ? 2 : 0));
        return result;
    }
    void WaitForAim() {
        LogicMgr& rules = *board->logicMgr;
        for (int i = 0;
             i < 3000 && rules.state != LogicMgr::kStateAiming && rules.state != LogicMgr::kStateLevelOver;
             ++i)
            board->Update();
    }
    ShotResult FireLive(float angle, bool clickInFlight) {
        LogicMgr& rules = *board->logicMgr;
        rules.aimAngle = angle;
        board->gun->SetAimAngle(angle, true);
        rules.fireRequest = true;
        // The snapshot is taken as the ball is fired, before that update's physics step: the
        // path starts with that step.
        ShotResult result;
        const auto step = [&] {
            board->Update();
            if (!board->balls.empty()) result.path.emplace_back(board->balls[0]->x, board->balls[0]->y);
        };
        step();
        EXPECT_EQ(rules.state, LogicMgr::kStateBallInPlay);
        if (clickInFlight) {
            for (int i = 0; i < 30; ++i) step();
            rules.OnClick(0, 0, 1, false, false);
            step();
            rules.OnMouseUp(0, 0, 1, false);
        }
        return RunShot(result);
    }

    ReplayHost host;
    std::unique_ptr<Board> board;
};

TEST_F(BoardReplayTest, TheRingKeepsTheNewestFortyNineShots) {
    board->ClearReplayRing(false);
    board->PlayReplay(-1, false);  // nothing to play
    EXPECT_FALSE(board->liveState);
    EXPECT_FALSE(board->logicMgr->replaying);

    std::vector<std::vector<uint8_t>> pushed;
    for (int shot = 1; shot <= 60; ++shot) {
        board->stepCount = shot;
        board->PushReplaySnapshot();
        pushed.push_back(board->replayRing.back());
    }
    ASSERT_EQ(board->replayRing.size(), Board::kReplayRingLimit);
    EXPECT_EQ(board->replayRing.front(), pushed[11]);  // shot 12
    EXPECT_EQ(board->replayRing.back(), pushed[59]);
}

TEST_F(BoardReplayTest, EveryShotReplaysBitForBitAndTheLiveGameComesBack) {
    const float angles[] = {4.3f, 4.62f, 4.9f, 5.1f};
    std::vector<ShotResult> live;
    for (size_t i = 0; i < 4; ++i) {
        // Each ring entry holds the score before its shot: the results are compared from there.
        live.push_back(FireLive(angles[i], i == 2));
        WaitForAim();
        ASSERT_EQ(board->logicMgr->state, LogicMgr::kStateAiming);
    }
    ASSERT_EQ(board->replayRing.size(), 4u);
    EXPECT_GT(live[3].score, live[0].score);
    for (const auto& shot : live) EXPECT_GT(shot.path.size(), 50u);
    const std::vector<uint8_t> liveBytes = board->WriteState();

    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        board->PlayReplay(n, false);
        ASSERT_TRUE(board->liveState);
        EXPECT_TRUE(board->logicMgr->replaying);
        EXPECT_EQ(board->replayWaitSteps, 50);
        EXPECT_EQ(board->logicMgr->state, LogicMgr::kStateBallInPlay);
        // The replayed shot, fed by its own record, repeats the live one exactly.
        const ShotResult replayed = RunShot();
        EXPECT_EQ(replayed.path.size(), live[size_t(n)].path.size());
        EXPECT_TRUE(replayed == live[size_t(n)]);
    }
    // Several replays in a row keep the one live state, and ending brings it back.
    board->EndReplay();
    EXPECT_FALSE(board->liveState);
    EXPECT_FALSE(board->logicMgr->replaying);
    EXPECT_EQ(board->WriteState(), liveBytes);
    EXPECT_EQ(host.loadErrors, 0);
}

// An instant replay and the return to the live game leave the level's song playing; the fever's
// theme of a replayed finale stops.
TEST_F(BoardReplayTest, TheLevelsSongPlaysOnThroughAReplay) {
    FireLive(4.7f, false);
    WaitForAim();
    host.songs = {0, 7};
    board->PlayReplay(0, false);
    EXPECT_EQ(host.songs, (std::set<int>{7}));
    board->EndReplay();
    EXPECT_EQ(host.songs, (std::set<int>{7}));
}

TEST_F(BoardReplayTest, AShotInFlightIsAppendedBeforeTheLiveGameIsPutAside) {
    LogicMgr& rules = *board->logicMgr;
    rules.aimAngle = 4.7f;
    board->gun->SetAimAngle(4.7f, true);
    rules.fireRequest = true;
    board->Update();
    ASSERT_EQ(rules.state, LogicMgr::kStateBallInPlay);
    for (int i = 0; i < 20; ++i) board->Update();
    rules.OnClick(0, 0, 1, false, false);
    const size_t bare = board->replayRing.back().size();
    board->PlayReplay(-1, false);
    EXPECT_GT(board->replayRing.back().size(), bare);
    EXPECT_EQ(rules.recordedInputs.size(), 1u);  // the click made in flight, read back
    const size_t appended = board->replayRing.back().size();
    board->PlayReplay(-1, false);  // a second replay: no new live state, nothing appended again
    EXPECT_EQ(board->replayRing.back().size(), appended);
    board->EndReplay();
    EXPECT_EQ(rules.state, LogicMgr::kStateBallInPlay);
}

TEST_F(BoardReplayTest, ResumingGivesTheBallBackAndADamagedSnapshotKeepsTheLiveGame) {
    LogicMgr& rules = *board->logicMgr;
    const int ballsBefore = rules.balls[0];
    FireLive(4.7f, false);
    WaitForAim();
    const int shots = rules.shotStats[0].mShots;
    board->PlayReplay(0, true);
    EXPECT_FALSE(board->liveState);
    EXPECT_FALSE(rules.replaying);
    EXPECT_EQ(rules.state, LogicMgr::kStateAiming);
    EXPECT_EQ(rules.balls[0], ballsBefore);
    EXPECT_EQ(rules.shotStats[0].mShots, shots - 1);

    // A snapshot cut short: the ring is dropped, the game pauses with the message and the live
    // game stays as it was.
    const std::vector<uint8_t> liveBytes = board->WriteState();
    board->replayRing.back().resize(40);
    board->PlayReplay(-1, false);
    EXPECT_EQ(host.loadErrors, 1);
    EXPECT_TRUE(board->replayRing.empty());
    EXPECT_TRUE(board->IsPaused());
    EXPECT_FALSE(board->liveState);
    EXPECT_EQ(board->WriteState(), liveBytes);

    // A snapshot whose object list holds an entry of none is refused the same way. The list
    // follows the version, a flag, five ints, the empty level name and the duel byte.
    board->SetPaused(false);
    FireLive(4.6f, false);
    WaitForAim();
    ASSERT_FALSE(board->replayRing.empty());
    std::vector<uint8_t>& snapshot = board->replayRing.back();
    const size_t firstObjectAt = 4 + 1 + 5 * 4 + 2 + 1 + 4;
    ASSERT_GT(snapshot.size(), firstObjectAt + 4);
    ASSERT_EQ(std::vector<uint8_t>(snapshot.begin() + firstObjectAt, snapshot.begin() + firstObjectAt + 4),
              (std::vector<uint8_t>{1, 0, 0, 0}));
    snapshot[firstObjectAt] = 0;
    const std::vector<uint8_t> liveAgain = board->WriteState();
    board->PlayReplay(-1, false);
    EXPECT_EQ(host.loadErrors, 2);
    EXPECT_TRUE(board->replayRing.empty());
    EXPECT_FALSE(board->liveState);
    EXPECT_EQ(board->WriteState(), liveAgain);
}

TEST_F(BoardReplayTest, AReplayFileWrittenAndReadBackPlaysTheSame) {
    std::vector<ShotResult> live;
    live.push_back(FireLive(4.4f, false));
    WaitForAim();
    live.push_back(FireLive(4.9f, true));
    WaitForAim();
    ZuboTest::TempDir dir;
    const std::string path = (dir.Path() / "two.zubo").string();
    const std::vector<uint8_t> all = ReplayFile::Write(board->replayRing, -2);
    ASSERT_TRUE(GetProgressFiles().Write(path, std::string(all.begin(), all.end())));

    board->ClearReplayRing(false);
    for (int i = 0; i < 49; ++i) board->PushReplaySnapshot();
    ASSERT_TRUE(board->LoadReplayFile(path));
    ASSERT_EQ(board->replayRing.size(), 2u);
    for (int n = 0; n < 2; ++n) {
        board->PlayReplay(n, false);
        EXPECT_EQ(RunShot(), live[size_t(n)]) << n;
    }
    EXPECT_FALSE(board->LoadReplayFile((dir.Path() / "missing.zubo").string()));
    EXPECT_EQ(board->replayRing.size(), 2u);  // a file that cannot be read leaves the ring
}

TEST_F(BoardReplayTest, TheReplayPanelBrowsesTheRing) {
    ReplayDialog& panel = *board->replayDialog;
    for (int i = 0; i < 3; ++i) board->PushReplaySnapshot();
    struct Case {
        const char* name;
        int ring, index;
        bool fileView, commandLine, browse, reset;
        int wantIndex;
        bool wantBrowse, wantSave;
    };
    const Case cases[] = {
        {"single shot, browse refused", 1, -1, false, false, true, true, -1, false, true},
        {"browse picks the newest", 3, -1, false, false, true, true, 2, true, true},
        {"a valid index stays", 3, 1, false, false, true, false, 1, true, true},
        {"reset drops the index", 3, 1, false, false, false, true, -1, false, true},
        {"an index past the ring", 3, 7, false, false, true, false, 2, true, true},
        {"file view hides Save", 3, -1, true, false, false, true, -1, false, false},
        {"file view browsing saves", 3, -1, true, false, true, true, 2, true, true},
        {"file from the command line", 3, -1, true, true, false, true, -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        board->replayRing.resize(size_t(c.ring));
        board->replayFromCommandLine = c.commandLine;
        panel.shotIndex = c.index;
        panel.SetBrowseMode(c.fileView, c.browse, c.reset);
        EXPECT_EQ(panel.shotIndex, c.wantIndex);
        EXPECT_EQ(panel.browseAll, c.wantBrowse);
        EXPECT_EQ(panel.IsButtonShown(ReplayDialog::kNext), c.wantBrowse);
        EXPECT_EQ(panel.IsButtonShown(ReplayDialog::kSave), c.wantSave);
    }

    // Next and Prev wrap; Prev with no shot chosen goes to the last.
    board->replayRing.resize(3);
    panel.SetBrowseMode(false, false, true);
    std::string shown;
    for (int id : {ReplayDialog::kPrev, ReplayDialog::kNext, ReplayDialog::kNext, ReplayDialog::kPrev,
                   ReplayDialog::kPrev}) {
        panel.OnButtonRelease(id, 1);
        shown += std::to_string(panel.shotIndex + 1);
    }
    EXPECT_EQ(shown, "31213");

    // Save asks the file dialog for the shot shown; Done in file view picks the next file.
    panel.SetBrowseMode(false, true, false);
    panel.OnButtonRelease(ReplayDialog::kSave, 1);
    board->replayFileView = true;
    panel.OnButtonRelease(ReplayDialog::kDone, 1);
    const std::vector<ReplayHost::FileDialog> want = {{true, 2, true}, {false, -1, false}};
    EXPECT_EQ(host.fileDialogs, want);
    EXPECT_EQ(board->pauseCount, 2);
}

TEST_F(BoardReplayTest, ThePanelRisesFromTheReplayButtonAndSinksBackIntoIt) {
    ReplayDialog& panel = *board->replayDialog;
    board->SetBounds(0, 0, 800, 600);
    board->PushReplaySnapshot();
    board->PlayReplay(-1, false);
    ASSERT_EQ(panel.mParent, board.get());
    const int rest = 600 - panel.mHeight;
    const int button = panel.mY;
    EXPECT_GT(button, rest);
    // No click on a button acts until the panel has arrived.
    const size_t saves = host.fileDialogs.size();
    panel.OnButtonRelease(ReplayDialog::kSave, 1);
    EXPECT_EQ(host.fileDialogs.size(), saves);
    std::vector<int> ys;
    for (int i = 0; i < 100 && panel.IsSliding(); ++i) {
        panel.Tick();
        ys.push_back(panel.mY);
    }
    ASSERT_FALSE(panel.IsSliding());
    EXPECT_EQ(panel.mY, rest);
    EXPECT_TRUE(std::is_sorted(ys.rbegin(), ys.rend()));
    EXPECT_GT(ys.size(), 1u);

    board->EndReplay();
    EXPECT_TRUE(panel.slidingOut);
    EXPECT_EQ(panel.mParent, board.get());
    for (int i = 0; i < 100 && panel.IsSliding(); ++i) panel.Tick();
    EXPECT_EQ(panel.mY, button);
    EXPECT_EQ(panel.mParent, nullptr);

    // A replay started again while the panel sinks brings it up again.
    board->PlayReplay(-1, false);
    board->EndReplay();
    panel.Tick();
    board->PlayReplay(-1, false);
    EXPECT_FALSE(panel.slidingOut);
    for (int i = 0; i < 100 && panel.IsSliding(); ++i) panel.Tick();
    EXPECT_EQ(panel.mY, rest);
    EXPECT_EQ(panel.mParent, board.get());
    board->EndReplay();

    // A replay file's panel stands still.
    board->replayFileView = true;
    board->PlayReplay(-1, false);
    EXPECT_FALSE(panel.IsSliding());
    EXPECT_EQ(panel.mY, rest);
}

TEST_F(BoardReplayTest, HoldingTheLeftButtonOverTheBoardSlowsTheReplay) {
    ReplayDialog& panel = *board->replayDialog;
    panel.SetBounds(700, 400, 72, 180);
    board->mIsOver = true;
    host.left = true;
    host.mouse = {300, 300};
    panel.FollowSlowMotionButton();
    EXPECT_TRUE(board->slowMotionOn);
    host.mouse = {720, 450};  // over the panel
    panel.FollowSlowMotionButton();
    EXPECT_FALSE(board->slowMotionOn);
    host.mouse = {300, 300};
    host.left = false;
    panel.OnButtonPress(ReplayDialog::kPrev);
    EXPECT_TRUE(board->slowMotionOn);
    panel.FollowSlowMotionButton();
    EXPECT_FALSE(board->slowMotionOn);
}

}  // namespace
