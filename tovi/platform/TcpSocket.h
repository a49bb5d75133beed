#pragma once
#include <cstddef>
#include <string>

namespace Tovi::Platform {

// One outgoing TCP connection on a non-blocking socket. Names are looked up
// with getaddrinfo (safe on several threads at once); sends never raise
// SIGPIPE; waits use poll, so any descriptor number works.
class TcpSocket {
public:
    enum class OpenResult { Ok, SocketError, ResolveFailed, ConnectFailed };
    enum class WaitResult { Ready, Timeout, Error };

    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    // Looks the host up (a dotted address or a name) and starts connecting to
    // its first IPv4 or IPv6 address. The connection is complete once
    // WaitReady reports the socket writable and ConnectionError gives 0.
    OpenResult Open(const std::string& host, int port);
    // Waits up to timeoutMs for the socket to be readable or writable (as
    // asked); an error or hang-up condition gives Error.
    WaitResult WaitReady(bool forRead, bool forWrite, int timeoutMs);
    // The pending error of a connect that has finished (0 when it worked).
    int ConnectionError();
    // Bytes sent, or -1 (a full send buffer gives 0).
    long Send(const char* bytes, size_t count);
    // Bytes received; 0 when the peer closed, -1 on an error, -2 when
    // nothing is there yet.
    long Receive(char* bytes, size_t count);
    void Close();
    bool IsOpen() const { return mFd >= 0; }

private:
    int mFd = -1;
};

}  // namespace Tovi::Platform
