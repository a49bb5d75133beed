// The game's sound effects, synthesized in code and written as 44.1 kHz 16-bit mono WAV.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/Manifest.h"

namespace Content {

struct BuiltSound {
    SoundDecl decl;  // file: "sounds/<name>" without extension, as the sound loader wants it
    std::vector<std::int16_t> samples;
};

struct BuiltSounds {
    std::vector<BuiltSound> sounds;
    bool ok = true;
};

inline constexpr int kSoundRate = 44100;

// Synthesizes every sound of the game; with an out folder, writes "sounds/<name>.wav" below it.
BuiltSounds BuildSounds(const std::string& outDir);

// The bytes of a canonical 16-bit mono PCM WAV file.
std::string WavBytes(const std::vector<std::int16_t>& samples, int rate);

}  // namespace Content
