/*
 * Wraps one non-blocking socket descriptor from lookup to close. Open only starts the connection;
 * the caller then waits for writability with WaitReady and asks ConnectionError for the outcome
 * before using Send and Receive. Both of those return at once, so waiting is left to WaitReady.
 */
#include "tovi/platform/TcpSocket.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace Tovi::Platform {

TcpSocket::~TcpSocket() {
    Close();
}

void TcpSocket::Close() {
    if (mFd >= 0) ::close(mFd);
    // -1 marks the closed state, which makes a second Close harmless and lets the other methods
    // refuse to work.
    mFd = -1;
}

TcpSocket::OpenResult TcpSocket::Open(const std::string& host, int port) {
    Close();
    if (host.empty() || port <= 0 || port > 65535) return OpenResult::ResolveFailed;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return OpenResult::ResolveFailed;
    OpenResult result = OpenResult::ConnectFailed;
    mFd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (mFd < 0) {
        result = OpenResult::SocketError;
    } else {
        int flags = ::fcntl(mFd, F_GETFL, 0);
        if (flags < 0 || ::fcntl(mFd, F_SETFL, flags | O_NONBLOCK) < 0) {
            result = OpenResult::SocketError;
        } else if (::connect(mFd, found->ai_addr, found->ai_addrlen) == 0 || errno == EINPROGRESS) {
            result = OpenResult::Ok;
        }
    }
    ::freeaddrinfo(found);
    if (result != OpenResult::Ok) Close();
    return result;
}

TcpSocket::WaitResult TcpSocket::WaitReady(bool forRead, bool forWrite, int timeoutMs) {
    if (mFd < 0) return WaitResult::Error;
    pollfd p{};
    p.fd = mFd;
    p.events = short((forRead ? POLLIN : 0) | (forWrite ? POLLOUT : 0));
    int n = ::poll(&p, 1, timeoutMs);
    // A signal ends the wait early and is reported as Timeout, so Timeout can come before
    // timeoutMs has passed.
    if (n < 0) return errno == EINTR ? WaitResult::Timeout : WaitResult::Error;
    if (n == 0) return WaitResult::Timeout;
    // A closed peer with data still to read is readable, not an error.
    if ((p.revents & POLLIN) && forRead) return WaitResult::Ready;
    if (p.revents & (POLLERR | POLLNVAL)) return WaitResult::Error;
    // When reading, a hang-up falls through to Ready, so that Receive can report the close by
    // returning 0.
    if ((p.revents & POLLHUP) && !forRead) return WaitResult::Error;
    if (p.revents & (POLLIN | POLLOUT | POLLHUP)) return WaitResult::Ready;
    return WaitResult::Timeout;
}

int TcpSocket::ConnectionError() {
    if (mFd < 0) return EBADF;
    int error = 0;
    socklen_t size = sizeof error;
    // Reading SO_ERROR also clears it, so a second call no longer shows the same error.
    if (::getsockopt(mFd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
    return error;
}

long TcpSocket::Send(const char* bytes, size_t count) {
    if (mFd < 0) return -1;
    ssize_t n = ::send(mFd, bytes, count, MSG_NOSIGNAL);
    // 0 means nothing was taken and the same bytes can be offered again; a positive result may
    // also be less than count.
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? 0 : -1;
    return long(n);
}

long TcpSocket::Receive(char* bytes, size_t count) {
    if (mFd < 0) return -1;
    ssize_t n = ::recv(mFd, bytes, count, 0);
    if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR ? -2 : -1;
    return long(n);
}

}  // namespace Tovi::Platform
