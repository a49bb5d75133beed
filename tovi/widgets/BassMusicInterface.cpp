/*
 * Plays songs through the shared BASS table, each kept in mTracks under an id the caller chooses.
 * LoadSong opens a file as a stream or as a module, and the other calls find the track by id and
 * do nothing when it is unknown. Volume and fade state live in the track; ApplyVolume sends the
 * volume to the channel, and fades advance only while Update is called regularly. The object holds
 * a reference to the library from construction to destruction.
 */
#include "tovi/widgets/BassMusicInterface.h"

#include "tovi/core/TextUtil.h"
#include "tovi/platform/sdl/Audio.h"
#include "tovi/widgets/BASS_INSTANCE.h"

namespace Tovi {

using namespace Platform;

BassMusicInterface::BassMusicInterface(uint32_t window) {
    AcquireBass();
    mBass = BASS_INSTANCE::Get();
    // The layer's master volume stands for the wave-out volume; it is written
    // back unchanged after the library starts.
    const uint32_t waveOut = Audio::MasterVolume();
    // The two generations of the library take different argument lists, so the cast must match
    // newerForms; the wrong one would pass misplaced arguments.
    if (mBass->newerForms) {
        reinterpret_cast<Bass::Init>(mBass->BASS_Init)(1, 44100, 0, window, nullptr);
        mBass->BASS_SetConfig(Bass::kConfigBuffer, 2000);
    } else {
        reinterpret_cast<Bass::InitOld>(mBass->BASS_Init)(-1, 44100, 0, window);
    }
    Audio::SetMasterVolume(waveOut);
    mBass->BASS_Start();
    mGlobalVolumeScale = 40;
}

// The library is stopped and freed while mBass can still be used; ReleaseBass comes after, as it
// may unload the functions. BASS_Free also frees the streams and modules still loaded, so the
// tracks are just dropped.
BassMusicInterface::~BassMusicInterface() {
    mBass->BASS_Stop();
    mBass->BASS_Free();
    ReleaseBass();
    mTracks.clear();
}

BassMusicInterface::BassTrack* BassMusicInterface::Find(int trackId) {
    auto it = mTracks.find(trackId);
    return it == mTracks.end() ? nullptr : &it->second;
}

const BassMusicInterface::BassTrack* BassMusicInterface::Track(int trackId) const {
    auto it = mTracks.find(trackId);
    return it == mTracks.end() ? nullptr : &it->second;
}

// Volume is a fraction here and a percentage in BASS: 0.5 is sent as 50. The -1 and -101 leave the
// channel's frequency and panning as they are.
void BassMusicInterface::ApplyVolume(const BassTrack& track) {
    mBass->BASS_ChannelSetAttributes(track.Channel(), -1, TruncateToInt(track.volume * 100.0), -101);
}

// LoadSong sets just one of the two handles, and each kind has its own free function. A track with
// neither needs nothing.
void BassMusicInterface::FreeHandles(const BassTrack& track) {
    if (track.stream) {
        mBass->BASS_StreamFree(track.stream);
    } else if (track.module) {
        mBass->BASS_MusicFree(track.module);
    }
}

bool BassMusicInterface::LoadSong(int trackId, const std::string& path) {
    size_t dot = path.rfind('.');
    // Lower case makes "Theme.OGG" a stream like "theme.ogg". A path without a dot gives an empty
    // extension and goes to the module loader, as does any extension not listed below.
    const std::string ext = dot == std::string::npos ? "" : ToLowerCase(path.substr(dot + 1));
    BassTrack track;
    if (ext == "wav" || ext == "ogg" || ext == "mp3") {
        track.stream = mBass->BASS_StreamCreateFile(0, path.c_str(), 0, 0, 0);
        if (!track.stream) return false;
    } else {
        if (mBass->newerForms) {
            track.module =
                reinterpret_cast<Bass::MusicLoad>(mBass->BASS_MusicLoad)(0, path.c_str(), 0, 0, 0x204, 0);
        } else {
            track.module =
                reinterpret_cast<Bass::MusicLoadOld>(mBass->BASS_MusicLoad)(0, path.c_str(), 0, 0, 4);
        }
        // A failed load returns before the map is touched, so the id remains free for another try.
        if (!track.module) return false;
    }
    if (!mTracks.emplace(trackId, track).second) {
        // The id is taken: the track there stays, the new handle goes.
        FreeHandles(track);
        return false;
    }
    return true;
}

// The offset means different things for the two kinds. For a module its low 16 bits go into a
// packed position; for a stream -1 plays on from the present place, 0 starts over, and a larger
// value is a position to jump to.
void BassMusicInterface::PlayFrom(BassTrack& t, int offset, bool noLoop) {
    if (t.module) {
        mBass->BASS_ChannelStop(t.module);
        // The upper half is all ones, bit 31 is set and the offset fills the low 16 bits: offset 5
        // gives 0xFFFFFFFF80000005. The mask keeps a negative offset from spilling into the other
        // bits.
        const uint64_t position = (uint64_t(0xFFFFFFFFu) << 32) | 0x80000000u | (uint32_t(offset) & 0xFFFFu);
        mBass->BASS_ChannelSetPosition(t.module, position);
        uint32_t flags = noLoop ? 0 : Bass::kSampleLoop;
        if (mBass->newerForms) flags |= Bass::kMusicRamp;
        mBass->BASS_ChannelSetFlags(t.module, flags);
        mBass->BASS_ChannelPlay(t.module, 0);
    } else {
        mBass->BASS_ChannelSetFlags(t.stream, noLoop ? 0 : Bass::kSampleLoop);
        mBass->BASS_ChannelPlay(t.stream, offset == -1 ? 0 : 1);
        // Set after the play call, because its restart would put the stream back at the beginning.
        if (offset > 0) mBass->BASS_ChannelSetPosition(t.stream, uint64_t(offset));
    }
}

void BassMusicInterface::StartSong(int trackId, int offset, bool noLoop) {
    BassTrack* t = Find(trackId);
    if (!t) return;
    // A start drops any fade in progress and goes straight to the cap set by SetSongVolumeCap.
    t->volume = t->maxVolume;
    t->fadeSpeed = 0.0;
    t->stopWhenSilent = noLoop;
    ApplyVolume(*t);
    mBass->BASS_ChannelStop(t->Channel());
    PlayFrom(*t, offset, noLoop);
}

// The volume is not reset, so the fade begins at the track's present level: silence after
// HaltSong, or partway up if a fade out was under way.
void BassMusicInterface::FadeSongIn(int trackId, int offset, double speed, bool noLoop) {
    BassTrack* t = Find(trackId);
    if (!t) return;
    t->fadeSpeed = speed;
    t->stopWhenSilent = noLoop;
    mBass->BASS_ChannelStop(t->Channel());
    ApplyVolume(*t);
    // Bypasses PlayFrom, which would pack -1 into the module's position as 0xFFFF. The channel
    // keeps the flags it already has.
    if (t->module && offset == -1) {
        mBass->BASS_ChannelPlay(t->module, 1);
    } else {
        PlayFrom(*t, offset, noLoop);
    }
}

void BassMusicInterface::HaltSong(int trackId) {
    BassTrack* t = Find(trackId);
    if (!t) return;
    // Leaves the track silent for a later FadeSongIn; StartSong sets the volume anew.
    t->volume = 0.0;
    mBass->BASS_ChannelStop(t->Channel());
}

void BassMusicInterface::PauseSong(int trackId) {
    if (BassTrack* t = Find(trackId)) mBass->BASS_ChannelPause(t->Channel());
}

void BassMusicInterface::ResumeSong(int trackId) {
    if (BassTrack* t = Find(trackId)) mBass->BASS_ChannelPlay(t->Channel(), 0);
}

void BassMusicInterface::HaltAllSongs() {
    for (auto& [id, t] : mTracks) {
        t.volume = 0.0;
        mBass->BASS_ChannelStop(t.Channel());
    }
}

void BassMusicInterface::UnloadSong(int trackId) {
    BassTrack* t = Find(trackId);
    if (!t) return;
    // The order matters: the channel is stopped while its handle is valid, the handle is freed
    // while the track still holds it, and `t` dangles after the erase.
    HaltSong(trackId);
    FreeHandles(*t);
    mTracks.erase(trackId);
}

void BassMusicInterface::UnloadAllSongs() {
    HaltAllSongs();
    for (auto& [id, t] : mTracks) FreeHandles(t);
    mTracks.clear();
}

void BassMusicInterface::PauseAllSongs() {
    for (auto& [id, t] : mTracks) {
        // BASS reports 1 for a playing channel, so stopped songs are left alone.
        if (mBass->BASS_ChannelIsActive(t.Channel()) == 1) mBass->BASS_ChannelPause(t.Channel());
    }
}

void BassMusicInterface::ResumeAllSongs() {
    for (auto& [id, t] : mTracks) {
        // 3 is BASS's paused state. Stopped songs stay stopped, but songs paused singly by
        // PauseSong are resumed too.
        if (mBass->BASS_ChannelIsActive(t.Channel()) == 3) mBass->BASS_ChannelPlay(t.Channel(), 0);
    }
}

void BassMusicInterface::FadeSongOut(int trackId, bool stop, double speed) {
    BassTrack* t = Find(trackId);
    if (!t) return;
    // Callers give a positive speed, and the sign makes it a fade out. A track already at zero has
    // nothing to fade, so only its stop flag changes.
    if (t->volume != 0.0) t->fadeSpeed = -speed;
    t->stopWhenSilent = stop;
}

void BassMusicInterface::FadeAllSongsOut(bool stop, double speed) {
    for (auto& [id, t] : mTracks) {
        t.fadeSpeed = -speed;
        t.stopWhenSilent = stop;
    }
}

void BassMusicInterface::SetSongVolume(int trackId, double volume) {
    BassTrack* t = Find(trackId);
    if (!t) return;
    t->volume = volume;
    ApplyVolume(*t);
}

void BassMusicInterface::SetSongVolumeCap(int trackId, double maxVolume) {
    BassTrack* t = Find(trackId);
    if (!t) return;
    t->maxVolume = maxVolume;
    // Lowering the cap pulls a louder song down at once: at volume 0.8 a cap of 0.5 gives 0.5.
    // Raising it leaves the volume alone until a start or fade makes use of it.
    if (t->volume > maxVolume) t->volume = maxVolume;
    ApplyVolume(*t);
}

bool BassMusicInterface::IsSongPlaying(int trackId) {
    BassTrack* t = Find(trackId);
    return t && mBass->BASS_ChannelIsActive(t->Channel()) == 1;
}

// Scales all music at once, apart from the tracks' own volumes. At 0.5 the newer library gets 50
// for both modules and streams; the older one gets 20, as its scale is 40.
void BassMusicInterface::SetMusicVolume(double volume) {
    if (mBass->newerForms) {
        const uint32_t v = uint32_t(TruncateToInt(volume * 100.0));
        mBass->BASS_SetConfig(Bass::kConfigMusicVolume, v);
        mBass->BASS_SetConfig(Bass::kConfigStreamVolume, v);
    } else if (mBass->BASS_SetGlobalVolumes) {
        const int32_t g = TruncateToInt(mGlobalVolumeScale * volume);
        mBass->BASS_SetGlobalVolumes(g, g, g);
    }
}

void BassMusicInterface::SetSongAmplify(int trackId, double amplify) {
    if (BassTrack* t = Find(trackId))
        mBass->BASS_MusicSetAttribute(t->Channel(), 0, uint32_t(TruncateToInt(amplify * 100.0)));
}

void BassMusicInterface::Update() {
    for (auto& [id, t] : mTracks) {
        // Zero speed means no fade, which spares steady songs a library call on each update.
        if (t.fadeSpeed == 0.0) continue;
        // Step() tells when the song is to stop; the volume is sent either way, so the channel
        // keeps up with the track.
        if (t.Step()) mBass->BASS_ChannelStop(t.Channel());
        ApplyVolume(t);
    }
}

}  // namespace Tovi
