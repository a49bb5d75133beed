/*
 * Gives a typed call form to functions reached through pointers, together with the few argument
 * values that go with them. A loader returns a 32-bit handle, and the channel, music and stream
 * forms take that handle back to act on what was loaded. Nothing here checks that a pointer
 * matches its function: the Old forms lack the last argument of their newer namesakes, so calling
 * through the wrong one is undefined behaviour.
 */
#pragma once
#include <cstdint>

namespace Tovi::Platform {

// Call forms of the functions of "bass.dll" (the layer's built-in music player
// answers to the newer ones). BOOL is int32_t, DWORD uint32_t, QWORD uint64_t;
// windows are the window handles of the layer.
namespace Bass {
using Init = int32_t (*)(int32_t device, uint32_t freq, uint32_t flags, uint32_t window, const void* clsid);
using InitOld = int32_t (*)(int32_t device, uint32_t freq, uint32_t flags, uint32_t window);
using Simple = int32_t (*)();
using SetGlobalVolumes = int32_t (*)(int32_t musicVolume, int32_t sampleVolume, int32_t streamVolume);
using SetVolume = int32_t (*)(uint32_t volume);
using SetConfig = uint32_t (*)(uint32_t option, uint32_t value);
using ChannelOp = int32_t (*)(uint32_t handle);
using ChannelPlay = int32_t (*)(uint32_t handle, int32_t restart);
using ChannelSetAttributes = int32_t (*)(uint32_t handle, int32_t freq, int32_t volume, int32_t pan);
using ChannelSetPosition = int32_t (*)(uint32_t handle, uint64_t position);
using ChannelIsActive = uint32_t (*)(uint32_t handle);
using ChannelSetFlags = uint32_t (*)(uint32_t handle, uint32_t flags);
using ChannelSlideAttributes = int32_t (*)(uint32_t handle, int32_t freq, int32_t volume, int32_t pan,
                                           uint32_t time);
using ChannelIsSliding = uint32_t (*)(uint32_t handle);
using MusicLoad = uint32_t (*)(int32_t memory, const void* file, uint32_t offset, uint32_t length,
                               uint32_t flags, uint32_t freq);
using MusicLoadOld = uint32_t (*)(int32_t memory, const void* file, uint32_t offset, uint32_t length,
                                  uint32_t flags);
using MusicFree = void (*)(uint32_t handle);
using MusicGetAttribute = uint32_t (*)(uint32_t handle, uint32_t attribute);
using MusicSetAttribute = void (*)(uint32_t handle, uint32_t attribute, uint32_t value);
using StreamCreateFile = uint32_t (*)(int32_t memory, const void* file, uint32_t offset, uint32_t length,
                                      uint32_t flags);
using StreamFree = void (*)(uint32_t handle);
using MusicGetOrders = uint32_t (*)(uint32_t handle);
using MusicGetOrderPosition = uint32_t (*)(uint32_t handle);

// Flag bits for the flags argument; they don't overlap, so they combine with OR: 4 | 0x200 gives
// 0x204.
constexpr uint32_t kSampleLoop = 4;
constexpr uint32_t kMusicRamp = 0x200;
// Option numbers for SetConfig, not bits: each call sets one, and 5 | 6 would name option 7
// instead of both volumes.
constexpr uint32_t kConfigBuffer = 0;
constexpr uint32_t kConfigStreamVolume = 5;
constexpr uint32_t kConfigMusicVolume = 6;
// Belongs to the attribute argument of the music calls, a numbering separate from SetConfig's,
// where 0 is kConfigBuffer.
constexpr uint32_t kMusicAttribAmplify = 0;
}  // namespace Bass

}  // namespace Tovi::Platform
