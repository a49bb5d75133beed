/*
 * Draws shapes and images as screen-space triangles and lines through a 3D device made from the
 * display's draw surface. Init has to succeed first; after that a draw call goes through PreDraw,
 * which opens a scene when none is open, and Flush ends it. Image draws then fetch the image's
 * texture grid, making or updating it, and send one quad or clipped fan per piece. Grids hang on
 * the images but are deleted here, with mImageSet recording which images have one. The top of the
 * matrix stack applies to shapes and to image blits, though not to BlitTriangles.
 */
#include "tovi/graphics/D3DInterface.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/DisplayHost.h"
#include "tovi/graphics/ClipVertexList.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/DirectXErrorName.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi {

using Platform::Primitive;
using Platform::RenderState;
using Platform::Vertex3D;
namespace SV = Platform::StateValue;

namespace {

// A z of 0 and an rhw of 1 leave out depth and perspective, so x and y are plain screen positions.
Vertex3D MakeVertex(float x, float y, uint32_t color, float u = 0, float v = 0) {
    Vertex3D r;
    r.x = x;
    r.y = y;
    r.z = 0;
    r.rhw = 1;
    r.color = color;
    r.specular = 0;
    r.u = u;
    r.v = v;
    return r;
}

// Numbering the components lets one clipping routine cut by screen position (0 and 1) or by
// texture coordinate (2 and 3).
float Component(const Vertex3D& v, int k) {
    switch (k) {
        case 0:
            return v.x;
        case 1:
            return v.y;
        case 2:
            return v.u;
        default:
            return v.v;
    }
}

// Fields not blended here, such as z and rhw, are taken from a, which does no harm as MakeVertex
// gives them the same values throughout.
Vertex3D InterpolateVertex(const Vertex3D& a, const Vertex3D& b, float t) {
    Vertex3D r = a;
    r.x = a.x + t * (b.x - a.x);
    r.y = a.y + t * (b.y - a.y);
    r.u = a.u + t * (b.u - a.u);
    r.v = a.v + t * (b.v - a.v);
    if (a.color != b.color) {
        uint32_t c = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            int32_t ca = int32_t((a.color >> shift) & 0xFF), cb = int32_t((b.color >> shift) & 0xFF);
            // Blends byte by byte so that no channel carries into the next; halfway from 0 to 255
            // gives 127, as the fraction is dropped.
            auto channel = int32_t(float(ca) + t * float(cb - ca));
            c |= uint32_t(std::clamp(channel, 0, 255)) << shift;
        }
        r.color = c;
    }
    return r;
}

// One Sutherland-Hodgman pass: keeps component k >= bound (keepBelow false)
// or component k < bound (keepBelow true).
void ClipEdge(ClipVertexList& list, int k, float bound, bool keepBelow) {
    int32_t n = list.Count();
    if (n == 0) return;
    ClipVertexList out;
    // An input vertex adds at most two to the output, a crossing point and itself, so this room is
    // enough for the whole pass.
    out.Reserve(n * 2);
    auto inside = [&](const Vertex3D& v) {
        return keepBelow ? Component(v, k) < bound : Component(v, k) >= bound;
    };
    for (int32_t i = 0; i < n; ++i) {
        // The first vertex is paired with the last, which closes the polygon.
        const Vertex3D& a = list[i == 0 ? n - 1 : i - 1];
        const Vertex3D& b = list[i];
        bool ia = inside(a), ib = inside(b);
        if (ia != ib) {
            // The ends lie on different sides of the bound, so their components differ and the
            // divisor is not zero. From -2 to 6 with a bound of 0, t is 2 / 8 = 0.25.
            float t = (bound - Component(a, k)) / (Component(b, k) - Component(a, k));
            out.Add(InterpolateVertex(a, b, t));
        }
        if (ib) out.Add(b);
    }
    list.Clear();
    for (int32_t i = 0; i < out.Count(); ++i) list.Add(out[i]);
}

void ClipEdgeKeepAtLeast(ClipVertexList& list, int k, float bound) {
    ClipEdge(list, k, bound, false);
}
void ClipEdgeKeepBelow(ClipVertexList& list, int k, float bound) {
    ClipEdge(list, k, bound, true);
}

// The source rectangle cut to the image; empty when it lies outside.
Rect SourceInImage(const MemoryImage* image, const Rect& src) {
    Rect r = src.Intersection(Rect(0, 0, image->GetWidth(), image->GetHeight()));
    // With an empty rectangle WalkPieces makes no callback, so the callers need no test of their
    // own.
    if (r.mWidth <= 0 || r.mHeight <= 0) return Rect();
    return r;
}

