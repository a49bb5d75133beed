#include "tovi/online/OnlineHost.h"

#include <atomic>

namespace Tovi {

namespace {
std::atomic<OnlineHost*> gHost{nullptr};
}

OnlineHost* OnlineHost::Get() {
    return gHost.load();
}

void OnlineHost::Set(OnlineHost* host) {
    gHost.store(host);
}

}  // namespace Tovi
