/*
 * Holds the one GameServices pointer of the process and answers image and font requests through
 * it. Each setting of the pointer also raises a counter, and a ServicesVariable compares that
 * counter with its own copy to know when its remembered variable must be looked up again.
 */
#include "glintmoor/playfield/GameServices.h"

#include <atomic>

#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

// Set on the main thread before the loading thread starts; read from both.
std::atomic<GameServices*> sServices{nullptr};
// Counts the settings of the services: variables found under another are found again.
std::atomic<uint64_t> sServicesSet{1};

}  // namespace

GameServices::~GameServices() = default;

void SetGameServices(GameServices* services) {
    // The pointer goes in before the count rises, so a thread that sees the new count also sees
    // the new pointer.
    sServices.store(services, std::memory_order_release);
    sServicesSet.fetch_add(1, std::memory_order_acq_rel);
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

const void* ServicesVariable::Variable(std::string_view resourceName, bool font) {
    // Read before the pointer: if the services change in between, the older count is remembered
    // and the next call looks up again. The count starts at 1 and a new object holds 0, so its
    // first call looks up. A null answer is remembered too.
    const uint64_t set = sServicesSet.load(std::memory_order_acquire);
    if (set != mServicesSet) {
        GameServices* services = GetGameServices();
        mVariable = !services ? nullptr
                    : font    ? static_cast<const void*>(services->ResourceFontVariable(resourceName))
                              : static_cast<const void*>(services->ResourceImageVariable(resourceName));
        mServicesSet = set;
    }
    return mVariable;
}

Image* ServicesVariable::GetImage(std::string_view resourceName) {
    if (const void* variable = Variable(resourceName, false))
        return *static_cast<MemoryImage* const*>(variable);
    return ServicesImage(resourceName);
}

Font* ServicesVariable::GetFont(std::string_view resourceName) {
    if (const void* variable = Variable(resourceName, true)) return *static_cast<Font* const*>(variable);
    return ServicesFont(resourceName);
}

}  // namespace Tovi
