/*
 * Draws pre-transformed 2D vertices through an SDL renderer into a target texture and answers
 * questions about the graphics adapter. Create makes the device on the display's renderer; callers
 * fill a Texture3D through Lock and Unlock, select it, and Draw uploads changed texels before
 * using them. The renderer is shared, so operations on the target first go through Bind, which
 * restores this device's target and clip. Draw works only between BeginScene and EndScene. A
 * factory set for testing takes precedence over SDL in the static functions.
 */
#include "tovi/platform/sdl/Device3D.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/sdl/VideoMemory.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi::Platform {

namespace {

std::mutex gFactoryLock;
std::unique_ptr<Device3D::Factory> gFactory;

// Hands out a copy, so the lock is released before the factory's callback runs. The callback may
// therefore replace the factory itself, and a replacement made meanwhile does not pull the copy
// away from its user.
bool TestFactory(Device3D::Factory& out) {
    std::lock_guard<std::mutex> lock(gFactoryLock);
    if (!gFactory) return false;
    out = *gFactory;
    return true;
}

// Matches the whole layout, masks included. Any other format, palette formats too, comes back as
// unknown, which CreateTexture turns into a failure.
uint32_t SdlFormatOf(const TexelFormat& f) {
    if (f == TexelFormat::A8R8G8B8()) return SDL_PIXELFORMAT_ARGB8888;
    if (f == TexelFormat::A4R4G4B4()) return SDL_PIXELFORMAT_ARGB4444;
    if (f == TexelFormat::R5G6B5()) return SDL_PIXELFORMAT_RGB565;
    return SDL_PIXELFORMAT_UNKNOWN;
}

SDL_Color ToSdlColor(uint32_t argb) {
    return SDL_Color{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

// 16 bytes that stand for a text: two FNV-1a hashes with different seeds.
void HashIdentifier(const std::string& text, uint8_t out[16]) {
    uint64_t seeds[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
    for (int half = 0; half < 2; ++half) {
        uint64_t h = seeds[half];
        for (unsigned char c : text) {
            h ^= c;
            h *= 0x100000001b3ull;
        }
        // Writes the low byte first by shifting instead of copying memory, so the same text gives
        // the same 16 bytes whatever the machine's byte order.
        for (int i = 0; i < 8; ++i) out[half * 8 + i] = uint8_t(h >> (8 * i));
    }
}

// The renderer SDL makes for a device: the one SDL_RENDER_DRIVER names, else
// the first it offers.
bool ChosenRenderDriver(SDL_RendererInfo& out) {
    int count = SDL_GetNumRenderDrivers();
    const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    for (int i = 0; hint && *hint && i < count; ++i)
        if (SDL_GetRenderDriverInfo(i, &out) == 0 && out.name && SDL_strcasecmp(hint, out.name) == 0)
            return true;
    // Reached without a hint, or when the hint matches no driver by name (letter case ignored).
    // False only when SDL offers no driver or can't describe the first.
    return count > 0 && SDL_GetRenderDriverInfo(0, &out) == 0;
}

// ", graphics VENDOR:DEVICE DRIVER" of the first render node of the system
// (its PCI identity and kernel driver); "" when there is none.
std::string GraphicsCard() {
    namespace fs = std::filesystem;
    // Passing an error code keeps the directory walk from throwing on opening: where the directory
    // is missing, the loop simply has no entries and the result is empty.
    std::error_code error;
    std::vector<fs::path> nodes;
    for (const auto& entry : fs::directory_iterator("/sys/class/drm", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) nodes.push_back(entry.path());
    if (nodes.empty()) return "";
    // Directory order is not specified. Sorting makes the same node win on each run, which keeps
    // the description, and the identifier hashed from it, stable.
    std::sort(nodes.begin(), nodes.end());
    fs::path device = nodes.front() / "device";
    // A file that can't be read yields an empty line, so the text then has a gap where the number
    // would be instead of failing.
    auto readLine = [&](const char* name) {
        std::ifstream in(device / name);
        std::string line;
        std::getline(in, line);
        return line;
    };
    std::string text = ", graphics " + readLine("vendor") + ":" + readLine("device");
    fs::path driver = fs::read_symlink(device / "driver", error);
    if (!error) text += " " + driver.filename().string();
    return text;
}

// A device on an SDL renderer. Its target is a target texture; vertices move
// by half a pixel because SDL puts pixel centres at halves.
class SdlDevice3D : public Device3D {
public:
    // Takes over the target texture and destroys it at the end; the renderer is only borrowed and
    // must outlive the device. The clip starts as the whole target.
    SdlDevice3D(SDL_Renderer* renderer, SDL_Texture* target, int32_t width, int32_t height)
        : mRenderer(renderer), mTarget(target), mWidth(width), mHeight(height) {
        mClip = SDL_Rect{0, 0, width, height};
    }
    ~SdlDevice3D() override {
        for (auto& entry : mTextures) SDL_DestroyTexture(entry.second.native);
        // Detaches the target only if it is still the bound one, so a target that other code has
        // since set on the shared renderer is left alone.
        if (SDL_GetRenderTarget(mRenderer) == mTarget) SDL_SetRenderTarget(mRenderer, nullptr);
        SDL_DestroyTexture(mTarget);
    }

    int32_t GetCaps(DeviceCaps& caps) override {
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(mRenderer, &info) != 0) return Device3DCode::kInvalidDevice;
        caps = DeviceCaps();
        caps.maxTextureWidth = info.max_texture_width;
        caps.maxTextureHeight = info.max_texture_height;
        caps.minTextureWidth = 1;
        caps.minTextureHeight = 1;
        caps.maxTextureAspectRatio = 0;
        caps.alphaPalette = false;
        return 0;
    }

    int32_t EnumTextureFormats(std::vector<TexelFormat>& formats) override {
        // SDL converts to the renderer's own formats where it lacks these.
        formats = {TexelFormat::A8R8G8B8(), TexelFormat::A4R4G4B4(), TexelFormat::R5G6B5()};
        return 0;
    }

    std::shared_ptr<Texture3D> CreateTexture(int32_t width, int32_t height, const TexelFormat& format,
                                             int32_t& result) override {
        // Native textures whose Texture3D is gone are released here, or in the destructor.
        // Dropping the last reference to a texture does not free its SDL counterpart at once.
        Prune();
        uint32_t sdlFormat = SdlFormatOf(format);
        if (sdlFormat == SDL_PIXELFORMAT_UNKNOWN || width <= 0 || height <= 0 || width > Surface::kMaxSide ||
            height > Surface::kMaxSide) {
            result = Device3DCode::kTextureCreateFailed;
            return nullptr;
        }
        SDL_Texture* native =
            SDL_CreateTexture(mRenderer, sdlFormat, SDL_TEXTUREACCESS_STATIC, width, height);
        if (!native) {
            result = Device3DCode::kTextureCreateFailed;
            return nullptr;
        }
        auto texture = std::make_shared<Texture3D>(width, height, format);
        // The device keeps only a weak reference, so the caller decides how long the texture
        // lives. A new Texture3D starts out dirty, so the first Draw with it fills the native
        // texture.
        mTextures[texture.get()] = Entry{texture, native};
        result = 0;
        return texture;
    }

    int32_t SetRenderTarget() override { return Bind() ? 0 : Device3DCode::kInvalidDevice; }
    int32_t BeginScene() override {
        mInScene = true;
        return 0;
    }
    int32_t EndScene() override {
        if (!mInScene) return Device3DCode::kNotInScene;
        mInScene = false;
        return 0;
    }
    // SDL clears the entire target whatever the clip rectangle is, so a viewport set earlier does
    // not limit this. No open scene is needed.
    int32_t Clear(uint32_t argb) override {
        if (!Bind()) return Device3DCode::kInvalidDevice;
        SDL_Color c = ToSdlColor(argb);
        SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
        return SDL_RenderClear(mRenderer) == 0 ? 0 : Device3DCode::kInvalidDevice;
    }
    // Only clips: vertices stay relative to the target's corner, not to the rectangle's. While
    // another target is bound the rectangle is just remembered, and Bind applies it later.
    int32_t SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) override {
        mClip = SDL_Rect{x, y, width, height};
        if (SDL_GetRenderTarget(mRenderer) == mTarget) SDL_RenderSetClipRect(mRenderer, &mClip);
        return 0;
    }
    int32_t SetState(RenderState state, uint32_t value) override {
        switch (state) {
            case RenderState::AlphaBlendEnable:
                mBlendEnabled = value != StateValue::kFalse;
                break;
            case RenderState::SourceBlend:
                mSourceBlend = value;
                break;
            case RenderState::DestBlend:
                mDestBlend = value;
                break;
            case RenderState::MinFilter:
            case RenderState::MagFilter:
                // Both filters share one flag, so whichever state is set last decides for
                // shrinking and enlarging alike.
                mLinear = value == StateValue::kFilterLinear;
                break;
            default:
                break;  // no lighting, dithering, depth or culling here
        }
        return 0;
    }
    int32_t SetTexture(Texture3D* texture) override {
        // A plain pointer that keeps nothing alive. Draw looks it up in mTextures before touching
        // it, so a texture that has gone, or that belongs to another device, gives an error there.
        mTexture = texture;
        return 0;
    }

    int32_t Draw(Primitive primitive, const Vertex3D* vertices, int32_t count) override {
        if (!mInScene) return Device3DCode::kNotInScene;
        if (!Bind()) return Device3DCode::kInvalidDevice;
        if (count <= 0) return 0;
        SDL_BlendMode mode = BlendMode();
        if (primitive == Primitive::LineStrip) {
            std::vector<SDL_FPoint> points(static_cast<size_t>(count));
            for (int32_t i = 0; i < count; ++i)
                points[size_t(i)] = {vertices[i].x + 0.5f, vertices[i].y + 0.5f};
            // A line strip takes the first vertex's colour for its whole length and ignores the
            // selected texture.
            SDL_Color c = ToSdlColor(vertices[0].color);
            SDL_SetRenderDrawBlendMode(mRenderer, mode);
            SDL_SetRenderDrawColor(mRenderer, c.r, c.g, c.b, c.a);
            return SDL_RenderDrawLinesF(mRenderer, points.data(), count) == 0 ? 0
                                                                              : Device3DCode::kInvalidDevice;
        }
        SDL_Texture* native = nullptr;
        if (mTexture) {
            auto it = mTextures.find(mTexture);
            // This has to come before mTexture is used below: the pointer may refer to a texture
            // already destroyed, and only the weak reference can tell.
            if (it == mTextures.end() || it->second.texture.expired()) return Device3DCode::kInvalidDevice;
            native = it->second.native;
            // Uploads the whole texture, but only after a writing lock or on first use. Clearing
            // the mark afterwards spares later draws the upload.
            if (mTexture->IsDirty()) {
                SDL_UpdateTexture(native, nullptr, mTexture->Bits(), mTexture->Pitch());
                mTexture->ClearDirty();
            }
            SDL_SetTextureScaleMode(native, mLinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            if (SDL_SetTextureBlendMode(native, mode) != 0)
                SDL_SetTextureBlendMode(native, SDL_BLENDMODE_ADD);
        } else if (SDL_SetRenderDrawBlendMode(mRenderer, mode) != 0) {
            SDL_SetRenderDrawBlendMode(mRenderer, SDL_BLENDMODE_ADD);
        }
        int32_t copied = 0;
        // Blend and scale mode are already set on the native texture at this point, so the copy
        // and the triangles below draw with the same state.
        if (native && CopyWholeTexels(native, primitive, vertices, count, copied)) return copied;
        std::vector<SDL_Vertex> v(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            const Vertex3D& s = vertices[i];
            v[size_t(i)] = SDL_Vertex{{s.x + 0.5f, s.y + 0.5f}, ToSdlColor(s.color), {s.u, s.v}};
        }
        std::vector<int> indices;
        if (primitive == Primitive::TriangleStrip) {
            // Each vertex from the third on closes a triangle with the two before it: five
            // vertices give 0 1 2, 1 2 3 and 2 3 4. The winding alternates, which does no harm
            // because nothing is culled.
            for (int32_t i = 0; i + 2 < count; ++i) indices.insert(indices.end(), {i, i + 1, i + 2});
        } else if (primitive == Primitive::TriangleFan) {
            // All triangles share vertex 0: five vertices give 0 1 2, 0 2 3 and 0 3 4.
            for (int32_t i = 1; i + 1 < count; ++i) indices.insert(indices.end(), {0, i, i + 1});
        } else {
            // Separate triangles; vertices left over at the end are dropped, so seven give two
            // triangles.
            for (int32_t i = 0; i + 2 < count; i += 3) indices.insert(indices.end(), {i, i + 1, i + 2});
        }
        // Fewer than three vertices make no triangle, which counts as success.
        if (indices.empty()) return 0;
        int r = SDL_RenderGeometry(mRenderer, native, v.data(), count, indices.data(), int(indices.size()));
        return r == 0 ? 0 : Device3DCode::kInvalidDevice;
    }

    int32_t ReadTarget(TargetPixels& out) override {
        if (!Bind()) return Device3DCode::kInvalidDevice;
        PixelFormat f = Display::GetFormat();
        // The pixels are delivered in the display's current format without alpha, and SDL converts
        // while reading. A display format SDL has no name for fails before out is changed.
        uint32_t sdlFormat = SDL_MasksToPixelFormatEnum(f.bits, f.redMask, f.greenMask, f.blueMask, 0);
        if (sdlFormat == SDL_PIXELFORMAT_UNKNOWN) return Device3DCode::kInvalidDevice;
        out.width = mWidth;
        out.height = mHeight;
        out.format = f;
        // Rows are packed without padding: a 640 pixel wide target at 16 bits has a pitch of 1280
        // bytes.
        out.pitch = mWidth * (f.bits / 8);
        out.bits.assign(size_t(out.pitch) * size_t(mHeight), 0);
        SDL_RenderSetClipRect(mRenderer, nullptr);
        int r = SDL_RenderReadPixels(mRenderer, nullptr, sdlFormat, out.bits.data(), out.pitch);
        // The clip must be put back here, whether or not the read worked: the target stays bound,
        // so the next Bind returns early and would not restore it.
        SDL_RenderSetClipRect(mRenderer, &mClip);
        return r == 0 ? 0 : Device3DCode::kInvalidDevice;
    }

    int32_t TargetWidth() const override { return mWidth; }
    int32_t TargetHeight() const override { return mHeight; }
    void* NativeTarget() const override { return mTarget; }

private:
    struct Entry {
        std::weak_ptr<Texture3D> texture;
        SDL_Texture* native = nullptr;
    };

    // An upright quad that shows its texels one to one at whole pixels is a
    // plain copy: some renderers (the software one) sample such triangles a
    // texel off here and there. True when it was drawn so, with the result.
    bool CopyWholeTexels(SDL_Texture* native, Primitive primitive, const Vertex3D* v, int32_t count,
                         int32_t& result) {
        if (primitive != Primitive::TriangleStrip || count != 4) return false;
        // Corners in the order top-left, bottom-left, top-right, bottom-right.
        if (v[0].x != v[1].x || v[2].x != v[3].x || v[0].y != v[2].y || v[1].y != v[3].y) return false;
        if (v[0].u != v[1].u || v[2].u != v[3].u || v[0].v != v[2].v || v[1].v != v[3].v) return false;
        // A copy has a single colour modulation for the whole rectangle, so corners of different
        // colours have to go through the triangles.
        for (int i = 1; i < 4; ++i)
            if (v[i].color != v[0].color) return false;
        const float tw = float(mTexture->Width()), th = float(mTexture->Height());
        // Positions get the same half pixel as in Draw. A 64 texel wide texture drawn from x -0.5
        // to 63.5 with u from 0 to 1 gives x0 = 0, w = 64 and uw = 64, so it is copied; starting
        // at x 0 gives x0 = 0.5 and leaves it to the triangles.
        const float x0 = v[0].x + 0.5f, y0 = v[0].y + 0.5f, w = v[2].x - v[0].x, h = v[1].y - v[0].y;
        const float u0 = v[0].u * tw, v0 = v[0].v * th, uw = (v[2].u - v[0].u) * tw,
                    vh = (v[1].v - v[0].v) * th;
        auto whole = [](float f) { return f == float(int32_t(f)); };
        if (w <= 0 || h <= 0 || uw != w || vh != h || !whole(x0) || !whole(y0) || !whole(w) || !whole(h) ||
            !whole(u0) || !whole(v0))
            return false;
        SDL_Color c = ToSdlColor(v[0].color);
        SDL_SetTextureColorMod(native, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(native, c.a);
        SDL_Rect src{int(u0), int(v0), int(w), int(h)}, dst{int(x0), int(y0), int(w), int(h)};
        result = SDL_RenderCopy(mRenderer, native, &src, &dst) == 0 ? 0 : Device3DCode::kInvalidDevice;
        SDL_SetTextureColorMod(native, 255, 255, 255);
        SDL_SetTextureAlphaMod(native, 255);
        return true;
    }

    // Returns early when the target is already bound, so whoever changes mClip or the renderer's
    // clip meanwhile must bring the renderer in line itself, as SetViewport and ReadTarget do.
    // After a switch the clip is set anew, because the renderer's clip does not follow this
    // device's target.
    bool Bind() {
        if (SDL_GetRenderTarget(mRenderer) == mTarget) return true;
        if (SDL_SetRenderTarget(mRenderer, mTarget) != 0) return false;
        SDL_RenderSetClipRect(mRenderer, &mClip);
        return true;
    }

    void Prune() {
        for (auto it = mTextures.begin(); it != mTextures.end();) {
            if (it->second.texture.expired()) {
                // Drops the selection along with the texture, so later draws run untextured
                // instead of looking up a pointer that no longer stands for anything.
                if (mTexture == it->first) mTexture = nullptr;
                SDL_DestroyTexture(it->second.native);
                it = mTextures.erase(it);
            } else {
                ++it;
            }
        }
    }

    SDL_BlendMode BlendMode() const {
        using namespace StateValue;
        if (!mBlendEnabled) return SDL_BLENDMODE_NONE;
        // The two common pairs map to SDL's predefined modes, which also work on renderers that
        // refuse composed ones.
        if (mSourceBlend == kBlendSrcAlpha && mDestBlend == kBlendInvSrcAlpha) return SDL_BLENDMODE_BLEND;
        if (mSourceBlend == kBlendSrcAlpha && mDestBlend == kBlendOne) return SDL_BLENDMODE_ADD;
        auto factor = [](uint32_t v) {
            switch (v) {
                case kBlendZero:
                    return SDL_BLENDFACTOR_ZERO;
                case kBlendOne:
                    return SDL_BLENDFACTOR_ONE;
                case kBlendSrcAlpha:
                    return SDL_BLENDFACTOR_SRC_ALPHA;
                // Any value not listed above counts as inverse source alpha, not only the constant
                // for it.
                default:
                    return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
            }
        };
        // Renderers that take only the predefined modes refuse this one;
        // the caller then adds, which is the same for opaque sources.
        return SDL_ComposeCustomBlendMode(factor(mSourceBlend), factor(mDestBlend), SDL_BLENDOPERATION_ADD,
                                          factor(mSourceBlend), factor(mDestBlend), SDL_BLENDOPERATION_ADD);
    }

    SDL_Renderer* mRenderer;
    SDL_Texture* mTarget;
    int32_t mWidth;
    int32_t mHeight;
    SDL_Rect mClip;
    std::map<Texture3D*, Entry> mTextures;
    Texture3D* mTexture = nullptr;
    bool mInScene = false;
    bool mBlendEnabled = true;
    uint32_t mSourceBlend = StateValue::kBlendSrcAlpha;
    uint32_t mDestBlend = StateValue::kBlendInvSrcAlpha;
    bool mLinear = false;
};

}  // namespace

// Memory for the texels starts zeroed. A texel takes at least one byte, and a negative side counts
// as zero, so the buffer is then empty instead of a huge wrapped size. Ten texels of a 16-bit
// format give a pitch of 20.
Texture3D::Texture3D(int32_t width, int32_t height, const TexelFormat& format)
    : mWidth(width),
      mHeight(height),
      mFormat(format),
      mPitch(width * std::max(format.bits / 8, 1)),
      mBits(size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * size_t(std::max(format.bits / 8, 1))) {
}

Texture3D::~Texture3D() = default;

// One lock at a time, for reading too. The pointer leads straight into the copy, whose buffer is
// never resized, and what is written there reaches the device only after Unlock has marked it.
int32_t Texture3D::Lock(LockInfo& out, bool readOnly) {
    if (mLocked || mLockFails) return Device3DCode::kTextureLockFailed;
    mLocked = true;
    mWriting = !readOnly;
    out.bits = mBits.data();
    out.pitch = mPitch;
    return 0;
}

int32_t Texture3D::Unlock() {
    if (!mLocked) return Device3DCode::kTextureUnlockFailed;
    mLocked = false;
    // A read-only lock leaves the mark as it is and does not clear it, so an earlier write still
    // waiting for its upload is not lost.
    if (mWriting) mDirty = true;
    return 0;
}

void Device3D::SetFactoryForTesting(const Factory* factory) {
    std::lock_guard<std::mutex> lock(gFactoryLock);
    gFactory = factory ? std::make_unique<Factory>(*factory) : nullptr;
}

int32_t Device3D::CheckAvailable(Display* display) {
    Factory test;
    if (TestFactory(test)) return 0;
    if (!display || !display->Renderer()) return Device3DCode::kNoHardware;
    return 0;
}

std::unique_ptr<Device3D> Device3D::Create(Display* display, int32_t width, int32_t height, int32_t& result) {
    Factory test;
    if (TestFactory(test)) {
        // Set beforehand, so a factory without a create function, or one that leaves the result
        // alone, reports this error.
        result = Device3DCode::kInvalidDevice;
        return test.create ? test.create(width, height, result) : nullptr;
    }
    SDL_Renderer* renderer = display ? display->Renderer() : nullptr;
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) {
        result = Device3DCode::kNoHardware;
        return nullptr;
    }
    if (!(info.flags & SDL_RENDERER_TARGETTEXTURE) || width <= 0 || height <= 0) {
        result = Device3DCode::kInvalidDevice;
        return nullptr;
    }
    SDL_Texture* target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) {
        result = Device3DCode::kInvalidDevice;
        return nullptr;
    }
    // Copying the finished target elsewhere then replaces the pixels there, whatever alpha values
    // drawing has left in the target.
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    result = 0;
    return std::make_unique<SdlDevice3D>(renderer, target, width, height);
}

int32_t Device3D::Identify(Display* display, AdapterInfo& out) {
    Factory test;
    if (TestFactory(test)) {
        out = test.adapter;
        return 0;
    }
    // Told without making the renderer: a GL renderer would load its driver
    // for good, even when the answer is to draw without 3D.
    Window* window = display ? display->GetWindow() : nullptr;
    SDL_RendererInfo info;
    if (!window || !ChosenRenderDriver(info)) return Device3DCode::kNoHardware;
    const char* video = SDL_GetCurrentVideoDriver();
    out = AdapterInfo();
    out.description =
        std::string(info.name ? info.name : "unknown") + " renderer on " + (video ? video : "no video");
    bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED) ||
                    Window::IsHeadlessDriver(video);
    // On X11 the driver's flags are not the last word: an accelerated renderer still counts as
    // software when the window has no direct rendering.
    if (!software && video && std::strcmp(video, "x11") == 0) {
        software = !window->HasDirectRendering();
        out.description += software ? ", software rasteriser" : ", direct rendering";
    }
    out.accelerated = !software;
    // Has to be added before the hash below, so that a different card or kernel driver also gives
    // a different identifier.
    if (out.accelerated) out.description += GraphicsCard();
    // The driver's file is not known here: its date stays unknown.
    HashIdentifier(out.description, out.identifier);
    return 0;
}

int32_t Device3D::AvailableVideoMemory(Display* display, uint64_t& bytes) {
    Factory test;
    if (TestFactory(test)) {
        // A negative amount in the test factory is itself the result code, so it is returned and
        // bytes stays untouched.
        if (test.videoMemory < 0) return int32_t(test.videoMemory);
        bytes = uint64_t(test.videoMemory);
        return 0;
    }
    AdapterInfo adapter;
    int32_t r = Identify(display, adapter);
    if (r < 0) return r;
    // A renderer without acceleration has no video memory to speak of.
    if (!adapter.accelerated) return Device3DCode::kNoHardware;
    // The driver tells it through the GL context of the display's renderer, made now when it has
    // none (an accelerated display's renderer is the GL one).
    SDL_Renderer* renderer = display ? display->Renderer() : nullptr;
    if (!renderer || !VideoMemory::FromDriver(bytes)) return Device3DCode::kUnsupported;
    return 0;
}

}  // namespace Tovi::Platform
