/*
 * Turns a host name into numeric address texts without letting a slow system lookup hold the
 * caller. Find answers an empty or numeric host directly; otherwise it starts a detached thread
 * that runs the resolver and puts its result in a shared Pending record. Find meanwhile waits on
 * that record in short steps, so it can leave on stop or timeout while the thread still owns its
 * share.
 */
#include "tovi/platform/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "tovi/platform/Clock.h"

namespace Tovi::Platform {

namespace {

// Setting stop wakes nobody, so this bounds how long one wait can go without looking at it.
constexpr uint32_t kStepMs = 100;

std::mutex gResolverLock;
HostLookup::Resolver gResolver;

std::vector<std::string> SystemResolve(const std::string& host) {
    std::vector<std::string> out;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // One socket type keeps getaddrinfo from listing each address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0) return out;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* where = nullptr;
        if (a->ai_family == AF_INET)
            where = &reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr;
        else if (a->ai_family == AF_INET6)
            where = &reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr;
        if (!where || !inet_ntop(a->ai_family, where, text, sizeof text)) continue;
        if (std::find(out.begin(), out.end(), text) == out.end()) out.emplace_back(text);
    }
    freeaddrinfo(list);
    return out;
}

bool IsNumeric(const std::string& host) {
    unsigned char bytes[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), bytes) == 1 || inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

// What the lookup's thread and its caller share; the last of the two to let
// go frees it.
struct Pending {
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::vector<std::string> addresses;
};

}  // namespace

void HostLookup::SetResolver(Resolver resolver) {
    std::lock_guard<std::mutex> hold(gResolverLock);
    gResolver = std::move(resolver);
}

HostLookup::Result HostLookup::Find(const std::string& host, std::vector<std::string>& addresses,
                                    const std::atomic<bool>& stop, uint32_t limitMs) {
    addresses.clear();
    if (host.empty()) return Result::NotFound;
    if (IsNumeric(host)) {
        addresses.push_back(host);
        return Result::Found;
    }
    Resolver resolver;
    {
        // The copy lets the lookup run without this lock, and a later SetResolver leaves it
        // unaffected.
        std::lock_guard<std::mutex> hold(gResolverLock);
        resolver = gResolver;
    }
    if (!resolver) resolver = SystemResolve;
    auto pending = std::make_shared<Pending>();
    try {
        // Captured by value, because the thread may outlive Find and the caller's host string.
        std::thread([pending, resolver, host] {
            // Runs before the lock is taken; holding it here would keep Find from waking to check
            // stop and the limit.
            std::vector<std::string> found = resolver(host);
            std::lock_guard<std::mutex> hold(pending->lock);
            pending->addresses = std::move(found);
            pending->finished = true;
            pending->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return Result::NotFound;  // no thread to be had
    }
    uint32_t start = TickCount();
    std::unique_lock<std::mutex> hold(pending->lock);
    // A finished lookup is taken even when stop is set or the time is up.
    while (!pending->finished) {
        if (stop) return Result::Stopped;
        uint32_t spent = TickCount() - start;
        if (spent >= limitMs) return Result::TimedOut;
        // With limitMs 250 the waits are about 100, 100 and 50 ms; the check above keeps the
        // subtraction from wrapping.
        pending->done.wait_for(hold, std::chrono::milliseconds(std::min(kStepMs, limitMs - spent)));
    }
    addresses = std::move(pending->addresses);
    return addresses.empty() ? Result::NotFound : Result::Found;
}

}  // namespace Tovi::Platform
