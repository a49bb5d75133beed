#pragma once
#include <memory>
#include <string>

#include "glintmoor/app/AppProgressFiles.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "tovi/app/ToviApp.h"

namespace Tovi {

// The game's application object: its identity and screen, on the product
// layer (build information, signed partner properties, the online service).
class GlintmoorApp : public ToviApp {
public:
    // The resource groups that the loading thread loads, in this order.
    static constexpr const char* kLoadingGroups[] = {"LoadingThread", "Game",      "MainMenu", "LevelSelect",
                                                     "Help",          "Interface", "IP",       "Dialog",
                                                     "Character",     "LuckySpin"};
    static constexpr int kSongCount = 11;

    GlintmoorApp();
    ~GlintmoorApp() override;

    // Starts the framework, then reads the content manifest and loads the
    // groups the loading screen needs; content that cannot be read is a
    // fatal error: its message is shown and the program ends non-zero.
    void Init() override;
    void LoadingThreadBody() override;

    // The images prepared for the play field at the end of loading.
    PlayFieldImages& GetPlayFieldImages() { return mPlayFieldImages; }

protected:
    // Loads one group step by step and extracts its ids; false on an error
    // (shown) or when shut-down was asked for (nothing shown).
    bool LoadGroupStepwise(const std::string& group);
    // Makes the play field's brick, peg and glow images from the loaded ones.
    virtual void PreparePlayFieldImages();

    int mMaxStage = 1;
    int mMaxLevel = 5;
    std::string mPendingReplayFile;

private:
    // Handed to the progress stores for the life of the application.
    AppProgressFiles mProgressFiles{*this};
    PlayFieldImages mPlayFieldImages;
};

}  // namespace Tovi
