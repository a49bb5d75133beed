/*
 * Keeps one process-wide table of targets whose last save failed, guarded by a mutex. Failed
 * numbers and logs a new failure, Succeeded removes the target's entry, and the queries read what
 * is left. A caller can take a mark from Said, save, and pass the mark to Outstanding to learn of
 * failures since.
 */
#include "tovi/platform/SaveFailures.h"

#include <atomic>
#include <map>
#include <mutex>

#include "tovi/platform/Log.h"

namespace Tovi::Platform {

namespace {
struct Failure {
    std::string reason;
    uint64_t number = 0;  // the count of failures said when this one was
};

struct FailureState {
    std::mutex lock;
    std::map<std::string, Failure, std::less<>> reasons;  // by target
    // Written under the lock; read without it by Outstanding's check of
    // every update, which finds nothing said past its mark almost always.
    std::atomic<uint64_t> said{0};
};

FailureState& State() {
    static FailureState* state = new FailureState;  // never destroyed: saves happen during exit
    return *state;
}
}  // namespace

bool SaveFailures::Failed(std::string_view target, std::string_view reason) {
    FailureState& s = State();
    {
        std::lock_guard<std::mutex> guard(s.lock);
        auto it = s.reasons.find(target);
        if (it != s.reasons.end() && it->second.reason == reason) return false;
        // The lock already orders the writers, so a relaxed load is enough here.
        const uint64_t number = s.said.load(std::memory_order_relaxed) + 1;
        // A new reason for the same target replaces the old one and takes a new number, so it lies
        // past marks taken before it.
        s.reasons[std::string(target)] = {std::string(reason), number};
        s.said.store(number, std::memory_order_release);
    }
    Log::Write("Not saved: " + std::string(reason) + "\n");
    return true;
}

void SaveFailures::Succeeded(std::string_view target) {
    FailureState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    if (auto it = s.reasons.find(target); it != s.reasons.end()) s.reasons.erase(it);
}

bool SaveFailures::Any() {
    FailureState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return !s.reasons.empty();
}

uint64_t SaveFailures::Said() {
    return State().said.load(std::memory_order_acquire);
}

bool SaveFailures::Outstanding(uint64_t mark, std::string& reason) {
    FailureState& s = State();
    if (s.said.load(std::memory_order_acquire) <= mark) return false;
    std::lock_guard<std::mutex> guard(s.lock);
    const Failure* earliest = nullptr;
    // With failures 5 and 7 outstanding, mark 4 gives the reason of 5, mark 5 that of 7, and mark
    // 7 none.
    for (const auto& [target, failure] : s.reasons)
        if (failure.number > mark && (!earliest || failure.number < earliest->number)) earliest = &failure;
    if (!earliest) return false;
    reason = earliest->reason;
    return true;
}

int SaveFailures::ExitCode() {
    return Any() ? kExitCode : 0;
}

void SaveFailures::Clear() {
    FailureState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.reasons.clear();
    // Numbering starts again at 1, so marks taken earlier no longer fit.
    s.said = 0;
}

}  // namespace Tovi::Platform
