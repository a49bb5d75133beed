#include "glintmoor/board/SoundMgr.h"

#include <iterator>

#include "glintmoor/board/BoardHost.h"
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
    const bool withVolume = stream.Version() >= 49;
    const auto syncRequest = [&](int32_t& due, SoundRequest& request) {
        stream.SyncInt32(due);
        stream.SyncInt32(request.minInterval);
        stream.SyncInt32(request.soundId);
        stream.SyncInt32(request.pan);
        SyncFiniteFloat(stream, request.pitch);
        if (withVolume) SyncFiniteFloat(stream, request.volume);
    };
    if (stream.IsReading()) {
        queue.clear();
        for (int32_t i = 0, n = stream.SyncCount(0); i < n; ++i) {
            int32_t due = 0;
            SoundRequest request;
            syncRequest(due, request);
            queue.emplace_hint(queue.end(), due, request);
        }
    } else {
        stream.SyncCount(queue.size());
        for (auto& [due, request] : queue) {
            int32_t step = due;
            syncRequest(step, request);
        }
    }
    if (stream.Version() >= 48) stream.SyncInt32(stepCount);
    if (stream.IsReading()) lastStarted.clear();
}

}  // namespace Tovi
