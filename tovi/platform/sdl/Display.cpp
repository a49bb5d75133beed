#include "tovi/platform/sdl/Display.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "tovi/platform/sdl/Device3D.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi::Platform {

namespace {

std::mutex gSettingsLock;
PixelFormat gFormat = Display::FormatX8R8G8B8();
std::atomic<bool> gLost{false};
int32_t gTestDesktopWidth = 1024;
int32_t gTestDesktopHeight = 768;
int32_t gTestRefresh = 60;

// The smallest rectangle holding both (an empty one holds nothing).
PixelRect Bounds(const PixelRect& a, const PixelRect& b) {
    if (a.width <= 0 || a.height <= 0) return b;
    if (b.width <= 0 || b.height <= 0) return a;
    const int32_t x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int32_t x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

// What a picture at `picture` leaves of an output of outW x outH: up to four
// bars, above, below, left and right of it. Returns how many.
int Bars(const SDL_Rect& picture, int outW, int outH, SDL_Rect bars[4]) {
    int n = 0;
    const int top = std::clamp(picture.y, 0, outH), bottom = std::clamp(picture.y + picture.h, top, outH);
    const int left = std::clamp(picture.x, 0, outW), right = std::clamp(picture.x + picture.w, left, outW);
    if (top > 0) bars[n++] = {0, 0, outW, top};
    if (bottom < outH) bars[n++] = {0, bottom, outW, outH - bottom};
    if (left > 0 && bottom > top) bars[n++] = {0, top, left, bottom - top};
    if (right < outW && bottom > top) bars[n++] = {right, top, outW - right, bottom - top};
    return n;
}

}  // namespace

PixelFormat Display::GetFormat() {
    std::lock_guard<std::mutex> lock(gSettingsLock);
    return gFormat;
}

void Display::SetFormat(const PixelFormat& format) {
    std::lock_guard<std::mutex> lock(gSettingsLock);
    gFormat = format;
}

bool Display::WindowFormat(PixelFormat& format) const {
    if (!mWindow || Window::IsHeadlessDriver(SDL_GetCurrentVideoDriver())) return false;
    switch (SDL_GetWindowPixelFormat(mWindow->Native())) {
        case SDL_PIXELFORMAT_RGB565:
            format = FormatR5G6B5();
            return true;
        case SDL_PIXELFORMAT_XRGB1555:
            format = FormatX1R5G5B5();
            return true;
        case SDL_PIXELFORMAT_XRGB8888:
        case SDL_PIXELFORMAT_ARGB8888:
            format = FormatX8R8G8B8();
            return true;
        case SDL_PIXELFORMAT_XBGR8888:
        case SDL_PIXELFORMAT_ABGR8888:
            format = FormatX8B8G8R8();
            return true;
        default:
            return false;
    }
}

void Display::SetLostForTesting(bool lost) {
    gLost.store(lost);
}

void Display::SetDesktopForTesting(int32_t width, int32_t height, int32_t refreshRate) {
    std::lock_guard<std::mutex> lock(gSettingsLock);
    gTestDesktopWidth = width;
    gTestDesktopHeight = height;
    gTestRefresh = refreshRate;
}

Display::Display(Window* window, bool accelerated)
    : mWindow(window && window->Exists() ? window : nullptr), mAccelerated(accelerated) {
    // The renderer is made at once: making it may replace the system's
    // window underneath (to suit the renderer), which should happen while
    // the window is new and not yet shown.
    if (mWindow) EnsureRenderer();
}

Display::~Display() {
    DropRenderer();
}

void Display::DesktopSize(int32_t& width, int32_t& height) const {
    if (mWindow) {
        SDL_DisplayMode mode;
        int index = SDL_GetWindowDisplayIndex(mWindow->Native());
        if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) == 0) {
            width = mode.w;
            height = mode.h;
            return;
        }
    }
    std::lock_guard<std::mutex> lock(gSettingsLock);
    width = gTestDesktopWidth;
    height = gTestDesktopHeight;
}

