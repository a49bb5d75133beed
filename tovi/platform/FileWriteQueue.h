#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace Tovi::Platform {

// Whole-file saves made on a thread of their own, so that the thread asking for them does not
// wait for the disk. The saves are made one after another in the order asked for, so a later save
// of a file always lands after an earlier one. The writer given makes each save (the safe write:
// a temporary file renamed over the target, so no file is ever left half-written) and notes its
// failure itself; a save that failed is made again before the next save asked for, or in Finish,
// unless a newer save of the same file is already asked for.
class FileWriteQueue {
public:
    using Writer = std::function<bool(const std::string& name, const std::string& bytes)>;

    explicit FileWriteQueue(Writer writer);
    // Finishes every save asked for.
    ~FileWriteQueue();
    FileWriteQueue(const FileWriteQueue&) = delete;
    FileWriteQueue& operator=(const FileWriteQueue&) = delete;

    // Asks for name to be saved with bytes.
    void Write(std::string name, std::string bytes);
    // Returns once every save asked for has been made (a failed one is not tried again).
    void Wait();
    // Tries the failed saves once more and waits for every save.
    void Finish();
    // Finish for every queue there is: a program ending without its destructors (an exit on a
    // fatal error) loses no save asked for.
    static void FinishAll();

private:
    struct Save {
        std::string name, bytes;
    };
    void Run();
    // The failed saves not outdated by a save asked for, back in the queue in their order.
    void RequeueFailed(std::unique_lock<std::mutex>&);
    // Starts the thread when there is something to save and it has not started yet.
    void StartWriting(std::unique_lock<std::mutex>&);

    Writer mWriter;
    std::mutex mLock;
    std::condition_variable mChanged;
    std::deque<Save> mQueue;
    std::deque<Save> mFailed;
    bool mWriting = false;
    bool mStopping = false;
    std::thread mThread;
};

}  // namespace Tovi::Platform