// Walks the source rectangle piece by piece: row of pieces by row of
// pieces from the top, left to right in a row. The callback gets the piece's
// texture, the sub-rectangle's offset from the source's corner, its size
// and its texture coordinates.
template <class Fn>
void WalkPieces(const TextureGrid& grid, const Rect& src, Fn&& fn) {
    int32_t bottom = src.mY + src.mHeight, right = src.mX + src.mWidth;
    for (int32_t y = src.mY; y < bottom;) {
        int32_t rowHeight = 0;
        for (int32_t x = src.mX; x < right;) {
            // Passed in as what is left of the source from this point, and cut by GetPiece to the
            // part that lies in one piece.
            int32_t w = right - x, h = bottom - y;
            float l, t, r, b;
            Platform::Texture3D* texture = grid.GetPiece(x, y, w, h, l, t, r, b);
            // A piece without size would leave x where it is and the loop would not end.
            if (w <= 0 || h <= 0) return;
            fn(texture, x - src.mX, y - src.mY, w, h, l, t, r, b);
            x += w;
            rowHeight = h;
        }
        if (rowHeight <= 0) return;
        y += rowHeight;
    }
}

}  // namespace

// Cuts by u and v while x, y and colour follow through InterpolateVertex. The upper bound shuts
// out a vertex lying exactly on 1, but the crossing points put in its place lie on 1 again, so a
// triangle that ends at the edge loses no area.
void ClipPolygonToUnitSquare(ClipVertexList& list) {
    ClipEdgeKeepAtLeast(list, 2, 0.0f);
    ClipEdgeKeepAtLeast(list, 3, 0.0f);
    ClipEdgeKeepBelow(list, 2, 1.0f);
    ClipEdgeKeepBelow(list, 3, 1.0f);
}

D3DInterface::D3DInterface(DDInterface* display) : mDisplay(display) {}

// Cleanup locks the display's mutex, so a display given to this object must still exist here.
D3DInterface::~D3DInterface() {
    Cleanup();
    mTransformStack.clear();
}

// Returns true when the step failed, that is, when the code is negative. mLastRuntimeError
// outlives the clearing of mErrorText in Flush, which is how a repeat in a later frame is
// recognised; two errors that take turns are written each time.
bool D3DInterface::CheckD3DResult(int32_t code, const char* step) {
    if (code >= 0) return false;
    mErrorText = FormatString("%s: %s", step, DirectXErrorName(code).c_str());
    // A frame that fails over and over writes the setting once.
    if (mErrorText != mLastRuntimeError) {
        mLastRuntimeError = mErrorText;
        if (mDisplay && mDisplay->mHost)
            mDisplay->mHost->WriteDisplaySetting("Test3D\\RuntimeError", mErrorText);
    }
    return true;
}

bool D3DInterface::Init(DDInterface* display) {
    mErrorText.clear();
    mDisplay = display;
    mDD7 = display ? display->GetLayer() : nullptr;
    mHWnd = display ? display->mHWnd : nullptr;
    if (!mDD7) {
        mErrorText = "No display";
        return false;
    }
    mDrawSurface7 = display->mDrawSurface;
    // A missing surface is turned into an error code so that it is reported in the same way as a
    // failed device call.
    if (CheckD3DResult(mDrawSurface7 ? 0 : Platform::DisplayCode::kGeneric, "Query DrawSurface"))
        return false;
    if (!CreateDevice()) return false;
    // Locking stays off while the device draws to the surface; Cleanup turns it on again. This
    // comes last, so a failed CreateDevice leaves the surface lockable.
    mDrawSurface7->SetLockable(false);
    return true;
}

