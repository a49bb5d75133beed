#pragma once
#include <cstdint>
#include <string>

namespace Tovi {

class HTTPTransfer;

// What the "Submitting Report" window does with the upload: polled every
// 20 ms, it ends the window when the upload is done or aborted, and asks
// the user about a retry when it failed; its text grows by a dot each second.
// A retry waits before it starts (2 s, then twice as long each time, at most
// 30 s), and once the user asked to stop (Abort, the close button, a request
// to end the program) nothing starts again.
class UploadProgress {
public:
    enum class Action {
        None,      // go on waiting
        Close,     // the upload is over: end the window
        AskRetry,  // it failed: ask whether to try again
        Retry,     // the wait before the next try is over: start it
    };
    static constexpr uint32_t kFirstRetryWaitMs = 2000;
    static constexpr uint32_t kLongestRetryWaitMs = 30000;

    // One poll of the transfer's result at time now (milliseconds). A
    // failure resets the transfer.
    Action Poll(HTTPTransfer& transfer, uint32_t now);
    // The user chose to try again: the next try is due after the wait.
    void RetryChosen(uint32_t now);
    // The user asked to stop: the transfer is aborted, and the next poll that
    // finds it stopped (or waiting for a retry) closes.
    void Stop(HTTPTransfer& transfer);
    bool Stopping() const { return mStopping; }
    // The one-second tick: the text to show.
    std::string Tick();
    const std::string& Text() const { return mText; }

private:
    int mDots = 0;
    std::string mText = "Please Wait";
    bool mStopping = false;
    bool mWaiting = false;
    uint32_t mWaitStart = 0;
    uint32_t mWait = kFirstRetryWaitMs;
};

}  // namespace Tovi