int32_t Display::MonitorFrequency() const {
    if (mWindow) {
        SDL_DisplayMode mode;
        if (SDL_GetWindowDisplayMode(mWindow->Native(), &mode) == 0) return mode.refresh_rate;
        return 0;
    }
    std::lock_guard<std::mutex> lock(gSettingsLock);
    return gTestRefresh;
}

void Display::SetMode(bool windowed, int32_t displayWidth, int32_t displayHeight) {
    mWindowed = windowed;
    mDisplayWidth = displayWidth;
    mDisplayHeight = displayHeight;
}

PixelRect Display::ViewRect(int32_t displayWidth, int32_t displayHeight) const {
    int32_t ww = displayWidth, wh = displayHeight;
    if (mWindow) {
        Window::Rect client = mWindow->ClientRect();
        ww = client.width;
        wh = client.height;
    } else if (!mWindowed) {
        DesktopSize(ww, wh);
    }
    // Without a window, framed: nothing scales the picture.
    if ((mWindowed && !mWindow) || displayWidth <= 0 || displayHeight <= 0 || ww <= 0 || wh <= 0)
        return {0, 0, displayWidth, displayHeight};
    // The largest picture of the display's shape that fits, centred.
    int64_t w = ww, h = wh;
    if (int64_t(ww) * displayHeight > int64_t(wh) * displayWidth)
        w = int64_t(wh) * displayWidth / displayHeight;
    else
        h = int64_t(ww) * displayHeight / displayWidth;
    return {int32_t((ww - w) / 2), int32_t((wh - h) / 2), int32_t(w), int32_t(h)};
}

std::shared_ptr<Surface> Display::CreateSurface(int32_t width, int32_t height, bool videoMemory,
                                                int32_t& result) {
    return Surface::Create(width, height, GetFormat(), videoMemory, true, result);
}

std::shared_ptr<Surface> Display::CreatePrimary(int32_t width, int32_t height, int32_t& result) {
    return Surface::Create(width, height, GetFormat(), true, true, result);
}

bool Display::ShowsNothing() const {
    // A headless driver's window keeps no picture, unless it is asked to
    // write each one to a file.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!Window::IsHeadlessDriver(driver)) return false;
    const char* save = std::strcmp(driver, "dummy") == 0 ? "SDL_VIDEO_DUMMY_SAVE_FRAMES"
                                                          : "SDL_VIDEO_OFFSCREEN_SAVE_FRAMES";
    return !SDL_GetHintBoolean(save, SDL_FALSE);
}

bool Display::EnsureRenderer() {
    if (mRenderer) return true;
    SDL_Window* window = mWindow->Native();
    mRenderer = SDL_GetRenderer(window);
    if (!mRenderer && mAccelerated) mRenderer = SDL_CreateRenderer(window, -1, 0);
    if (!mRenderer) mRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!mRenderer && !mAccelerated) mRenderer = SDL_CreateRenderer(window, -1, 0);
    if (!mRenderer) {
        Log::Write(std::string("SDL could not make a renderer: ") + SDL_GetError() + "\n");
        return false;
    }
    SDL_RendererInfo info;
    mShowsNothing = ShowsNothing();
    mKeepsPicture = SDL_GetRendererInfo(mRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    mShown = Shown{};
    if (mKeepsPicture && mPartsPastRenderer) mPresenter = SharedImagePresenter::Open(window);
    return true;
}

void Display::SetAccelerated(bool accelerated) {
    if (accelerated == mAccelerated) return;
    mAccelerated = accelerated;
    if (!mRenderer) return;
    DropRenderer();
    EnsureRenderer();
}

void Display::DropRenderer() {
    mPresenter.reset();
    mScaled = Shown{};
    mScaledInto = nullptr;
    if (mTexture) SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    mShown = Shown{};
    if (mRenderer) SDL_DestroyRenderer(mRenderer);
    mRenderer = nullptr;
}

