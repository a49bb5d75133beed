#pragma once
#include <cstdint>

namespace Tovi::Platform {

// Call forms of the functions of "fmod.dll" (the layer's built-in sample and
// module player). Samples and modules are opaque pointers. Ranges chosen by
// the layer: volumes 0..100 full scale, loop points (start, length) in frames,
// loop modes 1 (off) and 2 (normal), module looping 2 (loop) or else once.
namespace Fmod {
using Sample = void*;
using Module = void*;

using SetBufferSize = int8_t (*)(int32_t milliseconds);
using SetHWND = int8_t (*)(uint32_t window);
using Init = int8_t (*)(int32_t mixRate, int32_t channels, uint32_t flags);
using Close = void (*)();
using SampleLoad = Sample (*)(int32_t index, const char* name, uint32_t mode, int32_t length);
using SampleAlloc = Sample (*)(int32_t index, int32_t length, uint32_t mode, int32_t frequency,
                               int32_t volume, int32_t pan, int32_t priority);
using SampleFree = void (*)(Sample sample);
using SampleLock = int8_t (*)(Sample sample, int32_t offset, int32_t length, void** ptr1, void** ptr2,
                              uint32_t* length1, uint32_t* length2);
using SampleUnlock = int8_t (*)(Sample sample, void* ptr1, void* ptr2, uint32_t length1, uint32_t length2);
using SampleSetLoopPoints = int8_t (*)(Sample sample, int32_t start, int32_t length);
using SampleGetLength = uint32_t (*)(Sample sample);
using SampleGetDefaults = int8_t (*)(Sample sample, int32_t* frequency, int32_t* volume, int32_t* pan,
                                     int32_t* priority);
using SampleGetMode = uint32_t (*)(Sample sample);
using PlaySound = int32_t (*)(int32_t channel, Sample sample);
using ChannelOp = int8_t (*)(int32_t channel);
using SetVolume = int8_t (*)(int32_t channel, int32_t volume);
using SetPaused = int8_t (*)(int32_t channel, int8_t paused);
using SetLoopMode = int8_t (*)(int32_t channel, uint32_t mode);
using StreamOpenFile = void* (*)(const char* name, uint32_t mode, int32_t length);
using StreamClose = int8_t (*)(void* stream);
using StreamPlay = int32_t (*)(int32_t channel, void* stream);
using MusicLoadSong = Module (*)(const char* name);
using MusicOp = int8_t (*)(Module module);
using MusicSetLooping = int8_t (*)(Module module, int8_t looping);
using MusicSetOrder = int8_t (*)(Module module, int32_t order);
using MusicSetPaused = int8_t (*)(Module module, int8_t paused);
using MusicSetMasterVolume = int8_t (*)(Module module, int32_t volume);

constexpr uint32_t kLoopOff = 0x01;
constexpr uint32_t kLoopNormal = 0x02;
constexpr uint32_t k8Bits = 0x08;
constexpr uint32_t k16Bits = 0x10;
constexpr uint32_t kMono = 0x20;
constexpr uint32_t kStereo = 0x40;
constexpr int32_t kChannels = 64;
}  // namespace Fmod

}  // namespace Tovi::Platform
