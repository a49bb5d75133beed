/*
 * Decodes MP3 files to 16-bit samples through libmpg123. Open settles rate and channel count once
 * and for all, and reading and seeking then count in frames of that format.
 */
#include "tovi/platform/Mp3Decoder.h"

#include <mpg123.h>

#include <mutex>

namespace Tovi::Platform {

namespace {
mpg123_handle* H(void* p) {
    return static_cast<mpg123_handle*>(p);
}
}  // namespace

Mp3Decoder::~Mp3Decoder() {
    if (mHandle) {
        mpg123_close(H(mHandle));
        mpg123_delete(H(mHandle));
    }
}

std::unique_ptr<Mp3Decoder> Mp3Decoder::Open(const std::string& path) {
    static std::once_flag once;
    // The library is initialised once per process, before the first handle, even if several
    // threads open files together.
    std::call_once(once, [] { mpg123_init(); });
    int err = 0;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return nullptr;
    std::unique_ptr<Mp3Decoder> d(new Mp3Decoder());
    // The object owns the handle from here, so each early return below closes and deletes it
    // through the destructor.
    d->mHandle = h;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Clears the accepted formats, then allows only 16-bit output at the library's rates, so no
    // other encoding is negotiated.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_open(h, path.c_str()) != MPG123_OK) return nullptr;
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) return nullptr;
    if (channels < 1 || channels > 2 || rate < 100 || rate > 100000 || encoding != MPG123_ENC_SIGNED_16)
        return nullptr;
    // The format is fixed from here on; a stream that changes it ends.
    mpg123_format_none(h);
    mpg123_format(h, rate, channels, MPG123_ENC_SIGNED_16);
    d->mChannels = channels;
    d->mRate = uint32_t(rate);
    return d;
}

int64_t Mp3Decoder::TotalFrames() const {
    // Counted in sample frames; it may be an estimate if the file has not been scanned.
    off_t n = mpg123_length(H(mHandle));
    return n < 0 ? -1 : int64_t(n);
}

long Mp3Decoder::Read(int16_t* out, size_t frames) {
    // Bytes per frame: 4 for stereo, so 1024 frames ask for 4096 bytes.
    const size_t align = size_t(mChannels) * 2;
    size_t want = frames * align, done = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    while (done < want) {
        size_t got = 0;
        int r = mpg123_read(H(mHandle), bytes + done, want - done, &got);
        done += got;
        if (r == MPG123_DONE) break;
        // Only an announcement; the format was fixed in Open, so reading goes on.
        if (r == MPG123_NEW_FORMAT) continue;
        // Frames already decoded are returned before an error is: -1 means that nothing was read.
        if (r != MPG123_OK) return done ? long(done / align) : -1;
        // Success without data would otherwise loop for ever.
        if (got == 0) break;
    }
    return long(done / align);
}

bool Mp3Decoder::Rewind() {
    return mpg123_seek(H(mHandle), 0, SEEK_SET) >= 0;
}

bool Mp3Decoder::SeekFrame(uint64_t frame) {
    return mpg123_seek(H(mHandle), off_t(frame), SEEK_SET) >= 0;
}

}  // namespace Tovi::Platform
