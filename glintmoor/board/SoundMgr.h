#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>

#include "glintmoor/board/SoundRequest.h"

namespace Tovi {

class BoardHost;
class SyncStream;

// The board's sound trigger: starts a sound effect at once or after a number of whole logic steps,
// and keeps the same sound (id, pitch and pan together) from being restarted within its minimum
// interval of application updates. Delayed sounds belong to the board state, so a saved game or a
// replay starts them at the same step as the live game.
class SoundMgr {
public:
    // The host gives the sound player and the application's update count, asked at every start;
    // without one nothing is heard.
    explicit SoundMgr(BoardHost* host = nullptr);
    virtual ~SoundMgr();

    void PlaySound(int32_t soundId, float pitch, int32_t pan, int32_t delay, int32_t minInterval,
                   float volume);
    void PlaySound(int32_t soundId, int32_t minInterval);
    void PlaySoundDelayed(int32_t soundId, int32_t delay, int32_t minInterval);
    // One whole logic step: starts every request now due, in queue order.
    void Update();
    void Reset();
    // The sounds block of the board state.
    void Sync(SyncStream& stream);

    int32_t StepCount() const { return stepCount; }
    size_t QueuedCount() const { return queue.size(); }

private:
    using StartKey = std::tuple<int32_t, float, int32_t>;
    void StartSound(const SoundRequest& request);

    std::multimap<int32_t, SoundRequest> queue;
    int32_t stepCount = 0;
    std::map<StartKey, int32_t> lastStarted;
    BoardHost* host = nullptr;
};

}  // namespace Tovi