bool D3DInterface::CreateDevice() {
    if (CheckD3DResult(Platform::Device3D::CheckAvailable(mDD7), "QueryInterface IID_IDirect3D7"))
        return false;
    mD3D7 = true;
    int32_t result = 0;
    mD3DDevice = Platform::Device3D::Create(mDD7, mDrawSurface7->Width(), mDrawSurface7->Height(), result);
    // No device together with a code that reports success still has to count as a failure, or the
    // calls below would go through a null pointer.
    if (!mD3DDevice && result >= 0) result = Platform::Device3DCode::kInvalidDevice;
    if (CheckD3DResult(result, "CreateDevice IID_IDirect3DHALDevice")) return false;
    Platform::DeviceCaps caps;
    if (CheckD3DResult(mD3DDevice->GetCaps(caps), "")) return false;

    TextureLimits& l = mTextureLimits;
    // A maximum width of 0 is taken as no usable limits, and textures are held to 64 by 64
    // squares.
    if (caps.maxTextureWidth == 0) {
        l.minWidth = l.minHeight = l.maxWidth = l.maxHeight = 64;
        l.maxAspectRatio = 1;
    } else {
        l.minWidth = std::max(caps.minTextureWidth, 1);
        l.minHeight = std::max(caps.minTextureHeight, 1);
        l.maxWidth = std::min(caps.maxTextureWidth, 1024);
        l.maxHeight = std::min(caps.maxTextureHeight, 1024);
        // A ratio of 0 stands for no limit. With sides between 1 and 1024 the ratio can't pass
        // 1024, so 65536 rules nothing out.
        l.maxAspectRatio = caps.maxTextureAspectRatio == 0 ? 65536 : caps.maxTextureAspectRatio;
    }
    mLinearFilter = false;

    l.supportedFormats = TEXFMT_NONE;
    std::vector<Platform::TexelFormat> formats;
    mD3DDevice->EnumTextureFormats(formats);
    for (const auto& f : formats) l.supportedFormats |= TextureFormatOf(f);
    // Palette textures are used only if their palette can carry alpha.
    if (!caps.alphaPalette) l.supportedFormats &= ~TEXFMT_PALETTE8;

    SetupViewport();
    mD3DDevice->Clear(0xFF000000u);
    return true;
}

void D3DInterface::SetupViewport() {
    mViewport = Platform::PixelRect{0, 0, mD3DDevice->TargetWidth(), mD3DDevice->TargetHeight()};
    mD3DDevice->SetViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
}

// The order matters: the scene is ended while the device is still there, and the grids with their
// textures go before the device that made them.
void D3DInterface::Cleanup() {
    Flush();
    {
        // Stays without a mutex when there is no display, so the same block serves both cases.
        std::unique_lock<std::recursive_mutex> lock;
        if (mDisplay) lock = std::unique_lock<std::recursive_mutex>(mDisplay->mCritSect);
        for (MemoryImage* image : mImageSet) {
            delete image->mTextureGrid;
            // The images live on, and a null grid makes PrepareImageTextures build a new one if
            // they are drawn again.
            image->mTextureGrid = nullptr;
        }
        mImageSet.clear();
    }
    mD3DDevice.reset();
    mD3D7 = false;
    if (mDrawSurface7) mDrawSurface7->SetLockable(true);
    mDrawSurface7.reset();
    mSceneBegun = false;
}

// Does nothing without an open scene, so an error left by Init stays readable. After a scene has
// ended, the next draw sets the render states afresh in PreDraw.
void D3DInterface::Flush() {
    if (!mSceneBegun) return;
    if (mD3DDevice) mD3DDevice->EndScene();
    mSceneBegun = false;
    mErrorText.clear();
}

bool D3DInterface::PreDraw() {
    if (!mD3DDevice) return false;
    DisplayHost* host = mDisplay ? mDisplay->mHost : nullptr;
    // Tested before the open scene is, so drawing also stops when the window is minimised in the
    // middle of a frame.
    if ((mHWnd && mHWnd->IsMinimized()) || (host && host->IsWindowMinimized())) return false;
    if (mSceneBegun) return true;
    // On failure the scene stays closed, so the next draw call tries the target again.
    if (mD3DDevice->SetRenderTarget() < 0) {
        mRenderTargetFailed = true;
        if (host) host->On3DFrameFailed();
        return false;
    }
    mRenderTargetFailed = false;
    mD3DDevice->BeginScene();
    Platform::Device3D& d = *mD3DDevice;
    // These states hold for the whole scene; the draw calls change only blending, filters and
    // texture. Modulate multiplies the texture by the vertex colour, with depth off later draws
    // cover earlier ones, and with culling off the mirrored blits, whose corners run the other way
    // round, still show.
    d.SetState(RenderState::AlphaBlendEnable, SV::kTrue);
    d.SetState(RenderState::SourceBlend, SV::kBlendSrcAlpha);
    d.SetState(RenderState::DestBlend, SV::kBlendInvSrcAlpha);
    d.SetState(RenderState::Lighting, SV::kFalse);
    d.SetState(RenderState::MinFilter, SV::kFilterPoint);
    d.SetState(RenderState::MagFilter, SV::kFilterPoint);
    d.SetState(RenderState::MipFilter, SV::kFilterNone);
    d.SetState(RenderState::AlphaOp, SV::kModulate);
    d.SetState(RenderState::AddressU, SV::kClamp);
    d.SetState(RenderState::AddressV, SV::kClamp);
    d.SetState(RenderState::Dither, SV::kFalse);
    d.SetState(RenderState::Specular, SV::kFalse);
    d.SetState(RenderState::ZWrite, SV::kFalse);
    d.SetState(RenderState::ZEnable, SV::kFalse);
    d.SetState(RenderState::CullMode, SV::kCullNone);
    mSceneBegun = true;
    // Must agree with the point filters set above, or SetTextureFilter would skip a change that is
    // needed.
    mLinearFilter = false;
    return true;
}

