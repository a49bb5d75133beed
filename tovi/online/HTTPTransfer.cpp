#include "tovi/online/HTTPTransfer.h"

#include <cstdlib>

#include "tovi/core/TextUtil.h"
#include "tovi/online/CrashReporter.h"
#include "tovi/online/HttpAnswer.h"
#include "tovi/online/OnlineHost.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/HttpExchange.h"

namespace Tovi {

std::atomic<int32_t> HTTPTransfer::sNextId{1};

HTTPTransfer::HTTPTransfer() : mId(sNextId++) {}

HTTPTransfer::~HTTPTransfer() {
    Abort();
    JoinWorker();
}

void HTTPTransfer::JoinWorker() {
    if (mWorker.joinable()) mWorker.join();
    mThreadRunning = false;
}

std::string HTTPTransfer::Url() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mUrl;
}
std::string HTTPTransfer::RelativeUrl() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mRelativeUrl;
}

HTTPTransfer::UrlParts HTTPTransfer::ParseUrl(const std::string& url) {
    UrlParts parts;
    size_t start = 0;
    size_t slashes = url.find("//");
    if (slashes != std::string::npos) {
        parts.scheme = url.substr(0, slashes > 0 ? slashes - 1 : 0);
        start = slashes + 2;
    }
    size_t slash = url.find('/', start);
    if (slash == std::string::npos) {
        parts.host = url.substr(start);
    } else {
        parts.host = url.substr(start, slash - start);
        parts.path = url.substr(slash);
    }
    if (ToLowerCase(parts.scheme) == "https") parts.port = 443;
    size_t colon = parts.host.find(':');
    if (colon != std::string::npos) {
        parts.port = std::atoi(parts.host.c_str() + colon + 1);
        parts.host.resize(colon);
    }
    return parts;
}

std::string HTTPTransfer::JoinUrl(const std::string& base, const std::string& relative) {
    if (relative.compare(0, 7, "http://") == 0 || relative.compare(0, 8, "https://") == 0) return relative;
    // Where the host begins: after the scheme's "//" (index 7 for "http://").
    size_t slashes = base.find("//");
    size_t host = slashes == std::string::npos ? 0 : slashes + 2;
    if (!relative.empty() && relative[0] == '/') {
        size_t cut = base.size() > host ? base.find('/', host) : std::string::npos;
        return (cut == std::string::npos ? base : base.substr(0, cut)) + relative;
    }
    size_t last = base.rfind('/');
    if (last == std::string::npos || last < host) return base + "/" + relative;
    return base.substr(0, last + 1) + relative;
}

void HTTPTransfer::Get(const std::string& url) {
    {
        std::lock_guard<std::mutex> hold(mLock);
        mBaseUrl.clear();
        mRelativeUrl = url;
    }
    StartGet(url);
}

void HTTPTransfer::GetRelative(const std::string& base, const std::string& relative) {
    {
        std::lock_guard<std::mutex> hold(mLock);
        mBaseUrl = base;
        mRelativeUrl = relative;
    }
    StartGet(JoinUrl(base, relative));
}

void HTTPTransfer::SendRaw(const std::string& host, const std::string& request) {
    Prepare(host);
    {
        std::lock_guard<std::mutex> hold(mLock);
        mBaseUrl.clear();
        mRelativeUrl.clear();
        mRequest = request;
        mRaw = true;
    }
    StartThread();
}

void HTTPTransfer::StartGet(const std::string& url) {
    Prepare(url);
    {
        std::lock_guard<std::mutex> hold(mLock);
        mRaw = false;
        mRequest = "GET " + mParts.path +
                   " HTTP/1.0\r\nUser-Agent: Mozilla/4.0 (compatible; ombrix)\r\nHost: " + mParts.host +
                   "\r\nConnection: close\r\n\r\n";
    }
    StartThread();
}

