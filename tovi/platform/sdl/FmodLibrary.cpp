// The layer's "fmod.dll": whole decoded samples on engine voices, and modules
// on a MusicPlayer.
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "tovi/platform/sdl/Audio.h"
#include "tovi/platform/AudioDecoder.h"
#include "tovi/platform/sdl/FmodApi.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/platform/sdl/MusicPlayer.h"

namespace Tovi::Platform {

namespace {
// Backs a table of C-style sound functions with the layer's own audio engine. Init acquires the
// engine and creates the module player; until then PlaySound and the module functions fail, though
// samples can already be loaded or allocated. A sample holds decoded PCM data and defaults,
// PlaySound puts it on a new voice in one of the fixed channel slots, and the later channel calls
// act on that slot's voice. Module calls pass through to the player by handle. Engine, player,
// channels and the sets of handed-out objects are shared state under one lock, and Close drops
// them all.
constexpr size_t kMaxSampleBytes = size_t(256) << 20;

struct FmodSample {
    std::shared_ptr<PcmData> data;
    uint32_t mode = 0;
    int32_t frequency = 44100, volume = 255, pan = 128, priority = 0;
    // In frames. A loopLength of 0 means no loop points were set, and PlaySound then leaves the
    // voice's loop range alone.
    uint32_t loopStart = 0, loopLength = 0;
    bool locked = false;
};

// What callers hold as an opaque module pointer; the player knows the song only by this number. 0
// is never stored, because MusicLoadSong treats it as failure.
struct FmodModule {
    uint32_t handle = 0;
};

// One playback slot. The volume belongs to the slot, not the voice, so it can be set before
// anything plays and carries over to the next sound. The looping flag is kept so that SetPaused
// can restart the voice with the same setting.
struct FmodChannel {
    std::shared_ptr<AudioVoice> voice;
    int32_t volume = 100;
    bool looping = false;
};

std::recursive_mutex gLock;
std::shared_ptr<Audio> gEngine;
std::unique_ptr<MusicPlayer> gMusic;
FmodChannel gChannels[Fmod::kChannels];
// Everything handed out, freed at the latest by FSOUND_Close as FMOD does.
std::set<FmodSample*> gSamples;
std::set<FmodModule*> gModules;

Fmod::Sample Keep(FmodSample* s) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    gSamples.insert(s);
    return s;
}

// Null stays null, so callers test the result. Any other pointer must come from SampleLoad or
// SampleAlloc and not have been freed.
FmodSample* S(Fmod::Sample s) {
    return static_cast<FmodSample*>(s);
}
FmodChannel* Channel(int32_t channel) {
    return channel >= 0 && channel < Fmod::kChannels ? &gChannels[channel] : nullptr;
}

// Describes the data as it really is, not as the caller asked: 8-bit mono with looping off gives
// 0x20 | 0x08 | 0x01 = 0x29.
uint32_t ModeOf(const PcmData& d, uint32_t loop) {
    return (d.channels == 1 ? Fmod::kMono : Fmod::kStereo) | (d.bits == 8 ? Fmod::k8Bits : Fmod::k16Bits) |
           loop;
}

// Only checks the range; the value is not kept or passed on.
int8_t SetBufferSize(int32_t milliseconds) {
    return milliseconds >= 25 && milliseconds <= 2000 ? 1 : 0;
}
int8_t SetHWND(uint32_t window) {
    return window ? 1 : 0;
}

int8_t Init(int32_t mixRate, int32_t channels, uint32_t) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // A repeated Init succeeds without looking at its arguments and keeps the running engine.
    if (gEngine) return 1;
    if (mixRate < 4000 || mixRate > 65535 || channels < 0) return 0;
    gEngine = Audio::Acquire();
    if (!gEngine) return 0;
    // Init reports success even if no player results; the module functions test gMusic themselves.
    gMusic = MusicPlayer::Create(gEngine);
    return 1;
}

void Close() {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // Voices go first and the engine last, after the player that was created on it. Resetting the
    // slots also puts their volumes back to 100. Sample and module pointers still held by callers
    // are invalid from here on.
    for (auto& c : gChannels) c = FmodChannel{};
    for (FmodSample* s : gSamples) delete s;
    gSamples.clear();
    for (FmodModule* m : gModules) delete m;
    gModules.clear();
    gMusic.reset();
    gEngine.reset();
}

