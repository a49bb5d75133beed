#pragma once

#include "glintmoor/playfield/PhysObj.h"

namespace Tovi {

// Sets the play-field objects' exchange mode for one buffer or file and puts the previous one back.
class ObjectSyncMode {
public:
    explicit ObjectSyncMode(int32_t mode) : previous(PhysObj::SyncMode()) { PhysObj::SetSyncMode(mode); }
    ~ObjectSyncMode() { PhysObj::SetSyncMode(previous); }
    ObjectSyncMode(const ObjectSyncMode&) = delete;
    ObjectSyncMode& operator=(const ObjectSyncMode&) = delete;

private:
    int32_t previous;
};

}  // namespace Tovi