void D3DInterface::SetBlendMode(DrawMode mode) {
    mD3DDevice->SetState(RenderState::SourceBlend, SV::kBlendSrcAlpha);
    // Modes other than DRAW_NORMAL add the source, scaled by its alpha, to what is there; the
    // normal mode first dims the target by the inverse of that alpha.
    mD3DDevice->SetState(RenderState::DestBlend, mode != DRAW_NORMAL ? SV::kBlendOne : SV::kBlendInvSrcAlpha);
}

void D3DInterface::SetTextureFilter(bool linear) {
    // The flag mirrors the device only once PreDraw has run, so the filter has to be set after it.
    if (linear == mLinearFilter) return;
    const char* step = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    Platform::Device3D& d = *mD3DDevice;
    CheckD3DResult(d.SetState(RenderState::MinFilter, linear ? SV::kFilterLinear : SV::kFilterPoint), step);
    CheckD3DResult(d.SetState(RenderState::MagFilter, linear ? SV::kFilterLinear : SV::kFilterPoint), step);
    CheckD3DResult(d.SetState(RenderState::MipFilter, linear ? SV::kFilterPoint : SV::kFilterNone), step);
    mLinearFilter = linear;
}

// A texture left bound by an earlier image would be multiplied into the colour of a plain shape.
void D3DInterface::SetNoTexture() {
    CheckD3DResult(mD3DDevice->SetTexture(nullptr), "SetTexture NULL");
}

void D3DInterface::DrawPrimitive(Primitive primitive, const Vertex3D* vertices, int32_t count,
                                 const char* step) {
    CheckD3DResult(mD3DDevice->Draw(primitive, vertices, count), step);
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, DrawMode mode) {
    if (!PreDraw()) return;
    SetBlendMode(mode);
    SetNoTexture();
    uint32_t c = color.ToARGB();
    Vertex3D v[4];
    if (!mTransformStack.empty()) {
        const Matrix3x3& top = mTransformStack.back();
        float x0 = float(rect.mX), y0 = float(rect.mY);
        float x1 = float(rect.mX + rect.mWidth), y1 = float(rect.mY + rect.mHeight);
        // The corners go left top, left bottom, right top, right bottom, the order in which a
        // strip's two triangles fill the rectangle.
        PointF corners[4] = {top.MapPoint(PointF(x0, y0)), top.MapPoint(PointF(x0, y1)),
                             top.MapPoint(PointF(x1, y0)), top.MapPoint(PointF(x1, y1))};
        // The half pixel comes off after the matrix, so it stays half a screen pixel at any scale.
        for (int i = 0; i < 4; ++i) v[i] = MakeVertex(corners[i].mX - 0.5f, corners[i].mY - 0.5f, c);
    } else {
        // With pixel centres on whole numbers, a rectangle at 10 with width 5 runs from 9.5 to
        // 14.5 and covers pixels 10 to 14.
        float x0 = float(rect.mX) - 0.5f, y0 = float(rect.mY) - 0.5f;
        float x1 = x0 + float(rect.mWidth), y1 = y0 + float(rect.mHeight);
        v[0] = MakeVertex(x0, y0, c);
        v[1] = MakeVertex(x0, y1, c);
        v[2] = MakeVertex(x1, y0, c);
        v[3] = MakeVertex(x1, y1, c);
    }
    DrawPrimitive(Primitive::TriangleStrip, v, 4, "DrawPrimitive (Rect)");
}

void D3DInterface::DrawLine(double x0, double y0, double x1, double y1, const Color& color, DrawMode mode) {
    if (!PreDraw()) return;
    SetBlendMode(mode);
    SetNoTexture();
    PointF p0{float(x0), float(y0)}, p1{float(x1), float(y1)};
    if (!mTransformStack.empty()) {
        p0 = mTransformStack.back().MapPoint(p0);
        p1 = mTransformStack.back().MapPoint(p1);
    }
    uint32_t c = color.ToARGB();
    // A line strip leaves out its last pixel, so a short extra segment past p1 gets the end point
    // itself drawn.
    Vertex3D v[3] = {MakeVertex(p0.mX, p0.mY, c), MakeVertex(p1.mX, p1.mY, c),
                     MakeVertex(p1.mX + 0.5f, p1.mY + 0.5f, c)};
    DrawPrimitive(Primitive::LineStrip, v, 3, "DrawPrimitive (Line)");
}

