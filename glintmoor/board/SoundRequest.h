#pragma once

#include <cstdint>

namespace Tovi {

// One sound the board's sound trigger starts now or later.
struct SoundRequest {
    // Application updates that must pass before the same sound (id, pitch, pan) starts again; 0
    // never holds it back.
    int32_t minInterval = 0;
    int32_t soundId = 0;
    // Given to the instance's SetPan when not 0.
    int32_t pan = 0;
    // Semitone steps given to ShiftPitch when not 0.
    float pitch = 0;
    // 0..1 given to SetVolume; negative keeps the sound's own volume.
    float volume = -1.0f;
};

}  // namespace Tovi
