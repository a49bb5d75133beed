/*
 * Settles a finished level: judges the result, books scores, challenge progress and statistics,
 * then shows the result dialog. FinishLevel drives the steps in a fixed order, because later ones
 * read what earlier ones leave behind, above all the dialog's resultKind. Counting the result in
 * the profile is put off through outcomePending until FlushLevelOutcome runs. The remaining
 * methods place, attach and remove that dialog and the others that cover the board.
 */
#include <algorithm>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "tovi/core/CaseFoldLess.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// Match scores start again once either reaches this.
constexpr int kMatchScoreLimit = 1000000000;

// Two names match when neither sorts before the other with case folded, so "Level1" equals
// "level1".
bool SameName(const std::string& a, const std::string& b) {
    CaseFoldLess less;
    return !less(a, b) && !less(b, a);
}

// Every challenge of one level that the test accepts goes into the profile's finished ones.
template <typename Accept>
void FinishOneLevelChallenges(TrophyMgr* trophies, PlayerInfo& profile, Accept accept) {
    if (!trophies) return;
    for (const auto& [id, trophy] : trophies->GetTrophies()) {
        // The size test comes first, so an accept test may read mLevels[0] without checking.
        if (trophy && trophy->mLevels.size() == 1 && accept(*trophy)) profile.AddFinishedChallenge(id);
    }
}

}  // namespace

bool Board::CheatedWithoutHighScores() const {
    return IsCheated() && !debugMgr->HighScoreAllowed();
}

bool Board::PlayedInEditor() const {
    return debugMgr->IsEdited();
}

std::string Board::LevelName() const {
    return PathFileName(levelPath, true);
}

// SetLevelOutcome has to run before UpdateChallengeProgress, which looks for result kind 6. The
// profile is saved after all the steps that may change it, and only then does the dialog open.
void Board::FinishLevel() {
    if (gameMode == kDuelMode) RecordDuelGame();
    const int outcome = SetLevelOutcome();
    SubmitLevelScores();
    RecordClearedLevel();
    UpdateChallengeProgress();
    PlayerInfo* profile = host->CurrentPlayer();
    if (profile) {
        CommitLevelStats();
        // A level made or changed in the editor moves the adventure neither on nor up.
        if (gameMode == kAdventureMode && logicMgr->IsLevelWon() && !PlayedInEditor()) {
            // With a total of 50000, a level score of 12000 and an attempt bonus of 5000, the
            // total becomes 67000.
            profile->mAdventureTotal =
                WrapAdd(WrapAdd(profile->mAdventureTotal, logicMgr->score[0]), logicMgr->GetAttemptBonus());
            profile->mChanged = true;
            host->StepAdventure(1, false);
            if (profile->IsAdventureFinished()) {
                // The adventure bonus goes in before the submission, so the high-score list and
                // the profile's own totals receive the same number.
                profile->mAdventureTotal = WrapAdd(profile->mAdventureTotal, profile->GetAdventureBonus());
                host->HighScores().SubmitScore(HighScoreMgr::kAdventureKey, profile->mName,
                                               profile->mAdventureTotal, true, true);
                profile->AddAdventureTotal(profile->mAdventureTotal);
            }
        }
        profile->SaveIfChanged();
    }
    ShowEndLevelDialog(outcome, true);
    outcomePending = true;
}

// Result kinds: 0 adventure level won, 1 modes without a verdict, 2 adventure level or whole
// challenge lost, 3 challenge level lost with lives left, 4 level of a running challenge passed
// without judging, 5 challenge level won with more to come, 6 challenge won.
int Board::SetLevelOutcome() {
    bool won = logicMgr->IsLevelWon();
    const int levelCount = challenge ? int(challenge->mLevels.size()) : 0;
    const bool lastLevel = challenge && challengeLevelIndex >= levelCount - 1;
    // On the last level a score requirement replaces the rules' own verdict.
    if (challenge && challenge->mScoreReq > 0 && lastLevel) won = logicMgr->score[0] > challenge->mScoreReq;
    int kind = 1;
    if (gameMode == kAdventureMode) {
        kind = won ? 0 : 2;
    } else if (gameMode == kChallengeMode && challenge) {
        // In a three-level challenge without mScoreReset, indexes 0 and 1 give kind 4 whether won
        // or not and cost no life; index 2 is the last level and is judged below.
        if (!challenge->mScoreReset && !lastLevel) {
            kind = 4;
        } else if (won) {
            if (lastLevel) {
                RecordChallengeResult(true);
                kind = 6;
            } else {
                kind = 5;
            }
        } else {
            // With two lives, the first loss leaves one and gives kind 3; the next leaves none,
            // records the challenge as lost and gives kind 2.
            --challengeLives;
            if (challengeLives <= 0) {
                RecordChallengeResult(false);
                kind = 2;
            } else {
                kind = 3;
            }
        }
    }
    endLevelDialog->resultKind = kind;
    return kind;
}

