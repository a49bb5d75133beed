#pragma once
#include <string>

namespace Tovi {

class HTTPTransfer;

// What the "Submitting Report" window does with the upload: polled every
// 20 ms, it ends the window when the upload is done or aborted, and asks
// the user about a retry when it failed; its text grows by a dot each second.
class UploadProgress {
public:
    enum class Action { None, Close, AskRetry };

    // One poll of the transfer's result. A failure resets the transfer.
    Action Poll(HTTPTransfer& transfer);
    // The one-second tick: the text to show.
    std::string Tick();
    const std::string& Text() const { return mText; }

private:
    int mDots = 0;
    std::string mText = "Please Wait";
};

}  // namespace Tovi
