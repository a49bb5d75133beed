#include "tovi/platform/SaveFailures.h"

#include <map>
#include <mutex>

#include "tovi/platform/Log.h"

namespace Tovi::Platform {

namespace {
struct FailureState {
    std::mutex lock;
    std::map<std::string, std::string, std::less<>> reasons;  // by target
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
        if (it != s.reasons.end() && it->second == reason) return false;
        s.reasons[std::string(target)] = std::string(reason);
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

int SaveFailures::ExitCode() {
    return Any() ? kExitCode : 0;
}

void SaveFailures::Clear() {
    FailureState& s = State();
    std::lock_guard<std::mutex> guard(s.lock);
    s.reasons.clear();
}

}  // namespace Tovi::Platform
