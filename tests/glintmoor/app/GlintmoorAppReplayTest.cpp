#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProgressFiles.h"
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
    app.PlayPendingReplay();
    EXPECT_FALSE(app.HasPendingReplay());
    Board* board = app.ShownBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->replayFileView);
    EXPECT_TRUE(board->replayFromCommandLine);
    EXPECT_EQ(board->replayRing.size(), 2u);
    EXPECT_TRUE(board->logicMgr->replaying);
    EXPECT_FALSE(board->HasGameToSave());

    // Saving from the replay writes the next numbered file; the board goes on.
    board->OpenReplayFileDialog(true, -2, false);
    EXPECT_FALSE(board->IsPaused());
    std::string saved;
    ASSERT_TRUE(GetProgressFiles().Read("userdata/replays/Replay1.zubo", saved));
    EXPECT_EQ(saved, good);

    app.Ready(&profile, "userdata/replays/Cut.zubo");
    app.PlayPendingReplay();
    EXPECT_NE(app.GetDialog(31), nullptr);
    app.ProcessDeferredDeletes();
}

TEST(GlintmoorAppReplay, APendingReplayWaitsForAProfile) {
    ZuboTest::ScopedRoots roots;
    ReplayApp app;
    app.Ready(nullptr, "userdata/replays/Any.zubo");
    app.PlayPendingReplay();
    EXPECT_TRUE(app.HasPendingReplay());
    EXPECT_EQ(app.ShownBoard(), nullptr);
}

}  // namespace
