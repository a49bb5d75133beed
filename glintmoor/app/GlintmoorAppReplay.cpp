// Replays in the application: the message when one cannot be played, a replay file handed over
// on the command line or by a second copy, the replay file dialog and the replay browser.
#include <chrono>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

void GlintmoorApp::ShowReplayLoadError() {
    ShowReplayFileError(std::string());
}

void GlintmoorApp::ShowReplayFileError(const std::string& reason) {
    std::string text = "There was an error loading the replay.";
    if (!reason.empty()) text += "\n\n" + reason + ".";
    PopUpDialog(kReplayLoadErrorDialog, true, "Replay Load Error", text, "OK", 3);
}

bool GlintmoorApp::ReplayReadFinished() {
    if (!mReplayRead.valid() || mReplayReadPath != mPendingReplayFile) {
        mReplayReadPath = mPendingReplayFile;
        mReplayRead = std::async(std::launch::async, [path = mReplayReadPath] {
            ReplayRead result;
            std::string bytes;
            result.read =
                Platform::Files::ReadFile(path, bytes, false, ReplayFile::kMaxFileSize, &result.error) &&
                ReplayFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), result.shots);
            return result;
        });
    }
    return mReplayRead.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void GlintmoorApp::ResumeBoardAfterNotice() {
    if (!mBoard) return;
    mBoard->SetPaused(false);
    // While replay files are viewed, a file that could not be played leads back to the list.
    if (mBoard->replayFileView) mBoard->OpenReplayFileDialog(false, -1, false);
}

bool GlintmoorApp::HandedReplayOnView() {
    return mBoard && mBoard->mVisible && mGameMode == kReplayMode && mBoard->replayFromCommandLine &&
           !GetDialog(kReplayFileDialog);
}

void GlintmoorApp::PlayPendingReplay() {
    if (mPendingReplayFile.empty()) {
        if (mHandedReplays.empty() || HandedReplayOnView()) return;
        mPendingReplayFile = mHandedReplays.front();
        mHandedReplays.pop_front();
    }
    // Read ahead, the file holds nothing up: the next update after its read plays it.
    const bool inDemo = IsPlayingDemo() || IsRecordingDemo();
    mReplayWaitsForRead = !inDemo && !ReplayReadFinished();
    if (mReplayWaitsForRead || !mCurrentPlayer || !mLoadingFinished || mHelpScreen) return;
    // The replay file dialog makes way for it; any other dialog waits for the player.
    if (GetDialogCount() > 0) {
        if (GetDialogCount() != 1 || !GetDialog(kReplayFileDialog)) return;
        KillDialogById(kReplayFileDialog);
        SetBoardPaused(false);
    }
    if (!mMainMenu && !mLoadingScreen && !mBoard && !mLevelScreen && !mTrophyScreen) return;
    if (!mWidgetManager) return;
    const std::string path = mPendingReplayFile;
    mPendingReplayFile.clear();
    if (!mBoard) {
        if (mCurrentPlayer) SetColourBlindMode(mCurrentPlayer->mColorblindMode);
        mGameMode = kReplayMode;
        mBoard = new Board(this);
        mBoard->SetBounds(0, 0, mWidth, mHeight);
        mWidgetManager->AttachChild(mBoard);
        mBoard->StartLevel();
    } else if (mGameMode != kReplayMode) {
        KeepBoardGame();
        mGameMode = kReplayMode;
        mBoard->StartLevel();
    }
    Board& board = *mBoard;
    board.mVisible = true;
    mWidgetManager->GiveFocus(mBoard);
    board.replayFileView = true;
    board.replayFromCommandLine = true;
    std::string error;
    bool loaded = false;
    if (inDemo) {
        loaded = board.LoadReplayFile(path, &error);
    } else {
        ReplayRead read = mReplayRead.get();
        error = read.error;
        board.ClearReplayRing(true);
        board.replayRing = std::move(read.shots);
        loaded = read.read;
    }
    if (!loaded || board.replayRing.empty()) {
        Platform::Log::Write("The replay could not be read: " + (error.empty() ? path : error) + "\n");
        ShowMainMenu();
        ShowReplayFileError(error);
        return;
    }
    mImageMgr.Clear();
    if (board.replayDialog->mParent) board.replayDialog->mParent->DetachChild(board.replayDialog);
    board.replayDialog->SetBrowseMode(true, board.replayRing.size() > 1, true);
    board.PlayReplay(0, false);
    board.replayDialog->shotIndex = 0;
    CloseAllScreens(false);
}

void GlintmoorApp::OpenReplayFileDialog(Board* board, bool saveMode, int selection, bool askSaveAll) {
    if (!board) return;
    KillDialogById(kReplayFileDialog);
    auto* dialog = TOVI_NEW ReplayFileDialog(*this, board, saveMode, selection, askSaveAll);
    // Placed like the board's other dialogs, at the default top.
    PositionDialog(dialog, M(400), false, -1);
    AddDialogWithId(kReplayFileDialog, dialog);
    dialog->SlideIn(1);
}

void GlintmoorApp::ReplayFileDialogAnswered(int dialogId, int buttonId) {
    auto* files = dynamic_cast<ReplayFileDialog*>(GetDialog(kReplayFileDialog));
    if (files)
        files->OnDialogButtonRelease(dialogId, buttonId);
    else
        CloseDialog(dialogId);
}

void GlintmoorApp::ShowReplayBrowser() {
    if (!mWidgetManager) return;
    if (mCurrentPlayer) SetColourBlindMode(mCurrentPlayer->mColorblindMode);
    if (mBoard) {
        RemoveScreen(mBoard);
        mBoard = nullptr;
    }
    mGameMode = kReplayMode;
    // The board waits hidden behind the main menu until a replay is chosen.
    mBoard = new Board(this);
    mBoard->SetBounds(0, 0, mWidth, mHeight);
    mBoard->mVisible = false;
    mWidgetManager->AttachChild(mBoard);
    mBoard->StartLevel();
    // The hidden board's level start changed the song: the main menu keeps its own.
    PlayMusic(2, true);
    mBoard->OpenReplayFileDialog(false, -1, false);
}

void GlintmoorApp::ShowReplayBoard() {
    if (!mBoard || !mWidgetManager) return;
    SlideOut(mMainMenu, 1, true);
    CloseAllScreens(false);
    mBoard->mVisible = true;
    mWidgetManager->GiveFocus(mBoard);
    SlideIn(mBoard);
}

}  // namespace Tovi
