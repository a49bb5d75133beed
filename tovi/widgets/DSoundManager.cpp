/*
 * Keeps loaded sounds in slots, addressed by id, and the instances that play them in channels.
 * Loading tries several file formats, decodes to raw samples and hands them to FillSlot, which
 * puts a finished buffer into the slot; NewInstance duplicates that buffer and stores the instance
 * in a free channel. The manager owns both the buffers and the instances. mSlotLock covers the
 * slots only, so calls that touch channels belong on one thread.
 */
#include "tovi/widgets/DSoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/PathUtil.h"
#include "tovi/platform/sdl/Audio.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/sdl/DirectSound.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/platform/Paths.h"
#include "tovi/widgets/DSoundInstance.h"
#include "tovi/widgets/FMOD_INSTANCE.h"
#include "tovi/widgets/SoundFile.h"

namespace Tovi {

using namespace Platform;

namespace {
bool ValidId(int id) {
    return id >= 0 && id < DSoundManager::kSlots;
}
}  // namespace

DSoundManager::DSoundManager(uint32_t window, bool useFmod, Library* dsoundModule) : mUseFmod(useFmod) {
    if (!window || !dsoundModule) return;
    auto create = reinterpret_cast<DirectSoundCreateFn>(dsoundModule->Symbol("DirectSoundCreate"));
    if (!create || create(nullptr, &mDirectSound, nullptr) != DS_OK || !mDirectSound) {
        // Cleared so that IsReady reports false and later calls take their silent paths.
        mDirectSound = nullptr;
        return;
    }
    if (mUseFmod) {
        AcquireFmod();
        FMOD_INSTANCE* fmod = FMOD_INSTANCE::Get();
        // FMOD wants the window and buffer size before FSOUND_Init, which starts the output.
        fmod->FSOUND_SetHWND(window);
        fmod->FSOUND_SetBufferSize(200);
        fmod->FSOUND_Init(44100, 64, 2);
    }
    // DirectSound lets only the priority level change the primary buffer's format, so with the
    // normal level the rest of the setup is skipped.
    if (mDirectSound->SetCooperativeLevel(window, DSSCL_PRIORITY) != DS_OK) {
        mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
        return;
    }
    SoundBufferDesc desc;
    desc.size = 20;
    desc.flags = DSBCAPS_PRIMARYBUFFER;
    if (mDirectSound->CreateSoundBuffer(&desc, &mPrimary, nullptr) == DS_OK) {
        WaveFormat format;
        format.channels = 2;
        format.samplesPerSec = 44100;
        format.bitsPerSample = 16;
        // Two channels of 16 bits make 2 * 16 / 8 = 4 bytes per frame, and 44100 * 4 = 176400
        // bytes per second.
        format.blockAlign = 4;
        format.avgBytesPerSec = 176400;
        mPrimary->SetFormat(&format);
    } else {
        mPrimary = nullptr;
    }
}

DSoundManager::~DSoundManager() {
    // Instances go before the slot buffers they were duplicated from, and the DirectSound object
    // goes after all buffers. ReleaseFmod comes last because FSOUND_Close still needs the library.
    FreeAllChannels();
    FreeAllSounds();
    if (mPrimary) mPrimary->Release();
    if (mDirectSound) {
        if (mUseFmod) FMOD_INSTANCE::Get()->FSOUND_Close();
        mDirectSound->Release();
        if (mUseFmod) ReleaseFmod();
    }
}

bool DSoundManager::IsReady() {
    return mDirectSound != nullptr;
}

// A name that is already loaded gets its existing id back, so loading it twice uses one slot.
// Returns -1 when the slots are full or no file could be read.
int DSoundManager::LoadSoundFile(const std::string& fileName) {
    int free = -1;
    {
        std::lock_guard<std::recursive_mutex> guard(mSlotLock);
        for (int id = 0; id < kSlots; ++id) {
            // Only a slot that holds a sound answers for its name.
            if (mSlots[id].buffer && mSlots[id].fileName == fileName) return id;
        }
        // Searched from the top, while UnusedSoundId searches from 0, which keeps ids chosen here
        // away from low ids picked by callers for as long as there is room.
        for (int id = kSlots - 1; id >= 0; --id) {
            if (!mSlots[id].buffer) {
                free = id;
                break;
            }
        }
    }
    if (free < 0) return -1;
    if (!LoadSoundInto(free, fileName)) return -1;
    return free;
}

// "sounds\click" becomes "cached\sounds\click.wav". Names of one or two characters, rooted names
// and names with a drive letter give an empty path, which turns off both reading and writing of
// the cache.
std::string DSoundManager::CachePath(const std::string& name) {
    if (name.size() <= 2 || name[0] == '\\' || name[0] == '/' || name[1] == ':') return "";
    return "cached\\" + name + ".wav";
}

// The name comes without extension. The cached wave is tried first, then the plain wave, then mp3
// (with FMOD only), ogg and au; the first one that can be read wins. Whatever the slot held is
// freed beforehand, even if the new load fails.
bool DSoundManager::LoadSoundInto(int id, const std::string& fileName) {
    if (!ValidId(id)) return false;
    FreeSound(id);
    // Without DirectSound the load counts as done, and NewInstance later hands out a silent
    // instance for the id.
    if (!mDirectSound) return true;
    {
        std::lock_guard<std::recursive_mutex> guard(mSlotLock);
        // If every reader fails, the name stays behind in an empty slot; the buffer test in
        // LoadSoundFile is what keeps it from matching.
        mSlots[id].fileName = fileName;
    }
    const std::string cachePath = CachePath(fileName);
    if (!cachePath.empty()) {
        if (ReadWaveFile(id, cachePath)) return true;
        // Made before decoding so that WriteCachedWave finds its directory.
        MakeDirectories(PathDirectory(cachePath));
    }
    if (ReadWaveFile(id, fileName + ".wav")) return true;
    std::string source;
    if (mUseFmod && ReadMp3File(id, fileName + ".mp3")) {
        source = fileName + ".mp3";
    } else if (ReadOggFile(id, fileName + ".ogg")) {
        source = fileName + ".ogg";
    } else if (ReadAuFile(id, fileName + ".au")) {
        source = fileName + ".au";
    } else {
        return false;
    }
    // The result is ignored on purpose: the sound is already in its slot, and a failed write only
    // means decoding again next time.
    WriteCachedWave(id, cachePath, source);
    return true;
}

// Copies the samples into a new buffer and swaps it into the slot. The id must be valid already,
// which LoadSoundInto checks before it calls a reader.
bool DSoundManager::FillSlot(int id, uint16_t channels, uint32_t rate, uint16_t bits, const void* data,
                             uint32_t size) {
    if (!mDirectSound) return false;
    WaveFormat format;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.bitsPerSample = bits;
    // Mono at 16 bits gives 1 * 16 / 8 = 2 bytes per frame; at 22050 that is 44100 bytes per
    // second.
    format.blockAlign = uint16_t(channels * bits / 8);
    format.avgBytesPerSec = format.blockAlign * rate;
    SoundBufferDesc desc;
    desc.size = 20;
    // DirectSound refuses volume, pan and frequency changes on buffers made without the matching
    // control flag, and the duplicates used by instances need all three. Global focus keeps sounds
    // audible while another window is in front.
    desc.flags = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN |
                 DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;
    desc.bufferBytes = size;
    desc.format = &format;
    SoundBuffer* buffer = nullptr;
    if (mDirectSound->CreateSoundBuffer(&desc, &buffer, nullptr) != DS_OK) return false;
    void* p = nullptr;
    uint32_t n = 0;
    if (buffer->Lock(0, size, &p, &n, nullptr, nullptr, 0) != DS_OK) {
        buffer->Release();
        return false;
    }
    if (data) std::memcpy(p, data, std::min(n, size));
    // A lock shorter than the data would leave the sound cut off, so the buffer is dropped and the
    // slot keeps what it had.
    if (buffer->Unlock(p, n, nullptr, 0) != DS_OK || n != size || !data) {
        buffer->Release();
        return false;
    }
    // Published whole: a sound is either absent or complete.
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    Slot& slot = mSlots[id];
    if (slot.buffer) slot.buffer->Release();
    slot.buffer = buffer;
    slot.dataSize = size;
    return true;
}

bool DSoundManager::ReadWaveFile(int id, const std::string& path) {
    std::string bytes;
    if (!Files::ReadFile(path, bytes)) return false;
    SoundFile::Pcm pcm;
    // The file time lookup is passed along for waves from the cache, which WriteCachedWave builds
    // with their source path and its time.
    if (!SoundFile::ReadWave(bytes, pcm, &SoundFile::SourceFileTime)) return false;
    return FillSlot(id, pcm.channels, pcm.rate, pcm.bits, pcm.bytes.data(), uint32_t(pcm.bytes.size()));
}

bool DSoundManager::ReadOggFile(int id, const std::string& path) {
    std::FILE* f = std::fopen(Paths::ForRead(path).c_str(), "rb");
    if (!f) return false;
    SoundFile::Pcm pcm;
    if (!SoundFile::ReadOgg(f, pcm)) return false;
    return FillSlot(id, pcm.channels, pcm.rate, pcm.bits, pcm.bytes.data(), uint32_t(pcm.bytes.size()));
}

bool DSoundManager::ReadAuFile(int id, const std::string& path) {
    std::string bytes;
    if (!Files::ReadFile(path, bytes)) return false;
    SoundFile::Pcm pcm;
    if (!SoundFile::ReadAu(bytes, pcm)) return false;
    return FillSlot(id, pcm.channels, pcm.rate, pcm.bits, pcm.bytes.data(), uint32_t(pcm.bytes.size()));
}

// Lets FMOD decode the file, then copies the samples into a DirectSound buffer; the FMOD sample is
// needed only until that copy is made.
bool DSoundManager::ReadMp3File(int id, const std::string& path) {
    FMOD_INSTANCE* fmod = mUseFmod ? FMOD_INSTANCE::Get() : nullptr;
    if (!fmod) return false;
    Fmod::Sample sample = fmod->FSOUND_Sample_Load(-1, path.c_str(), 0, 0);
    if (!sample) return false;
    const uint32_t mode = fmod->FSOUND_Sample_GetMode(sample);
    int32_t frequency = 0;
    fmod->FSOUND_Sample_GetDefaults(sample, &frequency, nullptr, nullptr, nullptr);
    const uint16_t channels = (mode & Fmod::kMono) ? 1 : 2;
    const uint16_t bits = (mode & Fmod::k8Bits) ? 8 : 16;
    // 1000 stereo frames of 16 bits make 1000 * 2 * 16 / 8 = 4000 bytes. The product is taken in
    // 64 bits so that a huge length fails the limit below instead of wrapping round to a small
    // size.
    const uint64_t size = uint64_t(fmod->FSOUND_Sample_GetLength(sample)) * channels * bits / 8;
    bool ok = false;
    void* p1 = nullptr;
    void* p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    // Only a sample whose data really arrived whole counts as read.
    if (size > 0 && size <= SoundFile::kMaxBytes && frequency > 0 &&
        fmod->FSOUND_Sample_Lock(sample, 0, int32_t(size), &p1, &p2, &n1, &n2)) {
        // The whole sample must lie in the first locked part, as only that part is copied.
        if (p1 && n1 == size) ok = FillSlot(id, channels, uint32_t(frequency), bits, p1, uint32_t(size));
        fmod->FSOUND_Sample_Unlock(sample, p1, p2, n1, n2);
    }
    fmod->FSOUND_Sample_Free(sample);
    return ok;
}

// Saves the sound just loaded as a wave, reading format and samples back from the slot's buffer,
// so one routine serves all source formats.
bool DSoundManager::WriteCachedWave(int id, const std::string& cachePath, const std::string& sourcePath) {
    if (cachePath.empty() || !ValidId(id)) return false;
    SoundBuffer* buffer;
    uint32_t size;
    {
        std::lock_guard<std::recursive_mutex> guard(mSlotLock);
        buffer = mSlots[id].buffer;
        size = mSlots[id].dataSize;
    }
    if (!buffer) return false;
    void* p = nullptr;
    uint32_t n = 0;
    if (buffer->Lock(0, size, &p, &n, nullptr, nullptr, 0) != DS_OK) return false;
    WaveFormat format;
    uint32_t need = 0;
    buffer->GetFormat(nullptr, 0, &need);
    buffer->GetFormat(&format, sizeof format, nullptr);
    SoundFile::Pcm pcm;
    pcm.channels = format.channels;
    pcm.rate = format.samplesPerSec;
    pcm.bits = format.bitsPerSample;
    pcm.bytes.assign(static_cast<const char*>(p), n);
    const std::string file = SoundFile::CachedWave(pcm, sourcePath, SoundFile::SourceFileTime(sourcePath));
    const bool written = Files::WriteFile(cachePath, file);
    // Unlock stands on the left of && so that it runs even when the file could not be written.
    return buffer->Unlock(p, n, nullptr, 0) == DS_OK && written;
}

// Base volume and pan are not reset, so the next sound loaded into this id takes them over.
void DSoundManager::FreeSound(int id) {
    if (!ValidId(id)) return;
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    Slot& slot = mSlots[id];
    if (!slot.buffer) return;
    slot.buffer->Release();
    slot.buffer = nullptr;
    slot.dataSize = 0;
    slot.fileName.clear();
}

void DSoundManager::SetOverallVolume(double volume) {
    mOverallVolume = volume;
    for (DSoundInstance* c : mChannels) {
        // Setting the same volume again makes the instance recompute its attenuation with the new
        // overall volume: 0.5 overall and 0.8 on the instance give 0.4 before the base volume.
        if (c) c->SetVolume(c->Volume());
    }
}

bool DSoundManager::SetSoundBaseVolume(int id, double volume) {
    if (!ValidId(id)) return false;
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    // Copied into an instance when it is made, so instances that already exist keep their old base
    // volume; the base pan works the same way.
    mSlots[id].baseVolume = volume;
    return true;
}

bool DSoundManager::SetSoundBasePan(int id, int pan) {
    if (!ValidId(id)) return false;
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    mSlots[id].basePan = pan;
    return true;
}

// The instance stays owned by the manager: callers must not delete it, nor use it once it is
// disposed, because its channel may then be reused. Returns null for a bad id, an empty slot, a
// failed duplicate or when all channels are busy.
SoundInstance* DSoundManager::NewInstance(int id) {
    if (!ValidId(id)) return nullptr;
    int channel = FindFreeChannel();
    if (channel < 0) return nullptr;
    DSoundInstance* instance;
    double baseVolume;
    int basePan;
    {
        std::lock_guard<std::recursive_mutex> guard(mSlotLock);
        const Slot& slot = mSlots[id];
        if (mDirectSound && !slot.buffer) return nullptr;
        instance = TOVI_NEW DSoundInstance(this, mDirectSound ? slot.buffer : nullptr);
        baseVolume = slot.baseVolume;
        basePan = slot.basePan;
    }
    if (instance->DuplicationFailed()) {
        delete instance;
        return nullptr;
    }
    // Stored only after the duplicate is known to exist, so a failure leaves the channel free.
    mChannels[channel] = instance;
    instance->SetBasePan(basePan);
    instance->SetBaseVolume(baseVolume);
    return instance;
}

int DSoundManager::FindFreeChannel() {
    const uint32_t now = TickCount();
    // Unsigned subtraction stays right when the tick count wraps: now 5 and last 4294967290 give
    // 11. The full sweep thus runs at most about once a second.
    if (now - mLastScan > 1000) {
        ReleaseFinishedChannels();
        mLastScan = now;
    }
    for (int i = 0; i < kChannels; ++i) {
        if (!mChannels[i]) return i;
        // Reclaims a finished channel between sweeps too; IsDisposed also disposes auto-release
        // instances that have ended.
        if (mChannels[i]->IsDisposed()) {
            delete mChannels[i];
            mChannels[i] = nullptr;
            return i;
        }
    }
    return -1;
}

void DSoundManager::ReleaseFinishedChannels() {
    // A reference to the pointer, so that setting c to null empties the channel itself and not a
    // copy.
    for (DSoundInstance*& c : mChannels) {
        if (c && c->IsDisposed()) {
            delete c;
            c = nullptr;
        }
    }
}

// The names stay in the slots but count for nothing without a buffer.
void DSoundManager::FreeAllSounds() {
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    for (Slot& slot : mSlots) {
        if (slot.buffer) slot.buffer->Release();
        slot.buffer = nullptr;
        slot.dataSize = 0;
    }
}

// Deletes instances still playing as well, so pointers held by callers are invalid afterwards.
void DSoundManager::FreeAllChannels() {
    for (DSoundInstance*& c : mChannels) {
        delete c;
        c = nullptr;
    }
}

double DSoundManager::WaveOutVolume() {
    return double(Audio::MasterVolume()) / 65535.0;
}

void DSoundManager::SetWaveOutVolume(double volume) {
    // 0.5 gives 32767.5, stored as 32767. The negated test sends NaN and negative volumes to 0,
    // and values above 1 are cut to 65535 before the conversion.
    double v = volume * 65535.0;
    if (!(v > 0.0)) v = 0.0;
    Audio::SetMasterVolume(uint32_t(std::min(v, 65535.0)));
}

void DSoundManager::Flush() {}

void DSoundManager::SetWindow(uint32_t window, bool) {
    if (mDirectSound) mDirectSound->SetCooperativeLevel(window, DSSCL_NORMAL);
}

// The instances remain in their channels; those with auto-release count as finished from now on
// and are removed by a later channel search.
void DSoundManager::StopAll() {
    for (DSoundInstance* c : mChannels) {
        if (c) c->StopKeepingAutoRelease();
    }
}

// Nothing is reserved: repeated calls return the same id until a sound is loaded into it.
int DSoundManager::UnusedSoundId() {
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    for (int id = 0; id < kSlots; ++id) {
        if (!mSlots[id].buffer) return id;
    }
    return -1;
}

int DSoundManager::LoadedSoundCount() {
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    int n = 0;
    for (const Slot& slot : mSlots) n += slot.buffer ? 1 : 0;
    return n;
}

// The buffer is lent without an added reference, so it must not be released by the caller or used
// after the slot is freed or reloaded.
SoundBuffer* DSoundManager::SlotBuffer(int id) {
    if (!ValidId(id)) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    return mSlots[id].buffer;
}

uint32_t DSoundManager::SlotDataSize(int id) {
    if (!ValidId(id)) return 0;
    std::lock_guard<std::recursive_mutex> guard(mSlotLock);
    return mSlots[id].dataSize;
}

}  // namespace Tovi
