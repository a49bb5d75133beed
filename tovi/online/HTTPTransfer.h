#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace Tovi {

// One HTTP request at a time on a worker thread of its own: a GET of a URL
// (HTTP/1.0) or a ready-made request sent to a host, over http or https. The
// owner polls the result code and, once it is done, the body. While a demo is
// recorded every change of the result is stored with the body; while one
// plays back nothing connects and the results come from the recording.
//
// The worker and the owner share the result and the flags as atomics and the
// texts under a lock. Answers are outside input: their size is limited, a
// transfer that moves no byte for the idle time ends with a failure, and so
// does one that outlasts the deadline (a server that trickles its answer).
class HTTPTransfer {
public:
    enum Result : int {
        kDone = 0,
        kIdle = 1,
        kPending = 2,
        kNotFound = 3,
        kBadStatus = 4,
        kAborted = 5,
        kSocketError = 6,  // also: an answer that broke off, was malformed or too slow
        kResolveFailed = 7,
        kConnectFailed = 8,
        kSendFailed = 9,
        kTooLarge = 10,  // the stated length or the body passed the limit (SetMaxBody); cut off there
    };

    struct UrlParts {
        std::string scheme, host, path = "/";
        int port = 80;
    };

    HTTPTransfer();
    ~HTTPTransfer();
    HTTPTransfer(const HTTPTransfer&) = delete;
    HTTPTransfer& operator=(const HTTPTransfer&) = delete;

    void Get(const std::string& url);
    // Fetches relative against base (JoinUrl) and remembers both.
    void GetRelative(const std::string& base, const std::string& relative);
    // Connects to host ("name", "name:port" or a URL) and sends request as it is.
    void SendRaw(const std::string& host, const std::string& request);

    int GetResult();
    // The body; empty while the request runs.
    std::string GetContent();
    // Asks the worker to stop; it ends with kAborted within about 100 ms.
    void Abort();
    // Stops a running request, waits for it and makes the transfer idle.
    void Reset();
    // Waits while the request runs.
    void WaitForDone();

    int32_t Id() const { return mId; }
    std::string Url() const;
    std::string RelativeUrl() const;
    int64_t ContentLength() const { return mContentLength; }
    // Once the request has ended: what its connection took in of the server (read or not, headers
    // included), and whether it was closed with bytes still coming, so that up to its receive
    // buffer more may have come. Nothing while a demo plays back.
    uint64_t TakenIn() const { return mTakenIn; }
    bool LeftUnread() const { return mLeftUnread; }

    // Limits for answers (for tests and callers that expect small answers).
    void SetMaxBody(size_t bytes) { mMaxBody = bytes; }
    void SetIdleTimeout(uint32_t milliseconds) { mIdleTimeout = milliseconds; }
    void SetDeadline(uint32_t milliseconds) { mDeadline = milliseconds; }
    // The connections' receive buffer (HttpExchange::Limits), 0 for the system's own.
    void SetReceiveBuffer(int bytes) { mReceiveBuffer = bytes; }
    // How much of an error answer's body is read (and dropped) before it is given up: 0 stops at
    // its status line. An error answer read to its end leaves its connection with nothing coming.
    void SetMaxErrorBody(size_t bytes) { mMaxErrorBody = bytes; }

    static UrlParts ParseUrl(const std::string& url);
    static std::string JoinUrl(const std::string& base, const std::string& relative);

private:
    void StartGet(const std::string& url);
    // Stops what runs, takes a new id and makes the transfer pending for url.
    void Prepare(const std::string& url);
    void StartThread();
    void Run();
    void SetResult(int code);
    void SyncWithDemo();
    void JoinWorker();

    static std::atomic<int32_t> sNextId;

    int32_t mId;
    mutable std::mutex mLock;  // the texts below
    std::string mRequest, mBaseUrl, mRelativeUrl, mUrl, mContent;
    bool mRaw = false;  // mRequest is a ready-made request (SendRaw)
    UrlParts mParts;
    std::atomic<int64_t> mContentLength{0};
    std::atomic<uint64_t> mTakenIn{0};
    std::atomic<bool> mLeftUnread{false};
    std::atomic<bool> mBusy{false}, mThreadRunning{false}, mStop{false}, mAborted{false};
    std::atomic<int> mResult{kIdle};
    int mRecordedResult = kIdle;
    size_t mMaxBody = 16u << 20;
    size_t mMaxErrorBody = 0;
    uint32_t mIdleTimeout = 30000;
    uint32_t mDeadline = 300000;
    int mReceiveBuffer = 0;
    std::thread mWorker;
};

}  // namespace Tovi
