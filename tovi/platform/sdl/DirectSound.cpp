/*
 * Puts sound-buffer calls on top of the shared audio engine and turns outcomes into DirectSound
 * result codes. A device from DirectSoundCreate holds an engine reference and needs
 * SetCooperativeLevel before CreateSoundBuffer succeeds. A static buffer pairs a block of samples
 * with a voice: Lock exposes the samples for direct writing, and the playback calls forward to the
 * voice. Duplicates get their own voice over the same samples, while a primary buffer has neither
 * and carries only a format.
 */
#include "tovi/platform/sdl/DirectSound.h"

#include <atomic>
#include <cstring>
#include <new>

namespace Tovi::Platform {

namespace {
// Process-wide, so one code applies to duplications on every DirectSound until it is replaced.
std::atomic<int32_t> gDuplicateFault{DS_OK};
}  // namespace

// The result pointer is cleared before the other checks, so a refused call leaves null rather than
// a stale pointer.
int32_t DirectSoundCreate(const void* guid, DirectSound** out, void* outer) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (guid || outer) return DSERR_INVALIDPARAM;
    auto engine = Audio::Acquire();
    if (!engine) return DSERR_NODRIVER;
    *out = new DirectSound(std::move(engine));
    return DS_OK;
}

void DirectSound::SetDuplicateFault(int32_t code) {
    gDuplicateFault = code;
}

// The window only has to be nonzero and is not kept. A refused level leaves mLevel as it was.
int32_t DirectSound::SetCooperativeLevel(uint32_t window, uint32_t level) {
    if (!window || (level != DSSCL_NORMAL && level != DSSCL_PRIORITY && level != 3))
        return DSERR_INVALIDPARAM;
    mLevel = level;
    return DS_OK;
}

int32_t DirectSound::CreateSoundBuffer(const SoundBufferDesc* desc, SoundBuffer** buffer, void* outer) {
    if (!buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (!desc || outer || desc->size < 20) return DSERR_INVALIDPARAM;
    // mLevel starts at 0 and no accepted level is 0, so this means that no cooperative level has
    // been set yet.
    if (mLevel == 0) return DSERR_UNINITIALIZED;
    auto* b = new (std::nothrow) SoundBuffer();
    if (!b) return DSERR_OUTOFMEMORY;
    b->mFlags = desc->flags;
    if (desc->flags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->bufferBytes != 0 || desc->format) {
            delete b;
            return DSERR_INVALIDPARAM;
        }
        // mData and mVoice stay null here, and the other methods rely on that to recognise a
        // buffer with nothing to play. Two channels of 16 bits make 2 * 16 / 8 = 4 bytes a frame,
        // hence the 4 in both derived fields.
        b->mPrimary = true;
        b->mFormat.channels = 2;
        b->mFormat.samplesPerSec = Audio::kRate;
        b->mFormat.bitsPerSample = 16;
        b->mFormat.blockAlign = 4;
        b->mFormat.avgBytesPerSec = Audio::kRate * 4;
        *buffer = b;
        return DS_OK;
    }
    const WaveFormat* f = desc->format;
    // The block size must agree with the other fields: 16-bit stereo needs 4, 8-bit mono needs 1.
    if (!f || f->formatTag != WAVE_FORMAT_PCM || desc->bufferBytes == 0 ||
        !PcmData::ValidFormat(f->channels, f->bitsPerSample, f->samplesPerSec) ||
        f->blockAlign != f->channels * f->bitsPerSample / 8 || desc->bufferBytes > 0x0FFFFFFFu) {
        delete b;
        return DSERR_INVALIDPARAM;
    }
    // b is a raw pointer, so an allocation failure in here has to delete it; *buffer is still null
    // then.
    try {
        auto data = std::make_shared<PcmData>();
        data->channels = f->channels;
        data->bits = f->bitsPerSample;
        data->rate = f->samplesPerSec;
        // Fills the buffer with silence: 8-bit PCM is unsigned with its midpoint at 0x80, 16-bit
        // PCM is signed around 0.
        data->bytes.assign(desc->bufferBytes, f->bitsPerSample == 8 ? 0x80 : 0);
        b->mFormat = *f;
        b->mFormat.extraSize = 0;
        b->mData = data;
        b->mVoice = mEngine->NewVoice(data);
    } catch (const std::bad_alloc&) {
        delete b;
        return DSERR_OUTOFMEMORY;
    }
    *buffer = b;
    return DS_OK;
}

int32_t DirectSound::DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** duplicate) {
    if (!duplicate) return DSERR_INVALIDPARAM;
    *duplicate = nullptr;
    if (!original || original->mPrimary) return DSERR_INVALIDCALL;
    // Checked after the arguments, so invalid calls keep their own codes even while a fault is
    // set.
    if (int32_t fault = gDuplicateFault.load(); fault != DS_OK) return fault;
    auto* b = new (std::nothrow) SoundBuffer();
    if (!b) return DSERR_OUTOFMEMORY;
    b->mFlags = original->mFlags;
    b->mFormat = original->mFormat;
    // Shared, not copied: a write through either buffer changes both, and the samples outlive the
    // original's Release.
    b->mData = original->mData;
    b->mVoice = mEngine->NewVoice(original->mData);
    *duplicate = b;
    return DS_OK;
}