// The index, mode and length arguments are ignored: the whole file is decoded, and the new sample
// starts with looping off and the file's own rate as its frequency.
Fmod::Sample SampleLoad(int32_t, const char* name, uint32_t, int32_t) {
    if (!name) return nullptr;
    auto decoder = AudioDecoder::OpenFile(name);
    if (!decoder) return nullptr;
    auto data = std::make_shared<PcmData>();
    if (!AudioDecoder::DecodeAll(*decoder, *data, kMaxSampleBytes)) return nullptr;
    auto* s = new FmodSample();
    s->data = std::move(data);
    s->mode = ModeOf(*s->data, Fmod::kLoopOff);
    s->frequency = int32_t(s->data->rate);
    return Keep(s);
}

Fmod::Sample SampleAlloc(int32_t, int32_t length, uint32_t mode, int32_t frequency, int32_t volume,
                         int32_t pan, int32_t priority) {
    auto data = std::make_shared<PcmData>();
    data->channels = (mode & Fmod::kMono) ? 1 : 2;
    data->bits = (mode & Fmod::k8Bits) ? 8 : 16;
    // A negative frequency becomes 0 before the unsigned conversion, instead of wrapping to a huge
    // rate; ValidFormat then judges it.
    data->rate = uint32_t(std::max(frequency, 0));
    if (length <= 0 || !PcmData::ValidFormat(data->channels, data->bits, data->rate)) return nullptr;
    // The length counts frames, so it is multiplied by the block size, in 64 bits so that the
    // limit is tested on the true product.
    const uint64_t bytes = uint64_t(length) * data->BlockAlign();
    if (bytes > kMaxSampleBytes) return nullptr;
    // Starts as silence: the midpoint 0x80 for unsigned 8-bit data, 0 for 16-bit.
    data->bytes.assign(size_t(bytes), data->bits == 8 ? 0x80 : 0);
    auto* s = new FmodSample();
    s->data = std::move(data);
    s->mode = ModeOf(*s->data, mode & (Fmod::kLoopOff | Fmod::kLoopNormal));
    s->frequency = frequency;
    s->volume = volume;
    s->pan = pan;
    s->priority = priority;
    return Keep(s);
}

void SampleFree(Fmod::Sample sample) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // Only a pointer still in the set is deleted, so null or a second free does nothing. The PCM
    // data is reference counted and lives on while something else shares it.
    if (gSamples.erase(S(sample))) delete S(sample);
}

// Offset and length are bytes, not frames. The range is cut at the end of the data: with 4000
// bytes, offset 3000 and length 2000 give 1000. The block is contiguous, so the second part is
// always empty. A second lock fails until SampleUnlock.
int8_t SampleLock(Fmod::Sample sample, int32_t offset, int32_t length, void** ptr1, void** ptr2,
                  uint32_t* length1, uint32_t* length2) {
    FmodSample* s = S(sample);
    if (!s || !ptr1 || !length1 || offset < 0 || length <= 0 || s->locked) return 0;
    const size_t size = s->data->bytes.size();
    if (size_t(offset) >= size) return 0;
    *ptr1 = s->data->bytes.data() + offset;
    *length1 = uint32_t(std::min<size_t>(size_t(length), size - size_t(offset)));
    if (ptr2) *ptr2 = nullptr;
    if (length2) *length2 = 0;
    s->locked = true;
    return 1;
}

int8_t SampleUnlock(Fmod::Sample sample, void*, void*, uint32_t, uint32_t) {
    FmodSample* s = S(sample);
    if (!s || !s->locked) return 0;
    s->locked = false;
    return 1;
}

int8_t SampleSetLoopPoints(Fmod::Sample sample, int32_t start, int32_t length) {
    FmodSample* s = S(sample);
    // The sum is taken in 64 bits so it cannot overflow. With 1000 frames, start 600 and length
    // 400 pass, length 401 fails. The points reach a voice at the next PlaySound, not one already
    // playing.
    if (!s || start < 0 || length <= 0 || uint64_t(start) + uint64_t(length) > s->data->FrameCount())
        return 0;
    s->loopStart = uint32_t(start);
    s->loopLength = uint32_t(length);
    return 1;
}

uint32_t SampleGetLength(Fmod::Sample sample) {
    return S(sample) ? uint32_t(S(sample)->data->FrameCount()) : 0;
}

int8_t SampleGetDefaults(Fmod::Sample sample, int32_t* frequency, int32_t* volume, int32_t* pan,
                         int32_t* priority) {
    FmodSample* s = S(sample);
    if (!s) return 0;
    if (frequency) *frequency = s->frequency;
    if (volume) *volume = s->volume;
    if (pan) *pan = s->pan;
    if (priority) *priority = s->priority;
    return 1;
}

