#pragma once
#include <string>

namespace Tovi {

// Values that outside sources give (a clipboard, a hardware test) pass through
// the demo: recording stores them, playback hands back the stored ones.
class DemoSync {
public:
    virtual ~DemoSync() = default;
    virtual bool IsPlayingDemo() const = 0;
    virtual void SyncDemoBool(bool& value) = 0;
    virtual void SyncDemoString(std::string& value) = 0;
};

}  // namespace Tovi
