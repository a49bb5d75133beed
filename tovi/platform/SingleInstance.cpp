/*
 * Elects one running copy through a file lock, then carries short messages from later copies to it
 * over a Unix socket. Acquire takes the lock, opens the socket, starts the listening thread and
 * records the socket's path in the lock file, where Send looks it up. The thread alone touches the
 * unfinished connections until Release has joined it. Finished messages cross to the callers of
 * Poll and Wait through a list guarded by the mutex.
 */
#include "tovi/platform/SingleInstance.h"

#include "tovi/platform/Paths.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace Tovi::Platform {

namespace {
// Connections that have not finished their message yet; the oldest is
// dropped when more arrive, so that idle peers cannot pile up.
constexpr size_t kMaxPending = 8;

// The path must leave room for its closing zero byte: where sun_path has 108 bytes, 107 is the
// longest path accepted. A longer one is refused, since cutting it would name a different socket.
bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    const std::string& text = path.native();
    if (text.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}
}  // namespace

SingleInstance::SingleInstance(std::string name, std::filesystem::path lockFolder,
                               std::filesystem::path socketPath) {
    if (lockFolder.empty()) lockFolder = Paths::UserDir();
    mLockPath = lockFolder / (name + ".lock");
    if (socketPath.empty()) {
        // One socket for each player's folder: FNV-1a of the folder's absolute path.
        std::error_code ec;
        // Making the path absolute and normal gives "/a/./b" and "/a/b" the same number, whatever
        // folder the program was started from.
        const std::string folder = std::filesystem::absolute(lockFolder, ec).lexically_normal().string();
        uint64_t hash = 14695981039346656037ull;
        for (unsigned char c : folder) hash = (hash ^ c) * 1099511628211ull;
        // Sixteen hexadecimal digits and the closing zero byte.
        char number[17];
        std::snprintf(number, sizeof number, "%016llx", static_cast<unsigned long long>(hash));
        socketPath = Paths::RuntimeDir() / (name + "-" + number + ".sock");
    }
    mSocketPath = std::move(socketPath);
}

SingleInstance::~SingleInstance() {
    Release();
}

// Reads errno, so it must run before any cleanup call that could change it; that is why the
// callers close their descriptors afterwards.
void SingleInstance::Fail(const std::string& step) {
    mError = step + ": " + std::strerror(errno);
}

bool SingleInstance::Acquire() {
    // A second call while the lock is held succeeds without starting another listener.
    if (mLockFd >= 0) return true;
    mAnotherCopy = false;
    std::error_code ec;
    std::filesystem::create_directories(mLockPath.parent_path(), ec);
    // Close-on-exec matters here: a flock belongs to the open file, so a started program that
    // inherited the descriptor would keep the lock after this copy ended. A symbolic link in place
    // of the lock file is refused.
    int fd = open(mLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        Fail("open '" + mLockPath.string() + "'");
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        mError = "'" + mLockPath.string() + "' is not a file";
        close(fd);
        return false;
    }
    // The system drops this lock when the process ends, even by a crash, so a leftover lock file
    // does not block the next start. Only EWOULDBLOCK means that another holder exists; other
    // errors leave mAnotherCopy false.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            mError = "another copy is running";
            mAnotherCopy = true;
        } else {
            Fail("lock '" + mLockPath.string() + "'");
        }
        close(fd);
        return false;
    }
    mLockFd = fd;
    // Without the socket this copy still runs alone; later copies just
    // cannot hand it their messages.
    if (Listen()) {
        const std::string& path = mSocketPath.native();
        // The path is written only once the socket listens, and the file is emptied first so that
        // no tail of a longer earlier path remains. A reader that comes in between finds an empty
        // file and falls back to its own socket path.
        if (ftruncate(fd, 0) != 0 || pwrite(fd, path.data(), path.size(), 0) != ssize_t(path.size()))
            Fail("write '" + mLockPath.string() + "'");
    }
    // A failure to listen or to write the path is left in mError, although the result is still
    // true.
    return true;
}