uint32_t SampleGetMode(Fmod::Sample sample) {
    return S(sample) ? S(sample)->mode : 0;
}

void ApplyVolume(FmodChannel& c) {
    if (!c.voice) return;
    double v = std::clamp(c.volume, 0, 100) / 100.0;
    // Converts a linear volume to hundredths of a decibel: 100 gives 0, 50 gives -602, 1 gives
    // -4000. Zero has no logarithm and is mapped directly to -10000.
    c.voice->SetVolume(v <= 0 ? -10000 : std::max(-10000, int32_t(2000.0 * std::log10(v))));
}

// Replaces the slot's voice with a new one and returns the channel, or -1 on failure. A negative
// channel is refused; no free slot is searched for. Loudness comes from the slot's volume, not the
// sample's default.
int32_t PlaySound(int32_t channel, Fmod::Sample sample) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FmodChannel* c = Channel(channel);
    FmodSample* s = S(sample);
    if (!c || !s || !gEngine || s->data->FrameCount() == 0) return -1;
    c->voice = gEngine->NewVoice(s->data);
    c->voice->SetFrequency(uint32_t(std::clamp(s->frequency, 100, 100000)));
    // SetLoop takes start and end, not start and length: start 1000 with length 500 becomes 1000
    // and 1500.
    if (s->loopLength) c->voice->SetLoop(s->loopStart, s->loopStart + s->loopLength);
    c->looping = (s->mode & Fmod::kLoopNormal) != 0;
    ApplyVolume(*c);
    c->voice->Play(c->looping);
    return channel;
}

int8_t StopSound(int32_t channel) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FmodChannel* c = Channel(channel);
    if (!c || !c->voice) return 0;
    // The voice stays in the slot, so later calls on this channel still find it.
    c->voice->Stop();
    return 1;
}

int8_t SetVolume(int32_t channel, int32_t volume) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FmodChannel* c = Channel(channel);
    if (!c) return 0;
    c->volume = std::clamp(volume, 0, 100);
    ApplyVolume(*c);
    return 1;
}

int8_t SetPaused(int32_t channel, int8_t paused) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FmodChannel* c = Channel(channel);
    if (!c || !c->voice) return 0;
    if (paused) {
        c->voice->Stop();
    } else {
        c->voice->Play(c->looping);
    }
    return 1;
}

// Changes the current voice only; the sample's mode is untouched, and the next PlaySound takes
// looping from there again.
int8_t SetLoopMode(int32_t channel, uint32_t mode) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FmodChannel* c = Channel(channel);
    if (!c || !c->voice || (mode != Fmod::kLoopOff && mode != Fmod::kLoopNormal)) return 0;
    c->looping = mode == Fmod::kLoopNormal;
    c->voice->SetLooping(c->looping);
    return 1;
}

int8_t IsPlaying(int32_t channel) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FmodChannel* c = Channel(channel);
    return c && c->voice && c->voice->IsPlaying() ? 1 : 0;
}

// Streams are not offered: the music classes use samples and modules.
void* StreamOpenFile(const char*, uint32_t, int32_t) {
    return nullptr;
}
int8_t StreamClose(void*) {
    return 0;
}
int32_t StreamPlay(int32_t, void*) {
    return -1;
}

// Null becomes handle 0, the number OpenModule uses for failure.
uint32_t H(Fmod::Module m) {
    return m ? static_cast<FmodModule*>(m)->handle : 0;
}

Fmod::Module MusicLoadSong(const char* name) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    if (!gMusic || !name) return nullptr;
    uint32_t handle = gMusic->OpenModule(name);
    if (!handle) return nullptr;
    auto* m = new FmodModule{handle};
    gModules.insert(m);
    return m;
}

int8_t MusicPlaySong(Fmod::Module m) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // The second argument is true here, and false where MusicSetPaused sets a song going again.
    return gMusic && gMusic->Play(H(m), true) ? 1 : 0;
}

int8_t MusicStopSong(Fmod::Module m) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return gMusic && gMusic->Stop(H(m)) ? 1 : 0;
}

int8_t MusicSetLooping(Fmod::Module m, int8_t looping) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // Only the value 2 loops; any other, 1 included, plays once.
    return gMusic && gMusic->SetLooping(H(m), looping == 2) ? 1 : 0;
}

int8_t MusicSetOrder(Fmod::Module m, int32_t order) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return gMusic && gMusic->SetModuleOrder(H(m), order) ? 1 : 0;
}

