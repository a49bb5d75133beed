/*
 * Plays one voice of a loaded sound on its own duplicate buffer, so several voices of a sound can
 * differ in volume, pan and pitch. The base values of the sound and the values set by the caller
 * are stored apart and combined whenever either changes. After playback, IsDisposed turns an
 * auto-release instance into a disposed one, which lets the manager reuse its channel.
 */
#include "tovi/widgets/DSoundInstance.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/TextUtil.h"
#include "tovi/platform/sdl/DirectSound.h"
#include "tovi/widgets/DSoundManager.h"

namespace Tovi {

using namespace Platform;

namespace {
const char* ErrorName(int32_t code) {
    switch (code) {
        case DSERR_ALLOCATED:
            return "DSERR_ALLOCATED";
        case DSERR_INVALIDCALL:
            return "DSERR_INVALIDCALL";
        case DSERR_UNINITIALIZED:
            return "DSERR_UNINITIALIZED";
        case DSERR_OUTOFMEMORY:
            return "DSERR_OUTOFMEMORY";
        case DSERR_INVALIDPARAM:
            return "DSERR_INVALIDPARAM";
        default:
            return nullptr;
    }
}
}  // namespace

DSoundInstance::DSoundInstance(DSoundManager* manager, SoundBuffer* source)
    : mManager(manager), mSource(source) {
    if (mSource) {
        int32_t result = manager->DirectSoundObject()->DuplicateSoundBuffer(mSource, &mBuffer);
        if (result != DS_OK) {
            // No instance comes of it; the sound is not heard.
            const char* name = ErrorName(result);
            DebugTrace("Hey: sound buffer duplication failed: %s\n", name ? name : "unknown error");
            mBuffer = nullptr;
        } else {
            uint32_t hz = 0;
            // If the query fails, the default of 44100 stays as the base for ShiftPitch.
            if (mBuffer->GetFrequency(&hz) == DS_OK) mBaseFrequency = hz;
        }
    }
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() {
    // Only the duplicate is released; the source buffer belongs to the manager's slot.
    if (mBuffer) mBuffer->Release();
}

// Volume 1 gives log10(10) - 1 = 0, so no attenuation; 0.5 gives log10(5.5) - 1, about -0.26, and
// so -605. Volume 0 gives -2333, which is below the cutoff and becomes -10000, silence.
int32_t DSoundInstance::Attenuation(double volume) {
    const double x = 9.0 * volume + 1.0;
    // Written as a negation so that NaN ends here too, before the logarithm.
    if (!(x > 0.0)) return -10000;
    const double a = std::trunc((std::log10(x) - 1.0) * 2333.0);
    if (a < -2000.0) return -10000;
    // DirectSound refuses attenuations above 0; a product above 1 plays at full.
    return a > 0.0 ? 0 : int32_t(a);
}

void DSoundInstance::ApplyVolume() {
    if (!mBuffer) return;
    mBuffer->SetVolume(Attenuation(mManager->OverallVolume() * mVolume * mBaseVolume));
}

void DSoundInstance::ApplyPan() {
    if (!mBuffer) return;
    // Added in 64 bits because two large pans could overflow an int; 2000000000 twice is clamped
    // to 2147483647.
    mBuffer->SetPan(int32_t(std::clamp<int64_t>(int64_t(mPan) + mBasePan, INT32_MIN, INT32_MAX)));
}

void DSoundInstance::Dispose() {
    Stop();
    mDisposed = true;
}

void DSoundInstance::SetBaseVolume(double volume) {
    mBaseVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan) {
    mBasePan = pan;
    ApplyPan();
}

void DSoundInstance::ShiftPitch(double steps) {
    if (!mBuffer) return;
    // Computed from the base frequency, so repeated calls do not add up. From 44100, 12 steps give
    // about 88200, while 24 would give about 176400 and are capped at 100000.
    double f = double(mBaseFrequency) * std::pow(1.0594630943592953, steps);
    if (!(f >= 100.0)) f = 100.0;
    if (f > 100000.0) f = 100000.0;
    mBuffer->SetFrequency(uint32_t(f));
}

void DSoundInstance::SetVolume(double volume) {
    mVolume = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan) {
    mPan = pan;
    ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease) {
    // Stop rewinds the buffer and clears mAutoRelease, so it has to run before the new setting is
    // stored.
    Stop();
    // Set even without a buffer, so that a silent auto-release instance counts as finished and is
    // given back.
    mHasPlayed = true;
    mAutoRelease = autoRelease;
    if (!mBuffer) return false;
    return mBuffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0) == DS_OK;
}

void DSoundInstance::Stop() {
    if (!mBuffer) return;
    mBuffer->Stop();
    mBuffer->SetCurrentPosition(0);
    // After a plain Stop the instance stays alive until Dispose is called or a new Play asks for
    // auto-release.
    mAutoRelease = false;
}

void DSoundInstance::StopKeepingAutoRelease() {
    const bool autoRelease = mAutoRelease;
    Stop();
    mAutoRelease = autoRelease;
}

bool DSoundInstance::IsPlaying() {
    if (!mHasPlayed || !mBuffer) return false;
    uint32_t status = 0;
    if (mBuffer->GetStatus(&status) != DS_OK) return false;
    return (status & DSBSTATUS_PLAYING) != 0;
}

bool DSoundInstance::IsDisposed() {
    // The query itself does the disposal; mHasPlayed keeps an instance that has not been started
    // yet from being taken for a finished one.
    if (!mDisposed && mAutoRelease && mHasPlayed && !IsPlaying()) Dispose();
    return mDisposed;
}

double DSoundInstance::Volume() {
    return mVolume;
}

}  // namespace Tovi