void HTTPTransfer::Prepare(const std::string& url) {
    // Every request takes two ids, one in Reset and one here, so that a
    // recorded run and its playback hand out the same ones.
    Reset();
    mId = sNextId++;
    std::lock_guard<std::mutex> hold(mLock);
    mUrl = url;
    mParts = ParseUrl(url);
    mContent.clear();
    mContentLength = 0;
    mTakenIn = 0;
    mLeftUnread = false;
    mStop = false;
    mAborted = false;
    mResult = kPending;
}

void HTTPTransfer::StartThread() {
    mBusy = true;
    OnlineHost* host = OnlineHost::Get();
    if (host && host->IsPlayingDemo()) return;  // the result comes from the recording
    // http and https only: another scheme is never sent as if it were one of them.
    std::string scheme = ToLowerCase(mParts.scheme);
    if (!scheme.empty() && scheme != "http" && scheme != "https") {
        SetResult(kConnectFailed);
        mBusy = false;
        return;
    }
    mThreadRunning = true;
    mWorker = std::thread([this] { Run(); });
}

int HTTPTransfer::GetResult() {
    SyncWithDemo();
    return mResult;
}

std::string HTTPTransfer::GetContent() {
    if (mResult == kPending) return std::string();
    SyncWithDemo();
    std::lock_guard<std::mutex> hold(mLock);
    return mContent;
}

void HTTPTransfer::Abort() {
    mAborted = true;
    mStop = true;
}

void HTTPTransfer::Reset() {
    if (mThreadRunning || mWorker.joinable()) {
        Abort();
        JoinWorker();
    }
    mBusy = false;
    mResult = kIdle;
    mRecordedResult = kIdle;
    mTakenIn = 0;
    mLeftUnread = false;
    mId = sNextId++;
    std::lock_guard<std::mutex> hold(mLock);
    mContent.clear();
    mUrl.clear();
    mRequest.clear();
    mParts = UrlParts();
    mStop = false;
    mAborted = false;
}

void HTTPTransfer::WaitForDone() {
    while (mBusy) {
        SyncWithDemo();
        if (!mBusy) break;
        OnlineHost* host = OnlineHost::Get();
        // A played-back request that its recording never finishes would wait forever.
        if (host && host->IsPlayingDemo() && !mThreadRunning) break;
        Platform::SleepMs(20);
    }
}

void HTTPTransfer::SetResult(int code) {
    mResult = code;
    mStop = true;
}

namespace {

// The answer as the exchange hands it over, judged by HttpAnswer; what the
// body grows by is copied to the transfer's content at once, so that a
// failed transfer keeps what came.
class AnswerReceiver : public Platform::HttpExchange::Receiver {
public:
    AnswerReceiver(size_t maxBody, size_t maxErrorBody, std::mutex& lock, std::string& content,
                   std::atomic<int64_t>& length)
        : mAnswer(maxBody, maxErrorBody), mLock(lock), mContent(content), mLength(length) {}
    bool OnHeaderLine(const std::string& line) override {
        bool more = mAnswer.HeaderLine(line) == HttpAnswer::State::Reading;
        mLength = mAnswer.ContentLength();
        return more;
    }
    bool OnBody(const char* bytes, size_t count) override {
        bool more = mAnswer.BodyBytes(bytes, count) == HttpAnswer::State::Reading;
        if (more && !mAnswer.IsError()) {
            std::lock_guard<std::mutex> hold(mLock);
            mContent.append(bytes, count);
        }
        return more;
    }
    HttpAnswer& Answer() { return mAnswer; }

private:
    HttpAnswer mAnswer;
    std::mutex& mLock;
    std::string& mContent;
    std::atomic<int64_t>& mLength;
};

// A ready-made request taken apart into what the exchange sends: its
// request line, its header lines and its body. False when it is not one.
bool SplitRequest(const std::string& text, Platform::HttpExchange::Request& out) {
    size_t headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos) return false;
    size_t lineEnd = text.find("\r\n");
    std::string line = text.substr(0, lineEnd);
    size_t space1 = line.find(' ');
    size_t space2 = line.rfind(' ');
    if (space1 == std::string::npos || space2 <= space1) return false;
    std::string version = line.substr(space2 + 1);
    if (version != "HTTP/1.0" && version != "HTTP/1.1") return false;
    out.method = line.substr(0, space1);
    out.target = line.substr(space1 + 1, space2 - space1 - 1);
    out.http11 = version == "HTTP/1.1";
    out.headers.clear();
    for (size_t at = lineEnd + 2; at < headEnd + 2;) {
        size_t end = text.find("\r\n", at);
        out.headers.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    out.body = text.substr(headEnd + 4);
    return true;
}

}  // namespace

