#pragma once

#include <cstdint>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

// The objects' updates of a physics step without the idle ones. Every object of a list is updated
// in list order, except those asleep: an object whose update, just run, left it idle (no path, no
// timer, no animation, nothing to copy; PhysObj::UpdateIsIdle) falls asleep and costs nothing
// until it is woken (PhysObj::Wake). Which objects are awake is kept between steps and looked at
// again, sleepers included, only when the list changed (its owner counts the changes) or a wake
// was noted anywhere. The results are those of updating every object: a skipped update would
// have changed nothing.
class AwakeObjects {
public:
    // One step: listVersion changes whenever the list's members or their order may have changed.
    template <class List>
    void UpdateAll(const List& objects, uint64_t listVersion) {
        if (listVersion != seenVersion || PhysObj::WakeCount() != seenWakes) {
            awake.clear();
            for (const auto& ref : objects) {
                PhysObj* object = ref.Get();
                if (object->asleep && !object->UpdateIsIdle()) object->Wake();
                if (!object->asleep) awake.push_back(object);
            }
            seenVersion = listVersion;
            seenWakes = PhysObj::WakeCount();
        }
        if (Checking()) CheckSleepers(objects);
        const uint64_t wakes = PhysObj::WakeCount();
        UpdateAwake();
        // An update changes only its own object (and a ball's follower, which never sleeps): a
        // sleeper woken by an update earlier in the list would have missed its turn.
        if (Checking() && PhysObj::WakeCount() != wakes)
            Fail("an object's update woke another object", nullptr);
    }

    // With ZUBO_CHECK_SLEEPERS set (the tests set it), every step checks that no sleeper has
    // anything to do, and stops the program naming the object when one has.
    static bool Checking();
    [[noreturn]] static void Fail(const char* what, const PhysObj* object);

private:
    template <class List>
    static void CheckSleepers(const List& objects) {
        for (const auto& ref : objects)
            if (ref->asleep && !ref->UpdateIsIdle()) Fail("asleep with work in its update", ref.Get());
    }
    void UpdateAwake();

    std::vector<PhysObj*> awake;
    // The awake objects held while they update.
    std::vector<CountedRef<PhysObj>> held;
    uint64_t seenVersion = ~uint64_t(0);
    uint64_t seenWakes = ~uint64_t(0);
};

}  // namespace Tovi
