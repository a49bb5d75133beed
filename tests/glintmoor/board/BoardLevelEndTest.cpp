/*
 * Checks what a board does once a level is over: which outcome it picks, and what it writes to
 * statistics, high scores, finished challenges and the adventure total. The fixture loads a small
 * challenge table into a host that owns the tables and statistics, then puts a board on it. The
 * tests write the inputs straight into the board and its rules (mode, score, lives, challenge),
 * call one of the board's end-of-level methods and read the result back from the host or the
 * player's profile. No test here calls LoadLevel; the level is known by its path alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoardFakes.h"
#include "support/TempDir.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"

namespace {

using namespace Tovi;

class EndHost : public ZuboTest::FakeBoardHost {
public:
    PlayerInfo* CurrentPlayer() override { return profile; }
    TrophyMgr* Trophies() override { return &trophies; }
    HighScoreMgr& HighScores() override { return scores; }
    // Cheated games go to statistics of their own. The tests read only the plain ones, so a result
    // filed as cheated would show up as missing.
    PlayStats* Statistics(bool cheated) override { return cheated ? &cheatStats : &stats; }
    // Adds up instead of noting the last call, so a level finished twice would show as 2.
    void StepAdventure(int levels, bool) override { steps += levels; }

    PlayerInfo* profile = nullptr;
    TrophyMgr trophies{[](const std::string&) { return 1; }};
    HighScoreMgr scores;
    PlayStats stats, cheatStats;
    int steps = 0;
};

class BoardLevelEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Challenges 1 to 4 name one level each, 5 runs over three. The spelling mixes "a1" with
        // "A1" and "PICK" on purpose: level names have to match whatever their case.
        roots.content.Write("levels/trophy.cfg",
                            "Page \"P\" {\n"
                            " Trophy \"Score\" {\n  Id: 1\n  Levels: a1\n  ScoreReq: 30000\n }\n"
                            " Trophy \"Pick\" {\n  Id: 2\n  Levels: PICK\n  ScoreReq: 50000\n }\n"
                            " Trophy \"Clear\" {\n  Id: 3\n  Levels: A1\n  ClearLevel: true\n }\n"
                            " Trophy \"Other\" {\n  Id: 4\n  Levels: b2\n  ScoreReq: 100\n }\n"
                            " Trophy \"Run\" {\n  Id: 5\n  Levels: a1, b2, c3\n  ScoreReq: 50000\n"
                            "  Lives: 2\n }\n"
                            "}\n");
        for (const char* name : {"a1", "b2", "c3"})
            roots.content.Write(std::string("levels/") + name + ".dat", "");
        // A fatal failure here skips the test body, but TearDown still runs; resetting a board
        // that was never made does nothing.
        ASSERT_TRUE(host.trophies.Load()) << host.trophies.GetError();
        GetPlayFieldState().Reset();
        board = std::make_unique<Board>(&host);
        rules = board->logicMgr;
        // The level's name comes from this path: scores are looked up under "a1", the cleared
        // level under "A1".
        board->levelPath = "levels/a1.dat";
        profile.mName = "Tess";
        host.profile = &profile;
    }
    void TearDown() override {
        board.reset();
        GetPlayFieldState().Reset();
    }
    // The level is lost while an orange peg is left.
    void SetWon(bool won) {
        // Emptied first, since the outcome test calls this once per case on the same rules and
        // pegs of earlier losses would otherwise stay.
        rules->orangePegs.clear();
        if (!won) rules->orangePegs.insert(CountedRef<PhysObj>(ZuboTest::NewPeg(10, 10, 1)));
    }
    TrophyInfo* Challenge(int id) { return host.trophies.FindTrophy(id); }

    ZuboTest::ScopedRoots roots;
    EndHost host;
    PlayerInfo profile;
    std::unique_ptr<Board> board;
    LogicMgr* rules = nullptr;
};

TEST_F(BoardLevelEndTest, TheOutcomeFollowsTheModeTheChallengeAndTheLivesLeft) {
    // A run that carries its score (scoreReset false) is judged by score on its last level only,
    // index 2 of three. There 50000 is not enough and costs a life (2 to 1), while 50001 wins even
    // with an orange peg left. With scoreReset true each level must be won: a loss at 2 lives
    // leaves 1, a loss at 1 life leaves 0 and records the challenge as lost.
    struct Case {
        const char* what;
        int mode;
        int challenge;  // 0 none
        bool scoreReset;
        int levelIndex;
        bool won;
        int score;
        int lives;
        int kind, livesAfter, wins, losses;
    } cases[] = {
        {"adventure won", 1, 0, true, 0, true, 0, 1, 0, 1, 0, 0},
        {"adventure lost", 1, 0, true, 0, false, 0, 1, 2, 1, 0, 0},
        {"quick play lost", 2, 0, true, 0, false, 0, 1, 1, 1, 0, 0},
        {"challenge without its record", 4, 0, true, 0, true, 0, 1, 1, 1, 0, 0},
        {"carried score, not the last level", 4, 5, false, 0, false, 0, 2, 4, 2, 0, 0},
        {"last level at exactly the requirement", 4, 5, false, 2, true, 50000, 2, 3, 1, 0, 0},
        {"last level above the requirement", 4, 5, false, 2, false, 50001, 2, 6, 2, 1, 0},
        {"lost with one life left", 4, 5, true, 1, false, 0, 1, 2, 0, 0, 1},
        {"lost with two lives", 4, 5, true, 1, false, 0, 2, 3, 1, 0, 0},
        {"won, more levels", 4, 5, true, 1, true, 0, 2, 5, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh statistics for each case, so the wins and losses expected are those of that case
        // alone.
        host.stats = PlayStats();
        board->gameMode = c.mode;
        board->challenge = c.challenge ? Challenge(c.challenge) : nullptr;
        // This writes to the shared challenge record and lasts beyond the case, so every case with
        // a challenge sets it anew.
        if (board->challenge) board->challenge->mScoreReset = c.scoreReset;
        board->challengeLevelIndex = c.levelIndex;
        board->challengeLives = c.lives;
        SetWon(c.won);
        rules->score[0] = c.score;
        EXPECT_EQ(board->SetLevelOutcome(), c.kind);
        EXPECT_EQ(board->endLevelDialog->ResultKind(), c.kind);
        EXPECT_EQ(board->challengeLives, c.livesAfter);
        const auto& results = host.stats.GetChallenges();
        // Results are kept by challenge id, wins first and losses second. An id without an entry
        // counts as none of either.
        const auto found = results.find(5);
        EXPECT_EQ(found == results.end() ? 0 : found->second.first, c.wins);
        EXPECT_EQ(found == results.end() ? 0 : found->second.second, c.losses);
    }
}

TEST_F(BoardLevelEndTest, DuelGamesKeepTheStreakAndTheMatchScoresStartAgainAtTheLimit) {
    board->gameMode = 3;
    rules->duel = true;
    auto game = [&](int s1, int s2) {
        rules->score[0] = s1;
        rules->score[1] = s2;
        board->RecordDuelGame();
    };
    game(20000, 10000);
    game(30000, 10000);
    EXPECT_EQ(board->player1Wins, 2);
    EXPECT_EQ(board->lastWinner, 0);
    EXPECT_EQ(board->winStreak, 2);
    // A draw counts as a winner of its own, -1: the first one breaks player 1's streak and starts
    // at 1, the second makes it 2.
    game(10000, 10000);
    EXPECT_EQ(board->lastWinner, -1);
    EXPECT_EQ(board->winStreak, 1);
    game(10000, 10000);
    EXPECT_EQ(board->winStreak, 2);
    // Draws add to the totals too: 20000 + 30000 + 10000 + 10000, against four times 10000.
    EXPECT_EQ(board->player1MatchScore, 70000);
    EXPECT_EQ(board->player2MatchScore, 40000);

    // Below the limit the totals go on; once one has reached it, both start from the new game.
    board->player1MatchScore = 999999999;
    // 999999999 is still below the limit, so the 5 is added. The next game finds a total past it
    // and drops both, also player 2's 40007.
    game(5, 7);
    EXPECT_EQ(board->player1MatchScore, 1000000004);
    game(5, 7);
    EXPECT_EQ(board->player1MatchScore, 5);
    EXPECT_EQ(board->player2MatchScore, 7);
    EXPECT_EQ(board->player2Wins, 2);
}

TEST_F(BoardLevelEndTest, HighScoresAreSubmittedOnlyWhereTheyCount) {
    struct Case {
        const char* what;
        bool cheated, allowed, duel, clearAll;
        int oranges;
        int challenge;
        bool submitted;
    } cases[] = {
        {"quick play", false, false, false, false, 25, 0, true},
        {"default orange count", false, false, false, false, 0, 0, true},
        {"cheated", true, false, false, false, 25, 0, false},
        {"cheated with the allowance", true, true, false, false, 25, 0, true},
        {"duel", false, false, true, false, 25, 0, false},
        {"clear-level goal", false, false, false, true, 25, 0, false},
        {"twenty orange pegs", false, false, false, false, 20, 0, false},
        {"a challenge of three levels that carries its score", false, false, false, false, 25, 5, false},
    };
    // Grows with each case, so a submitted score is the highest so far and stands at the front.
    // The first case is one that goes in, which gives the refused ones an entry to be compared
    // with.
    int score = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        board->gameMode = c.duel ? 3 : 2;
        board->debugMgr->cheated = c.cheated;
        board->debugMgr->highScoreAllowed = c.allowed;
        rules->clearAllGoal = c.clearAll;
        rules->orangeTarget = c.oranges;
        board->challenge = c.challenge ? Challenge(c.challenge) : nullptr;
        if (board->challenge) board->challenge->mScoreReset = false;
        rules->playerName[0] = "Tess";
        // Each case's score would make the list: whether it appears tells whether it went in.
        score += 1000000;
        rules->score[0] = score;
        board->SubmitLevelScores();
        const auto* list = host.scores.GetScores("a1");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->front().mScore == score, c.submitted);
    }
}

TEST_F(BoardLevelEndTest, ScoreAndClearChallengesOfOneLevelAreFinished) {
    board->gameMode = 2;
    rules->orangeTarget = 25;
    rules->score[0] = 40000;
    board->SubmitLevelScores();
    // 30000 reached on a1; 50000 on "pick" not reached; b2 is another level.
    EXPECT_EQ(profile.mFinishedChallenges, (std::set<int32_t>{1}));
    // Exactly the required score is enough here, unlike in the carried run of the outcome test.
    // Challenge 5 asks for 50000 too but spans three levels, so one level's score does not finish
    // it.
    rules->score[0] = 50000;
    board->SubmitLevelScores();
    EXPECT_EQ(profile.mFinishedChallenges, (std::set<int32_t>{1, 2}));

    rules->allCleared = false;
    board->RecordClearedLevel();
    EXPECT_TRUE(profile.mLevelsCleared.empty());
    rules->allCleared = true;
    board->RecordClearedLevel();
    EXPECT_EQ(profile.mLevelsCleared.count("A1"), 1u);
    EXPECT_EQ(profile.mFinishedChallenges, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(BoardLevelEndTest, ShotStatisticsAreCommittedOnceAndTheShownTipCountedAtTheNextStart) {
    board->gameMode = 2;
    rules->shotStats[0].mShots = 4;
    // Committed twice on purpose: the total must stay 4, not become 8.
    board->CommitLevelStats();
    board->CommitLevelStats();
    EXPECT_EQ(profile.mAllTimeStats.mShots, 4);

    board->endLevelDialog->hintCounter = -1;
    // The pending flag is what lets the flush count the tip. The first flush uses it up, so the
    // second leaves the count at 1.
    board->outcomePending = true;
    board->FlushLevelOutcome();
    EXPECT_EQ(profile.mStageHintsGiven, 1);
    board->FlushLevelOutcome();
    EXPECT_EQ(profile.mStageHintsGiven, 1);
}

TEST_F(BoardLevelEndTest, AnAdventureLevelWonAddsToTheTotalAndMovesOn) {
    board->gameMode = 1;
    SetWon(true);
    rules->score[0] = 12000;
    rules->levelAttempt = 2;
    profile.mAdventureTotal = 1000;
    board->FinishLevel();
    // The bonus is asked of the rules, so the test holds whatever a second attempt is worth.
    EXPECT_EQ(profile.mAdventureTotal, 1000 + 12000 + rules->GetAttemptBonus());
    EXPECT_EQ(host.steps, 1);
    EXPECT_EQ(board->endLevelDialog->ResultKind(), 0);
    // The outcome stays pending after the level is finished, for a later FlushLevelOutcome to
    // settle.
    EXPECT_TRUE(board->outcomePending);
}

}  // namespace