// Must be called with the lock held: it removes whatever lies at the socket path, which would
// otherwise cut off a copy that is still listening.
bool SingleInstance::Listen() {
    sockaddr_un address;
    if (!MakeAddress(mSocketPath, address)) {
        mError = "socket path too long: '" + mSocketPath.string() + "'";
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Fail("socket");
        return false;
    }
    // Whoever held the lock before is gone, so a socket left behind is stale.
    unlink(mSocketPath.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        Fail("bind '" + mSocketPath.string() + "'");
        close(fd);
        return false;
    }
    // Set before listen, because connections are refused until then and so none gets in under the
    // earlier mode.
    chmod(mSocketPath.c_str(), 0600);
    if (listen(fd, 8) != 0) {
        Fail("listen");
        close(fd);
        unlink(mSocketPath.c_str());
        return false;
    }
    // The listening thread sleeps in poll without a timeout; a write to this descriptor is what
    // wakes it to end.
    mStopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (mStopFd < 0) {
        Fail("eventfd");
        close(fd);
        unlink(mSocketPath.c_str());
        return false;
    }
    // Both descriptors must be in place before the thread starts, since Serve reads them without a
    // lock.
    mListenFd = fd;
    mListener = std::thread([this] { Serve(); });
    return true;
}

// The thread is stopped and joined first, because it uses the descriptors and mPending without a
// lock. Messages not yet collected are discarded. Each step checks what there is to undo, so
// repeated calls do no harm.
void SingleInstance::Release() {
    if (mListener.joinable()) {
        const uint64_t one = 1;
        while (write(mStopFd, &one, sizeof one) < 0 && errno == EINTR) {
        }
        mListener.join();
    }
    for (Pending& pending : mPending) close(pending.fd);
    mPending.clear();
    if (mStopFd >= 0) {
        close(mStopFd);
        mStopFd = -1;
    }
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mMessages.clear();
        mHasMessages = false;
    }
    if (mListenFd >= 0) {
        close(mListenFd);
        mListenFd = -1;
        // Removed while the lock is still held; after unlocking, the next copy may already have
        // bound its own socket at this path.
        unlink(mSocketPath.c_str());
    }
    if (mLockFd >= 0) {
        // The lock file stays: removing it would let two copies lock
        // different files of the same name.
        close(mLockFd);
        mLockFd = -1;
    }
}

std::filesystem::path SingleInstance::RunningCopySocket() const {
    // Where the running copy listens, as it wrote it in the lock file: a path no longer than a
    // socket's. Without one, the socket of this copy's own runtime folder.
    int fd = open(mLockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return mSocketPath;
    char path[sizeof(sockaddr_un::sun_path)];
    struct stat st;
    ssize_t n = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? pread(fd, path, sizeof path, 0) : -1;
    close(fd);
    // A completely filled buffer counts as too long, as the path would leave no room for its
    // closing zero byte.
    if (n <= 0 || size_t(n) >= sizeof path || std::memchr(path, '\0', size_t(n)) != nullptr)
        return mSocketPath;
    return std::string(path, size_t(n));
}

// The message has no length or header of its own. An empty one is just a connection that is opened
// and closed, and it arrives as "". True means that the system took all the bytes; no answer from
// the other copy is awaited.
bool SingleInstance::Send(std::string_view message) {
    if (message.size() > kMaxMessage) {
        mError = "message too long";
        return false;
    }
    const std::filesystem::path peer = RunningCopySocket();
    sockaddr_un address;
    if (!MakeAddress(peer, address)) {
        mError = "socket path too long: '" + peer.string() + "'";
        return false;
    }
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Fail("socket");
        return false;
    }
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        Fail("connect '" + peer.string() + "'");
        close(fd);
        return false;
    }
    size_t sent = 0;
    while (sent < message.size()) {
        // Without MSG_NOSIGNAL, a peer that closed the connection would end this process with
        // SIGPIPE instead of giving an error. A send may take only part of the bytes, so the loop
        // goes on from there.
        ssize_t n = send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Fail("send");
            close(fd);
            return false;
        }
        sent += size_t(n);
    }
    // The end of the stream ends the message.
    shutdown(fd, SHUT_WR);
    close(fd);
    return true;
}

