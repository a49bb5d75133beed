/*
 * Lets 3D tests run against a recording device instead of real hardware, and can turn the recorded
 * draws into pixels. ScopedRecordingDevices installs a factory, and App3DOf builds a host whose
 * Init then obtains its device from it. Tests read the draws from that device, or have
 * PaintLikeTheDevice blend them into a target, which also empties the list of draws.
 */
#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "DisplayFixture.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/TextureGrid.h"
#include "tovi/platform/sdl/RecordingDevice3D.h"

namespace ZuboTest {

// Makes every 3D device a recording one (kept in `device`) for the life of
// the object; `adjust` may change a new device before the layer sees it.
class ScopedRecordingDevices {
public:
    ScopedRecordingDevices() {
        Tovi::Platform::Device3D::AdapterInfo adapter;
        adapter.description = "Test Adapter 3000";
        adapter.accelerated = true;
        for (int i = 0; i < 16; ++i) adapter.identifier[i] = uint8_t(i * 7);
        SetAdapter(adapter, 256ll << 20);
    }
    // The installed function captures this object, so the factory has to be taken out before the
    // object is gone.
    ~ScopedRecordingDevices() { Tovi::Platform::Device3D::SetFactoryForTesting(nullptr); }

    // Replaces the factory's adapter, video memory or creation result.
    void SetAdapter(const Tovi::Platform::Device3D::AdapterInfo& adapter, int64_t videoMemory) {
        Tovi::Platform::Device3D::Factory factory;
        // Capturing the object rather than copies means that a later change to adjust or
        // createResult applies to the next device created.
        factory.create = [this](int32_t w, int32_t h, int32_t& result) {
            auto made = std::make_unique<Tovi::Platform::RecordingDevice3D>(w, h);
            if (adjust) adjust(*made);
            // This is a borrowed pointer; ownership passes to the caller of the factory below.
            device = made.get();
            result = createResult;
            if (result < 0) return std::unique_ptr<Tovi::Platform::Device3D>();
            return std::unique_ptr<Tovi::Platform::Device3D>(std::move(made));
        };
        factory.adapter = adapter;
        factory.videoMemory = videoMemory;
        Tovi::Platform::Device3D::SetFactoryForTesting(&factory);
    }

    Tovi::Platform::RecordingDevice3D* device = nullptr;
    std::function<void(Tovi::Platform::RecordingDevice3D&)> adjust;
    int32_t createResult = 0;
};

// An 800 x 600 host (or application) whose display draws through a
// recording device.
template <class Host>
struct App3DOf {
    // Declared before the host so that the factory is in place when the host is built and is
    // removed only after the host has been destroyed.
    ScopedRecordingDevices devices;
    Host app;
    Tovi::D3DInterface* d3d = nullptr;

    App3DOf() {
        // Has to be set before Init, which takes the 3D path only if it finds this flag.
        app.mDisplay->mIs3D = true;
        result = app.mDisplay->Init(nullptr, true);
        d3d = app.mDisplay->mD3DInterface;
    }
    // Usable only once Init has caused a device to be created, since the pointer starts as null.
    Tovi::Platform::RecordingDevice3D& Device() { return *devices.device; }
    int32_t result = 0;
};

using App3D = App3DOf<DisplayApp>;

// An image of the registry filled with one colour.
inline std::unique_ptr<Tovi::MemoryImage> SolidImage(Tovi::ImageRegistry* app, int32_t w, int32_t h,
                                                     uint32_t argb, uint32_t textureFlags = 0) {
    auto image = std::make_unique<Tovi::MemoryImage>(app);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), argb);
    image->SetPixels(pixels.data(), w, h, true);
    image->mTextureFlags = textureFlags;
    return image;
}

// Paints the target as a blending device would: each draw's texture
// modulated by its vertex colour, blended by the states in force.
inline void PaintLikeTheDevice(Tovi::Platform::RecordingDevice3D& d, Tovi::Platform::TargetPixels& out,
                               int32_t errorPixels) {
    std::vector<uint32_t> target(size_t(out.width) * size_t(out.height), 0xFF000000u);
    for (const auto& call : d.draws) {
        if (call.texels.empty() || call.vertices.size() != 4) continue;
        // Adding a half before truncating maps both 9.5 and 10.0 to pixel 10. The first vertex
        // alone supplies the position and colour of the whole quad.
        int32_t x0 = int32_t(call.vertices[0].x + 0.5f), y0 = int32_t(call.vertices[0].y + 0.5f);
        uint32_t vc = call.vertices[0].color;
        // The texels are taken as 64 x 64 with 4 bytes each, so a row is 256 bytes, and they are
        // painted unscaled whatever size the quad has.
        for (int32_t ty = 0; ty < 64; ++ty) {
            for (int32_t tx = 0; tx < 64; ++tx) {
                int32_t x = x0 + tx, y = y0 + ty;
                if (x < 0 || y < 0 || x >= out.width || y >= out.height) continue;
                uint32_t s;
                std::memcpy(&s, call.texels.data() + size_t(ty) * 256 + size_t(tx) * 4, 4);
                uint32_t& dst = target[size_t(y) * size_t(out.width) + size_t(x)];
                int32_t sa = int32_t((s >> 24) * (vc >> 24) / 255);
                uint32_t result = 0xFF000000u;
                for (int shift = 0; shift <= 16; shift += 8) {
                    int32_t sc = int32_t(((s >> shift) & 0xFF) * ((vc >> shift) & 0xFF) / 255);
                    int32_t dc = int32_t((dst >> shift) & 0xFF);
                    // Any source state other than one is treated as source alpha, and any other
                    // destination state as its inverse. With sc 200, sa 64 and dc 100 the parts
                    // are 50 and 74, which add up to 124.
                    int32_t srcPart =
                        call.sourceBlend == Tovi::Platform::StateValue::kBlendOne ? sc : sc * sa / 255;
                    int32_t dstPart =
                        call.destBlend == Tovi::Platform::StateValue::kBlendOne ? dc : dc * (255 - sa) / 255;
                    // Without the limit an additive sum such as 200 + 100 would carry into the
                    // next channel.
                    result |= uint32_t(std::min(srcPart + dstPart, 255)) << shift;
                }
                dst = result;
            }
        }
    }
    d.draws.clear();
    // Changes the lowest bit of red, green and blue in every 13th pixel, giving the requested
    // number of slightly wrong pixels. The last index, (errorPixels - 1) * 13, must lie inside the
    // target.
    for (int32_t i = 0; i < errorPixels; ++i) target[size_t(i) * 13] ^= 0x010101;
    // The byte count comes from the output, so its buffer must not be larger than width * height *
    // 4.
    std::memcpy(out.bits.data(), target.data(), out.bits.size());
}

}  // namespace ZuboTest
