/*
 * Plays music tracks through FMOD, each known by an id. A track is either a module, controlled by
 * its own handle, or a sample, played on the channel whose number is the track's id. The load
 * methods fill the track map, the others find a track there and do nothing for an unknown id, and
 * Update has to be called regularly for fades to advance. Samples are kept beside their source as
 * decoded wave files, so later loads can use those. What is heard is the track's volume times the
 * music volume, scaled for the kind of track.
 */
#include "tovi/widgets/FModMusicInterface.h"

#include <cstring>

#include "tovi/platform/Files.h"
#include "tovi/platform/PcmData.h"
#include "tovi/platform/WaveFile.h"
#include "tovi/widgets/FMOD_INSTANCE.h"
#include "tovi/widgets/SoundFile.h"

namespace Tovi {

using namespace Platform;

namespace {
// Bytes of one sample for all channels: 4 for 16-bit stereo, 1 for 8-bit mono.
uint32_t FrameBytes(uint32_t mode) {
    return ((mode & Fmod::kMono) ? 1 : 2) * ((mode & Fmod::k8Bits) ? 1 : 2);
}

// A cache file is used only when it holds exactly what its header says.
bool CacheFileIntact(const std::string& path) {
    std::string bytes;
    // A plain wave header takes 44 bytes; the check also covers the read at offset 4 below.
    if (!Files::ReadFile(path, bytes) || bytes.size() < 44) return false;
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    WaveFile::Info info;
    // The size field of a wave file leaves out the first 8 bytes. The data must reach exactly to
    // the end of the file and hold whole frames, so a file cut short while it was written is not
    // used. The format is checked before the remainder because the divisor comes from the header.
    return WaveFile::U32(p + 4) == bytes.size() - 8 && WaveFile::Parse(bytes, info) &&
           info.dataOffset + info.dataSize == bytes.size() && info.dataSize > 0 &&
           PcmData::ValidFormat(info.channels, info.bits, info.rate) &&
           info.dataSize % (uint32_t(info.channels) * info.bits / 8) == 0;
}

}  // namespace

FModMusicInterface::FModMusicInterface(uint32_t) {
    // The reference must be taken first, as Get gives null while none is held.
    AcquireFmod();
    mFmod = FMOD_INSTANCE::Get();
}

FModMusicInterface::~FModMusicInterface() {
    ReleaseFmod();
    mTracks.clear();
}

// The prefix goes before the file name, not the folder: "music/theme" becomes
// "music/cached_theme.wav", and "theme" becomes "cached_theme.wav". The path comes without an
// extension.
std::string FModMusicInterface::CachedSamplePath(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    size_t start = cut == std::string::npos ? 0 : cut + 1;
    return path.substr(0, start) + "cached_" + path.substr(start) + ".wav";
}

FModMusicInterface::FModTrack* FModMusicInterface::Find(int trackId) {
    auto it = mTracks.find(trackId);
    return it == mTracks.end() ? nullptr : &it->second;
}

const FModMusicInterface::FModTrack* FModMusicInterface::Track(int trackId) const {
    auto it = mTracks.find(trackId);
    return it == mTracks.end() ? nullptr : &it->second;
}

// The product is cut to a whole number, so very quiet values become 0. A track at 0.5 under a
// music volume of 0.5 gets a quarter of its scale.
void FModMusicInterface::ApplyVolume(int trackId, const FModTrack& t) {
    if (t.module) {
        mFmod->FMUSIC_SetMasterVolume(t.module, TruncateToInt(t.volume * mMusicVolume * mModuleVolumeScale));
    } else {
        mFmod->FSOUND_SetVolume(trackId, TruncateToInt(t.volume * mMusicVolume * mSampleVolumeScale));
    }
}

void FModMusicInterface::StopTrack(int trackId, const FModTrack& t) {
    if (t.module) {
        mFmod->FMUSIC_StopSong(t.module);
    } else {
        mFmod->FSOUND_StopSound(trackId);
    }
}

bool FModMusicInterface::LoadSong(int trackId, const std::string& path) {
    // No module can be freed through the library, so a taken id loads nothing.
    if (Find(trackId)) return false;
    // The path is the full file name here, whereas samples have ".ogg" added.
    Fmod::Module module = mFmod->FMUSIC_LoadSong(path.c_str());
    if (!module) return false;
    FModTrack track;
    track.module = module;
    mTracks[trackId] = track;
    return true;
}

bool FModMusicInterface::LoadSample(int trackId, const std::string& path, bool loop) {
    // A taken id is refused, so the handle stored under it is not lost.
    if (Find(trackId)) return false;
    Fmod::Sample sample = LoadSampleCached(path);
    if (!sample) return false;
    FModTrack track;
    track.sample = sample;
    track.loop = loop;
    mTracks[trackId] = track;
    return true;
}

Fmod::Sample FModMusicInterface::LoadSampleCached(const std::string& path) {
    const std::string cachePath = CachedSamplePath(path);
    if (CacheFileIntact(cachePath)) {
        // A cache file that the library will not load falls through to the ".ogg" file.
        if (Fmod::Sample cached = mFmod->FSOUND_Sample_Load(-1, cachePath.c_str(), 0, 0)) return cached;
    }
    Fmod::Sample sample = mFmod->FSOUND_Sample_Load(-1, (path + ".ogg").c_str(), 0, 0);
    if (!sample) return nullptr;
    const uint32_t mode = mFmod->FSOUND_Sample_GetMode(sample);
    int32_t rate = 0;
    mFmod->FSOUND_Sample_GetDefaults(sample, &rate, nullptr, nullptr, nullptr);
    SoundFile::Pcm pcm;
    pcm.channels = (mode & Fmod::kMono) ? 1 : 2;
    pcm.bits = (mode & Fmod::k8Bits) ? 8 : 16;
    pcm.rate = uint32_t(rate);
    // The length counts frames: 44100 frames of 16-bit stereo are 176400 bytes. The product is
    // made in 64 bits so that it cannot wrap before the size check.
    const uint64_t size = uint64_t(mFmod->FSOUND_Sample_GetLength(sample)) * FrameBytes(mode);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // The cache is optional: when the size, the lock or the write fails, the loaded sample is
    // still returned.
    if (size > 0 && size <= SoundFile::kMaxBytes &&
        mFmod->FSOUND_Sample_Lock(sample, 0, int32_t(size), &p1, &p2, &n1, &n2)) {
        // Written only when the whole data came in one piece.
        if (p1 && n1 == size) {
            pcm.bytes.assign(static_cast<const char*>(p1), n1);
            Files::WriteFile(cachePath, SoundFile::PlainWave(pcm));
        }
        // Each successful lock is undone with the values it gave, whether or not the data was
        // used.
        mFmod->FSOUND_Sample_Unlock(sample, p1, p2, n1, n2);
    }
    return sample;
}

// Makes one sample from two, the intro followed by the loop, so that playback can pass from one to
// the other without a second start. The id is taken only when everything has worked, and on
// failure the samples made here are freed.
bool FModMusicInterface::LoadIntroAndLoop(int trackId, const std::string& introPath,
                                          const std::string& loopPath, bool loop) {
    if (Find(trackId)) return false;
    Fmod::Sample intro = LoadSampleCached(introPath);
    Fmod::Sample tail = intro ? LoadSampleCached(loopPath) : nullptr;
    auto freeBoth = [&] {
        if (intro) mFmod->FSOUND_Sample_Free(intro);
        if (tail) mFmod->FSOUND_Sample_Free(tail);
    };
    if (!intro || !tail) {
        freeBoth();
        return false;
    }
    int32_t introRate = 0, loopRate = 0;
    mFmod->FSOUND_Sample_GetDefaults(intro, &introRate, nullptr, nullptr, nullptr);
    mFmod->FSOUND_Sample_GetDefaults(tail, &loopRate, nullptr, nullptr, nullptr);
    const uint32_t introMode = mFmod->FSOUND_Sample_GetMode(intro);
    const uint32_t loopMode = mFmod->FSOUND_Sample_GetMode(tail);
    const uint32_t introLength = mFmod->FSOUND_Sample_GetLength(intro);
    const uint32_t loopLength = mFmod->FSOUND_Sample_GetLength(tail);
    const uint32_t b = FrameBytes(introMode);
    const uint64_t total = uint64_t(introLength) + loopLength;
    // The bytes are joined without conversion and b is taken from the intro alone, so both parts
    // must have the same rate and format.
    if (introRate != loopRate || introMode != loopMode || total * b > SoundFile::kMaxBytes) {
        freeBoth();
        return false;
    }
    Fmod::Sample joined =
        mFmod->FSOUND_Sample_Alloc(-1, int32_t(total), introMode | Fmod::kLoopNormal, introRate, 255, 128, 0);
    // Each part must arrive whole, or the track is not made.
    auto copyPart = [&](Fmod::Sample part, uint32_t frames, char* to) {
        void *p1 = nullptr, *p2 = nullptr;
        uint32_t n1 = 0, n2 = 0;
        if (!mFmod->FSOUND_Sample_Lock(part, 0, int32_t(uint64_t(frames) * b), &p1, &p2, &n1, &n2))
            return false;
        const bool whole = p1 && n1 == uint64_t(frames) * b;
        if (whole) std::memcpy(to, p1, n1);
        mFmod->FSOUND_Sample_Unlock(part, p1, p2, n1, n2);
        return whole;
    };
    bool filled = false;
    void *j1 = nullptr, *j2 = nullptr;
    uint32_t jn1 = 0, jn2 = 0;
    if (joined && mFmod->FSOUND_Sample_Lock(joined, 0, int32_t(total * b), &j1, &j2, &jn1, &jn2)) {
        // The intro goes to the start and the loop right behind it: an intro of 1000 frames of 4
        // bytes puts the loop at byte 4000.
        filled = j1 && jn1 == total * b && copyPart(intro, introLength, static_cast<char*>(j1)) &&
                 copyPart(tail, loopLength, static_cast<char*>(j1) + uint64_t(introLength) * b);
        mFmod->FSOUND_Sample_Unlock(joined, j1, j2, jn1, jn2);
    }
    // The parts are no longer needed, since their data has been copied or the track is given up.
    freeBoth();
    if (!filled) {
        if (joined) mFmod->FSOUND_Sample_Free(joined);
        return false;
    }
    // The loop points are the loop's first frame and its length.
    mFmod->FSOUND_Sample_SetLoopPoints(joined, int32_t(introLength), int32_t(loopLength));
    FModTrack track;
    track.sample = joined;
    track.loop = loop;
    mTracks[trackId] = track;
    return true;
}

// Full volume at once, and a fade still running is ended. The offset and noLoop count for modules
// only; a sample follows the loop flag it was loaded with.
void FModMusicInterface::StartSong(int trackId, int offset, bool noLoop) {
    FModTrack* t = Find(trackId);
    if (!t) return;
    t->volume = t->maxVolume;
    t->fadeSpeed = 0.0;
    if (t->module) {
        ApplyVolume(trackId, *t);
        mFmod->FMUSIC_SetLooping(t->module, noLoop ? 1 : 2);
        mFmod->FMUSIC_PlaySong(t->module);
        // The order is set after PlaySong, which starts the module.
        mFmod->FMUSIC_SetOrder(t->module, offset);
    } else {
        mFmod->FSOUND_PlaySound(trackId, t->sample);
        // Loop mode and volume act on the channel, so they follow the call that starts the sample
        // there. A joined sample is made with looping on, and kLoopOff is what lets it play once.
        mFmod->FSOUND_SetLoopMode(trackId, t->loop ? Fmod::kLoopNormal : Fmod::kLoopOff);
        ApplyVolume(trackId, *t);
    }
}

// The volume is not reset, so a track caught while fading out rises again from where it is. One
// that is already playing is not restarted, and an offset of -1 keeps a module's position.
void FModMusicInterface::FadeSongIn(int trackId, int offset, double speed, bool noLoop) {
    FModTrack* t = Find(trackId);
    if (!t) return;
    t->fadeSpeed = speed;
    if (t->module) {
        ApplyVolume(trackId, *t);
        mFmod->FMUSIC_SetLooping(t->module, noLoop ? 1 : 2);
        if (!mFmod->FMUSIC_IsPlaying(t->module)) mFmod->FMUSIC_PlaySong(t->module);
        if (offset != -1) mFmod->FMUSIC_SetOrder(t->module, offset);
    } else {
        if (!mFmod->FSOUND_IsPlaying(trackId)) {
            mFmod->FSOUND_PlaySound(trackId, t->sample);
            mFmod->FSOUND_SetLoopMode(trackId, t->loop ? Fmod::kLoopNormal : Fmod::kLoopOff);
        }
        ApplyVolume(trackId, *t);
    }
}

void FModMusicInterface::Update() {
    for (auto& [id, t] : mTracks) {
        if (t.fadeSpeed == 0.0) continue;
        // A true result from Step means the track is to be stopped.
        if (t.Step()) StopTrack(id, t);
        ApplyVolume(id, t);
    }
}

void FModMusicInterface::HaltSong(int trackId) {
    FModTrack* t = Find(trackId);
    if (!t) return;
    // A later FadeSongIn thus rises from silence, while StartSong sets the full volume itself.
    t->volume = 0.0;
    StopTrack(trackId, *t);
}

void FModMusicInterface::PauseSong(int trackId) {
    FModTrack* t = Find(trackId);
    if (!t) return;
    if (t->module) {
        mFmod->FMUSIC_SetPaused(t->module, 1);
    } else {
        mFmod->FSOUND_SetPaused(trackId, 1);
    }
}

void FModMusicInterface::ResumeSong(int trackId) {
    FModTrack* t = Find(trackId);
    if (!t) return;
    if (t->module) {
        mFmod->FMUSIC_SetPaused(t->module, 0);
    } else {
        mFmod->FSOUND_SetPaused(trackId, 0);
    }
}

void FModMusicInterface::HaltAllSongs() {
    // HaltSong looks the id up again but neither adds nor removes tracks, so the loop stays valid.
    for (auto& [id, t] : mTracks) HaltSong(id);
}

void FModMusicInterface::FadeSongOut(int trackId, bool stop, double speed) {
    FModTrack* t = Find(trackId);
    if (!t) return;
    // The speed is given as a positive number and stored negated; 0.01 becomes -0.01. Nothing
    // changes in the sound until the next Update.
    t->fadeSpeed = -speed;
    t->stopWhenSilent = stop;
}

void FModMusicInterface::FadeAllSongsOut(bool stop, double speed) {
    // Every track fades, not only the first.
    for (auto& [id, t] : mTracks) {
        t.fadeSpeed = -speed;
        t.stopWhenSilent = stop;
    }
}

void FModMusicInterface::SetSongVolume(int trackId, double volume) {
    FModTrack* t = Find(trackId);
    if (!t) return;
    // The fade speed is left as it is, so a running fade goes on at the next Update.
    t->volume = volume;
    ApplyVolume(trackId, *t);
}

bool FModMusicInterface::IsSongPlaying(int trackId) {
    FModTrack* t = Find(trackId);
    if (!t) return false;
    // A sample track plays on the channel of its id.
    return t->module ? mFmod->FMUSIC_IsPlaying(t->module) != 0 : mFmod->FSOUND_IsPlaying(trackId) != 0;
}

void FModMusicInterface::SetMusicVolume(double volume) {
    mMusicVolume = volume;
    // The library knows only the finished products, so each track's volume must be sent again.
    for (auto& [id, t] : mTracks) ApplyVolume(id, t);
}

}  // namespace Tovi
