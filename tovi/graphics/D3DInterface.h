#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tovi/graphics/Color.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/Matrix3x3.h"
#include "tovi/graphics/Rect.h"
#include "tovi/graphics/TextureGrid.h"
#include "tovi/graphics/TexturedVertex.h"
#include "tovi/platform/sdl/Device3D.h"

namespace Tovi {

namespace Platform {
class Display;
class Surface;
class Window;
}  // namespace Platform

class ClipVertexList;
class DDInterface;
class MemoryImage;

// The display's 3D drawing: everything drawn into the screen image while the
// display uses its 3D device goes through here, as untextured rectangles,
// lines and polygons, or as images cut into texture grids and drawn as
// textured quads and triangles. It keeps a stack of transforms, clips
// polygons in screen and texture space, and records any device failure so
// that the display can fall back to software drawing.
class D3DInterface {
public:
    explicit D3DInterface(DDInterface* display);
    virtual ~D3DInterface();
    D3DInterface(const D3DInterface&) = delete;
    D3DInterface& operator=(const D3DInterface&) = delete;

    bool Init(DDInterface* display);
    void Cleanup();
    void Flush();

    void FillRect(const Rect& rect, const Color& color, DrawMode mode);
    void DrawLine(double x0, double y0, double x1, double y1, const Color& color, DrawMode mode);
    void FillPolygon(const int32_t* points, int32_t count, const Rect* clip, const Color& color,
                     DrawMode mode, int32_t tx, int32_t ty);
    void Blit(MemoryImage* image, float x, float y, const Rect& src, const Color& color, DrawMode mode,
              bool smooth);
    void BlitFloat(MemoryImage* image, float x, float y, const Rect& src, const Rect* clip,
                   const Color& color, DrawMode mode);
    void BlitMirrored(MemoryImage* image, float x, float y, const Rect& src, const Color& color,
                      DrawMode mode, bool smooth);
    void BlitStretched(MemoryImage* image, const Rect& dest, const Rect& src, const Rect* clip,
                       const Color& color, DrawMode mode, bool fastStretch, bool mirror);
    void BlitRotated(MemoryImage* image, float x, float y, const Rect& src, const Rect* clip,
                     const Color& color, DrawMode mode, double angle, float cx, float cy);
    void BlitTransformed(MemoryImage* image, const Rect* clip, const Color& color, DrawMode mode,
                         const Rect& src, const Matrix3x3& matrix, bool smooth, float tx, float ty,
                         bool centred);
    void BlitTriangles(const TexturedVertex (*triangles)[3], int32_t count, const Color& color, DrawMode mode,
                       MemoryImage* image, float tx, float ty, bool smooth);
    void PushMatrix(const Matrix3x3& matrix, bool concatenate);
    void PopMatrix();
    bool PrepareImageTextures(MemoryImage* image);
    void RemoveImageTextures(MemoryImage* image);
    // Fills the image's 32-bit pixels from its textures when they hold its
    // current picture.
    bool ReadBackTextures(MemoryImage* image, uint32_t* pixels);

    // A failed code keeps "step: name" as the error text, writes it as the
    // setting "Test3D\RuntimeError" and gives true.
    bool CheckD3DResult(int32_t code, const char* step);
    // A texture for a grid piece; none when it can't be made.
    std::shared_ptr<Platform::Texture3D> CreateTexture(int32_t width, int32_t height, TextureFormat format);
    const std::string& ErrorText() const { return mErrorText; }
    bool RenderTargetFailed() const { return mRenderTargetFailed; }
    void ClearRenderTargetFailed() { mRenderTargetFailed = false; }
    bool HasDevice() const { return mD3DDevice != nullptr; }
    Platform::Device3D* GetDevice() const { return mD3DDevice.get(); }

    DDInterface* mDisplay;
    Platform::Window* mHWnd = nullptr;
    Platform::Display* mDD7 = nullptr;
    std::shared_ptr<Platform::Surface> mDrawSurface7;
    bool mD3D7 = false;
    std::unique_ptr<Platform::Device3D> mD3DDevice;
    Platform::PixelRect mViewport;
    bool mSceneBegun = false;
    std::set<MemoryImage*> mImageSet;
    std::vector<Matrix3x3> mTransformStack;

    TextureLimits mTextureLimits;
    bool mLinearFilter = false;

private:
    bool CreateDevice();
    void SetupViewport();
    bool PreDraw();
    void SetBlendMode(DrawMode mode);
    void SetTextureFilter(bool linear);
    void SetNoTexture();
    // The textured drawing's common start; false when nothing is to be drawn.
    bool BeginTextured(MemoryImage* image, DrawMode mode, bool linear);
    void DrawWithMatrix(MemoryImage* image, const Rect* clip, uint32_t color, const Rect& src,
                        const Matrix3x3& matrix, float tx, float ty, bool centred);
    void ClipAndDrawFan(ClipVertexList& list, const Rect& rect);
    void DrawPrimitive(Platform::Primitive primitive, const Platform::Vertex3D* vertices, int32_t count,
                       const char* step);

    std::string mErrorText;
    std::string mLastRuntimeError;
    bool mRenderTargetFailed = false;
};

// Clips a polygon to 0 <= u < 1 and 0 <= v < 1.
void ClipPolygonToUnitSquare(ClipVertexList& list);

}  // namespace Tovi
