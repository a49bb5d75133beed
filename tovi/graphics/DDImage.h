#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Surface.h"

namespace Tovi {

class DDInterface;

// A memory image that can also hold its picture on a display surface, in the
// display's own pixel format, while it has no partly transparent pixels. The
// display's back buffer is one (it wraps the display's draw surface); images
// loaded from files are ones whose surface is made from their pixels on first
// use. Every drawing operation chooses between the 3D device, the surface
// and the memory code.
class DDImage : public MemoryImage {
public:
    // An image of the display of the run's registry (gImageRegistry).
    DDImage();
    explicit DDImage(DDInterface* display);
    ~DDImage() override;

    // Slots of the image interface.
    bool FillConvexPolygon3D(const int32_t* points, int32_t count, const Rect* clip, const Color* color,
                             DrawMode mode, int32_t tx, int32_t ty, bool convex) override;
    void FillRect(const Rect* rect, const Color* color, DrawMode mode) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color* color, DrawMode mode) override;
    void BlitImage(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                   DrawMode mode) override;
    void BlitImageFloat(Image* source, float x, float y, const Rect* src, const Rect* clip,
                        const Color* color, DrawMode mode) override;
    void BlitImageRotated(Image* source, float x, float y, const Rect* src, const Rect* clip,
                          const Color* color, DrawMode mode, double angle, float cx, float cy) override;
    void BlitImageStretched(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                            const Color* color, DrawMode mode, bool quick) override;
    void BlitImageMatrix(Image* source, float x, float y, const Matrix3x3* matrix, const Rect* clip,
                         const Color* color, DrawMode mode, const Rect* src, bool smooth) override;
    void BlitTexturedTriangles(Image* source, const TexturedVertex (*triangles)[3], int32_t count,
                               const Rect* clip, const Color* color, DrawMode mode, float tx, float ty,
                               bool smooth) override;
    void BlitImageFlipped(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                          DrawMode mode) override;
    void BlitImageStretchedFlipped(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                   const Color* color, DrawMode mode, bool quick) override;

    // Slots of the memory image.
    void ReleasePixels() override;
    void DeleteAllCaches() override;
    void Reinitialise() override;
    void PixelsChanged() override;
    void AnalyseAlpha() override;
    void DeleteDisplayFormatCaches() override;
    void SetSize(int32_t width, int32_t height) override;
    uint32_t* GetPixels() override;
    bool ConvertToPalette() override;

    // Slots of the surface image.
    virtual void UseVideoMemory(bool on);
    virtual void UpdateColorKeyFromSurface();
    virtual void SurfaceFillRect(const Rect& rect, const Color& color);
    virtual void SurfaceFillRectAdditive(const Rect& rect, const Color& color);
    virtual void SurfaceBlit(Image* source, int32_t x, int32_t y, const Rect& src, const Color& color);
    virtual void SurfaceBlitAdditive(Image* source, int32_t x, int32_t y, const Rect& src,
                                     const Color& color);
    virtual void SurfaceDrawLine(double x1, double y1, double x2, double y2, const Color& color);
    virtual void SurfaceDrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color);
    virtual void SurfaceBlitFlipped(Image* source, int32_t x, int32_t y, const Rect& src, const Color& color);
    virtual void SurfaceBlitFlippedAdditive(Image* source, int32_t x, int32_t y, const Rect& src,
                                            const Color& color);
    virtual bool LockSurface();
    virtual bool UnlockSurface();
    virtual void AttachSurface(const std::shared_ptr<Platform::Surface>& surface);

    // The surface, made when there is none; none when it can't be made.
    Platform::Surface* GetSurface();
    bool HasSurface() const { return mSurface != nullptr; }
    // The display draws this image through its 3D device.
    bool Is3DDrawSurface() const override;
    // Drops the surface, reading it back first when nothing else holds the picture.
    void ReleaseSurface();
    // Makes the surface from the pixels; false for a translucent image or
    // when the display can't make or lock it.
    bool GenerateSurface();
    // Draws into the surface through the memory code, reading and writing
    // only the area (cut to the image): the callback gets a memory image of
    // the area and the area's origin. The memory forms are stale afterwards.
    void DrawInArea(const Rect& area, const std::function<void(MemoryImage&, int32_t, int32_t)>& draw);
    // After drawing into the surface: the memory forms are stale.
    void DropMemoryCopies();
    bool IsOpaque();
    // The clipped destination (destination within clip) of a mirrored
    // stretch and the part of the source it shows, as x, y, width, height
    // in doubles: what is cut off at the destination's right is taken from
    // the source's left. False when nothing is left to draw.
    static bool MapStretchedFlippedRects(const Rect& src, const Rect& clip, const Rect& dest, double* srcOut,
                                         Rect& clippedOut);

    DDInterface* mDDInterface = nullptr;
    std::shared_ptr<Platform::Surface> mSurface;
    bool mSurfaceAttached = false;
    bool mNoSoftwareAccess = false;
    bool mUseVideoMemory = false;
    bool mWantSurface = false;
    int32_t mLockCount = 0;
    Platform::Surface::LockInfo mLockedDesc;

private:
    void ResetSurfaceState();
    // Draws into the surface through the memory code: the area is read into
    // a memory image, drawn there (the callback gets the image and the
    // area's origin) and what changed is written back.
    template <class Draw>
    void DrawThroughMemory(const Rect& area, Draw&& draw);
    // The 3D device's picture of the frame as 32-bit pixels; none when the
    // device can't give it.
    uint32_t* ReadDrawTarget();
    // Writes the 32-bit pixels into the attached surface.
    void WritePixelsToSurface();
    // A copy from the source's surface into this one, unlocking this one
    // around it; false when it could not be locked again.
    bool BltFromSurface(DDImage* source, const Platform::PixelRect& dst, const Platform::PixelRect& src);
    // The run-length blits: additive or normal, mirrored or not.
    void SurfaceRunBlit(Image* source, int32_t x, int32_t y, const Rect& src, const Color& color,
                        bool additive, bool mirrored);
    void SurfaceLine(double x1, double y1, double x2, double y2, const Color& color, bool additive);
    // The nearest-pixel stretch of the source area (x, y, width, height) into
    // the clipped destination, mirrored or not.
    void SurfaceStretch(MemoryImage* image, const Rect& clipped, const double* area, const Color& color,
                        DrawMode mode, bool mirrored);
    // The smooth stretch of the memory image over the clipped destination of
    // a surface whose rows are not in the memory layout.
    void StretchThroughMemory(MemoryImage* image, const Rect& dest, const Rect& src, const Rect& clipped);
};

}  // namespace Tovi
