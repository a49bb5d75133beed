// Sound effects, music and volumes of the application, and the mute count.
#include "tovi/app/ToviAppBase.h"

#include "tovi/core/AllocationTracker.h"
#include "tovi/widgets/BassMusicInterface.h"
#include "tovi/widgets/FModMusicInterface.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/SoundInstance.h"
#include "tovi/widgets/SoundManager.h"

namespace Tovi {

// Music plays through "bass.dll", or "fmod.dll" when the application asks for
// it, on the application's hidden window; without sound a music interface
// that does nothing.
MusicInterface* ToviAppBase::CreateMusicInterface(uint32_t) {
    if (mNoSound) return TOVI_NEW MusicInterface;
    if (mUseFmod) return TOVI_NEW FModMusicInterface(mHiddenWindowHandle);
    return TOVI_NEW BassMusicInterface(mHiddenWindowHandle);
}

void ToviAppBase::PlaySoundPanned(int id, int pan) {
    if (!mSoundManager) return;
    SoundInstance* instance = mSoundManager->NewInstance(id);
    if (!instance) return;
    instance->SetPan(pan);
    instance->Play(false, true);
}

void ToviAppBase::PlaySound(int id) {
    if (!mSoundManager) return;
    if (SoundInstance* instance = mSoundManager->NewInstance(id)) instance->Play(false, true);
}

// The master volume is the program's own gain in the sound manager; the
// desktop's mixer is never touched. Before the sound manager exists it reads
// as full.
double ToviAppBase::GetMasterVolume() {
    return mSoundManager ? mSoundManager->WaveOutVolume() : 1.0;
}

void ToviAppBase::SetMasterVolume(double volume) {
    mSfxVolume = volume;
    if (mSoundManager) mSoundManager->SetWaveOutVolume(volume);
}

double ToviAppBase::GetMusicVolume() {
    return mMusicVolume;
}
double ToviAppBase::GetSfxVolume() {
    return mSfxVolume;
}
bool ToviAppBase::IsMuted() {
    return mMuteCount > 0;
}

void ToviAppBase::SetMusicVolume(double volume) {
    mMusicVolume = volume;
    if (mMusicInterface) mMusicInterface->SetMusicVolume(mMuteCount > 0 ? 0.0 : volume);
}

void ToviAppBase::SetSfxVolume(double volume) {
    mSfxVolume = volume;
    if (mSoundManager) mSoundManager->SetOverallVolume(mMuteCount > 0 ? 0.0 : volume);
}

void ToviAppBase::Mute(bool automatic) {
    ++mMuteCount;
    if (automatic) ++mAutoMuteCount;
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

void ToviAppBase::Unmute(bool automatic) {
    if (mMuteCount > 0) {
        --mMuteCount;
        if (automatic && mAutoMuteCount > 0) --mAutoMuteCount;
        // The player's own unmute may undo an automatic mute: the automatic
        // count never exceeds the count, so a later mute of the player's is
        // still stored as one.
        if (mAutoMuteCount > mMuteCount) mAutoMuteCount = mMuteCount;
    }
    SetMusicVolume(mMusicVolume);
    SetSfxVolume(mSfxVolume);
}

}  // namespace Tovi
