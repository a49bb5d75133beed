#include "tovi/online/UploadProgress.h"

#include <algorithm>

#include "tovi/online/HTTPTransfer.h"

namespace Tovi {

UploadProgress::Action UploadProgress::Poll(HTTPTransfer& transfer, uint32_t now) {
    if (mWaiting) {
        if (mStopping) return Action::Close;
        if (now - mWaitStart < mWait) return Action::None;
        mWaiting = false;
        mWait = std::min(mWait * 2, kLongestRetryWaitMs);
        return Action::Retry;
    }
    int result = transfer.GetResult();
    switch (result) {
        case HTTPTransfer::kIdle:
            return mStopping ? Action::Close : Action::None;
        case HTTPTransfer::kPending:
            return Action::None;
        case HTTPTransfer::kDone:
        case HTTPTransfer::kAborted:
            return Action::Close;
        default:
            transfer.Reset();
            return mStopping ? Action::Close : Action::AskRetry;
    }
}

void UploadProgress::RetryChosen(uint32_t now) {
    mWaiting = true;
    mWaitStart = now;
}

void UploadProgress::Stop(HTTPTransfer& transfer) {
    mStopping = true;
    transfer.Abort();
}

std::string UploadProgress::Tick() {
    ++mDots;
    mText = "Please Wait";
    for (int i = 0; i < mDots % 10; ++i) mText += " .";
    return mText;
}

}  // namespace Tovi