int32_t Display::Present(const Surface& frame, const PixelRect& srcRect, const PixelRect& dstRect,
                         bool smooth, const PixelRect* parts, size_t partCount) {
    if (gLost.load()) return DisplayCode::kSurfaceLost;
    if (!frame.HasStorage()) return DisplayCode::kInvalidParams;
    ++mPresentCount;
    if (!mWindow) return DisplayCode::kOk;
    if (!EnsureRenderer()) return DisplayCode::kSurfaceLost;
    if (mShowsNothing && !mCapture) {
        // Nothing would see the picture: the texture is left as it was and
        // taken afresh when a present is looked at again.
        mTextureSource = 0;
        mShown = Shown{};
        return DisplayCode::kOk;
    }
    int32_t scaled = DisplayCode::kOk;
    if (ShowScaled(frame, srcRect, dstRect, smooth, parts, partCount, scaled)) return scaled;
    // Past the display's own filter, the parts' bounds are taken as the one part that changed.
    PixelRect bounds{};
    for (size_t i = 0; parts && i < partCount; ++i) bounds = Bounds(bounds, parts[i]);
    const PixelRect* changed = parts ? &bounds : nullptr;

    const PixelFormat& f = frame.Format();
    if (!mTexture || mTextureWidth != frame.Width() || mTextureHeight != frame.Height() ||
        !(mTextureFormat == f)) {
        if (mTexture) SDL_DestroyTexture(mTexture);
        uint32_t sdlFormat = SDL_MasksToPixelFormatEnum(f.bits, f.redMask, f.greenMask, f.blueMask, 0);
        mTexture = SDL_CreateTexture(mRenderer, sdlFormat, SDL_TEXTUREACCESS_STREAMING, frame.Width(),
                                     frame.Height());
        if (!mTexture) return DisplayCode::kSurfaceLost;
        mTextureWidth = frame.Width();
        mTextureHeight = frame.Height();
        mTextureFormat = f;
        mTextureSource = 0;
        mShown = Shown{};
    }
    if (changed && SendPart(frame, srcRect, dstRect, smooth, *changed)) return DisplayCode::kOk;
    // A frame shown again unchanged is in the texture already; one changed
    // in part needs only that part.
    const bool partial = changed && mTextureSource == frame.Id() && changed->width > 0 &&
                         changed->height > 0 && changed->x >= 0 && changed->y >= 0 &&
                         changed->x + changed->width <= frame.Width() &&
                         changed->y + changed->height <= frame.Height();
    if (mTextureSource != frame.Id() || !frame.UnchangedSince(mTextureVersion)) {
        mTextureSource = 0;
        int result;
        if (partial) {
            // Each part alone: their bounds may hold much that did not change.
            result = 0;
            for (size_t i = 0; i < partCount && result == 0; ++i) {
                const PixelRect& part = parts[i];
                if (part.width <= 0 || part.height <= 0) continue;
                SDL_Rect area{part.x, part.y, part.width, part.height};
                result = SDL_UpdateTexture(mTexture, &area,
                                           frame.Bits() + size_t(part.y) * size_t(frame.Pitch()) +
                                               size_t(part.x) * size_t(frame.Format().bits / 8),
                                           frame.Pitch());
            }
        } else {
            result = SDL_UpdateTexture(mTexture, nullptr, frame.Bits(), frame.Pitch());
        }
        if (result != 0) return DisplayCode::kSurfaceLost;
        mTextureSource = frame.Id();
        mTextureVersion = frame.Version();
    }
    return ShowTexture(mTexture, frame.Width(), frame.Height(), srcRect, dstRect, smooth, partial ? parts : nullptr,
                       partCount);
}

int32_t Display::PresentTarget(const Device3D& device, const PixelRect& srcRect, const PixelRect& dstRect,
                               bool smooth) {
    if (gLost.load()) return DisplayCode::kSurfaceLost;
    ++mPresentCount;
    if (!mWindow) return DisplayCode::kOk;
    if (!EnsureRenderer()) return DisplayCode::kSurfaceLost;
    auto* target = static_cast<SDL_Texture*>(device.NativeTarget());
    if (!target) return DisplayCode::kInvalidParams;
    return ShowTexture(target, device.TargetWidth(), device.TargetHeight(), srcRect, dstRect, smooth);
}

void Display::SetPartsPastRenderer(bool allowed) {
    mPartsPastRenderer = allowed;
    if (!allowed) {
        Finish();
        mPresenter.reset();
    } else if (!mPresenter && mRenderer && mKeepsPicture) {
        mPresenter = SharedImagePresenter::Open(mWindow->Native());
    }
}

