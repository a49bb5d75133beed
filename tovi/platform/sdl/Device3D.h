#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tovi/platform/Surface.h"

namespace Tovi::Platform {

class Display;

// Result codes of the 3D device, in the numbering of the display codes.
namespace Device3DCode {
constexpr int32_t kNoHardware = int32_t(0x88760233u);     // no accelerated device
constexpr int32_t kInvalidDevice = int32_t(0x887602C1u);  // the renderer can't draw into textures
constexpr int32_t kTextureCreateFailed = int32_t(0x887602D1u);
constexpr int32_t kTextureLockFailed = int32_t(0x887602D3u);
constexpr int32_t kTextureUnlockFailed = int32_t(0x887602D4u);
constexpr int32_t kNotInScene = int32_t(0x88760357u);  // drawing outside a scene
constexpr int32_t kUnsupported = int32_t(0x80004001u);  // the system can't tell
}  // namespace Device3DCode

// The layout of a texel: bits per texel and the four channel masks, or an
// 8-bit palette index.
struct TexelFormat {
    int32_t bits = 0;
    uint32_t alphaMask = 0;
    uint32_t redMask = 0;
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    bool paletteIndexed = false;

    static TexelFormat A8R8G8B8() { return {32, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF, false}; }
    static TexelFormat A4R4G4B4() { return {16, 0xF000, 0x0F00, 0x00F0, 0x000F, false}; }
    static TexelFormat R5G6B5() { return {16, 0, 0xF800, 0x07E0, 0x001F, false}; }

    bool operator==(const TexelFormat& o) const {
        return bits == o.bits && alphaMask == o.alphaMask && redMask == o.redMask &&
               greenMask == o.greenMask && blueMask == o.blueMask && paletteIndexed == o.paletteIndexed;
    }
};

// What the device can do with textures. A maximum width of 0 means the
// device did not say.
struct DeviceCaps {
    int32_t minTextureWidth = 1;
    int32_t minTextureHeight = 1;
    int32_t maxTextureWidth = 0;
    int32_t maxTextureHeight = 0;
    int32_t maxTextureAspectRatio = 0;
    bool alphaPalette = false;
};

// A vertex already in target pixels: pixel centres at whole numbers.
struct Vertex3D {
    float x = 0, y = 0, z = 0, rhw = 1;
    uint32_t color = 0;  // ARGB, modulates the texture
    uint32_t specular = 0;
    float u = 0, v = 0;
};

enum class Primitive { TriangleStrip, TriangleFan, TriangleList, LineStrip };

// Device states and their values.
enum class RenderState {
    AlphaBlendEnable,
    SourceBlend,
    DestBlend,
    Lighting,
    Dither,
    Specular,
    ZWrite,
    ZEnable,
    CullMode,
    MinFilter,
    MagFilter,
    MipFilter,
    AlphaOp,
    AddressU,
    AddressV,
};
namespace StateValue {
constexpr uint32_t kFalse = 0;
constexpr uint32_t kTrue = 1;
constexpr uint32_t kBlendZero = 1;
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendSrcAlpha = 5;
constexpr uint32_t kBlendInvSrcAlpha = 6;
constexpr uint32_t kFilterNone = 0;
constexpr uint32_t kFilterPoint = 1;
constexpr uint32_t kFilterLinear = 2;
constexpr uint32_t kCullNone = 1;
constexpr uint32_t kModulate = 4;
constexpr uint32_t kClamp = 3;
}  // namespace StateValue

// A texture of a device with a copy of its texels in memory: the device
// can't give texels back, so reads come from the copy, and what is written
// through a lock reaches the device before the next draw with it.
class Texture3D {
public:
    struct LockInfo {
        uint8_t* bits = nullptr;
        int32_t pitch = 0;
    };

    Texture3D(int32_t width, int32_t height, const TexelFormat& format);
    virtual ~Texture3D();
    Texture3D(const Texture3D&) = delete;
    Texture3D& operator=(const Texture3D&) = delete;

    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    const TexelFormat& Format() const { return mFormat; }
    int32_t Pitch() const { return mPitch; }
    const uint8_t* Bits() const { return mBits.data(); }

    // The whole texture; kTextureLockFailed when already locked.
    int32_t Lock(LockInfo& out, bool readOnly);
    int32_t Unlock();
    // The copy changed since the device last took it.
    bool IsDirty() const { return mDirty; }
    void ClearDirty() { mDirty = false; }

    // Test hook: while set, locking fails.
    void SetLockFailsForTesting(bool fails) { mLockFails = fails; }

private:
    int32_t mWidth;
    int32_t mHeight;
    TexelFormat mFormat;
    int32_t mPitch;
    std::vector<uint8_t> mBits;
    bool mLocked = false;
    bool mWriting = false;
    bool mDirty = true;
    bool mLockFails = false;
};

// The pixels of a device's render target, read back into memory.
struct TargetPixels {
    std::vector<uint8_t> bits;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
    PixelFormat format;
};

// A 3D drawing device with its own render target texture of a fixed size.
// Every call returns 0 or a negative result code. Main thread only.
class Device3D {
public:
    // What the device runs on.
    struct AdapterInfo {
        std::string description;
        std::string driver;  // a file whose date tells the driver's age; "" when unknown
        uint8_t identifier[16] = {};
        bool accelerated = false;
    };
    struct Factory {
        // A device whose target is width x height.
        std::function<std::unique_ptr<Device3D>(int32_t width, int32_t height, int32_t& result)> create;
        AdapterInfo adapter;
        // Video memory in bytes; a negative result code when unknown.
        int64_t videoMemory = 256ll << 20;
    };

    // Replaces the SDL devices of every display (tests); none restores them.
    static void SetFactoryForTesting(const Factory* factory);

    // The display can draw in 3D at all (it has a renderer).
    static int32_t CheckAvailable(Display* display);
    static std::unique_ptr<Device3D> Create(Display* display, int32_t width, int32_t height, int32_t& result);
    static int32_t Identify(Display* display, AdapterInfo& out);
    // Total video memory in bytes, as the graphics driver tells it through
    // the display's renderer (VideoMemory); kNoHardware without a graphics
    // card, kUnsupported where the driver does not tell it.
    static int32_t AvailableVideoMemory(Display* display, uint64_t& bytes);

    virtual ~Device3D() = default;

    virtual int32_t GetCaps(DeviceCaps& caps) = 0;
    virtual int32_t EnumTextureFormats(std::vector<TexelFormat>& formats) = 0;
    virtual std::shared_ptr<Texture3D> CreateTexture(int32_t width, int32_t height, const TexelFormat& format,
                                                     int32_t& result) = 0;
    // Drawing goes into this device's target from now on.
    virtual int32_t SetRenderTarget() = 0;
    virtual int32_t BeginScene() = 0;
    virtual int32_t EndScene() = 0;
    // The whole target to one colour (ARGB).
    virtual int32_t Clear(uint32_t argb) = 0;
    // Drawing is kept inside this rectangle of the target.
    virtual int32_t SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual int32_t SetState(RenderState state, uint32_t value) = 0;
    virtual int32_t SetTexture(Texture3D* texture) = 0;
    virtual int32_t Draw(Primitive primitive, const Vertex3D* vertices, int32_t count) = 0;
    virtual int32_t ReadTarget(TargetPixels& out) = 0;
    virtual int32_t TargetWidth() const = 0;
    virtual int32_t TargetHeight() const = 0;
    // The target as the renderer's texture (none for devices without one).
    virtual void* NativeTarget() const { return nullptr; }
};

}  // namespace Tovi::Platform
