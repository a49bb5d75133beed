#include "tovi/graphics/BlitBlockMaker.h"

#include <utility>

namespace Tovi {

BlitBlockMaker::~BlitBlockMaker() {
    Clear();
    Join();
}

void BlitBlockMaker::Ask(size_t nativeCount, size_t runCount) {
    std::unique_lock<std::mutex> guard(mLock);
    mOrders.push_back({nativeCount, runCount, false, {}});
    if (mRunning) return;
    // The thread that ran before has ended or is ending: it is joined before the next starts.
    guard.unlock();
    Join();
    guard.lock();
    if (mRunning) return;
    mRunning = true;
    mThread = std::thread(&BlitBlockMaker::Run, this);
}

bool BlitBlockMaker::TakeNext(MemoryImage::BlitBlocks& blocks) {
    std::lock_guard<std::mutex> guard(mLock);
    if (mOrders.empty() || !mOrders.front().made) return false;
    blocks = std::move(mOrders.front().blocks);
    mOrders.pop_front();
    return true;
}

size_t BlitBlockMaker::Waiting() {
    std::lock_guard<std::mutex> guard(mLock);
    return mOrders.size();
}

void BlitBlockMaker::Clear() {
    std::unique_lock<std::mutex> guard(mLock);
    mIdle.wait(guard, [this] { return !mMaking; });
    mOrders.clear();
}

void BlitBlockMaker::Run() {
    std::unique_lock<std::mutex> guard(mLock);
    for (;;) {
        Order* next = nullptr;
        for (Order& order : mOrders)
            if (!order.made) {
                next = &order;
                break;
            }
        if (!next) break;
        const size_t nativeCount = next->nativeCount, runCount = next->runCount;
        mMaking = true;
        guard.unlock();
        MemoryImage::BlitBlocks blocks = MemoryImage::BlitBlocks::Make(nativeCount, runCount);
        guard.lock();
        // Orders are only taken from the front once made, and cleared only while none is in the
        // making: the one found is still there.
        next->blocks = std::move(blocks);
        next->made = true;
        mMaking = false;
        mIdle.notify_all();
    }
    mRunning = false;
}

void BlitBlockMaker::Join() {
    if (mThread.joinable()) mThread.join();
}

}  // namespace Tovi
