#pragma once
#include <atomic>
#include <mutex>

#include "tovi/core/ToviAppBase.h"

namespace Tovi {

class MemoryImage;

// The display of the main window. So far only what the application drives:
// initialisation state, the 3D flag, the presentation of a frame and the
// program-drawn cursor's state.
class DDInterface {
public:
    explicit DDInterface(ToviAppBase* app) : mApp(app) {}
    virtual ~DDInterface() = default;

    // Shows the current frame; false before a successful initialisation.
    virtual bool PresentFrame() { return mInitialized; }

    // The program-drawn cursor's image (none: no program-drawn cursor);
    // false when it is already the one shown. Nothing is drawn here.
    virtual bool ChangeCursorImage(MemoryImage* image) {
        std::lock_guard<std::recursive_mutex> lock(mApp->GetDisplayLock());
        if (image == mCursorImage) return false;
        mCursorImage = image;
        return true;
    }
    // Called by the cursor thread: the cursor is now at (x, y) in window
    // coordinates. While a presentation runs it only records the position,
    // which that presentation draws.
    virtual void MoveSoftCursor(int x, int y) {
        mCursorX = x;
        mCursorY = y;
        if (mInPresent) return;
        std::lock_guard<std::recursive_mutex> lock(mApp->GetDisplayLock());
        mCursorDrawnX = x;
        mCursorDrawnY = y;
    }
    // Milliseconds per refresh of the screen.
    int FramePeriod() const { return mRefreshRate > 0 ? 1000 / mRefreshRate : 0; }

    ToviAppBase* mApp;
    bool mInitialized = false;
    bool mIs3D = false;
    int mRefreshRate = 60;

    // The cursor: where it should be, and where it was last drawn. The cursor
    // thread reads and writes these beside the main thread.
    std::atomic<int> mCursorX{0}, mCursorY{0};
    std::atomic<int> mCursorDrawnX{0}, mCursorDrawnY{0};
    std::atomic<bool> mInPresent{false};
    MemoryImage* mCursorImage = nullptr;
};

} // namespace Tovi
