/*
 * Runs the file dialog in one of two ways, depending on whether a demo is playing. Live, the base
 * dialog fills mResults, and its outcome, count and paths go through the demo stream in that
 * order. In playback the same sequence of Sync calls rebuilds mResults, so both branches must keep
 * the same order.
 */
#include "tovi/app/ToviFileDialog.h"

#include "tovi/app/ToviAppBase.h"

namespace Tovi {

bool ToviFileDialog::Show(uint32_t owner) {
    ToviAppBase* app = gToviApp;
    if (!app) return FileDialog::Show(owner);
    if (owner == 0) owner = app->mMainWindowHandle;

    bool playing = app->mPlayingDemo;
    bool result = false;
    int32_t count = 0;
    if (playing) {
        mResults.clear();
    } else {
        app->BeforePopup();
        result = FileDialog::Show(owner);
        app->AfterPopup();
        count = int32_t(mResults.size());
    }

    app->SyncDemoBool(result);
    // A cancelled dialog puts only the bool in the stream, so playback must also stop here.
    if (!result) return false;
    app->SyncDemoInt(count);
    if (!playing) {
        for (std::string& path : mResults) app->SyncDemoString(path);
        return result;
    }
    // The count comes from the demo file: the paths stop at the bound and
    // where the demo's records end.
    for (int32_t i = 0; i < count && i < kMaxDemoResults; ++i) {
        if (!app->mPlayingDemo || app->mDemoBroken || app->DemoStreamExhausted()) break;
        std::string path;
        app->SyncDemoString(path);
        if (app->mDemoBroken) break;
        mResults.push_back(path);
    }
    return result;
}

}  // namespace Tovi