// Later entries move down by one, so a loop over mPending must visit the same index again.
void SingleInstance::ClosePending(size_t index) {
    close(mPending[index].fd);
    mPending.erase(mPending.begin() + std::ptrdiff_t(index));
}

void SingleInstance::Serve() {
    std::vector<pollfd> fds;
    for (;;) {
        // Built anew each round, because accepting and reading change the set of connections.
        fds.assign({{mStopFd, POLLIN, 0}, {mListenFd, POLLIN, 0}});
        for (const Pending& pending : mPending) fds.push_back({pending.fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // The stop signal is looked at first; unfinished connections are left for Release to
        // close.
        if (fds[0].revents != 0) return;
        if (fds[1].revents != 0) Accept();
        // Tries all pending connections, not just those poll reported. They are non-blocking, so
        // idle ones cost one call, and one accepted just now is read at once.
        ReadPending();
    }
}

void SingleInstance::Accept() {
    for (;;) {
        int fd = accept4(mListenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR) continue;
            break;  // EAGAIN: nobody else waiting
        }
        // Only copies run by the same user may hand over files.
        ucred peer{};
        socklen_t length = sizeof(peer);
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != getuid()) {
            close(fd);
            continue;
        }
        // New connections go to the back, so index 0 is the oldest. With 8 pending, a ninth closes
        // that one, whatever it has sent so far.
        if (mPending.size() >= kMaxPending) ClosePending(0);
        mPending.push_back(Pending{fd, std::string()});
    }
}

void SingleInstance::ReadPending() {
    std::vector<std::string> messages;
    for (size_t i = 0; i < mPending.size();) {
        Pending& pending = mPending[i];
        bool done = false;
        bool drop = false;
        char buffer[1024];
        for (;;) {
            ssize_t n = recv(pending.fd, buffer, sizeof(buffer), 0);
            if (n > 0) {
                // The limit applies to the whole message, not to one read: with 4000 bytes
                // gathered, 200 more would make 4200, over 4096, and the connection is dropped
                // with nothing delivered.
                if (pending.data.size() + size_t(n) > kMaxMessage) {
                    drop = true;
                    break;
                }
                pending.data.append(buffer, size_t(n));
            } else if (n == 0) {
                done = true;
                break;
            } else if (errno == EINTR) {
                continue;
            } else {
                // Having nothing to read for now keeps the connection and its partial data for a
                // later round; other errors drop it.
                drop = errno != EAGAIN && errno != EWOULDBLOCK;
                break;
            }
        }
        // Moved out before ClosePending destroys the entry.
        if (done) messages.push_back(std::move(pending.data));
        if (done || drop) {
            ClosePending(i);
        } else {
            ++i;
        }
    }
    if (messages.empty()) return;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        for (std::string& m : messages) mMessages.push_back(std::move(m));
        mHasMessages = true;
    }
    mArrived.notify_all();
}

std::vector<std::string> SingleInstance::Poll() {
    std::vector<std::string> messages;
    // The flag spares the mutex when nothing waits. A message that arrives just after this test is
    // found by the next call.
    if (!mHasMessages) return messages;
    std::lock_guard<std::mutex> lock(mMutex);
    messages.swap(mMessages);
    // Cleared under the same lock as the swap, so the flag of a newer message cannot be lost.
    mHasMessages = false;
    return messages;
}

bool SingleInstance::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(mMutex);
    // The condition is tested before sleeping, so a message already there returns at once. It
    // stays in the list for Poll to take.
    return mArrived.wait_for(lock, timeout, [this] { return !mMessages.empty(); });
}

}  // namespace Tovi::Platform
