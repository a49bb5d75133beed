#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "tovi/platform/sdl/Device3D.h"

namespace Tovi::Platform {

// A 3D device that draws nothing and records what it was asked: every draw
// with its vertices, the states and the texture in force, and every call by
// name. Its target is a plain picture that tests fill; results can be forced
// per call.
class RecordingDevice3D : public Device3D {
public:
    struct DrawCall {
        Primitive primitive;
        std::vector<Vertex3D> vertices;
        Texture3D* texture;
        uint32_t sourceBlend;
        uint32_t destBlend;
        bool linear;
        bool inScene;
        std::vector<uint8_t> texels;  // the texture's texels at the draw, when kept
    };

    RecordingDevice3D(int32_t width, int32_t height);

    int32_t GetCaps(DeviceCaps& caps) override;
    int32_t EnumTextureFormats(std::vector<TexelFormat>& formats) override;
    std::shared_ptr<Texture3D> CreateTexture(int32_t width, int32_t height, const TexelFormat& format,
                                             int32_t& result) override;
    int32_t SetRenderTarget() override;
    int32_t BeginScene() override;
    int32_t EndScene() override;
    int32_t Clear(uint32_t argb) override;
    int32_t SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t SetState(RenderState state, uint32_t value) override;
    int32_t SetTexture(Texture3D* texture) override;
    int32_t Draw(Primitive primitive, const Vertex3D* vertices, int32_t count) override;
    int32_t ReadTarget(TargetPixels& out) override;
    int32_t TargetWidth() const override { return mWidth; }
    int32_t TargetHeight() const override { return mHeight; }

    // What the device offers.
    DeviceCaps caps;
    std::vector<TexelFormat> formats{TexelFormat::A8R8G8B8(), TexelFormat::A4R4G4B4(), TexelFormat::R5G6B5()};
    // A result forced on the named call ("SetRenderTarget", "Draw",
    // "CreateTexture", "GetCaps", ...).
    std::map<std::string, int32_t> failures;
    // Called by ReadTarget to fill the target (ARGB, 32 bits) from the draws.
    std::function<void(RecordingDevice3D&, TargetPixels&)> paint;
    // Each draw keeps a copy of its texture's texels.
    bool keepTexels = false;
    // The target's format as ReadTarget reports it.
    PixelFormat targetFormat{32, 0xFF0000, 0xFF00, 0xFF};

    // The record.
    std::vector<std::string> calls;
    std::vector<DrawCall> draws;
    std::map<RenderState, uint32_t> states;
    std::vector<uint32_t> clears;
    PixelRect viewport;
    int32_t scenesBegun = 0;
    bool inScene = false;
    Texture3D* texture = nullptr;
    std::vector<std::weak_ptr<Texture3D>> textures;

private:
    int32_t Result(const char* call);

    int32_t mWidth;
    int32_t mHeight;
};

}  // namespace Tovi::Platform