void HTTPTransfer::Run() {
    CrashReporter::PrepareThread();
    using Platform::HttpExchange;
    HttpExchange::Request request;
    bool raw = false;
    std::string rawText;
    {
        std::lock_guard<std::mutex> hold(mLock);
        request.https = ToLowerCase(mParts.scheme) == "https";
        request.host = mParts.host;
        request.port = mParts.port;
        raw = mRaw;
        if (raw) {
            rawText = mRequest;
        } else {
            request.target = mParts.path;
            request.headers = {"User-Agent: Mozilla/4.0 (compatible; ombrix)", "Host: " + mParts.host,
                               "Connection: close"};
        }
    }
    HttpExchange::Limits limits;
    limits.idleMs = mIdleTimeout;
    limits.deadlineMs = mDeadline;
    limits.receiveBuffer = mReceiveBuffer;
    AnswerReceiver receiver(mMaxBody, mMaxErrorBody, mLock, mContent, mContentLength);
    HttpExchange::Outcome outcome = HttpExchange::Outcome::SendFailed;
    HttpExchange::Intake intake;
    if (!raw || SplitRequest(rawText, request))
        outcome = HttpExchange::Run(request, limits, receiver, mStop, intake);
    // Known before the result is.
    mTakenIn = intake.bytes;
    mLeftUnread = intake.unread;
    HttpAnswer& answer = receiver.Answer();
    // An error answer is that error however its body went (given up, broken off or stalled).
    const int error = !answer.IsError() ? kSocketError : answer.Status() == 404 ? kNotFound : kBadStatus;
    switch (outcome) {
        case HttpExchange::Outcome::Done:
        case HttpExchange::Outcome::Refused: {
            HttpAnswer::State state =
                outcome == HttpExchange::Outcome::Done ? answer.Finish() : answer.GetState();
            if (answer.IsError())
                SetResult(error);
            else if (answer.TooLarge())
                SetResult(kTooLarge);
            else if (state != HttpAnswer::State::Done)
                SetResult(kSocketError);
            break;
        }
        case HttpExchange::Outcome::Stopped:
            break;
        case HttpExchange::Outcome::ResolveFailed:
            SetResult(kResolveFailed);
            break;
        case HttpExchange::Outcome::ConnectFailed:
            SetResult(kConnectFailed);
            break;
        case HttpExchange::Outcome::SendFailed:
            SetResult(kSendFailed);
            break;
        case HttpExchange::Outcome::ReceiveFailed:
            SetResult(error);
            break;
    }
    if (mAborted)
        SetResult(kAborted);
    else if (mResult == kPending)
        mResult = kDone;
    mBusy = false;
    mThreadRunning = false;
}

void HTTPTransfer::SyncWithDemo() {
    OnlineHost* host = OnlineHost::Get();
    if (!host) return;
    if (host->IsPlayingDemo()) {
        int result = 0;
        std::string content;
        if (!host->TakeHttpResult(mId, result, content)) return;
        {
            std::lock_guard<std::mutex> hold(mLock);
            mContent = std::move(content);
        }
        mResult = result;
        mRecordedResult = result;
        if (result != kPending) mBusy = false;
    } else if (host->IsRecordingDemo()) {
        int result = mResult;
        if (result == mRecordedResult) return;
        std::string content;
        if (result != kPending) {
            std::lock_guard<std::mutex> hold(mLock);
            content = mContent;
        }
        host->RecordHttpResult(mId, result, content);
        mRecordedResult = result;
    }
}

}  // namespace Tovi
