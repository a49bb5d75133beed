/*
 * Answers device calls from a table of forced results and keeps their arguments for a test to
 * inspect. Result logs the name and picks the answer; a negative one keeps a call from being
 * recorded further, though EndScene leaves the scene regardless. States and the texture persist
 * between calls, and Draw copies them into its record, so each draw shows what was in force at
 * that moment.
 */
#include "tovi/platform/sdl/RecordingDevice3D.h"

namespace Tovi::Platform {

RecordingDevice3D::RecordingDevice3D(int32_t width, int32_t height) : mWidth(width), mHeight(height) {
    caps.maxTextureWidth = 1024;
    caps.maxTextureHeight = 1024;
    caps.maxTextureAspectRatio = 8;
    // Blending states present before any SetState, so a draw recorded without setting them still
    // has these values.
    states[RenderState::AlphaBlendEnable] = StateValue::kTrue;
    states[RenderState::SourceBlend] = StateValue::kBlendSrcAlpha;
    states[RenderState::DestBlend] = StateValue::kBlendInvSrcAlpha;
}

// Logs the call before looking up its result, so forced failures appear in the record too. The
// name must match the key in failures exactly.
int32_t RecordingDevice3D::Result(const char* call) {
    calls.emplace_back(call);
    auto it = failures.find(call);
    return it == failures.end() ? 0 : it->second;
}

int32_t RecordingDevice3D::GetCaps(DeviceCaps& out) {
    int32_t r = Result("GetCaps");
    if (r >= 0) out = caps;
    return r;
}

int32_t RecordingDevice3D::EnumTextureFormats(std::vector<TexelFormat>& out) {
    int32_t r = Result("EnumTextureFormats");
    if (r >= 0) out = formats;
    return r;
}

std::shared_ptr<Texture3D> RecordingDevice3D::CreateTexture(int32_t width, int32_t height,
                                                            const TexelFormat& format, int32_t& result) {
    result = Result("CreateTexture");
    if (result < 0 || width <= 0 || height <= 0) {
        // A bad size fails even without a forced result; a forced failure keeps its own code.
        if (result >= 0) result = Device3DCode::kTextureCreateFailed;
        return nullptr;
    }
    auto made = std::make_shared<Texture3D>(width, height, format);
    // Held weakly, so the record does not keep a texture alive and a test can see whether its
    // owner let go.
    textures.push_back(made);
    return made;
}

int32_t RecordingDevice3D::SetRenderTarget() {
    return Result("SetRenderTarget");
}

int32_t RecordingDevice3D::BeginScene() {
    int32_t r = Result("BeginScene");
    if (r >= 0) {
        inScene = true;
        ++scenesBegun;
    }
    return r;
}

int32_t RecordingDevice3D::EndScene() {
    int32_t r = Result("EndScene");
    // A forced failure takes precedence over the complaint about a missing BeginScene.
    if (r >= 0 && !inScene) r = Device3DCode::kNotInScene;
    inScene = false;
    return r;
}

int32_t RecordingDevice3D::Clear(uint32_t argb) {
    int32_t r = Result("Clear");
    if (r >= 0) clears.push_back(argb);
    return r;
}

int32_t RecordingDevice3D::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    int32_t r = Result("SetViewport");
    if (r >= 0) viewport = PixelRect{x, y, width, height};
    return r;
}

int32_t RecordingDevice3D::SetState(RenderState state, uint32_t value) {
    int32_t r = Result("SetState");
    if (r >= 0) states[state] = value;
    return r;
}

// Keeps the bare pointer, without ownership; the texture must outlive later draws that copy its
// texels.
int32_t RecordingDevice3D::SetTexture(Texture3D* t) {
    int32_t r = Result("SetTexture");
    if (r >= 0) texture = t;
    return r;
}

// A draw outside a scene is still recorded, marked as such, and answered with kNotInScene. The
// vertices are copied, so the caller may reuse its array.
int32_t RecordingDevice3D::Draw(Primitive primitive, const Vertex3D* vertices, int32_t count) {
    int32_t r = Result("Draw");
    if (r < 0) return r;
    DrawCall call{primitive,
                  std::vector<Vertex3D>(vertices, vertices + count),
                  texture,
                  states[RenderState::SourceBlend],
                  states[RenderState::DestBlend],
                  states[RenderState::MinFilter] == StateValue::kFilterLinear,
                  inScene,
                  {}};
    // Copied now because the texture may be rewritten before the test looks. Whole rows are taken,
    // pitch included.
    if (keepTexels && texture)
        call.texels.assign(texture->Bits(),
                           texture->Bits() + size_t(texture->Pitch()) * size_t(texture->Height()));
    draws.push_back(std::move(call));
    return inScene ? 0 : Device3DCode::kNotInScene;
}

int32_t RecordingDevice3D::ReadTarget(TargetPixels& out) {
    int32_t r = Result("ReadTarget");
    if (r < 0) return r;
    out.width = mWidth;
    out.height = mHeight;
    out.format = targetFormat;
    // Rows have no padding: 640 pixels at 32 bits give 2560 bytes.
    out.pitch = mWidth * (targetFormat.bits / 8);
    out.bits.assign(size_t(out.pitch) * size_t(mHeight), 0);
    // The picture starts as zeros; the hook gets the device too, so it can paint from the recorded
    // draws.
    if (paint) paint(*this, out);
    return 0;
}

}  // namespace Tovi::Platform
