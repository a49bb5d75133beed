/*
 * Checks the dialog that introduces a level: its title and height as derived from the level's
 * text, and the developer keys that step through the adventure. StageHost supplies the level and
 * records requests, while a real board carries the state that starting a level changes. The dialog
 * takes its text when it is built, so each test fills in the level first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SkinFixture.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardFakes.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/screens/StageDialog.h"
#include "tovi/graphics/Font.h"

namespace Tovi {
namespace {

struct StageHost : ZuboTest::FakeBoardHost {
    LevelInfo* CurrentLevelInfo() override { return &level; }
    void StepAdventure(int levels, bool) override { steps.push_back(levels); }
    // Records the request without deleting anything, so the test still owns the dialog and deletes
    // it itself.
    void KillDialog(int id) override { killed.push_back(id); }
    LevelInfo level;
    std::vector<int> steps;
};

class StageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetPlayFieldState().Reset();
        board = std::make_unique<Board>(&host);
    }
    void TearDown() override {
        // The board goes before the global state is reset, and well before the host it points to.
        board.reset();
        GetPlayFieldState().Reset();
    }
    ZuboTest::SkinBench bench;
    StageHost host;
    std::unique_ptr<Board> board;
};

TEST_F(StageDialogTest, TheTitleDefaultsAndTheHeightFitsTheText) {
    host.level.mIntroText = "Short.";
    StageDialog plain(board.get());
    EXPECT_EQ(plain.mHeader, "Zubo Wisdom");
    EXPECT_EQ(plain.mWidth, 400);
    // The text area has a minimum height of 60, which with the fixed 160 gives 220. Longer text
    // replaces the 60 by its own height, as the second dialog shows.
    EXPECT_EQ(plain.mHeight, 220);

    host.level.mIntroTitle = "The Meadow";
    host.level.mIntroText.clear();
    for (int i = 0; i < 30; ++i) host.level.mIntroText += "A long story of the meadow and its pegs. ";
    StageDialog tall(board.get());
    EXPECT_EQ(tall.mHeader, "The Meadow");
    EXPECT_GT(tall.textHeight, 60);
    EXPECT_EQ(tall.mHeight, 160 + tall.textHeight);
}

// The shortcuts are the developer's: without the switch the keys do nothing.
TEST_F(StageDialogTest, NAndMStepTheAdventureAndStartTheLevelOnlyWithTheDeveloperSwitch) {
    host.developerKeys = false;
    {
        StageDialog dialog(board.get());
        for (char key : {'n', 'M', 'r'}) dialog.OnChar(key);
        EXPECT_TRUE(host.killed.empty());
        EXPECT_TRUE(host.steps.empty());
    }
    host.developerKeys = true;
    for (char key : {'N', 'm'}) {
        SCOPED_TRACE(key);
        host.killed.clear();
        host.steps.clear();
        auto* dialog = new StageDialog(board.get());
        // Set by hand so that the later check proves the level start cleared it.
        board->blockingDialog = true;
        const int attempts = board->levelAttempts;
        dialog->OnChar(key);
        ASSERT_FALSE(host.killed.empty());
        EXPECT_EQ(host.killed.front(), StageDialog::kDialogId);
        // N steps one level forward and M one back. The upper-case N and lower-case m here, with
        // the opposite cases above, cover both forms of each key.
        EXPECT_EQ(host.steps, std::vector<int>{key == 'N' ? 1 : -1});
        EXPECT_EQ(board->levelAttempts, attempts + 1);
        EXPECT_FALSE(board->blockingDialog);
        delete dialog;
    }
}

}  // namespace
}  // namespace Tovi
