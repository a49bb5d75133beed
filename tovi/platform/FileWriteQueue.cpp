/*
 * Hands saves from the calling threads to one worker thread per queue. Write, Finish and the
 * worker share the queued and failed saves and the two flags under mLock, and one condition
 * variable announces both new work and finished work. A separate list of the live queues has its
 * own lock, which is taken before any queue's mLock.
 */
#include "tovi/platform/FileWriteQueue.h"

#include <algorithm>
#include <vector>

namespace Tovi::Platform {

namespace {

std::mutex sQueuesLock;
std::vector<FileWriteQueue*> sQueues;

}  // namespace

FileWriteQueue::FileWriteQueue(Writer writer) : mWriter(std::move(writer)) {
    std::lock_guard<std::mutex> guard(sQueuesLock);
    sQueues.push_back(this);
}

FileWriteQueue::~FileWriteQueue() {
    {
        std::lock_guard<std::mutex> guard(sQueuesLock);
        // Leaving the list comes first, so FinishAll cannot reach a queue that is being destroyed;
        // a FinishAll already running is waited for here.
        std::erase(sQueues, this);
    }
    Finish();
    {
        std::lock_guard<std::mutex> guard(mLock);
        mStopping = true;
    }
    mChanged.notify_all();
    if (mThread.joinable()) mThread.join();
}

void FileWriteQueue::Write(std::string name, std::string bytes) {
    std::unique_lock<std::mutex> guard(mLock);
    // A failed save outdated by this one is left to it.
    std::erase_if(mFailed, [&](const Save& failed) { return failed.name == name; });
    // Failed saves go in ahead of the new one: with a failed "a", asking for "b" queues "a", then
    // "b".
    RequeueFailed(guard);
    mQueue.push_back({std::move(name), std::move(bytes)});
    StartWriting(guard);
    guard.unlock();
    mChanged.notify_all();
}

// The guard is not used; taking it shows that the caller must hold mLock.
void FileWriteQueue::RequeueFailed(std::unique_lock<std::mutex>&) {
    for (Save& failed : mFailed) mQueue.push_back(std::move(failed));
    mFailed.clear();
}

void FileWriteQueue::StartWriting(std::unique_lock<std::mutex>&) {
    // The thread starts with the first save: a run that saves nothing has none.
    if (!mQueue.empty() && !mThread.joinable()) mThread = std::thread([this] { Run(); });
}

void FileWriteQueue::Wait() {
    std::unique_lock<std::mutex> guard(mLock);
    mChanged.wait(guard, [this] { return mQueue.empty() && !mWriting; });
}

void FileWriteQueue::Finish() {
    {
        std::unique_lock<std::mutex> guard(mLock);
        RequeueFailed(guard);
        StartWriting(guard);
    }
    mChanged.notify_all();
    Wait();
}

void FileWriteQueue::FinishAll() {
    // Held through the waits, so no queue can be created or destroyed until the last one has
    // finished.
    std::lock_guard<std::mutex> guard(sQueuesLock);
    for (FileWriteQueue* queue : sQueues) queue->Finish();
}

void FileWriteQueue::Run() {
    std::unique_lock<std::mutex> guard(mLock);
    for (;;) {
        mChanged.wait(guard, [this] { return mStopping || !mQueue.empty(); });
        // Stopping alone does not end the thread: saves still queued are written first.
        if (mQueue.empty()) return;
        Save save = std::move(mQueue.front());
        mQueue.pop_front();
        // The save has already left the queue, so this flag keeps Wait from returning while it is
        // being written. The lock is dropped meanwhile to let Write queue more.
        mWriting = true;
        guard.unlock();
        const bool saved = mWriter(save.name, save.bytes);
        guard.lock();
        mWriting = false;
        // Kept for another try unless a newer save of the file is already asked for.
        const bool outdated = std::any_of(mQueue.begin(), mQueue.end(),
                                          [&](const Save& next) { return next.name == save.name; });
        if (!saved && !outdated) mFailed.push_back(std::move(save));
        mChanged.notify_all();
    }
}

}  // namespace Tovi::Platform