int8_t MusicSetPaused(Fmod::Module m, int8_t paused) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    if (!gMusic) return 0;
    return (paused ? gMusic->Pause(H(m)) : gMusic->Play(H(m), false)) ? 1 : 0;
}

int8_t MusicSetMasterVolume(Fmod::Module m, int32_t volume) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return gMusic && gMusic->SetGain(H(m), float(std::clamp(volume, 0, 100)) / 100.0f) ? 1 : 0;
}

int8_t MusicIsPlaying(Fmod::Module m) {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return gMusic && m && gMusic->GetState(H(m)) == MusicPlayer::kPlaying ? 1 : 0;
}

template <typename Fn>
void* Entry(Fn fn) {
    return reinterpret_cast<void*>(fn);
}
}  // namespace

// Keys are stdcall-decorated export names; the number after @ is the argument size in bytes, 4 per
// argument on 32-bit Windows, so the seven arguments of Sample_Alloc give 28. A lookup needs the
// exact string.
Library::Table FmodLibraryTable() {
    return {
        {"_FSOUND_SetBufferSize@4", Entry<Fmod::SetBufferSize>(&SetBufferSize)},
        {"_FSOUND_SetHWND@4", Entry<Fmod::SetHWND>(&SetHWND)},
        {"_FSOUND_Init@12", Entry<Fmod::Init>(&Init)},
        {"_FSOUND_Close@0", Entry<Fmod::Close>(&Close)},
        {"_FSOUND_Sample_Load@16", Entry<Fmod::SampleLoad>(&SampleLoad)},
        {"_FSOUND_Sample_Alloc@28", Entry<Fmod::SampleAlloc>(&SampleAlloc)},
        {"_FSOUND_Sample_Free@4", Entry<Fmod::SampleFree>(&SampleFree)},
        {"_FSOUND_Sample_Lock@28", Entry<Fmod::SampleLock>(&SampleLock)},
        {"_FSOUND_Sample_Unlock@20", Entry<Fmod::SampleUnlock>(&SampleUnlock)},
        {"_FSOUND_Sample_SetLoopPoints@12", Entry<Fmod::SampleSetLoopPoints>(&SampleSetLoopPoints)},
        {"_FSOUND_Sample_GetLength@4", Entry<Fmod::SampleGetLength>(&SampleGetLength)},
        {"_FSOUND_Sample_GetDefaults@20", Entry<Fmod::SampleGetDefaults>(&SampleGetDefaults)},
        {"_FSOUND_Sample_GetMode@4", Entry<Fmod::SampleGetMode>(&SampleGetMode)},
        {"_FSOUND_PlaySound@8", Entry<Fmod::PlaySound>(&PlaySound)},
        {"_FSOUND_StopSound@4", Entry<Fmod::ChannelOp>(&StopSound)},
        {"_FSOUND_SetVolume@8", Entry<Fmod::SetVolume>(&SetVolume)},
        {"_FSOUND_SetPaused@8", Entry<Fmod::SetPaused>(&SetPaused)},
        {"_FSOUND_SetLoopMode@8", Entry<Fmod::SetLoopMode>(&SetLoopMode)},
        {"_FSOUND_IsPlaying@4", Entry<Fmod::ChannelOp>(&IsPlaying)},
        {"_FSOUND_Stream_OpenFile@12", Entry<Fmod::StreamOpenFile>(&StreamOpenFile)},
        {"_FSOUND_Stream_Close@4", Entry<Fmod::StreamClose>(&StreamClose)},
        {"_FSOUND_Stream_Play@8", Entry<Fmod::StreamPlay>(&StreamPlay)},
        {"_FMUSIC_LoadSong@4", Entry<Fmod::MusicLoadSong>(&MusicLoadSong)},
        {"_FMUSIC_PlaySong@4", Entry<Fmod::MusicOp>(&MusicPlaySong)},
        {"_FMUSIC_StopSong@4", Entry<Fmod::MusicOp>(&MusicStopSong)},
        {"_FMUSIC_SetLooping@8", Entry<Fmod::MusicSetLooping>(&MusicSetLooping)},
        {"_FMUSIC_SetOrder@8", Entry<Fmod::MusicSetOrder>(&MusicSetOrder)},
        {"_FMUSIC_SetPaused@8", Entry<Fmod::MusicSetPaused>(&MusicSetPaused)},
        {"_FMUSIC_SetMasterVolume@8", Entry<Fmod::MusicSetMasterVolume>(&MusicSetMasterVolume)},
        {"_FMUSIC_IsPlaying@4", Entry<Fmod::MusicOp>(&MusicIsPlaying)},
    };
}

}  // namespace Tovi::Platform
