#pragma once

namespace Tovi {

class ToviAppBase;

// The display of the main window. So far only what the application drives:
// initialisation state, the 3D flag and the presentation of a frame.
class DDInterface {
public:
    explicit DDInterface(ToviAppBase* app) : mApp(app) {}
    virtual ~DDInterface() = default;

    // Shows the current frame; false before a successful initialisation.
    virtual bool PresentFrame() { return mInitialized; }

    ToviAppBase* mApp;
    bool mInitialized = false;
    bool mIs3D = false;
    int mRefreshRate = 60;
};

} // namespace Tovi