uint32_t DirectSound::Release() {
    // There is no reference count: the first Release destroys the object, so it must live on the
    // heap and not be used afterwards.
    delete this;
    return 0;
}

int32_t SoundBuffer::Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1, void** ptr2,
                          uint32_t* bytes2, uint32_t) {
    if (!ptr1 || !bytes1) return DSERR_INVALIDPARAM;
    if (mPrimary || !mData || mLocked) return DSERR_INVALIDCALL;
    const size_t size = mData->bytes.size();
    // Offset and length are tested separately, so no sum can wrap. With 1000 bytes, offset 900 and
    // length 200 pass and yield 100 bytes; offset 1000 is refused even for length 0.
    if (offset >= size || bytes > size) return DSERR_INVALIDPARAM;
    // A static buffer is not circular: the lock ends at the buffer's end.
    uint32_t first = uint32_t(std::min<size_t>(bytes, size - offset));
    *ptr1 = mData->bytes.data() + offset;
    *bytes1 = first;
    if (ptr2) *ptr2 = nullptr;
    if (bytes2) *bytes2 = 0;
    mLocked = true;
    return DS_OK;
}

// Lock handed out the sample memory itself, so there is nothing to copy back; the pointer is only
// tested for null and the lengths are ignored.
int32_t SoundBuffer::Unlock(void* ptr1, uint32_t, void*, uint32_t) {
    if (!mLocked || !ptr1) return DSERR_INVALIDCALL;
    mLocked = false;
    return DS_OK;
}

int32_t SoundBuffer::GetFormat(WaveFormat* format, uint32_t size, uint32_t* written) {
    const uint32_t need = 18;
    if (written) *written = need;
    if (!format) return written ? DS_OK : DSERR_INVALIDPARAM;
    // A size of 16 copies everything up to extraSize, and 18 includes it. The needed size has been
    // written even when this refuses.
    if (size < 16) return DSERR_INVALIDPARAM;
    WaveFormat copy = mFormat;
    std::memcpy(format, &copy, std::min<size_t>(size, sizeof copy));
    return DS_OK;
}

int32_t SoundBuffer::SetFormat(const WaveFormat* format) {
    if (!mPrimary) return DSERR_INVALIDCALL;
    if (!format || format->formatTag != WAVE_FORMAT_PCM ||
        !PcmData::ValidFormat(format->channels, format->bitsPerSample, format->samplesPerSec))
        return DSERR_INVALIDPARAM;
    // The device keeps its own format; the engine converts every voice to it.
    mFormat = *format;
    return DS_OK;
}

int32_t SoundBuffer::SetVolume(int32_t hundredthsDb) {
    // Without a voice, as on a primary buffer, there is nothing to control.
    if (!mVoice) return DSERR_CONTROLUNAVAIL;
    return mVoice->SetVolume(hundredthsDb) ? DS_OK : DSERR_INVALIDPARAM;
}

int32_t SoundBuffer::GetVolume(int32_t* hundredthsDb) {
    if (!mVoice || !hundredthsDb) return DSERR_INVALIDPARAM;
    *hundredthsDb = mVoice->Volume();
    return DS_OK;
}

int32_t SoundBuffer::SetPan(int32_t pan) {
    if (!mVoice) return DSERR_CONTROLUNAVAIL;
    return mVoice->SetPan(pan) ? DS_OK : DSERR_INVALIDPARAM;
}

int32_t SoundBuffer::SetFrequency(uint32_t hz) {
    if (!mVoice) return DSERR_CONTROLUNAVAIL;
    return mVoice->SetFrequency(hz) ? DS_OK : DSERR_INVALIDPARAM;
}

int32_t SoundBuffer::GetFrequency(uint32_t* hz) {
    if (!mVoice || !hz) return DSERR_INVALIDPARAM;
    *hz = mVoice->Frequency();
    return DS_OK;
}

int32_t SoundBuffer::Play(uint32_t, uint32_t, uint32_t flags) {
    // Playing a primary buffer succeeds without doing anything.
    if (!mVoice) return mPrimary ? DS_OK : DSERR_INVALIDCALL;
    mVoice->Play((flags & DSBPLAY_LOOPING) != 0);
    return DS_OK;
}

int32_t SoundBuffer::Stop() {
    if (mVoice) mVoice->Stop();
    return DS_OK;
}

int32_t SoundBuffer::SetCurrentPosition(uint32_t bytes) {
    if (!mVoice) return DSERR_INVALIDCALL;
    mVoice->SetPosition(bytes);
    return DS_OK;
}

int32_t SoundBuffer::GetStatus(uint32_t* status) {
    if (!status) return DSERR_INVALIDPARAM;
    *status = mVoice && mVoice->IsPlaying() ? DSBSTATUS_PLAYING : 0;
    return DS_OK;
}

uint32_t SoundBuffer::Release() {
    delete this;
    return 0;
}

}  // namespace Tovi::Platform
