#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

// Makes the memory of pictures' blit tables (MemoryImage::BlitBlocks) on a thread of its own, in
// the order asked, so the thread that fills them does not wait on the first touch of their pages.
// The thread runs while there is something to make and ends when there is not.
class BlitBlockMaker {
public:
    BlitBlockMaker() = default;
    BlitBlockMaker(const BlitBlockMaker&) = delete;
    BlitBlockMaker& operator=(const BlitBlockMaker&) = delete;
    // Waits for the blocks in the making; what was not taken is freed.
    ~BlitBlockMaker();

    // Asks for the blocks of one picture (MemoryImage::NativeAlphaCount, RunCount).
    void Ask(size_t nativeCount, size_t runCount);
    // The blocks asked for first and not yet taken, once made; false while they are still being
    // made or when none are asked for.
    bool TakeNext(MemoryImage::BlitBlocks& blocks);
    // Blocks asked for and not yet taken.
    size_t Waiting();
    // Forgets everything asked for (waits for the blocks in the making).
    void Clear();

private:
    struct Order {
        size_t nativeCount, runCount;
        bool made = false;
        MemoryImage::BlitBlocks blocks;
    };
    void Run();
    void Join();

    std::mutex mLock;
    std::condition_variable mIdle;
    // In the order asked; the thread makes the first not yet made.
    std::deque<Order> mOrders;
    bool mRunning = false;
    bool mMaking = false;
    std::thread mThread;
};

}  // namespace Tovi
