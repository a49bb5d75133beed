#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/platform/sdl/Audio.h"
#include "tovi/platform/sdl/FatalError.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/platform/ManualClock.h"
#include "tovi/widgets/SoundFile.h"

namespace ZuboTest {

// A fatal error raised as an exception, so a test can see it.
struct FatalRaised : std::runtime_error {
    FatalRaised(const std::string& caption, const std::string& text, int code)
        : std::runtime_error(text), caption(caption), code(code) {}
    std::string caption;
    int code;
};

// Offline audio engine, temporary player and content folders, a manual clock
// and fatal errors as exceptions, for the life of the object.
class AudioScope {
public:
    AudioScope() {
        Tovi::Platform::Audio::SetOfflineMode(true);
        Tovi::Platform::Audio::SetMasterVolume(65535);
        Tovi::Platform::Clock::Install(&clock);
        Tovi::Platform::FatalError::SetHook([](const std::string& caption, const std::string& text,
                                               int code) { throw FatalRaised(caption, text, code); });
        dsound = Tovi::Platform::Library::Load("dsound.dll");
    }
    ~AudioScope() {
        Tovi::Platform::Library::Free(dsound);
        Tovi::Platform::FatalError::SetHook({});
        Tovi::Platform::Clock::Install(nullptr);
        Tovi::Platform::Audio::SetOfflineMode(false);
    }

    // Renders frames of the engine's output (interleaved stereo).
    static std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        if (auto engine = Tovi::Platform::Audio::Current()) engine->Render(out.data(), frames);
        return out;
    }

    // A 16-bit mono WAV of the given samples at a rate.
    static std::string Wave(const std::vector<int16_t>& samples, uint32_t rate = 44100,
                            uint16_t channels = 1) {
        Tovi::SoundFile::Pcm pcm;
        pcm.channels = channels;
        pcm.rate = rate;
        pcm.bits = 16;
        pcm.bytes.assign(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
        return Tovi::SoundFile::PlainWave(pcm);
    }

    // A file made by the audio fixture tool (ctest runs the tests in the
    // build folder, after the tool).
    static std::string Fixture(const std::string& name) {
        std::string path = "test-home/fixtures/audio/" + name;
        if (ReadBytes(path).empty()) throw std::runtime_error("missing fixture " + path);
        return path;
    }

    ScopedRoots roots;
    Tovi::Platform::ManualClock clock{5000};
    Tovi::Platform::Library* dsound = nullptr;
    uint32_t window = 1;
};

}  // namespace ZuboTest
