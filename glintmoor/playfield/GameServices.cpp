#include "glintmoor/playfield/GameServices.h"

#include <atomic>

namespace Tovi {

namespace {

// Set on the main thread before the loading thread starts; read from both.
std::atomic<GameServices*> sServices{nullptr};

}  // namespace

GameServices::~GameServices() = default;

void SetGameServices(GameServices* services) {
    sServices.store(services, std::memory_order_release);
}

GameServices* GetGameServices() {
    return sServices.load(std::memory_order_acquire);
}

Image* ServicesImage(std::string_view resourceName) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceImage(resourceName) : nullptr;
}

Font* ServicesFont(std::string_view resourceName) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceFont(resourceName) : nullptr;
}

}  // namespace Tovi
