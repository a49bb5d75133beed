/*
 * Declares the table of FMOD functions found at run time, together with the calls that hold and
 * release it. A user calls AcquireFmod, reads the table through Get, calls the library through its
 * members, and ends with ReleaseFmod.
 */
#pragma once
#include <atomic>

#include "tovi/platform/sdl/FmodApi.h"

namespace Tovi {

namespace Platform {
// A declaration is enough, since the class holds only a pointer to it.
class Library;
}

// The shared binding of "fmod.dll": one per process, kept by AcquireFmod and
// ReleaseFmod.
class FMOD_INSTANCE {
public:
    // Frees the library in module.
    ~FMOD_INSTANCE();

    // The binding while one is held, else null.
    static FMOD_INSTANCE* Get();

    // Owned by this object; the function pointers below lead into it.
    Platform::Library* module = nullptr;
    // Each member is named after its library function and stays null until AcquireFmod binds it. A
    // new member needs its own Bind line there, or calling it would go through a null pointer.
    Platform::Fmod::SetBufferSize FSOUND_SetBufferSize = nullptr;
    Platform::Fmod::SetHWND FSOUND_SetHWND = nullptr;
    Platform::Fmod::Init FSOUND_Init = nullptr;
    Platform::Fmod::Close FSOUND_Close = nullptr;
    Platform::Fmod::SampleLoad FSOUND_Sample_Load = nullptr;
    Platform::Fmod::SampleAlloc FSOUND_Sample_Alloc = nullptr;
    Platform::Fmod::SampleFree FSOUND_Sample_Free = nullptr;
    Platform::Fmod::SampleLock FSOUND_Sample_Lock = nullptr;
    Platform::Fmod::SampleUnlock FSOUND_Sample_Unlock = nullptr;
    Platform::Fmod::SampleSetLoopPoints FSOUND_Sample_SetLoopPoints = nullptr;
    Platform::Fmod::SampleGetLength FSOUND_Sample_GetLength = nullptr;
    Platform::Fmod::SampleGetDefaults FSOUND_Sample_GetDefaults = nullptr;
    Platform::Fmod::SampleGetMode FSOUND_Sample_GetMode = nullptr;
    Platform::Fmod::PlaySound FSOUND_PlaySound = nullptr;
    // Stopping a channel and asking whether it plays share one function type, as do the three
    // MusicOp members.
    Platform::Fmod::ChannelOp FSOUND_StopSound = nullptr;
    Platform::Fmod::SetVolume FSOUND_SetVolume = nullptr;
    Platform::Fmod::SetPaused FSOUND_SetPaused = nullptr;
    Platform::Fmod::SetLoopMode FSOUND_SetLoopMode = nullptr;
    Platform::Fmod::ChannelOp FSOUND_IsPlaying = nullptr;
    Platform::Fmod::StreamOpenFile FSOUND_Stream_OpenFile = nullptr;
    Platform::Fmod::StreamClose FSOUND_Stream_Close = nullptr;
    Platform::Fmod::StreamPlay FSOUND_Stream_Play = nullptr;
    Platform::Fmod::MusicLoadSong FMUSIC_LoadSong = nullptr;
    Platform::Fmod::MusicOp FMUSIC_PlaySong = nullptr;
    Platform::Fmod::MusicOp FMUSIC_StopSong = nullptr;
    Platform::Fmod::MusicSetLooping FMUSIC_SetLooping = nullptr;
    Platform::Fmod::MusicSetOrder FMUSIC_SetOrder = nullptr;
    Platform::Fmod::MusicSetPaused FMUSIC_SetPaused = nullptr;
    Platform::Fmod::MusicSetMasterVolume FMUSIC_SetMasterVolume = nullptr;
    Platform::Fmod::MusicOp FMUSIC_IsPlaying = nullptr;
};

// Adds a reference; the first binds "fmod.dll" (a missing library or name
// ends the program with a message).
void AcquireFmod();
// Belongs to one earlier AcquireFmod. A pointer from Get must not be used after the last reference
// is given back.
void ReleaseFmod();

}  // namespace Tovi
