#pragma once
#include "tovi/platform/sdl/BassApi.h"

namespace Tovi {

namespace Platform {
class Library;
}

// The shared binding of "bass.dll", kept by AcquireBass and ReleaseBass.
class BASS_INSTANCE {
public:
    ~BASS_INSTANCE();
    static BASS_INSTANCE* Get();

    Platform::Library* module = nullptr;
    // Set when "BASS_SetConfig" exists: BASS_Init and BASS_MusicLoad then take
    // their newer argument lists.
    bool newerForms = false;
    void* BASS_Init = nullptr;  // Bass::Init or Bass::InitOld
    Platform::Bass::Simple BASS_Free = nullptr;
    Platform::Bass::Simple BASS_Stop = nullptr;
    Platform::Bass::Simple BASS_Start = nullptr;
    Platform::Bass::SetGlobalVolumes BASS_SetGlobalVolumes = nullptr;
    Platform::Bass::SetVolume BASS_SetVolume = nullptr;
    Platform::Bass::SetConfig BASS_SetConfig = nullptr;
    Platform::Bass::ChannelOp BASS_ChannelStop = nullptr;
    Platform::Bass::ChannelPlay BASS_ChannelPlay = nullptr;
    Platform::Bass::ChannelOp BASS_ChannelPause = nullptr;
    Platform::Bass::ChannelSetAttributes BASS_ChannelSetAttributes = nullptr;
    Platform::Bass::ChannelSetPosition BASS_ChannelSetPosition = nullptr;
    Platform::Bass::ChannelIsActive BASS_ChannelIsActive = nullptr;
    Platform::Bass::ChannelSetFlags BASS_ChannelSetFlags = nullptr;
    Platform::Bass::ChannelSlideAttributes BASS_ChannelSlideAttributes = nullptr;
    Platform::Bass::ChannelIsSliding BASS_ChannelIsSliding = nullptr;
    void* BASS_MusicLoad = nullptr;  // Bass::MusicLoad or Bass::MusicLoadOld
    Platform::Bass::MusicFree BASS_MusicFree = nullptr;
    Platform::Bass::MusicGetAttribute BASS_MusicGetAttribute = nullptr;
    Platform::Bass::MusicSetAttribute BASS_MusicSetAttribute = nullptr;
    Platform::Bass::StreamCreateFile BASS_StreamCreateFile = nullptr;
    Platform::Bass::StreamFree BASS_StreamFree = nullptr;
    Platform::Bass::MusicGetOrders BASS_MusicGetOrders = nullptr;
    Platform::Bass::MusicGetOrderPosition BASS_MusicGetOrderPosition = nullptr;
};

// Adds a reference; the first binds ".\bass.dll" (a missing library or
// required name ends the program with a message).
void AcquireBass();
void ReleaseBass();

}  // namespace Tovi