void Display::Finish() {
    if (mPresenter && !mPresenter->Finish()) {
        // A part failed: the next present shows the whole frame.
        mPresenter.reset();
        mShown = Shown{};
    }
}

Display::Shown Display::Place(SDL_Texture* texture, int32_t width, int32_t height, const PixelRect& srcRect,
                              const PixelRect& dstRect, bool smooth) const {
    // Display coordinates to renderer pixels: through the view rectangle in
    // the window, then by the ratio of renderer output to window size.
    int32_t dw = mDisplayWidth > 0 ? mDisplayWidth : width;
    int32_t dh = mDisplayHeight > 0 ? mDisplayHeight : height;
    PixelRect view = ViewRect(dw, dh);
    Window::Rect client = mWindow->ClientRect();
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(mRenderer, &outW, &outH);
    double sx = client.width > 0 ? double(outW) / client.width : 1.0;
    double sy = client.height > 0 ? double(outH) / client.height : 1.0;
    auto mapX = [&](int64_t x) { return int(((view.x + x * view.width / dw)) * sx); };
    auto mapY = [&](int64_t y) { return int(((view.y + y * view.height / dh)) * sy); };
    int x0 = mapX(dstRect.x), y0 = mapY(dstRect.y);
    return Shown{texture,
                 texture == mTexture ? mTextureSource : 0,
                 texture == mTexture ? mTextureVersion : 0,
                 x0,
                 y0,
                 mapX(int64_t(dstRect.x) + dstRect.width) - x0,
                 mapY(int64_t(dstRect.y) + dstRect.height) - y0,
                 srcRect.x,
                 srcRect.y,
                 srcRect.width,
                 srcRect.height,
                 outW,
                 outH,
                 smooth};
}

bool Display::SendPart(const Surface& frame, const PixelRect& srcRect, const PixelRect& dstRect, bool smooth,
                       const PixelRect& changed) {
    if (!mPresenter || !mKeepsPicture || mCapture || !mTexture || mShown.texture != mTexture ||
        mShown.source != frame.Id() || changed.x < 0 || changed.y < 0 ||
        changed.x + changed.width > frame.Width() || changed.y + changed.height > frame.Height() ||
        !mPresenter->Accepts(frame.Format()))
        return false;
    // The window shows this frame as it was, in the same place, one to one.
    Shown now = Place(mTexture, frame.Width(), frame.Height(), srcRect, dstRect, smooth);
    now.source = mShown.source;
    now.version = mShown.version;
    now.behind = mShown.behind;
    if (!(now == mShown) || now.srcW != now.w || now.srcH != now.h) return false;
    SDL_Rect from{changed.x, changed.y, changed.width, changed.height};
    SDL_Rect src{now.srcX, now.srcY, now.srcW, now.srcH};
    SDL_Rect inside;
    // Nothing that the window shows changed.
    if (changed.width <= 0 || changed.height <= 0 || !SDL_IntersectRect(&from, &src, &inside)) return true;
    if (!mPresenter->Put(frame, {inside.x, inside.y, inside.w, inside.h}, now.x + inside.x - now.srcX,
                         now.y + inside.y - now.srcY)) {
        // What the window shows is not known: the renderer shows all of it.
        mPresenter.reset();
        mShown = Shown{};
        return false;
    }
    // The texture and the renderer's picture lack this part now.
    mTextureSource = 0;
    mShown.behind = true;
    ++mPartsSent;
    return true;
}

