/*
 * Turns sound requests into played instances, either at once or from a queue keyed by the logic
 * step at which each is due. Update advances the step count and hands due requests to StartSound,
 * the one place where the repeat interval is tested and an instance is made. Two clocks are in
 * use: delays count the steps kept here, while repeat intervals count the host's updates. Sync
 * carries the queue and the step count but not the start times.
 */
#include "glintmoor/board/SoundMgr.h"

#include <iterator>

#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/SyncContainers.h"
#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/SyncStream.h"
#include "tovi/widgets/SoundInstance.h"
#include "tovi/widgets/SoundManager.h"

namespace Tovi {

SoundMgr::SoundMgr(BoardHost* owner) : host(owner) {
    Reset();
}

SoundMgr::~SoundMgr() = default;

void SoundMgr::PlaySound(int32_t soundId, float pitch, int32_t pan, int32_t delay, int32_t minInterval,
                         float volume) {
    if (volume == 0) return;
    SoundRequest request;
    request.minInterval = minInterval;
    request.soundId = soundId;
    request.pan = pan;
    request.pitch = pitch;
    request.volume = volume;
    if (delay != 0) {
        queue.emplace(stepCount + delay, request);
    } else {
        StartSound(request);
    }
}

void SoundMgr::PlaySound(int32_t soundId, int32_t minInterval) {
    PlaySound(soundId, 0, 0, 0, minInterval, -1.0f);
}

void SoundMgr::PlaySoundDelayed(int32_t soundId, int32_t delay, int32_t minInterval) {
    PlaySound(soundId, 0, 0, delay, minInterval, -1.0f);
}

void SoundMgr::StartSound(const SoundRequest& request) {
    const int now = host ? host->UpdateCount() : 0;
    // Each pitch and pan of a sound has its own interval. A missing entry is created as 0, which
    // reads as never started. With a minInterval of 10 and a start at update 100, a request at 109
    // is refused and one at 110 goes through.
    int32_t& last = lastStarted[StartKey(request.soundId, request.pitch, request.pan)];
    if (last != 0 && now - last < request.minInterval) return;
    last = now;
    SoundManager* sounds = host ? host->Sounds() : nullptr;
    SoundInstance* instance = sounds ? sounds->NewInstance(request.soundId) : nullptr;
    if (!instance) return;
    if (request.pitch != 0) instance->ShiftPitch(request.pitch);
    if (request.pan != 0) instance->SetPan(request.pan);
    if (request.volume >= 0) instance->SetVolume(request.volume);
    instance->Play(false, true);
}

void SoundMgr::Update() {
    ++stepCount;
    while (!queue.empty() && queue.begin()->first <= stepCount) {
        // Copied, because the erase destroys the queued element.
        const SoundRequest request = queue.begin()->second;
        queue.erase(queue.begin());
        StartSound(request);
    }
}

void SoundMgr::Reset() {
    queue.clear();
    lastStarted.clear();
    stepCount = 0;
}

void SoundMgr::Sync(SyncStream& stream) {
    // A request read from an older stream keeps the default volume of -1.
    const bool withVolume = stream.Version() >= 49;
    SyncIntMultimap(stream, queue, [withVolume](SyncStream& s, SoundRequest& request) {
        s.SyncInt32(request.minInterval);
        s.SyncInt32(request.soundId);
        s.SyncInt32(request.pan);
        SyncFiniteFloat(s, request.pitch);
        if (withVolume) SyncFiniteFloat(s, request.volume);
    });
    if (stream.Version() >= 48) stream.SyncInt32(stepCount);
    if (stream.IsReading()) lastStarted.clear();
}

}  // namespace Tovi