void Board::RecordDuelGame() {
    const int s1 = logicMgr->score[0], s2 = logicMgr->score[1];
    const int winner = s1 > s2 ? 0 : s2 > s1 ? 1 : -1;
    if (winner == 0) ++player1Wins;
    if (winner == 1) ++player2Wins;
    // A tie counts as winner -1 and takes part in the streak like a player: winners 0, 0, 1 give
    // streaks 2, then 1, after the second and third game.
    if (winner == lastWinner) {
        ++winStreak;
    } else {
        lastWinner = winner;
        winStreak = 1;
    }
    matchStats[0].Add(logicMgr->shotStats[0]);
    matchStats[1].Add(logicMgr->shotStats[1]);
    // The reset comes before this game's scores are added, so the totals go on from them.
    if (player1MatchScore >= kMatchScoreLimit || player2MatchScore >= kMatchScoreLimit)
        player1MatchScore = player2MatchScore = 0;
    // If the totals stand at 1000000000 and 5, both drop to 0 and then become s1 and s2.
    player1MatchScore = WrapAdd(player1MatchScore, s1);
    player2MatchScore = WrapAdd(player2MatchScore, s2);
}

void Board::RecordChallengeResult(bool won) {
    if (gameMode != kChallengeMode || !challenge) return;
    PlayStats* stats = host->Statistics(false);
    if (!stats) return;
    // This is a reference into the store, so the counts raised below (first for wins, second for
    // losses) are what Save writes.
    PlayStats::ChallengeResults& results = stats->GetChallengeResults(challenge->mId);
    if (won)
        results.first = WrapAdd(results.first, 1);
    else
        results.second = WrapAdd(results.second, 1);
    stats->Save();
}

void Board::SubmitLevelScores() {
    if (CheatedWithoutHighScores() || gameMode == kDuelMode || logicMgr->clearAllGoal) return;
    // Challenge levels with another orange count have no list of their own.
    if (logicMgr->orangeTarget != 25 && logicMgr->orangeTarget != 0) return;
    if (challenge && challenge->mLevels.size() >= 2 && !challenge->mScoreReset) return;
    const std::string name = LevelName();
    if (name.empty()) return;
    const int score1 = logicMgr->score[0];
    if (PlayerInfo* profile = host->CurrentPlayer()) {
        // A one-level challenge can be finished outside challenge mode, by reaching its score on
        // its level; the level name "pick" accepts any level.
        FinishOneLevelChallenges(host->Trophies(), *profile, [&](const TrophyInfo& trophy) {
            return trophy.mScoreReq > 0 && score1 >= trophy.mScoreReq &&
                   (SameName(trophy.mLevels[0], name) || SameName(trophy.mLevels[0], "pick"));
        });
    }
    HighScoreMgr& scores = host->HighScores();
    for (int player = 0; player < 2; ++player) {
        // Duel mode has already returned above, so a second player's score gets here only when the
        // rules run a duel in another mode. Computer players are never listed.
        if (logicMgr->computerPlayer[player] || (player == 1 && !logicMgr->duel)) continue;
        scores.SubmitScore(name, logicMgr->playerName[player], logicMgr->score[player], true, true);
    }
}

void Board::RecordClearedLevel() {
    if (CheatedWithoutHighScores() || gameMode == kDuelMode || !logicMgr->allCleared) return;
    const std::string name = LevelName();
    PlayerInfo* profile = host->CurrentPlayer();
    if (name.empty() || !profile) return;
    // insert reports true only for a new name, so clearing the same level again does not mark the
    // profile as changed.
    if (profile->mLevelsCleared.insert(name).second) profile->mChanged = true;
    FinishOneLevelChallenges(host->Trophies(), *profile, [&](const TrophyInfo& trophy) {
        return trophy.mClearLevel && SameName(trophy.mLevels[0], name);
    });
}

void Board::UpdateChallengeProgress() {
    PlayerInfo* profile = host->CurrentPlayer();
    if (!profile || !challenge) return;
    // The best score counts only for challenges with at most one life, no opponents and scores
    // that are not reset between levels.
    if (!challenge->mScoreReset && challenge->mLives <= 1 && challenge->mOpponents.empty() &&
        !CheatedWithoutHighScores())
        profile->UpdateChallengeBest(challenge->mId, logicMgr->score[0]);
    if (endLevelDialog->resultKind == 6) {
        profile->AddFinishedChallenge(challenge->mId);
        challenge->mWon = true;
    }
}

