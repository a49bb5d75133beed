#pragma once
#include "glintmoor/app/AppProgressFiles.h"
#include "tovi/app/ToviApp.h"

namespace Tovi {

// The game's application object: its identity and screen, on the product
// layer (build information, signed partner properties, the online service).
class ZuboApp : public ToviApp {
public:
    ZuboApp();
    ~ZuboApp() override;

private:
    // Handed to the progress stores for the life of the application.
    AppProgressFiles mProgressFiles{*this};
};

}  // namespace Tovi
