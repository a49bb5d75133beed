#pragma once
#include <memory>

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
    ~ScopedRecordingDevices() { Tovi::Platform::Device3D::SetFactoryForTesting(nullptr); }

    // Replaces the factory's adapter, video memory or creation result.
    void SetAdapter(const Tovi::Platform::Device3D::AdapterInfo& adapter, int64_t videoMemory) {
        Tovi::Platform::Device3D::Factory factory;
        factory.create = [this](int32_t w, int32_t h, int32_t& result) {
            auto made = std::make_unique<Tovi::Platform::RecordingDevice3D>(w, h);
            if (adjust) adjust(*made);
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

// An 800 x 600 application whose display draws through a recording device.
struct App3D {
    ScopedRecordingDevices devices;
    DisplayApp app;
    Tovi::D3DInterface* d3d = nullptr;

    App3D() {
        app.mDisplay->mIs3D = true;
        result = app.mDisplay->Init(nullptr, true);
        d3d = app.mDisplay->mD3DInterface;
    }
    Tovi::Platform::RecordingDevice3D& Device() { return *devices.device; }
    int32_t result = 0;
};

// An image of the application filled with one colour.
inline std::unique_ptr<Tovi::MemoryImage> SolidImage(Tovi::ToviAppBase* app, int32_t w, int32_t h,
                                                     uint32_t argb, uint32_t textureFlags = 0) {
    auto image = std::make_unique<Tovi::MemoryImage>(app);
    std::vector<uint32_t> pixels(size_t(w) * size_t(h), argb);
    image->SetPixels(pixels.data(), w, h, true);
    image->mTextureFlags = textureFlags;
    return image;
}

}  // namespace ZuboTest