// points holds count pairs of x and y. The shape is drawn as a fan from its first point, so it
// should be convex, or at least wholly visible from that point.
void D3DInterface::FillPolygon(const int32_t* points, int32_t count, const Rect* clip, const Color& color,
                               DrawMode mode, int32_t tx, int32_t ty) {
    if (count < 3 || !points) return;
    if (!PreDraw()) return;
    SetBlendMode(mode);
    SetNoTexture();
    uint32_t c = color.ToARGB();
    ClipVertexList list;
    list.Reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        // The offset is added before the matrix, so it is scaled and turned with the shape.
        PointF p(float(points[2 * i] + tx), float(points[2 * i + 1] + ty));
        if (!mTransformStack.empty()) p = mTransformStack.back().MapPoint(p);
        list.Add(MakeVertex(p.mX, p.mY, c));
    }
    // The points have been through the matrix by now, so clip is in screen coordinates and does
    // not turn with the shape.
    if (clip)
        ClipAndDrawFan(list, *clip);
    else
        DrawPrimitive(Primitive::TriangleFan, list.Data(), list.Count(), "DrawPrimitive (FillPoly)");
}

// Cuts the list in place, so the caller's vertices are changed.
void D3DInterface::ClipAndDrawFan(ClipVertexList& list, const Rect& rect) {
    ClipEdgeKeepAtLeast(list, 0, float(rect.mX));
    ClipEdgeKeepAtLeast(list, 1, float(rect.mY));
    ClipEdgeKeepBelow(list, 0, float(rect.mX + rect.mWidth));
    ClipEdgeKeepBelow(list, 1, float(rect.mY + rect.mHeight));
    // Fewer than three vertices means that nothing of the shape lies inside the rectangle.
    if (list.Count() > 2)
        DrawPrimitive(Primitive::TriangleFan, list.Data(), list.Count(), "DrawPrimitive (Tri) 2");
}

// PreDraw must come first, as it checks the device and resets the filter flag. The texture itself
// is left to the caller, which binds one per piece; creating textures in PrepareImageTextures
// unbinds the current one.
bool D3DInterface::BeginTextured(MemoryImage* image, DrawMode mode, bool linear) {
    if (!image || !PreDraw()) return false;
    if (!PrepareImageTextures(image)) return false;
    SetBlendMode(mode);
    SetTextureFilter(linear);
    return true;
}

void D3DInterface::Blit(MemoryImage* image, float x, float y, const Rect& src, const Color& color,
                        DrawMode mode, bool smooth) {
    // Under a matrix the position becomes a translation and smooth is ignored, as BlitFloat
    // filters linearly.
    if (!mTransformStack.empty()) {
        BlitFloat(image, x, y, src, nullptr, color, mode);
        return;
    }
    if (!BeginTextured(image, mode, smooth)) return;
    Rect s = SourceInImage(image, src);
    uint32_t c = color.ToARGB();
    // What was cut from the source's left or top moves the target by as much: a source starting at
    // -5 is cut to 0 and drawn 5 further right, so the visible part stays in place.
    float x0 = x + float(s.mX - src.mX), y0 = y + float(s.mY - src.mY);
    WalkPieces(*image->mTextureGrid, s,
               [&](Platform::Texture3D* texture, int32_t ox, int32_t oy, int32_t w, int32_t h, float l,
                   float t, float r, float b) {
                   float X = x0 + float(ox) - 0.5f, Y = y0 + float(oy) - 0.5f;
                   Vertex3D v[4] = {MakeVertex(X, Y, c, l, t), MakeVertex(X, Y + float(h), c, l, b),
                                    MakeVertex(X + float(w), Y, c, r, t),
                                    MakeVertex(X + float(w), Y + float(h), c, r, b)};
                   CheckD3DResult(mD3DDevice->SetTexture(texture), "SetTexture gTexture");
                   DrawPrimitive(Primitive::TriangleStrip, v, 4, "DrawPrimitive (Tri) 1");
               });
}

