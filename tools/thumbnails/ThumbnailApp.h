#pragma once
#include <filesystem>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"

namespace ZuboTools {

// The game itself without a window or sound, loaded as the loading screen loads it, that starts
// every shipped level on a board of its own so that the board draws the level's thumbnail as it
// does when a player first plays the level.
class ThumbnailApp : public Tovi::GlintmoorApp {
public:
    ThumbnailApp();
    ~ThumbnailApp() override;
    void FatalErrorNarrow(const std::string& text) override;

    // Reads the content's manifest, every group the game loads and its data tables; false (with
    // the reason said) when any of it failed.
    bool Load();
    // The stage levels, then the hidden levels, each into the player's folder's thumbnail folder.
    // Returns the number of thumbnails written; the levels without one are said on stderr.
    int MakeAll();

private:
    bool mFailed = false;
};

}  // namespace ZuboTools
