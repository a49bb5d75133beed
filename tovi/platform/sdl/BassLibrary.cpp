// The layer's "bass.dll": music streams and modules on the MusicPlayer.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>

#include "tovi/platform/sdl/Audio.h"
#include "tovi/platform/sdl/BassApi.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/platform/sdl/MusicPlayer.h"

namespace Tovi::Platform {

namespace {
// Guards gPlayer and both group volumes. It is not recursive, so the exported functions take it
// once at their top, and the helpers Player and ApplyGroupGains take no lock but rely on the
// caller holding it; locking inside them would deadlock. Functions that only return a constant or
// check an argument skip it.
std::mutex gLock;
// Null before a successful Init and again after Free. Every use has to allow for that, which is
// why the calls below test it first and answer with their failure value.
std::unique_ptr<MusicPlayer> gPlayer;
// Group volumes in percent, 0..100. They live outside the player, so values set before Init or
// kept across a Free are applied to the next player by ApplyGroupGains.
uint32_t gStreamVolume = 100;
uint32_t gMusicVolume = 100;

MusicPlayer* Player() {
    return gPlayer.get();
}

void ApplyGroupGains() {
    if (gPlayer) gPlayer->SetGroupGains(float(gStreamVolume) / 100.0f, float(gMusicVolume) / 100.0f);
}

int32_t Init(int32_t, uint32_t, uint32_t, uint32_t, const void*) {
    std::lock_guard<std::mutex> guard(gLock);
    if (gPlayer) return 0;  // already initialised
    // When Create gives no player, gPlayer stays null, ApplyGroupGains does nothing and the call
    // returns 0, so a later Init can try again.
    gPlayer = MusicPlayer::Create(Audio::Acquire());
    ApplyGroupGains();
    return gPlayer ? 1 : 0;
}

int32_t Free() {
    std::lock_guard<std::mutex> guard(gLock);
    bool had = gPlayer != nullptr;
    gPlayer.reset();
    return had ? 1 : 0;
}

int32_t Stop() {
    std::lock_guard<std::mutex> guard(gLock);
    if (!gPlayer) return 0;
    // Pauses the output as a whole; the player and its handles stay in place until Free, and Start
    // resumes the output.
    gPlayer->SetOutputPaused(true);
    return 1;
}

int32_t Start() {
    std::lock_guard<std::mutex> guard(gLock);
    if (!gPlayer) return 0;
    gPlayer->SetOutputPaused(false);
    return 1;
}

// Only checks the range, 0..100. The level is neither stored nor applied, so loudness follows the
// group volumes and the gains of the single channels.
int32_t SetVolume(uint32_t volume) {
    return volume <= 100 ? 1 : 0;
}

// Returns the value as it was passed, not as stored: 150 is kept as 100 but comes back as 150.
// 0xFFFFFFFF marks an unknown option. The buffer length reaches only a player that exists now;
// unlike the volumes it is not remembered for a later Init.
uint32_t SetConfig(uint32_t option, uint32_t value) {
    std::lock_guard<std::mutex> guard(gLock);
    if (option == Bass::kConfigBuffer) {
        if (gPlayer) gPlayer->SetBufferMs(value);
    } else if (option == Bass::kConfigStreamVolume) {
        gStreamVolume = std::min<uint32_t>(value, 100);
    } else if (option == Bass::kConfigMusicVolume) {
        gMusicVolume = std::min<uint32_t>(value, 100);
    } else {
        return 0xFFFFFFFFu;
    }
    ApplyGroupGains();
    return value;
}

int32_t ChannelStop(uint32_t handle) {
    std::lock_guard<std::mutex> guard(gLock);
    return Player() && Player()->Stop(handle) ? 1 : 0;
}

int32_t ChannelPlay(uint32_t handle, int32_t restart) {
    std::lock_guard<std::mutex> guard(gLock);
    return Player() && Player()->Play(handle, restart != 0) ? 1 : 0;
}

int32_t ChannelPause(uint32_t handle) {
    std::lock_guard<std::mutex> guard(gLock);
    return Player() && Player()->Pause(handle) ? 1 : 0;
}

// Frequency -1 and pan -101 leave those unchanged; the volume is 0..100
// (linear), -1 unchanged.
int32_t ChannelSetAttributes(uint32_t handle, int32_t, int32_t volume, int32_t) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Player()) return 0;
    // With the volume left unchanged there is nothing to set, so the result only tells whether the
    // player knows the handle. This test must come before the range check, which would refuse -1.
    if (volume == -1) return Player()->GetState(handle) >= 0 ? 1 : 0;
    if (volume < 0 || volume > 100) return 0;
    return Player()->SetGain(handle, float(volume) / 100.0f) ? 1 : 0;
}

