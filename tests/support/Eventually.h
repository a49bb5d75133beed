#pragma once
#include <chrono>
#include <functional>
#include <thread>

namespace ZuboTest {

// Waits in real time until the condition holds and says whether it did. The
// limit only ends a wait that would never end: a slow or busy machine stays
// far inside it, and a wait that succeeds lasts no longer than it has to.
inline bool Eventually(const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= giveUp) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace ZuboTest
