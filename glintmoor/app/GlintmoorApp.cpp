#include "glintmoor/app/GlintmoorApp.h"

#include <filesystem>

#include "glintmoor/app/PlayFieldImageMaker.h"
#include "glintmoor/app/ResourceIds.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/ResourceManager.h"

namespace Tovi {

namespace {

const char* const kManifest = "properties/resources.xml";

// Track 0 is the title tune; the rest are the play music.
std::string SongPath(int track) {
    if (track == 0) return "music/odetojoy.ogg";
    return "music/" + std::to_string(track) + ".mp3";
}

}  // namespace

GlintmoorApp::GlintmoorApp() {
    mCompanyName = "Ombrix";
    mProductName = "Zubo";
    mTitle = "Zubo";
    mRegistryKey = "Ombrix\\Zubo";
    mWidth = 800;
    mHeight = 600;
    mAuto3D = true;
    SetProgressFiles(&mProgressFiles);
}

GlintmoorApp::~GlintmoorApp() {
    SetProgressFiles(nullptr);
}

void GlintmoorApp::Init() {
    ToviApp::Init();
    if (mQuit || mShutdownRequested || !mResourceManager) return;
    RegisterResourceIds();
    // Without the content, its manifest and the first two groups there is nothing to show.
    std::filesystem::path content = Platform::Paths::ContentDir();
    if (!Platform::Files::IsDirectory(content.string())) {
        FatalErrorNarrow("The game's content folder was not found: " + content.string() +
                         " (set ZUBO_CONTENT_DIR to the folder that holds properties/resources.xml)");
        Exit(kExitFatal);
    }
    if (!mResourceManager->LoadManifest(kManifest)) ShowResourceError(true);
    for (const char* group : {"Init", "Load"}) {
        if (!mResourceManager->LoadGroup(group) || !ExtractResourcesByName(*mResourceManager, group))
            ShowResourceError(true);
    }
    if (mMusicInterface) {
        for (int track = 0; track < kSongCount; ++track) mMusicInterface->LoadSong(track, SongPath(track));
    }
}

bool GlintmoorApp::LoadGroupStepwise(const std::string& group) {
    ResourceManager& manager = *mResourceManager;
    manager.BeginGroupLoad(group);
    while (manager.LoadNextResource()) {
        ++mLoadingDone;
        if (mShutdownRequested || mQuit) return false;
    }
    if (mShutdownRequested || mQuit) return false;
    if (manager.HasError() || !ExtractResourcesByName(manager, group)) {
        // Shown by the main thread at its next turn.
        ShowResourceError(false);
        mShutdownRequested = true;
        return false;
    }
    return true;
}

void GlintmoorApp::LoadingThreadBody() {
    if (!mResourceManager) return;
    int total = 0;
    for (const char* group : kLoadingGroups) total += mResourceManager->CountGroupResources(group);
    mLoadingTotal = total;
    for (const char* group : kLoadingGroups) {
        if (!LoadGroupStepwise(group)) return;
    }
    PreparePlayFieldImages();
}

void GlintmoorApp::PreparePlayFieldImages() {
    PlayFieldImageMaker maker(*mResourceManager, mPlayFieldImages);
    maker.CutBrickImages();
    maker.MakePegImages();
    maker.MakeGlowImages();
}

}  // namespace Tovi