// A module position with all high 32 bits set and bit 31 set names an order in
// the low 16 bits (row 0); anything else is a byte offset of a stream.
int32_t ChannelSetPosition(uint32_t handle, uint64_t position) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Player()) return 0;
    if (Player()->IsModule(handle)) {
        // For example 0xFFFFFFFF80000003 passes both tests and selects order 3, while a plain
        // offset such as 3 is refused for a module.
        if ((position >> 32) != 0xFFFFFFFFu || (position & 0x80000000u) == 0) return 0;
        return Player()->SetModuleOrder(handle, int(position & 0xFFFF)) ? 1 : 0;
    }
    return Player()->SetStreamBytePosition(handle, position) ? 1 : 0;
}

uint32_t ChannelIsActive(uint32_t handle) {
    std::lock_guard<std::mutex> guard(gLock);
    return Player() ? uint32_t(Player()->GetState(handle)) : 0;
}

uint32_t ChannelSetFlags(uint32_t handle, uint32_t flags) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Player()) return 0xFFFFFFFFu;
    // The flags replace the earlier state instead of adding to it: a missing loop or ramp bit
    // switches that feature off. SetLooping goes first because its result also decides whether the
    // call fails.
    if (!Player()->SetLooping(handle, (flags & Bass::kSampleLoop) != 0)) return 0xFFFFFFFFu;
    Player()->SetVolumeRamping(handle, (flags & Bass::kMusicRamp) != 0);
    return flags;
}

int32_t ChannelSlideAttributes(uint32_t, int32_t, int32_t, int32_t, uint32_t) {
    return 0;
}
uint32_t ChannelIsSliding(uint32_t) {
    return 0;
}

uint32_t MusicLoad(int32_t memory, const void* file, uint32_t, uint32_t, uint32_t flags, uint32_t) {
    std::lock_guard<std::mutex> guard(gLock);
    // Only files named by a path are opened; a request to load from memory returns 0, the same
    // answer as for a failed open. Offset, length and the last argument are ignored.
    if (!Player() || memory || !file) return 0;
    uint32_t handle = Player()->OpenModule(static_cast<const char*>(file));
    if (handle) {
        Player()->SetLooping(handle, (flags & Bass::kSampleLoop) != 0);
        Player()->SetVolumeRamping(handle, (flags & Bass::kMusicRamp) != 0);
    }
    return handle;
}

void MusicFree(uint32_t handle) {
    std::lock_guard<std::mutex> guard(gLock);
    // MusicFree releases only modules and StreamFree only handles that are not modules, so a
    // handle given to the wrong one of the pair stays open.
    if (Player() && Player()->IsModule(handle)) Player()->Free(handle);
}

uint32_t MusicGetAttribute(uint32_t, uint32_t) {
    return 0xFFFFFFFFu;
}

