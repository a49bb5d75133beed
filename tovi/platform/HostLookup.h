#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Tovi::Platform {

// Finds the addresses of a host name. The system's lookup cannot be
// interrupted, so it runs on a thread of its own that the caller does not
// wait for: a caller that is told to stop, or whose time is up, leaves at
// once, and the lookup ends by itself later.
class HostLookup {
public:
    enum class Result { Found, NotFound, Stopped, TimedOut };

    // The addresses (numeric, IPv4 and IPv6) of host; checks stop at least
    // every 100 ms and gives up after limitMs. A numeric host is its own
    // address.
    static Result Find(const std::string& host, std::vector<std::string>& addresses,
                       const std::atomic<bool>& stop, uint32_t limitMs);

    // Tests: looks names up with this function instead of the system (null
    // restores the system's). It runs on the lookup's own thread.
    using Resolver = std::function<std::vector<std::string>(const std::string& host)>;
    static void SetResolver(Resolver resolver);
};

}  // namespace Tovi::Platform