void D3DInterface::BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color, DrawMode mode,
                                   const Rect& src, const Matrix3x3& matrix, bool smooth, float tx, float ty,
                                   bool centred) {
    bool stacked = !mTransformStack.empty();
    // Under a stacked matrix linear filtering is used whatever the caller asked for.
    if (!BeginTextured(image, mode, stacked ? true : smooth)) return;
    uint32_t c = color.ToARGB();
    if (!stacked) {
        DrawWithMatrix(image, clip, c, src, matrix, tx, ty, centred);
        return;
    }
    const Matrix3x3& top = mTransformStack.back();
    // Without an offset the two matrices can simply be joined; the right-hand one acts first, so
    // the image's own matrix comes before the stack's.
    if (tx == 0 && ty == 0) {
        DrawWithMatrix(image, clip, c, src, top.Multiply(matrix), 0, 0, centred);
        return;
    }
    // DrawWithMatrix adds its offset after the matrix, but here the stack's matrix has to act on
    // the offset too. So centring, matrix, offset and stack are folded into one, in that order.
    Matrix3x3 t;
    if (centred) t.PreTranslate(-float(src.mWidth) / 2, -float(src.mHeight) / 2);
    t = matrix.Multiply(t);
    Matrix3x3 move;
    move.PreTranslate(tx, ty);
    t = move.Multiply(t);
    t = top.Multiply(t);
    // Centring is already part of t, so false is passed to keep it from being done twice.
    DrawWithMatrix(image, clip, c, src, t, 0, 0, false);
}

void D3DInterface::DrawWithMatrix(MemoryImage* image, const Rect* clip, uint32_t c, const Rect& src,
                                  const Matrix3x3& matrix, float tx, float ty, bool centred) {
    Rect s = SourceInImage(image, src);
    // The centre is that of the source as asked for, not of the part inside the image. A source
    // from -10 with width 100 starts at -50 + 10 = -40, so it still turns about its own middle.
    float startX = centred ? -float(src.mWidth) / 2 : 0.0f;
    float startY = centred ? -float(src.mHeight) / 2 : 0.0f;
    startX += float(s.mX - src.mX);
    startY += float(s.mY - src.mY);
    // A centred image gets no half-pixel shift.
    float offset = centred ? 0.0f : 0.5f;
    WalkPieces(
        *image->mTextureGrid, s,
        [&](Platform::Texture3D* texture, int32_t ox, int32_t oy, int32_t w, int32_t h, float l, float t,
            float r, float b) {
            float X = startX + float(ox), Y = startY + float(oy);
            PointF corners[4] = {matrix.MapPoint(PointF(X, Y)), matrix.MapPoint(PointF(X, Y + float(h))),
                                 matrix.MapPoint(PointF(X + float(w), Y)),
                                 matrix.MapPoint(PointF(X + float(w), Y + float(h)))};
            // Paired with the corners above in strip order: left top, left bottom, right top,
            // right bottom.
            float us[4] = {l, l, r, r}, vs[4] = {t, b, t, b};
            Vertex3D v[4];
            bool outside = false;
            for (int i = 0; i < 4; ++i) {
                v[i] = MakeVertex(corners[i].mX + tx - offset, corners[i].mY + ty - offset, c, us[i], vs[i]);
                // The right and bottom edges count as outside, as in ClipEdge. Without a clip
                // rectangle outside stays false, so the pointer is not followed below.
                if (clip && (v[i].x < float(clip->mX) || v[i].x >= float(clip->mX + clip->mWidth) ||
                             v[i].y < float(clip->mY) || v[i].y >= float(clip->mY + clip->mHeight)))
                    outside = true;
            }
            CheckD3DResult(mD3DDevice->SetTexture(texture), "SetTexture gTexture");
            if (outside) {
                ClipVertexList list;
                // A fan needs the corners in order around the quad, so the last two of the strip
                // are swapped.
                list.Add(v[0]);
                list.Add(v[1]);
                list.Add(v[3]);
                list.Add(v[2]);
                ClipAndDrawFan(list, *clip);
            } else {
                DrawPrimitive(Primitive::TriangleStrip, v, 4, "DrawPrimitive (Tri) 3");
            }
        });
}

void D3DInterface::BlitFloat(MemoryImage* image, float x, float y, const Rect& src, const Rect* clip,
                             const Color& color, DrawMode mode) {
    Matrix3x3 m;
    m.PreTranslate(x, y);
    // Linear filtering lets a position between two pixels show as a blend.
    BlitTransformed(image, clip, color, mode, src, m, true, 0, 0, false);
}

void D3DInterface::BlitMirrored(MemoryImage* image, float x, float y, const Rect& src, const Color& color,
                                DrawMode mode, bool smooth) {
    Matrix3x3 m;
    // Moving left by the width before the flip keeps the image in its own box: with width 20,
    // column 0 goes to -20, then to 20, and ends at x + 20, while column 20 ends at x.
    m.PreTranslate(-float(src.mWidth), 0);
    m.PreScale(-1, 1);
    m.PreTranslate(x, y);
    BlitTransformed(image, nullptr, color, mode, src, m, smooth, 0, 0, false);
}

