#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "tovi/platform/PcmData.h"

namespace Tovi::Platform {

// A source of 16-bit interleaved PCM: a WAV, Ogg Vorbis or MP3 file, or a
// music module.
class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;
    virtual int Channels() const = 0;
    virtual uint32_t Rate() const = 0;
    // Total frames when known, else -1.
    virtual int64_t TotalFrames() const { return -1; }
    // Decodes up to frames frames; answers the frames written, 0 at the end
    // and -1 on an error.
    virtual long Read(int16_t* out, size_t frames) = 0;
    virtual bool Rewind() = 0;
    // Moves to a frame (streams); false when it can't.
    virtual bool SeekFrame(uint64_t frame) { return frame == 0 && Rewind(); }

    // Opens a file by its content (RIFF WAVE, Ogg Vorbis, otherwise MP3).
    // The path goes through the path resolver.
    static std::unique_ptr<AudioDecoder> OpenFile(const std::string& path);
    // Decodes a whole stream into 16-bit data; false on an error, on nothing
    // decoded, or when the data would pass maxBytes.
    static bool DecodeAll(AudioDecoder& decoder, PcmData& out, size_t maxBytes);
};

}  // namespace Tovi::Platform
