/*
 * Runs the game's own loading and boards without a window, and then checks on disk that each
 * level's picture was really written. Load comes first and brings in the resources and data;
 * MakeAll then walks the stages and the hidden levels. Both share mFailed, which is set at the
 * first failure and never cleared, so a single bad level or load error fails the whole run.
 */
#include "tools/thumbnails/ThumbnailApp.h"

#include <cstdio>
#include <filesystem>
#include <iterator>

#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/WidgetManager.h"

namespace ZuboTools {

using Tovi::Board;

ThumbnailApp::ThumbnailApp() {
    mRegistryKey = "Ombrix\\ZuboThumbnails";
    // Silent: no window handle and no sound device.
    mSoundManager = new Tovi::DSoundManager(0, false, nullptr);
}

ThumbnailApp::~ThumbnailApp() {
    // This body runs before the base class's destructor, while the widget manager it needs still
    // exists.
    CloseAllScreens(true);
    mCurrentPlayer = nullptr;
    for (int i = 0; i < 10; ++i) mWidgetManager->RunUpdate();
    ProcessDeferredDeletes();
}

// Returns to its caller instead of ending the program, so loading carries on after an error and
// Load reports the failure at its end through mFailed.
void ThumbnailApp::FatalErrorNarrow(const std::string& text) {
    std::fprintf(stderr, "thumbnails: %s\n", text.c_str());
    mFailed = true;
}

bool ThumbnailApp::Load() {
    if (!mResourceManager->LoadManifest("properties/resources.xml") || !mResourceManager->LoadGroup("Init") ||
        !Tovi::ExtractResourcesByName(*mResourceManager, "Init")) {
        std::fprintf(stderr, "thumbnails: %s\n", mResourceManager->ErrorText().c_str());
        return false;
    }
    // Called directly on this thread, so the loading is over when it returns; a failure shows only
    // in mShutdownRequested.
    LoadingThreadBody();
    if (mShutdownRequested) {
        std::fprintf(stderr, "thumbnails: %s\n", mResourceManager->ErrorText().c_str());
        return false;
    }
    mLoadingFinished = true;
    LoadDataFiles();
    return !mFailed;
}

// One missing picture turns the result into -1 however many were made: with 60 written and 1
// missing, main gets -1 and copies nothing to OUT.
int ThumbnailApp::MakeAll() {
    int made = 0;
    const auto written = [&](const std::string& name) {
        // The player's folder only: the content may hold thumbnails of an earlier build.
        if (std::filesystem::exists(Tovi::Platform::Paths::UserDir() / Board::ThumbnailPathFor(name))) {
            ++made;
        } else {
            std::fprintf(stderr, "thumbnails: no thumbnail for %s\n", name.c_str());
            mFailed = true;
        }
    };
    for (int s = 0; s < mStageMgr.GetStageCount(); ++s) {
        Tovi::StageInfo* stage = mStageMgr.GetStage(s);
        for (int l = 0; stage && l < stage->GetLevelCount(); ++l) {
            // Quick play: the level alone, without the adventure's dialogs.
            SetGameMode(2);
            MakeLevelThumbnail(s, l);
            written(stage->GetLevel(l)->mName);
        }
    }
    // The hidden levels, as their typed codes start them in quick play.
    for (int i = 0; i < int(std::size(Board::kHiddenLevelNames)); ++i) {
        SetGameMode(2);
        DrawThumbnailOnBoard([i](Board& board) {
            board.gameMode = 2;
            board.LoadHiddenLevel(Board::kHiddenLevelNames[i], i);
        });
        written(Board::kHiddenLevelNames[i]);
    }
    return mFailed ? -1 : made;
}

}  // namespace ZuboTools