void D3DInterface::BlitStretched(MemoryImage* image, const Rect& dest, const Rect& src, const Rect* clip,
                                 const Color& color, DrawMode mode, bool fastStretch, bool mirror) {
    // Keeps the divisions below from dividing by zero.
    if (src.mWidth <= 0 || src.mHeight <= 0) return;
    Matrix3x3 m;
    float sx = float(dest.mWidth) / float(src.mWidth), sy = float(dest.mHeight) / float(src.mHeight);
    // The shift is in source pixels, as it acts before the scale. A source of 20 stretched to 40
    // takes column 0 to -20 and then, by -2, to 40, the right edge of dest.
    if (mirror) {
        m.PreTranslate(-float(src.mWidth), 0);
        sx = -sx;
    }
    m.PreScale(sx, sy);
    m.PreTranslate(float(dest.mX), float(dest.mY));
    BlitTransformed(image, clip, color, mode, src, m, !fastStretch, 0, 0, false);
}

void D3DInterface::BlitRotated(MemoryImage* image, float x, float y, const Rect& src, const Rect* clip,
                               const Color& color, DrawMode mode, double angle, float cx, float cy) {
    Matrix3x3 m;
    // The pivot, measured from the source's corner, is moved to the origin, the image is turned
    // there, and the pivot goes back to cx + x, cy + y, so it stays put at any angle.
    m.PreTranslate(-cx, -cy);
    m.PreRotate(float(angle));
    m.PreTranslate(cx + x, cy + y);
    BlitTransformed(image, clip, color, mode, src, m, true, 0, 0, false);
}

void D3DInterface::BlitTriangles(const TexturedVertex (*triangles)[3], int32_t count, const Color& color,
                                 DrawMode mode, MemoryImage* image, float tx, float ty, bool smooth) {
    if (!triangles || count <= 0) return;
    if (!BeginTextured(image, mode, smooth)) return;
    const TextureGrid& grid = *image->mTextureGrid;
    if (grid.mPieces.empty()) return;
    uint32_t given = color.ToARGB();
    // Texture coordinates run from 0 to 1 over the whole image; multiplied by these they count in
    // pieces. In an image 2.5 pieces wide, a u of 1 becomes 2.5, halfway into the third column.
    float su = grid.mWidthInPieces, sv = grid.mHeightInPieces;
    auto vertexOf = [&](const TexturedVertex& t) {
        // A vertex colour of 0 means the colour given for the whole call.
        return MakeVertex(t.mX + tx, t.mY + ty, t.mColor ? t.mColor : given, t.mU * su, t.mV * sv);
    };

    // The image lies within one piece, so no triangle has to be split and many can go in one call.
    if (su <= 1 && sv <= 1) {
        CheckD3DResult(mD3DDevice->SetTexture(grid.mPieces[0].texture.get()), "SetTexture gTexture");
        constexpr int32_t kBatch = 100;
        Vertex3D batch[kBatch * 3];
        for (int32_t first = 0; first < count; first += kBatch) {
            // The last batch takes the rest: 250 triangles go out as 100, 100 and 50.
            int32_t n = std::min(kBatch, count - first);
            for (int32_t i = 0; i < n; ++i)
                for (int k = 0; k < 3; ++k) batch[i * 3 + k] = vertexOf(triangles[first + i][k]);
            DrawPrimitive(Primitive::TriangleList, batch, n * 3, "DrawPrimitive (TriList)");
        }
        return;
    }

    for (int32_t n = 0; n < count; ++n) {
        Vertex3D v[3];
        for (int k = 0; k < 3; ++k) v[k] = vertexOf(triangles[n][k]);
        float minU = std::min({v[0].u, v[1].u, v[2].u}), maxU = std::max({v[0].u, v[1].u, v[2].u});
        float minV = std::min({v[0].v, v[1].v, v[2].v}), maxV = std::max({v[0].v, v[1].v, v[2].v});
        // A NaN would pass through clamp, and converting it to an integer has no defined result.
        if (!std::isfinite(minU) || !std::isfinite(maxU) || !std::isfinite(minV) || !std::isfinite(maxV))
            continue;
        // The last piece touched is the one before ceil(max): a triangle that
        // reaches the image's edge stops at the last piece of the grid.
        int32_t c0 = int32_t(std::clamp(std::floor(minU), 0.0f, float(grid.mColumns)));
        int32_t c1 = int32_t(std::clamp(std::ceil(maxU), 0.0f, float(grid.mColumns))) - 1;
        int32_t r0 = int32_t(std::clamp(std::floor(minV), 0.0f, float(grid.mRows)));
        int32_t r1 = int32_t(std::clamp(std::ceil(maxV), 0.0f, float(grid.mRows))) - 1;
        for (int32_t j = r0; j <= r1; ++j) {
            for (int32_t i = c0; i <= c1; ++i) {
                const TexturePiece& piece = grid.mPieces[size_t(i) + size_t(j) * size_t(grid.mColumns)];
                ClipVertexList list;
                for (int k = 0; k < 3; ++k) {
                    Vertex3D p = v[k];
                    // Makes the coordinates relative to this piece, so that its own area is 0 to 1
                    // and the unit square can clip it.
                    p.u -= float(i);
                    p.v -= float(j);
                    // The last column's piece may be narrower than the others. With pieces of 256
                    // and a last one of 64, a u of 0.25 is its right edge and is scaled by 4 to 1.
                    if (i == grid.mColumns - 1) p.u *= float(grid.mPieceWidth) / float(piece.width);
                    if (j == grid.mRows - 1) p.v *= float(grid.mPieceHeight) / float(piece.height);
                    list.Add(p);
                }
                ClipPolygonToUnitSquare(list);
                // The piece lies within the triangle's bounds, but the triangle itself misses it.
                if (list.Count() < 3) continue;
                CheckD3DResult(mD3DDevice->SetTexture(piece.texture.get()), "SetTexture gTexture");
                DrawPrimitive(Primitive::TriangleFan, list.Data(), list.Count(), "DrawPrimitive (Tri) 4");
            }
        }
    }
}

