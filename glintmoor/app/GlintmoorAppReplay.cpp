// Replays in the application: the message when one cannot be played, a replay file handed over
// on the command line or by a second copy, and saving the instant replay to a file.
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "tovi/platform/Log.h"

namespace Tovi {

namespace {

constexpr int kReplayFileDialog = 25;

}  // namespace

void GlintmoorApp::ShowReplayLoadError() {
    PopUpDialog(kReplayLoadErrorDialog, true, "Replay Load Error", "There was an error loading the replay.",
                "Ok", 3);
}

void GlintmoorApp::PlayPendingReplay() {
    if (mPendingReplayFile.empty() || !mCurrentPlayer || !mLoadingFinished || mHelpScreen) return;
    const bool fileDialogShown = GetDialog(kReplayFileDialog) != nullptr;
    if (GetDialogCount() > (fileDialogShown ? 1 : 0)) return;
    if (fileDialogShown) KillDialogById(kReplayFileDialog);
    const std::string path = mPendingReplayFile;
    mPendingReplayFile.clear();
    if (mBoard && mBoard->HasGameToSave()) mBoard->SaveGame();
    mGameMode = 5;
    ShowBoard(false);
    if (!mBoard) return;
    Board& board = *mBoard;
    board.gameMode = 5;
    board.replayFileView = true;
    board.replayFromCommandLine = true;
    if (!board.LoadReplayFile(path) || board.replayRing.empty()) {
        Platform::Log::Write("The replay could not be read: " + path + "\n");
        ShowMainMenu();
        ShowReplayLoadError();
        return;
    }
    board.replayDialog->SetBrowseMode(true, board.replayRing.size() > 1, true);
    board.PlayReplay(0, false);
    board.replayDialog->shotIndex = 0;
}

void GlintmoorApp::OpenReplayFileDialog(Board* board, bool saveMode, int selection, bool) {
    // Until the replay file dialog comes, saving writes the next numbered replay at once and
    // showing offers nothing; the board goes on either way.
    if (saveMode && board && !board->replayRing.empty()) {
        const std::string name =
            ReplayFile::NextReplayName(GetProgressFiles().List(std::string(ReplayFile::kFolder) + "/*.zubo"));
        const std::vector<uint8_t> bytes = ReplayFile::Write(board->replayRing, selection);
        if (!GetProgressFiles().Write(ReplayFile::PathFor(name), std::string(bytes.begin(), bytes.end())))
            PopUpDialog(28, true, "File Error", "Unable to open replay file.", "Ok", 3);
    }
    if (board) board->SetPaused(false);
}

}  // namespace Tovi
