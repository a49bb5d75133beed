#include "tovi/online/HTTPTransfer.h"

#include <cstdlib>

#include "tovi/core/TextUtil.h"
#include "tovi/online/CrashReporter.h"
#include "tovi/online/HttpAnswer.h"
#include "tovi/online/OnlineHost.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/TcpSocket.h"

namespace Tovi {

using Platform::TcpSocket;

std::atomic<int32_t> HTTPTransfer::sNextId{1};

namespace {
constexpr int kWaitStepMs = 100;
constexpr size_t kReceivePiece = 256;
}  // namespace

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
std::string HTTPTransfer::BaseUrl() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mBaseUrl;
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
    size_t colon = parts.host.find(':');
    if (colon != std::string::npos) {
        parts.port = std::atoi(parts.host.c_str() + colon + 1);
        parts.host.resize(colon);
    }
    return parts;
}

std::string HTTPTransfer::JoinUrl(const std::string& base, const std::string& relative) {
    if (relative.compare(0, 7, "http://") == 0) return relative;
    if (!relative.empty() && relative[0] == '/') {
        size_t cut = base.size() > 7 ? base.find('/', 7) : std::string::npos;
        return (cut == std::string::npos ? base : base.substr(0, cut)) + relative;
    }
    size_t last = base.rfind('/');
    if (last == std::string::npos || last < 7) return base + "/" + relative;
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
    }
    StartThread();
}

void HTTPTransfer::StartGet(const std::string& url) {
    Prepare(url);
    {
        std::lock_guard<std::mutex> hold(mLock);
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
    mStop = false;
    mAborted = false;
    mResult = kPending;
}

void HTTPTransfer::StartThread() {
    mBusy = true;
    OnlineHost* host = OnlineHost::Get();
    if (host && host->IsPlayingDemo()) return;  // the result comes from the recording
    // Plain HTTP only: another scheme (https) is not sent in the clear to port 80.
    if (!mParts.scheme.empty() && ToLowerCase(mParts.scheme) != "http") {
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

bool HTTPTransfer::WaitSocket(TcpSocket& socket, uint32_t since, bool forRead, bool forWrite, int idleCode) {
    while (!mStop) {
        switch (socket.WaitReady(forRead, forWrite, kWaitStepMs)) {
            case TcpSocket::WaitResult::Ready:
                return true;
            case TcpSocket::WaitResult::Error:
                // A refused connect shows here: its own code, as for a failed connect.
                SetResult(idleCode == kConnectFailed ? kConnectFailed : kSocketError);
                return false;
            case TcpSocket::WaitResult::Timeout:
                if (Platform::TickCount() - since >= mIdleTimeout) {
                    SetResult(idleCode);
                    return false;
                }
                break;
        }
    }
    return true;
}

void HTTPTransfer::Run() {
    CrashReporter::PrepareThread();
    std::string request;
    UrlParts parts;
    {
        std::lock_guard<std::mutex> hold(mLock);
        request = mRequest;
        parts = mParts;
    }
    TcpSocket socket;
    if (!mStop) {
        switch (socket.Open(parts.host, parts.port)) {
            case TcpSocket::OpenResult::Ok:
                if (WaitSocket(socket, Platform::TickCount(), false, true, kConnectFailed) && !mStop &&
                    socket.ConnectionError() != 0)
                    SetResult(kConnectFailed);
                break;
            case TcpSocket::OpenResult::SocketError:
                SetResult(kSocketError);
                break;
            case TcpSocket::OpenResult::ResolveFailed:
                SetResult(kResolveFailed);
                break;
            case TcpSocket::OpenResult::ConnectFailed:
                SetResult(kConnectFailed);
                break;
        }
    }

    size_t sent = 0;
    uint32_t since = Platform::TickCount();
    while (!mStop && sent < request.size()) {
        if (!WaitSocket(socket, since, false, true, kSendFailed) || mStop) break;
        long n = socket.Send(request.data() + sent, request.size() - sent);
        if (n < 0) {
            SetResult(kSendFailed);
        } else if (n > 0) {
            sent += size_t(n);
            since = Platform::TickCount();
        }
    }

    HttpAnswer answer(mMaxBody);
    size_t copied = 0;
    since = Platform::TickCount();
    while (!mStop) {
        if (!WaitSocket(socket, since, true, false, kSocketError) || mStop) break;
        char piece[kReceivePiece];
        long n = socket.Receive(piece, sizeof piece);
        if (n == -2) continue;
        since = Platform::TickCount();
        HttpAnswer::State state = n > 0 ? answer.Feed(piece, size_t(n)) : answer.Close();
        if (n < 0) state = HttpAnswer::State::Broken;
        if (answer.Body().size() > copied) {
            std::lock_guard<std::mutex> hold(mLock);
            mContent.append(answer.Body(), copied, std::string::npos);
            copied = answer.Body().size();
        }
        mContentLength = answer.ContentLength();
        if (state == HttpAnswer::State::Reading) continue;
        if (state == HttpAnswer::State::NotFound)
            SetResult(kNotFound);
        else if (state == HttpAnswer::State::Refused)
            SetResult(kBadStatus);
        else if (state == HttpAnswer::State::Broken)
            SetResult(kSocketError);
        break;
    }

    socket.Close();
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