void Board::CommitLevelStats() {
    // The flag is set before the mode and shot checks, so a repeated call adds nothing, even if
    // the first one returned early.
    if (levelStatsCommitted) return;
    levelStatsCommitted = true;
    if (gameMode == kDuelMode || (gameMode != kAdventureMode && gameMode != kQuickPlayMode && gameMode != kChallengeMode)) return;
    if (logicMgr->shotStats[0].mShots <= 0) return;
    if (PlayerInfo* profile = host->CurrentPlayer()) profile->AddShotStats(logicMgr->shotStats[0]);
}

// The hint counter is read from the dialog now, not when the level ended. Without a current
// profile the pending result is dropped, and a second call counts nothing.
void Board::FlushLevelOutcome() {
    if (outcomePending) {
        if (PlayerInfo* profile = host->CurrentPlayer())
            profile->CountLevelResult(endLevelDialog->hintCounter);
    }
    outcomePending = false;
}

void Board::ShowEndLevelDialog(int outcome, bool slide) {
    // In other modes the list stays null and the dialog is shown without high scores.
    std::vector<HighScoreEntry>* list = nullptr;
    if (gameMode == kLevelMode || gameMode == kQuickPlayMode) {
        list = host->HighScores().GetScores(LevelName(), true);
    }
    endLevelDialog->ShowResult(outcome, list);
    host->LogForTests(FormatString("Level over: %s result %d score %d total %d shots %d steps %d",
                                   LevelName().c_str(), outcome, logicMgr->score[0],
                                   endLevelDialog->totalTarget, endLevelDialog->shots, stepCount));
    CenterEndLevelDialog();
    // It rises from below once it is attached.
    if (slide) endLevelDialog->SlideIn(-1);
}

void Board::DismissEndLevelDialog() {
    if (!endLevelDialog->mParent) return;
    // A dialog that cannot be seen sliding is detached at once; otherwise it slides out, and a
    // slide already under way is not started again.
    if (!mManager || leavingManager || !endLevelDialog->mVisible)
        endLevelDialog->mParent->DetachChild(endLevelDialog);
    else if (!endLevelDialog->slidingOut)
        endLevelDialog->SlideOut();
}

void Board::CenterEndLevelDialog() {
    const int w = endLevelDialog->mWidth > 0 ? endLevelDialog->mWidth : M(440);
    const int h = endLevelDialog->HeightForWidth(w);
    // A height of 400 gives y 100. A height of 540 would give 30, is lowered to 55, ends at 595
    // and so moves up to 50, ending at 590.
    int y = std::max((600 - h) / 2, 55);
    if (y + h >= 591) y = 590 - h;
    endLevelDialog->SetBounds((800 - w) / 2, y, w, h);
}

void Board::AttachEndLevelDialog() {
    if (gameMode == kDuelMode) {
        PlayerInfo* profile = host->CurrentPlayer();
        if (profile && profile->mShowDuelRules) {
            // Once a duel game has ended, the profile no longer asks for the duel rules.
            profile->mShowDuelRules = false;
            profile->mChanged = true;
        }
    }
    endLevelDialog->SetShown(true);
    if (mManager && !endLevelDialog->mParent) mManager->AttachChild(endLevelDialog);
}

void Board::ShowCharacterDialog(bool slide) {
    blockingDialog = true;
    // The short form of the dialog sits higher; the application chooses the form.
    host->ShowCharacterDialog(M(60), slide);
}

void Board::ShowStageDialog(bool slide) {
    LevelInfo* info = host->CurrentLevelInfo();
    if (!info || info->mIntroText.empty() || levelAttempts > 1) return;
    blockingDialog = true;
    PlayerInfo* profile = host->CurrentPlayer();
    // While the furthest stage is below 10, player one's character should match the current stage;
    // if it differs, the players are set up again before the introduction opens.
    if (profile && profile->mFurthestStage < 10 && logicMgr->character[0] != host->CurrentStage())
        SetupPlayers(true);
    host->OpenStageDialog(M(100), slide);
}

void Board::OpenNameEntryDialog(const std::string& name) {
    host->OpenNameEntry(name);
}

// The editor and the replay dialog are only detached and stay usable for later. The end-of-level
// dialog may still be sliding out when this returns.
void Board::RemoveOverlays() {
    if (levelEditor->mParent) levelEditor->mParent->DetachChild(levelEditor);
    if (replayDialog->mParent) replayDialog->mParent->DetachChild(replayDialog);
    DismissEndLevelDialog();
    host->KillDialog(BoardHost::kCharacterDialogId);
    host->KillDialog(BoardHost::kStageDialogId);
}

}  // namespace Tovi
