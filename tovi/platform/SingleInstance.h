#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <string_view>
#include <vector>

namespace Tovi::Platform {

// Keeps one copy of the program running for each player's folder, so that two copies never
// write the same player's files. The first copy holds a lock on "<folder>/<name>.lock" in the
// player's folder and listens on a local socket in the runtime folder, whose path it writes into
// the lock file; a later copy finds the lock taken, reads the path there and hands its message (a
// file name to open, or "" to just bring the first copy forward) over the socket. A thread of the
// running copy waits on the socket and gathers the messages; Poll collects them and never blocks,
// nor calls the system when there are none.
class SingleInstance {
public:
    // Longest message accepted; longer ones are dropped.
    static constexpr size_t kMaxMessage = 4096;

    // lockFolder defaults to the player's folder (made when missing); socketPath to
    // "<runtime folder>/<name>-<number of the lock's folder>.sock", one for each player's folder.
    explicit SingleInstance(std::string name, std::filesystem::path lockFolder = {},
                            std::filesystem::path socketPath = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock and starts listening. False when another copy holds the
    // lock (AnotherCopyRunning), or when the lock could not be taken at all
    // (see Error).
    bool Acquire();
    bool IsRunningCopy() const { return mLockFd >= 0; }
    // The last Acquire found the lock held by another copy.
    bool AnotherCopyRunning() const { return mAnotherCopy; }
    // Gives up the lock and the socket.
    void Release();

    // Hands a message to the running copy. False when none listens.
    bool Send(std::string_view message);
    // The messages handed over since the last call, oldest first.
    std::vector<std::string> Poll();
    // Waits until a message is there to collect, at most the timeout; false
    // when none came.
    bool Wait(std::chrono::milliseconds timeout);

    // What failed last, naming the step.
    const std::string& Error() const { return mError; }

private:
    struct Pending {
        int fd;
        std::string data;
    };

    bool Listen();
    // The running copy's socket, as its lock file names it.
    std::filesystem::path RunningCopySocket() const;
    void Fail(const std::string& step);
    // The listening thread: accepts connections and reads them until each
    // message ends, sleeping in the system while nothing happens.
    void Serve();
    void Accept();
    void ReadPending();
    void ClosePending(size_t index);

    std::filesystem::path mLockPath;
    // This copy's socket, where it listens when it is the running copy.
    std::filesystem::path mSocketPath;
    bool mAnotherCopy = false;
    int mLockFd = -1;
    int mListenFd = -1;
    int mStopFd = -1;  // written to end the listening thread
    std::thread mListener;
    std::vector<Pending> mPending;  // the listening thread's own
    std::mutex mMutex;
    std::condition_variable mArrived;
    std::vector<std::string> mMessages;  // under mMutex
    std::atomic<bool> mHasMessages{false};
    std::string mError;
};

}  // namespace Tovi::Platform
