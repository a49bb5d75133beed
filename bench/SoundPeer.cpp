// The yardstick of bench/idle_cpu.sh when the game has a sound device: the
// do-nothing program (one thread woken 100 times a second, the update rate of
// an idle game) that also plays a song the plainest way, the way a small
// player would: libmpg123 decodes the song in SDL's audio callback, straight
// into the device's buffer, at the game's format (44100 Hz, 16-bit stereo) and
// buffer size (1024 frames), looping at the end. Without a song ("-") the
// device plays silence, as the game's does while its music is paused. Runs
// until it is ended by a signal.
//
// Usage: sound_peer SONG.mp3|-
#include <SDL.h>
#include <mpg123.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

void Play(void* user, Uint8* stream, int len) {
    auto* song = static_cast<mpg123_handle*>(user);
    if (!song) {
        std::memset(stream, 0, size_t(len));
        return;
    }
    size_t filled = 0;
    while (filled < size_t(len)) {
        size_t done = 0;
        const int result = mpg123_read(song, stream + filled, size_t(len) - filled, &done);
        filled += done;
        if (result == MPG123_DONE) {
            mpg123_seek(song, 0, SEEK_SET);
        } else if (result != MPG123_OK && done == 0) {
            std::memset(stream + filled, 0, size_t(len) - filled);
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_peer SONG.mp3|-\n");
        return 2;
    }
    mpg123_handle* song = nullptr;
    if (std::strcmp(argv[1], "-") != 0) {
        mpg123_init();
        song = mpg123_new(nullptr, nullptr);
        mpg123_param(song, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        mpg123_format_none(song);
        mpg123_format(song, 44100, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_open(song, argv[1]) != MPG123_OK) {
            std::fprintf(stderr, "sound_peer: cannot read %s\n", argv[1]);
            return 1;
        }
    }
    // SDL would take SIGINT and SIGTERM for a quit event this program never reads: they end it
    // as they end any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &Play;
    want.userdata = song;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) {
        std::fprintf(stderr, "sound_peer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_PauseAudioDevice(device, 0);
    std::printf("sound_peer: playing\n");
    std::fflush(stdout);
    for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
