// The saved game of the current mode: the offer to continue it and its resumption.
#include <algorithm>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/screens/ContinueDialog.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/SavedGameHeader.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/screens/MainMenu.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Log.h"

namespace Tovi {

namespace {

// The continue offer's least width; it grows with its title.
constexpr int kContinueDialogWidth = 375;

const char* const kOfferIntro =
    "Do you want to ^00FF00^continue^oldclr^ the game in progress or start a ^00FF00^new game^oldclr^?\n\n"
    "^44DAFB^";
const char* const kRestartIntro =
    "Do you want to ^00FF00^continue^oldclr^ the level in progress or ^00FF00^restart^oldclr^ the level?\n\n"
    "^44DAFB^";

std::string DuelLines(const SavedGameHeader& header) {
    return header.player1Name + " - " + FormatWithCommas(header.score) + " points\n" + header.player2Name +
           " - " + FormatWithCommas(header.player2Score) + " points\n";
}

std::string ScoreLine(const SavedGameHeader& header) {
    return "Score: " + FormatWithCommas(header.score) + "\n";
}

}  // namespace

GlintmoorApp::SavedGameChoice GlintmoorApp::PrepareSavedGameOffer(bool offerRestart, std::string& text) {
    text.clear();
    if (!mCurrentPlayer) return SavedGameChoice::None;
    const std::string path = mCurrentPlayer->GetSaveGamePath(mGameMode);
    if (path.empty()) return SavedGameChoice::None;
    RecoverResumedGame(path);
    mSavedGameBuffer.Clear();
    std::string error;
    if (!ReadBufferFromFile(path, mSavedGameBuffer, false, SavedGameHeader::kMaxFileSize, &error)) {
        // Something in its place that cannot be a saved game is kept from the new game's save.
        std::string notPending;
        if (!error.empty())
            SetFileAside(path, kUnreadableSuffix, "The saved game", "A new game starts instead.", notPending,
                         error);
        return SavedGameChoice::None;
    }
    SavedGameHeader header;
    const uint8_t* data = mSavedGameBuffer.Data();
    if (!header.Read(
            std::string_view(reinterpret_cast<const char*>(data), data ? mSavedGameBuffer.ByteLength() : 0))) {
        // A file that cannot be offered is kept from the new game's save, unless it only says
        // that it holds no game.
        if (header.damaged || header.version > SavedGameHeader::kNewestVersion) {
            std::string notPending;
            const bool newer =
                !header.damaged && IsNewerVersion(int32_t(header.version), SavedGameHeader::kNewestVersion);
            SetFileAside(path, newer ? kNewerSuffix : kUnreadableSuffix, "The saved game",
                         "A new game starts instead.", notPending);
        }
        return SavedGameChoice::None;
    }

    switch (mGameMode) {
        case kChallengeMode: {
            const TrophyInfo* challenge =
                mTrophiesLoaded ? mTrophyMgr.FindTrophy(header.challengeId) : nullptr;
            if (!challenge) return SavedGameChoice::None;
            text = kOfferIntro + ("Challenge: " + challenge->mLabel + "\n");
            const int levels = int(challenge->mLevels.size());
            if (levels > 1) text += FormatString("Level: %d/%d\n", header.levelInChallenge + 1, levels);
            if (challenge->mBalls > 10) text += FormatString("Balls Left: %d\n", header.ballsLeft);
            text += header.duel ? DuelLines(header) : ScoreLine(header);
            mCurrentChallengeId = header.challengeId;
            return SavedGameChoice::Offer;
        }
        case kQuickPlayMode:
        case kDuelMode: {
            if (mGameMode == kDuelMode && !header.duel) return SavedGameChoice::None;
            const LevelInfo* level = mStageMgr.FindLevel(header.levelName);
            if (!level) return SavedGameChoice::None;
            mCurrentStage = level->mStageNum;
            mCurrentLevel = level->mLevelNum;
            text = kOfferIntro +
                   (header.duel ? DuelLines(header) : "Level: " + level->mTitle + "\n" + ScoreLine(header));
            return SavedGameChoice::Offer;
        }
        case kAdventureMode: {
            const LevelInfo* level = GetCurrentLevelInfo();
            if (!level || level->mName != header.levelName) return SavedGameChoice::None;
            if (!offerRestart || header.shots == 0) return SavedGameChoice::Resume;
            text = kRestartIntro + ScoreLine(header) + FormatString("Balls Left: %d\n", header.ballsLeft);
            return SavedGameChoice::Offer;
        }
        default:
            return SavedGameChoice::None;
    }
}

bool GlintmoorApp::AskContinueSavedGame(bool offerRestart) {
    std::string text;
    const SavedGameChoice choice = PrepareSavedGameOffer(offerRestart, text);
    if (choice == SavedGameChoice::None) return false;
    if (choice == SavedGameChoice::Resume) {
        ResumeSavedGame(true);
        return true;
    }
    return ShowContinueDialog(text);
}

void GlintmoorApp::ResumeSavedGame(bool resume) {
    const std::string path = mCurrentPlayer ? mCurrentPlayer->GetSaveGamePath(mGameMode) : std::string();
    if (!resume) {
        // Turned down, the saved game is used up.
        if (!path.empty()) EraseFile(path);
        if (mMainMenu) mMainMenu->LaunchGameMode();
        return;
    }
    ShowBoard(false);
    // Taken, it is offered no more once the board's game ends; its file waits aside until that
    // game is saved again, so that a save that fails then loses nothing, and a run that ends
    // before (a crash) finds it to offer again. Where it cannot wait aside (its name there taken,
    // a folder that cannot be written) it waits in its own place.
    std::string error;
    mHeldSavedGame.clear();
    mHeldSavedGamePath.clear();
    if (!path.empty()) {
        const std::string aside = path + kResumedSuffix;
        mHeldSavedGamePath = path;
        mHeldSavedGame = !mProgressFiles.Exists(aside) && mProgressFiles.Rename(path, aside) ? aside : path;
    }
    if (RestoreSavedGame(mSavedGameBuffer)) return;
    // What the board read of it is not a game to keep; the file is kept as unreadable.
    if (mBoard) mBoard->saveAllowed = false;
    if (!mHeldSavedGame.empty()) {
        if (mHeldSavedGame == mHeldSavedGamePath || mProgressFiles.Rename(mHeldSavedGame, mHeldSavedGamePath))
            mProgressFiles.MoveAside(mHeldSavedGamePath, kUnreadableSuffix, error);
        mHeldSavedGame.clear();
        mHeldSavedGamePath.clear();
    }
    ShowMainMenu();
    PopUpDialog(kSaveGameErrorDialogId, true, "Save Game Error", "The save game file was corrupt.", "OK", 3);
}

void GlintmoorApp::KeepBoardGame() {
    if (!mBoard) return;
    const bool toSave = BoardHasGameToSave();
    const bool saved = toSave && mBoard->SaveGame();
    TestNote(!toSave ? "Game left: nothing to keep" : saved ? "Game left: kept" : "Game left: not kept, the save failed");
    if (mHeldSavedGame.empty()) return;
    // The game resumed is in its new save, or it ended; a save that failed gets it back.
    const bool inPlace = mHeldSavedGame == mHeldSavedGamePath;
    if (toSave && !saved) {
        if (!inPlace) mProgressFiles.Rename(mHeldSavedGame, mHeldSavedGamePath);
    } else if (!inPlace || !toSave) {
        mProgressFiles.Erase(mHeldSavedGame);
    }
    mHeldSavedGame.clear();
    mHeldSavedGamePath.clear();
}

void GlintmoorApp::RecoverResumedGame(const std::string& path) {
    if (path == mHeldSavedGamePath) return;
    // A game continued and then cut short (a crash, a kill) before its next save waits aside:
    // offered again. Beside a save of its own it is older than that save, and stays as it is.
    const std::string aside = path + kResumedSuffix;
    if (!mProgressFiles.Exists(aside) || mProgressFiles.Exists(path)) return;
    if (mProgressFiles.Rename(aside, path))
        Platform::Log::Write("A game left before its next save is offered again: " + path + "\n");
}

bool GlintmoorApp::RestoreSavedGame(const Buffer& bytes) {
    if (!mBoard || !bytes.Data()) return false;
    return mBoard->LoadSavedGame(bytes.Data(), bytes.ByteLength());
}

bool GlintmoorApp::BoardHasGameToSave() {
    return mBoard && mBoard->HasGameToSave();
}

bool GlintmoorApp::BoardHasFiredShot() {
    return mBoard && mBoard->HasFiredShot();
}

void GlintmoorApp::AbandonBoardGame() {
    // No saved game is kept when the board goes, and the level's statistics are committed.
    if (!mBoard) return;
    mBoard->saveAllowed = false;
    mBoard->CommitLevelStats();
}

void GlintmoorApp::ResetBoardChallenge() {
    if (!mBoard) return;
    mBoard->challengeLevelIndex = 0;
    mBoard->challengeLevelNumber = 0;
}

bool GlintmoorApp::ShowContinueDialog(const std::string& text) {
    KillDialogById(ContinueDialog::kDialogId);
    auto* dialog = TOVI_NEW ContinueDialog(*this, text);
    PositionDialog(dialog, std::max(kContinueDialogWidth, dialog->WidthForChoices()), false, -1);
    AddDialogWithId(ContinueDialog::kDialogId, dialog);
    dialog->SlideIn(1);
    return true;
}

void GlintmoorApp::ContinueChosen(bool resume) {
    KillDialogById(ContinueDialog::kDialogId);
    ResumeSavedGame(resume);
}

void GlintmoorApp::ContinueCancelled() {
    CloseDialog(ContinueDialog::kDialogId);
}

}  // namespace Tovi
