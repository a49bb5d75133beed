/*
 * Checks how the player-mode dialog translates between its lines and the game's player setup, and
 * what reaches the game on OK and Cancel. The first test calls the static translations directly;
 * the second drives whole dialogs against BoardFake, whose text log makes the order of calls part
 * of the expectation. The dialogs there share one board, host and player, so what one OK stores is
 * what the next dialog starts from.
 */
#include <gtest/gtest.h>

#include <string>

#include "DialogHostFake.h"
#include "SkinFixture.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/Combobox.h"
#include "glintmoor/screens/NameDialog.h"

namespace Tovi {
namespace {

using Players = GameOptionsTarget::PlayerSetup;

// Compares four fields by hand; a field added to the setup must be added here too, or the tests
// would not notice a difference in it.
bool operator==(const Players& a, const Players& b) {
    return a.mDuel == b.mDuel && a.mPlayer1Computer == b.mPlayer1Computer &&
           a.mPlayer2Computer == b.mPlayer2Computer && a.mPlayer1Skill == b.mPlayer1Skill;
}

// The running game as the dialog changes it, with a log of what reaches it.
class BoardFake : public GameOptionsTarget {
public:
    Players GetPlayerSetup() override { return setup; }
    void SetPlayerSetup(const Players& s) override { setup = s; }
    void SetBoardGameMode(int mode) override { Note("board-mode " + std::to_string(mode)); }
    void StartLevel() override { Note("start"); }
    bool IsAiming() override { return aiming; }
    void RestartAimingTime() override { Note("aim-time 0"); }
    void Resume() override { Note("resume"); }
    void Note(const std::string& what) { log += (log.empty() ? "" : ", ") + what; }
    Players setup;
    bool aiming = false;
    std::string log;
};

TEST(NameDialogTest, TheModeLineShowsAndSetsThePlayers) {
    // duel, player 1 computer, player 2 computer -> line
    const struct {
        bool duel, p1, p2;
        int line;
    } shown[] = {
        {true, true, true, 5},  {true, false, true, 2},  {true, false, false, 1},  {true, true, false, 1},
        {false, true, true, 3}, {false, false, true, 0}, {false, false, false, 0},
    };
    for (const auto& c : shown) {
        EXPECT_EQ(NameDialog::ModeLineOf(Players{c.duel, c.p1, c.p2, 0}), c.line) << c.duel << c.p1 << c.p2;
    }
    // From {duel off, no computers, player 2 computer, skill 1}: what each line sets.
    const Players before{false, false, true, 1};
    const Players after[] = {
        {false, false, true, 1}, {true, false, false, 1}, {true, false, true, 1},
        {false, true, true, 0},  {false, true, true, 10}, {true, true, true, 1},
    };
    for (int line = 0; line < 6; ++line) {
        Players setup = before;
        NameDialog::ApplyModeLine(line, setup);
        EXPECT_TRUE(setup == after[line]) << NameDialog::kModeNames[line];
    }
}

TEST(NameDialogTest, OkRestartsOnlyForAnotherLineAndCancelOnlyResumes) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    PlayerInfo player;
    player.mComputerSkill = 1;
    host.current = &player;
    BoardFake board;
    board.setup = Players{true, false, false, 0};
    {
        NameDialog dialog(board, host);
        EXPECT_EQ(dialog.mModeBox->mSelected, 1);  // "Two Player"
        EXPECT_EQ(dialog.mSkillBox->mSelected, 1);
        // With the line unchanged, OK while aiming restarts the aiming time and not the level. The
        // new skill goes to the player's profile.
        board.aiming = true;
        dialog.mSkillBox->SelectIndex(2);
        dialog.OnButtonRelease(Dialog::kYesButton);
        EXPECT_EQ(board.log, "resume, board-mode 0, aim-time 0");
        EXPECT_EQ(player.mComputerSkill, 2);
    }
    board.log.clear();
    {
        NameDialog dialog(board, host);
        dialog.mModeBox->SelectIndex(2);
        dialog.OnButtonRelease(Dialog::kYesButton);
        EXPECT_EQ(board.log, "resume, board-mode 0, start");
        EXPECT_TRUE(board.setup == (Players{true, false, true, 0}));
    }
    board.log.clear();
    {
        NameDialog dialog(board, host);
        // Cancel comes first with another line chosen, so the lone resume shows the choice went
        // nowhere. The log is not cleared before OK, hence two resumes in the second expectation.
        dialog.mModeBox->SelectIndex(NameDialog::kScreenSaverLine);
        dialog.OnButtonRelease(Dialog::kNoButton);
        EXPECT_EQ(board.log, "resume");
        dialog.OnButtonRelease(Dialog::kYesButton);
        EXPECT_EQ(board.log, "resume, resume, board-mode 0, board-mode 6, start");
        EXPECT_EQ(host.mode, 6);
    }
}

}  // namespace
}  // namespace Tovi
