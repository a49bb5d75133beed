/*
 * Runs one update pass over the awake objects, in order, and puts to sleep those left idle; a
 * failed check stops the program.
 */
#include "glintmoor/playfield/AwakeObjects.h"

#include <cstdio>
#include <cstdlib>

namespace Tovi {

bool AwakeObjects::Checking() {
    // Read once, on the first call.
    static const bool check = std::getenv("ZUBO_CHECK_SLEEPERS") != nullptr;
    return check;
}

void AwakeObjects::Fail(const char* what, const PhysObj* object) {
    if (object)
        std::fprintf(stderr, "physics step: object %d (type %d) %s\n", int(object->objectNumber),
                     int(object->TypeCode()), what);
    else
        std::fprintf(stderr, "physics step: %s\n", what);
    std::abort();
}

void AwakeObjects::UpdateAwake() {
    // These references keep the objects alive through the loop while awake is compacted in place:
    // if B of A, B, C goes idle, A, C remain.
    held.assign(awake.begin(), awake.end());
    size_t kept = 0;
    for (const auto& ref : held) {
        PhysObj* object = ref.Get();
        object->Update();
        if (object->UpdateIsIdle()) {
            object->asleep = true;
            PhysObj::NoteSleepersChanged();
        } else {
            awake[kept++] = object;
        }
    }
    awake.resize(kept);
    held.clear();
}

}  // namespace Tovi