bool Display::Opaque(SDL_Texture* texture) {
    SDL_BlendMode mode;
    return SDL_GetTextureBlendMode(texture, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
}

bool Display::ShowScaled(const Surface& frame, const PixelRect& srcRect, const PixelRect& dstRect, bool smooth,
                         const PixelRect* parts, size_t partCount, int32_t& result) {
    // The display scales into the window's picture, which only a software
    // renderer draws into; a picture of 32-bit pixels laid out as the frame's.
    const PixelFormat& f = frame.Format();
    if (!mKeepsPicture || f.bits != 32 || srcRect.x < 0 || srcRect.y < 0 || srcRect.width < 2 ||
        srcRect.height < 2 || srcRect.x + srcRect.width > frame.Width() ||
        srcRect.y + srcRect.height > frame.Height())
        return false;
    SDL_Window* window = mWindow->Native();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface || surface->format->BytesPerPixel != 4 || surface->format->Rmask != f.redMask ||
        surface->format->Gmask != f.greenMask || surface->format->Bmask != f.blueMask)
        return false;
    Shown shown = Place(nullptr, frame.Width(), frame.Height(), srcRect, dstRect, smooth);
    // One to one, nothing is scaled: the renderer's copy (or a part past it)
    // shows it; so does the renderer a sharp picture at another than a whole
    // multiple.
    if ((shown.w == shown.srcW && shown.h == shown.srcH) || shown.outW != surface->w ||
        shown.outH != surface->h || shown.x < 0 || shown.y < 0 || shown.w <= 0 || shown.h <= 0 ||
        shown.x + shown.w > surface->w || shown.y + shown.h > surface->h ||
        !mScaler.SetSizes(shown.srcW, shown.srcH, shown.w, shown.h, smooth))
        return false;
    // Parts sent past the renderer and whatever the renderer has yet to draw
    // go into the picture first.
    Finish();
    SDL_RenderFlush(mRenderer);
    shown.texture = nullptr;
    shown.source = frame.Id();
    shown.version = frame.Version();
    Shown before = mScaled;
    before.version = shown.version;
    // The window's picture holds this frame as it was, in the same place.
    const bool same = mScaledInto == surface && mScaled.source != 0 && before == shown;
    const bool unchanged = same && mScaled.version == shown.version && !parts;
    // The renderer's picture is no longer what the window holds, and the
    // texture is not kept up with the frame.
    mShown = Shown{};
    mScaled = Shown{};
    mTextureSource = 0;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const uint8_t* src = frame.Bits() + size_t(srcRect.y) * size_t(frame.Pitch()) + size_t(srcRect.x) * 4;
    uint8_t* dst = static_cast<uint8_t*>(surface->pixels) + size_t(shown.y) * size_t(surface->pitch) +
                   size_t(shown.x) * 4;
    const bool partial = same && parts;
    std::vector<SDL_Rect>& sent = mSentRects;
    sent.clear();
    if (partial) {
        // Only what each change reaches, the filter's reach around it.
        for (size_t i = 0; i < partCount; ++i) {
            const PixelRect& changed = parts[i];
            const PixelRect reach =
                mScaler.Reach({changed.x - srcRect.x, changed.y - srcRect.y, changed.width, changed.height});
            if (reach.width <= 0 || reach.height <= 0) continue;
            mScaler.Scale(src, frame.Pitch(), dst, surface->pitch, reach);
            sent.push_back({shown.x + reach.x, shown.y + reach.y, reach.width, reach.height});
        }
    } else if (!unchanged) {
        // The picture covers its part of the window: only the bars are cleared.
        SDL_Rect bars[4];
        const int n = Bars({shown.x, shown.y, shown.w, shown.h}, surface->w, surface->h, bars);
        if (n > 0) SDL_FillRects(surface, bars, n, SDL_MapRGB(surface->format, 0, 0, 0));
        mScaler.Scale(src, frame.Pitch(), dst, surface->pitch, {0, 0, shown.w, shown.h});
    }
    if (mCapture) {
        mCaptured.assign(size_t(surface->w) * size_t(surface->h), 0);
        mCapturedWidth = surface->w;
        mCapturedHeight = surface->h;
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels, surface->pitch,
                          SDL_PIXELFORMAT_ARGB8888, mCaptured.data(), surface->w * 4);
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    int failed = 0;
    if (!partial)
        failed = SDL_UpdateWindowSurface(window);
    else if (!sent.empty())
        failed = SDL_UpdateWindowSurfaceRects(window, sent.data(), int(sent.size()));
    if (partial) ++mPartsScaled;
    // A picture that did not reach the window is drawn whole next time.
    if (failed == 0) {
        mScaled = shown;
        mScaledInto = surface;
    }
    result = DisplayCode::kOk;
    return true;
}