// An entry holds the finished product, so draws read just the top and a pop brings back the
// earlier state. The new matrix goes on the left and so acts after those already stacked.
void D3DInterface::PushMatrix(const Matrix3x3& matrix, bool concatenate) {
    if (!mTransformStack.empty() && concatenate)
        mTransformStack.push_back(matrix.Multiply(mTransformStack.back()));
    else
        mTransformStack.push_back(matrix);
}

void D3DInterface::PopMatrix() {
    // A pop too many is ignored.
    if (!mTransformStack.empty()) mTransformStack.pop_back();
}

std::shared_ptr<Platform::Texture3D> D3DInterface::CreateTexture(int32_t width, int32_t height,
                                                                 TextureFormat format) {
    if (!mD3DDevice || CheckD3DResult(mD3DDevice->SetTexture(nullptr), "SetTexture NULL")) return nullptr;
    int32_t result = 0;
    auto texture = mD3DDevice->CreateTexture(width, height, MakeTexturePixelFormat(format), result);
    // This failure returns null without passing through CheckD3DResult, so it leaves mErrorText as
    // it was.
    if (result < 0) return nullptr;
    return texture;
}

bool D3DInterface::PrepareImageTextures(MemoryImage* image) {
    if (!mD3DDevice) return false;
    bool madeNow = false;
    bool release = false;
    if (!image->mTextureGrid) {
        image->mTextureGrid = TOVI_NEW TextureGrid();
        // The pixels are the source for the textures, so they are let go only after Update, and
        // only in the call that made the grid.
        release = image->mReleasePixels != 0;
        madeNow = true;
        std::unique_lock<std::recursive_mutex> lock;
        if (mDisplay) lock = std::unique_lock<std::recursive_mutex>(mDisplay->mCritSect);
        // Records the image so that Cleanup can find and delete its grid.
        mImageSet.insert(image);
    }
    image->mTextureGrid->Update(image, this);
    if (madeNow && release) image->ReleasePixels();
    // A grid without a format has no textures to draw with, and BeginTextured then drops the draw.
    return image->mTextureGrid && image->mTextureGrid->mFormat != TEXFMT_NONE;
}

// Has to run before an image with a grid is destroyed, because mImageSet keeps a plain pointer
// that Cleanup would follow.
void D3DInterface::RemoveImageTextures(MemoryImage* image) {
    if (!image->mTextureGrid) return;
    delete image->mTextureGrid;
    image->mTextureGrid = nullptr;
    std::unique_lock<std::recursive_mutex> lock;
    if (mDisplay) lock = std::unique_lock<std::recursive_mutex>(mDisplay->mCritSect);
    mImageSet.erase(image);
}

bool D3DInterface::ReadBackTextures(MemoryImage* image, uint32_t* pixels) {
    TextureGrid* grid = image->mTextureGrid;
    // Differing counts mean that the image's pixels have changed since the textures were filled,
    // so reading these back would bring old content.
    if (!grid || !pixels || grid->mBitsChangedCount != image->mChangeCount) return false;
    return grid->ReadBack(pixels, image->GetWidth(), image->GetHeight(), this);
}

}  // namespace Tovi
