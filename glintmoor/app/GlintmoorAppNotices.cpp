// What the player is told about their files: a file that could not be read and was set aside
// (kept until the player has seen it, across runs), and progress that could not be saved, each
// shown in the game once.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/screens/GlintDialog.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

void GlintmoorApp::TellPlayer(const std::string& header, const std::string& text) {
    // The computer playing by itself shows nothing; the log has it.
    if (mScreenSaverMode) return;
    mPlayerNotices.emplace_back(header, text);
}

void GlintmoorApp::TellPlayerUntilSeen(const std::string& header, const std::string& text) {
    // Kept before anything the notice is about is written (a players' list made again), so that
    // no run ends between the two without leaving it.
    mUnseenNotices.Add({header, text});
    const std::pair<std::string, std::string> notice(header, text);
    if (notice == mShownNotice || std::find(mPlayerNotices.begin(), mPlayerNotices.end(), notice) != mPlayerNotices.end())
        return;
    TellPlayer(header, text);
}

void GlintmoorApp::TellUnseenNotices() {
    // A copy: a file of them that cannot be read is set aside, and that is told too.
    const std::vector<UnseenNotices::Notice> unseen = mUnseenNotices.Load();
    for (const UnseenNotices::Notice& notice : unseen) TellPlayerUntilSeen(notice.header, notice.text);
}

void GlintmoorApp::NoteUnsavedProgress(bool atExit) {
    // A demo holds no failure of the file system: a notice shown while one is recorded could not
    // be shown as it played back, and the run would go another way. The log and the exit code
    // still say it.
    if (IsPlayingDemo() || IsRecordingDemo()) return;
    std::string reason;
    if (mUnsavedProgressTold || !Platform::SaveFailures::Outstanding(mSaveFailureMark, reason)) return;
    mUnsavedProgressTold = true;
    const std::string text = "Your progress could not be saved: " + reason;
    if (!atExit) {
        TellPlayer("Progress Not Saved", text + "\n\nThe game goes on and tries again at the next save.");
    } else if (!mScreenSaverMode) {
        MessageBoxNarrow(text, mTitle, Platform::MsgBoxFlag::IconError);
    }
}

void GlintmoorApp::CheckPlayerFolder() {
    // Where the players' files and saved games are written.
    const char* const saves = "userdata";
    const std::string folder = Platform::Paths::ForWrite(saves).string();
    std::string error;
    mPlayerFolderBlocked = !Platform::Files::CanWriteIn(saves, &error);
    if (mPlayerFolderBlocked)
        Platform::SaveFailures::Failed(folder, error);
    else
        Platform::SaveFailures::Succeeded(folder);
}

void GlintmoorApp::ShowNextPlayerNotice() {
    // Once loading has completed, so that the notice has the game's dialog look and leaves the
    // loading screen's progress in view.
    if (mPlayerNotices.empty() || !mWidgetManager || !mLoadingFinished || GetDialog(kPlayerNoticeDialog))
        return;
    const auto [header, text] = mPlayerNotices.front();
    mPlayerNotices.pop_front();
    if (!PopUpDialog(kPlayerNoticeDialog, true, header, text, "OK", 3)) return;
    mShownNotice = {header, text};
    // A game in progress waits for the player to read it.
    mNoticePausedBoard = mBoard != nullptr;
    if (mNoticePausedBoard) SetBoardPaused(true);
}

void GlintmoorApp::PlayerNoticeClosed() {
    CloseDialog(kPlayerNoticeDialog);
    // Answered: seen.
    mUnseenNotices.Seen({mShownNotice.first, mShownNotice.second});
    mShownNotice = {};
    if (!mNoticePausedBoard) return;
    mNoticePausedBoard = false;
    if (!mBoard) return;
    SetBoardPaused(false);
}

}  // namespace Tovi
