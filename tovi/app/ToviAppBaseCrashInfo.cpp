#include "tovi/app/ToviAppBase.h"

#include "tovi/core/TextUtil.h"
#include "tovi/platform/Clock.h"

// The framework's lines of a crash report.
namespace Tovi {

std::string ToviAppBase::GetCrashInfoText() {
    uint32_t elapsed = Platform::TickCount() - mLoadingTimeBase;
    std::string text = "Product: " + mProductName + "\r\n";
    text += "Version: " + mProductVersion + "\r\n";
    text += FormatString("Time Loaded: %02d:%02d:%02d\r\n", int(elapsed / 3600000), int(elapsed / 60000 % 60),
                         int(elapsed / 1000 % 60));
    text += std::string("Fullscreen: ") + (mWindowed ? "No" : "Yes") + "\r\n";
    text += FormatString("Primary ThreadId: %X\r\n", mMainThreadNumber);
    return text;
}

}  // namespace Tovi
