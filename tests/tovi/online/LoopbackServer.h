#pragma once
#include <arpa/inet.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ZuboTest {

// An HTTP server on 127.0.0.1 for the tests, on a port of the system's
// choice. Given one answer it serves one connection: reads the request
// (headers and a body of Content-Length bytes), then sends the pieces of its
// answer with a pause before each, and closes (or holds the connection open
// until stopped). Given a function that makes the answer of each request, it
// serves one connection after another until it is stopped, on as many
// connections at once as it is given servers. It counts what the clients'
// systems took in of its answers (the bytes they acknowledged), read or not.
class LoopbackServer {
public:
    struct Piece {
        std::string bytes;
        int pauseMs = 0;
        int repeat = 1;  // sent this many times, the pause before each
    };
    using Answerer = std::function<std::vector<Piece>(const std::string& request)>;

    explicit LoopbackServer(std::vector<Piece> answer, bool holdOpen = false)
        : mAnswer(std::move(answer)), mHoldOpen(holdOpen) {
        Listen();
    }
    explicit LoopbackServer(const std::string& answer) : LoopbackServer(std::vector<Piece>{{answer, 0}}) {}
    explicit LoopbackServer(Answerer answerer, int servers = 1) : mAnswerer(std::move(answerer)) {
        Listen(servers);
    }
    ~LoopbackServer() {
        mStop = true;
        for (std::thread& t : mThreads) t.join();
        ::close(mListen);
    }

    int Port() const { return mPort; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(mPort); }
    // The last request read.
    std::string Request() {
        std::lock_guard<std::mutex> hold(mLock);
        return mRequest;
    }
    // The connections closed so far, and the bytes of their answers that reached the clients.
    int Served() const { return mServed; }
    uint64_t SentBytes() const { return mSent; }

private:
    void Listen(int servers = 1) {
        mListen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        int yes = 1;
        ::setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(mListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(mListen, 64);
        socklen_t len = sizeof a;
        ::getsockname(mListen, reinterpret_cast<sockaddr*>(&a), &len);
        mPort = ntohs(a.sin_port);
        for (int i = 0; i < servers; ++i)
            mThreads.emplace_back([this] {
                // One answer serves one connection; a server that another took it from waits again.
                while (!Serve() || (mAnswerer && !mStop)) {
                }
            });
    }
    bool WaitReadable(int fd) { return Wait(fd, POLLIN); }
    bool Wait(int fd, short events) {
        while (!mStop) {
            pollfd p{fd, events, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    // False once the client has gone.
    bool Send(int fd, const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            if (!Wait(fd, POLLOUT)) return false;
            ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
            if (n <= 0) return false;
            at += size_t(n);
        }
        return true;
    }
    void Pause(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!mStop && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // False when another server took the connection first.
    bool Serve() {
        if (!WaitReadable(mListen)) return true;
        int fd = ::accept(mListen, nullptr, nullptr);
        if (fd < 0) return mStop;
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
        bool going = true;
        for (const Piece& p : mAnswerer ? mAnswerer(got) : mAnswer)
            for (int n = 0; going && n < p.repeat; ++n) {
                Pause(p.pauseMs);
                going = !mStop && Send(fd, p.bytes);
            }
        if (mHoldOpen)
            while (!mStop) Pause(10);
        // What the client took in is known once it has closed its end too.
        ::shutdown(fd, SHUT_WR);
        char rest[4096];
        while (WaitReadable(fd) && ::recv(fd, rest, sizeof rest, 0) > 0) {
        }
        tcp_info info{};
        socklen_t size = sizeof info;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &size) == 0) mSent += info.tcpi_bytes_acked;
        ::close(fd);
        ++mServed;
        return true;
    }

    std::vector<Piece> mAnswer;
    Answerer mAnswerer;
    bool mHoldOpen = false;
    int mListen = -1;
    int mPort = 0;
    std::atomic<bool> mStop{false};
    std::atomic<uint64_t> mSent{0};
    std::atomic<int> mServed{0};
    std::mutex mLock;
    std::string mRequest;
    std::vector<std::thread> mThreads;
};

}  // namespace ZuboTest
