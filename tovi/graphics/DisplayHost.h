#pragma once
#include <string>

#include "tovi/graphics/DisplayConfig.h"

namespace Tovi {

class DemoSync;
class ImageRegistry;

// What the display asks of the application that owns it.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;
    // The images shown on the display; its lock is the display lock.
    virtual ImageRegistry* GetImageRegistry() = 0;
    // Read at each initialisation of the display.
    virtual DisplayConfig GetDisplayConfig() const = 0;
    // The demo that the 3D hardware test's outcome passes through.
    virtual DemoSync* GetDemoSync() = 0;
    // Full-screen frames may flip pages (nothing shown over the window).
    virtual bool CanFlipPages() const = 0;
    virtual bool IsWindowMinimized() const = 0;
    // The 3D hardware test ran afresh (no stored result held).
    virtual void On3DTestFinished() = 0;
    // The monitor's refresh rate could not be trusted.
    virtual void OnVSyncUnreliable() = 0;
    // A 3D frame could not be drawn.
    virtual void On3DFrameFailed() = 0;
    // Keeps a text of the display under the application's settings key.
    virtual void WriteDisplaySetting(const std::string& name, const std::string& text) = 0;
};

}  // namespace Tovi