int32_t Display::ShowTexture(SDL_Texture* texture, int32_t width, int32_t height, const PixelRect& srcRect,
                             const PixelRect& dstRect, bool smooth, const PixelRect* parts, size_t partCount) {
    // Parts sent past the renderer are on the screen before the renderer's
    // picture goes there.
    Finish();
    // The renderer draws over what the display scaled there.
    mScaled = Shown{};
    mScaledInto = nullptr;
    SDL_SetRenderTarget(mRenderer, nullptr);
    SDL_RenderSetClipRect(mRenderer, nullptr);
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    Shown shown = Place(texture, width, height, srcRect, dstRect, smooth);
    SDL_Rect src{shown.srcX, shown.srcY, shown.srcW, shown.srcH};
    SDL_Rect dst{shown.x, shown.y, shown.w, shown.h};
    const int outW = shown.outW, outH = shown.outH;
    // A software renderer draws straight into the window's picture, which
    // stays as it was: the same frame shown again needs no new drawing.
    if (mKeepsPicture && !mCapture && shown.source != 0 && shown == mShown) {
        SDL_RenderPresent(mRenderer);
        return DisplayCode::kOk;
    }
    // The same frame in the same place, one to one or sharp at a whole
    // multiple, changed in part: only that part is drawn again over the
    // picture the window keeps (each pixel of it lands where the whole frame
    // would put it).
    Shown before = mShown;
    before.version = shown.version;
    const int scale = src.w > 0 && src.h > 0 && dst.w % src.w == 0 ? dst.w / src.w : 0;
    const bool whole = scale == 1 || (scale > 1 && !smooth);
    if (parts && mKeepsPicture && !mCapture && shown.source != 0 && before == shown && whole &&
        dst.h == src.h * scale) {
        mShown = shown;
        std::vector<SDL_Rect>& sent = mSentRects;
        sent.clear();
        for (size_t i = 0; i < partCount; ++i) {
            SDL_Rect from{parts[i].x, parts[i].y, parts[i].width, parts[i].height};
            SDL_Rect inside;
            if (!SDL_IntersectRect(&from, &src, &inside)) continue;
            SDL_Rect to{dst.x + (inside.x - src.x) * scale, dst.y + (inside.y - src.y) * scale, inside.w * scale,
                        inside.h * scale};
            if (SDL_RenderCopy(mRenderer, texture, &inside, &to) != 0) return DisplayCode::kSurfaceLost;
            sent.push_back(to);
        }
        if (sent.empty()) return DisplayCode::kOk;
        // The software renderer draws into the window's surface: only the
        // parts drawn go on to the window (a present sends the whole surface).
        if (SDL_RenderFlush(mRenderer) == 0 &&
            SDL_UpdateWindowSurfaceRects(mWindow->Native(), sent.data(), int(sent.size())) == 0)
            return DisplayCode::kOk;
        SDL_RenderPresent(mRenderer);
        return DisplayCode::kOk;
    }
    mShown = Shown{};
    SDL_SetRenderDrawColor(mRenderer, 0, 0, 0, 255);
    // A software renderer keeps its picture: where an opaque frame covers
    // it, clearing first would only be drawn over.
    SDL_Rect bars[4];
    const int n = Bars(dst, outW, outH, bars);
    if (!mKeepsPicture || !Opaque(texture))
        SDL_RenderClear(mRenderer);
    else if (n > 0)
        SDL_RenderFillRects(mRenderer, bars, n);
    if (SDL_RenderCopy(mRenderer, texture, &src, &dst) != 0) return DisplayCode::kSurfaceLost;
    mShown = shown;
    if (mCapture && outW > 0 && outH > 0) {
        mCaptured.assign(size_t(outW) * size_t(outH), 0);
        if (SDL_RenderReadPixels(mRenderer, nullptr, SDL_PIXELFORMAT_ARGB8888, mCaptured.data(), outW * 4) ==
            0) {
            mCapturedWidth = outW;
            mCapturedHeight = outH;
        } else {
            mCaptured.clear();
            mCapturedWidth = mCapturedHeight = 0;
        }
    }
    SDL_RenderPresent(mRenderer);
    return DisplayCode::kOk;
}

}  // namespace Tovi::Platform
