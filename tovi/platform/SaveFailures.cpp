#include "tovi/platform/SaveFailures.h"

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
    uint64_t said = 0;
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
        s.reasons[std::string(target)] = {std::string(reason), ++s.said};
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
    FailureState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.said;
}

bool SaveFailures::Outstanding(uint64_t mark, std::string& reason) {
    FailureState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    const Failure* earliest = nullptr;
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
    s.said = 0;
}

}  // namespace Tovi::Platform
