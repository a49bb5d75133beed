#include "tovi/online/UploadProgress.h"

#include "tovi/online/HTTPTransfer.h"

namespace Tovi {

UploadProgress::Action UploadProgress::Poll(HTTPTransfer& transfer) {
    int result = transfer.GetResult();
    switch (result) {
        case HTTPTransfer::kIdle:
        case HTTPTransfer::kPending:
            return Action::None;
        case HTTPTransfer::kDone:
        case HTTPTransfer::kAborted:
            return Action::Close;
        default:
            transfer.Reset();
            return Action::AskRetry;
    }
}

std::string UploadProgress::Tick() {
    ++mDots;
    mText = "Please Wait";
    for (int i = 0; i < mDots % 10; ++i) mText += " .";
    return mText;
}

}  // namespace Tovi
