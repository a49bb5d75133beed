#pragma once
#include "glintmoor/app/AppProgressFiles.h"
#include "tovi/core/ToviAppBase.h"

namespace Tovi {

// The game's application object: its identity and screen.
class ZuboApp : public ToviAppBase {
public:
    ZuboApp();
    ~ZuboApp() override;

private:
    // Handed to the progress stores for the life of the application.
    AppProgressFiles mProgressFiles{*this};
};

}  // namespace Tovi
