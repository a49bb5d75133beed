// A later copy of the program hands its message (a file name, or nothing) to
// the running copy over a local socket; anything may connect and send. The
// input is the bytes of up to eight senders, split at each 0xFF byte: each
// complete message of at most kMaxMessage bytes arrives whole and in order,
// longer ones are dropped, and nothing else arrives.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "FuzzFolder.h"
#include "tovi/platform/SingleInstance.h"

namespace fs = std::filesystem;
using Tovi::Platform::SingleInstance;

namespace {

struct Running {
    Running() {
        const fs::path folder = FuzzFolder::Make("fuzz-instance");
        socketPath = folder / "zubo.sock";
        copy = new SingleInstance("zubo", folder, socketPath);
        if (!copy->Acquire()) std::abort();
    }
    fs::path socketPath;
    SingleInstance* copy;
};

// Sends the bytes in two pieces and ends the stream; false when the running
// copy could not be reached.
bool SendRaw(const fs::path& socketPath, const std::string& bytes) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    const size_t half = bytes.size() / 2;
    for (auto [from, to] : {std::pair{size_t(0), half}, std::pair{half, bytes.size()}})
        for (size_t at = from; ok && at < to;) {
            ssize_t n = send(fd, bytes.data() + at, to - at, MSG_NOSIGNAL);
            ok = n > 0;
            at += ok ? size_t(n) : 0;
        }
    shutdown(fd, SHUT_WR);
    close(fd);
    return ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Running running;
    if (size > 32 * 1024) return 0;  // within the socket's buffer, so no sender waits
    std::vector<std::string> sent;
    const std::string input(reinterpret_cast<const char*>(data), size);
    for (size_t start = 0; start <= input.size() && sent.size() < 8;) {
        size_t end = input.find('\xFF', start);
        if (end == std::string::npos) end = input.size();
        sent.push_back(input.substr(start, end - start));
        start = end + 1;
    }
    std::vector<std::string> expected;
    for (const std::string& message : sent) {
        if (!SendRaw(running.socketPath, message)) std::abort();
        if (message.size() <= SingleInstance::kMaxMessage) expected.push_back(message);
    }
    // The running copy may collect on its own schedule: what it has gathered
    // is asked for until every expected message is in (two seconds at most).
    std::vector<std::string> received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    for (;;) {
        for (std::string& message : running.copy->Poll()) received.push_back(std::move(message));
        if (received.size() >= expected.size() || std::chrono::steady_clock::now() > deadline) break;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    for (std::string& message : running.copy->Poll()) received.push_back(std::move(message));
    if (received != expected) std::abort();
    return 0;
}
