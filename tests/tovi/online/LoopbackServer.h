#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZuboTest {

// An HTTP server on 127.0.0.1 for the tests, on a port of the system's
// choice. It serves one connection: reads the request (headers and a body of
// Content-Length bytes), then sends the pieces of its answer with a pause
// before each, and closes (or holds the connection open until stopped).
class LoopbackServer {
public:
    struct Piece {
        std::string bytes;
        int pauseMs = 0;
    };

    explicit LoopbackServer(std::vector<Piece> answer, bool holdOpen = false)
        : mAnswer(std::move(answer)), mHoldOpen(holdOpen) {
        mListen = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(mListen, 4);
        socklen_t len = sizeof a;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &len);
        mPort = ntohs(a.sin_port);
        mThread = std::thread([this] { Serve(); });
    }
    explicit LoopbackServer(const std::string& answer) : LoopbackServer(std::vector<Piece>{{answer, 0}}) {}
    ~LoopbackServer() {
        mStop = true;
        mThread.join();
        ::close(mListen);
    }

    int Port() const { return mPort; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    std::string Request() {
        std::lock_guard<std::mutex> hold(mLock);
        return mRequest;
    }

private:
    bool WaitReadable(int fd) {
        while (!mStop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    void Pause(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!mStop && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void Serve() {
        if (!WaitReadable(mListen)) return;
        int fd = ::accept(mListen, nullptr, nullptr);
        if (fd < 0) return;
        std::string got;
        for (;;) {
            size_t end = got.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t length = 0;
                size_t at = got.find("Content-Length: ");
                if (at != std::string::npos && at < end) length = std::stoul(got.substr(at + 16));
                if (got.size() >= end + 4 + length) break;
            }
            if (!WaitReadable(fd)) break;
            char buf[4096];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
        {
            std::lock_guard<std::mutex> hold(mLock);
            mRequest = got;
        }
        for (const Piece& p : mAnswer) {
            Pause(p.pauseMs);
            if (mStop) break;
            ::send(fd, p.bytes.data(), p.bytes.size(), MSG_NOSIGNAL);
        }
        if (mHoldOpen)
            while (!mStop) Pause(10);
        ::close(fd);
    }

    std::vector<Piece> mAnswer;
    bool mHoldOpen;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::mutex mLock;
    std::string mRequest;
    std::thread mThread;
};

}  // namespace ZuboTest