// Amplification 0..100 (50 is the default): the module's master gain, 0 dB at 50.
void MusicSetAttribute(uint32_t handle, uint32_t attribute, uint32_t value) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Player() || attribute != Bass::kMusicAttribAmplify) return;
    int32_t amp = int32_t(std::min<uint32_t>(value, 100));
    // Hundredths of a decibel, cut toward zero: 100 gives 2000 * log10(2) = 602, 50 gives 0 and 25
    // gives -602. Zero is handled apart because log10(0) is minus infinity, which has no valid
    // conversion to an integer.
    int32_t millibel = amp == 0 ? -10000 : int32_t(2000.0 * std::log10(double(amp) / 50.0));
    Player()->SetModuleGain(handle, millibel);
}

uint32_t StreamCreateFile(int32_t memory, const void* file, uint32_t, uint32_t, uint32_t) {
    std::lock_guard<std::mutex> guard(gLock);
    if (!Player() || memory || !file) return 0;
    return Player()->OpenStream(static_cast<const char*>(file));
}

void StreamFree(uint32_t handle) {
    std::lock_guard<std::mutex> guard(gLock);
    if (Player() && !Player()->IsModule(handle)) Player()->Free(handle);
}

uint32_t MusicGetOrders(uint32_t) {
    return 0xFFFFFFFFu;
}
uint32_t MusicGetOrderPosition(uint32_t) {
    return 0xFFFFFFFFu;
}

// The table names the Bass type explicitly at each use, so the compiler checks a function against
// its declared signature before the cast erases it. Letting Fn be deduced would accept any
// signature, and a mismatch would show only when called.
template <typename Fn>
void* Entry(Fn fn) {
    return reinterpret_cast<void*>(fn);
}
}  // namespace

Library::Table BassLibraryTable() {
    return {
        {"BASS_Init", Entry<Bass::Init>(&Init)},
        {"BASS_Free", Entry<Bass::Simple>(&Free)},
        {"BASS_Stop", Entry<Bass::Simple>(&Stop)},
        {"BASS_Start", Entry<Bass::Simple>(&Start)},
        {"BASS_SetVolume", Entry<Bass::SetVolume>(&SetVolume)},
        {"BASS_SetConfig", Entry<Bass::SetConfig>(&SetConfig)},
        {"BASS_ChannelStop", Entry<Bass::ChannelOp>(&ChannelStop)},
        {"BASS_ChannelPlay", Entry<Bass::ChannelPlay>(&ChannelPlay)},
        {"BASS_ChannelPause", Entry<Bass::ChannelOp>(&ChannelPause)},
        {"BASS_ChannelSetAttributes", Entry<Bass::ChannelSetAttributes>(&ChannelSetAttributes)},
        {"BASS_ChannelSetPosition", Entry<Bass::ChannelSetPosition>(&ChannelSetPosition)},
        {"BASS_ChannelIsActive", Entry<Bass::ChannelIsActive>(&ChannelIsActive)},
        {"BASS_ChannelSetFlags", Entry<Bass::ChannelSetFlags>(&ChannelSetFlags)},
        {"BASS_ChannelSlideAttributes", Entry<Bass::ChannelSlideAttributes>(&ChannelSlideAttributes)},
        {"BASS_ChannelIsSliding", Entry<Bass::ChannelIsSliding>(&ChannelIsSliding)},
        {"BASS_MusicLoad", Entry<Bass::MusicLoad>(&MusicLoad)},
        {"BASS_MusicFree", Entry<Bass::MusicFree>(&MusicFree)},
        {"BASS_MusicGetAttribute", Entry<Bass::MusicGetAttribute>(&MusicGetAttribute)},
        {"BASS_MusicSetAttribute", Entry<Bass::MusicSetAttribute>(&MusicSetAttribute)},
        {"BASS_StreamCreateFile", Entry<Bass::StreamCreateFile>(&StreamCreateFile)},
        {"BASS_StreamFree", Entry<Bass::StreamFree>(&StreamFree)},
        {"BASS_MusicGetOrders", Entry<Bass::MusicGetOrders>(&MusicGetOrders)},
        {"BASS_MusicGetOrderPosition", Entry<Bass::MusicGetOrderPosition>(&MusicGetOrderPosition)},
    };
}

}  // namespace Tovi::Platform
