// The program-drawn cursor of the display. The background under the cursor is
// kept in a small save area, so that the cursor thread can move the cursor on
// the picture shown (the primary) between frames without redrawing the frame.
#include "tovi/graphics/DDInterface.h"

#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/platform/sdl/Display.h"

namespace Tovi {

namespace {

Platform::PixelRect ToPixelRect(const Rect& r) {
    return {r.mX, r.mY, r.mWidth, r.mHeight};
}

bool Inside(const Platform::Surface& surface, const Rect& r) {
    return r.mWidth > 0 && r.mHeight > 0 && r.mX >= 0 && r.mY >= 0 &&
           int64_t(r.mX) + r.mWidth <= surface.Width() && int64_t(r.mY) + r.mHeight <= surface.Height();
}

// A copy of equal rectangles between two surfaces. Like a blit of the display
// it fails for a rectangle that is empty or reaches outside its surface.
int32_t CopyArea(Platform::Surface* target, const Rect& to, const Platform::Surface* source,
                 const Rect& from) {
    if (!target || !source || !Inside(*target, to) || !Inside(*source, from))
        return Platform::DisplayCode::kInvalidParams;
    return target->Blt(ToPixelRect(to), *source, ToPixelRect(from), false);
}

}  // namespace

Rect DDInterface::CursorSaveArea(int x, int y) const {
    return Rect(x - mCursorWidth / 2, y - mCursorHeight / 2, mCursorWidth, mCursorHeight);
}

Rect DDInterface::CursorImageRect(int x, int y) const {
    int32_t w = mCursorDrawImage ? mCursorDrawImage->GetWidth() : 0;
    int32_t h = mCursorDrawImage ? mCursorDrawImage->GetHeight() : 0;
    return Rect(x - mCursorWidth / 2 + (mCursorWidth - w) / 2,
                y - mCursorHeight / 2 + (mCursorHeight - h) / 2, w, h);
}

bool DDInterface::ChangeCursorImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    if (image == mCursorImage) return false;
    mCursorImage = image;
    mCursorDrawImage.reset();
    const uint32_t* pixels = image ? image->GetPixels() : nullptr;
    if (pixels) {
        mCursorDrawImage = std::make_unique<MemoryImage>(mRegistry);
        mCursorDrawImage->SetPixels(pixels, image->GetWidth(), image->GetHeight(), true);
    }
    return true;
}

bool DDInterface::CanDrawCursor() const {
    // Frames of the 3D device are shown from its target, which the cursor
    // thread can't draw on: there the primary is not the picture shown.
    return !ShownDevice() && mCursorDrawImage && mPrimarySurface && mOldCursorArea && mNewCursorArea &&
           mOldCursorAreaImage && mNewCursorAreaImage;
}

void DDInterface::DrawCursorOn(DDImage* image, int x, int y) {
    Graphics g(image);
    g.DrawImage(mCursorDrawImage.get(), x, y);
}

void DDInterface::MoveSoftCursor(int x, int y) {
    mCursorX = x;
    mCursorY = y;
    // A presentation in progress draws the cursor at the stored position.
    if (mInPresent) return;
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    Platform::Surface* primary = mPrimarySurface.get();
    if (mHasOldCursorArea) {
        MoveSoftCursorOn(primary, true, x, y);
    } else {
        mCursorDrawnX = x;
        mCursorDrawnY = y;
        DrawSoftCursor(primary, true);
    }
    // The main loop shows the primary with the cursor at its new place.
    if (mInitialized && CanDrawCursor()) mPrimaryDirty = true;
}

void DDInterface::DrawSoftCursor(Platform::Surface* target, bool screen) {
    (void)screen;  // screen and window coordinates agree (see the header)
    if (!target || !CanDrawCursor()) {
        mHasOldCursorArea = false;
        return;
    }
    Rect S(0, 0, mPrimarySurface->Width(), mPrimarySurface->Height());
    int32_t x = mCursorDrawnX, y = mCursorDrawnY;
    Rect A = CursorSaveArea(x, y);
    Rect Q = A.Intersection(mPresentationRect);
    int32_t ox = Q.mX - A.mX, oy = Q.mY - A.mY;

    // Save the background; when the place reaches off the screen, save the
    // part on it.
    int32_t hr = CopyArea(mOldCursorArea.get(), Rect(ox, oy, Q.mWidth, Q.mHeight), target, Q);
    if (hr < 0) {
        Rect cut = Q.Intersection(S);
        ox += cut.mX - Q.mX;
        oy += cut.mY - Q.mY;
        Q = cut;
        hr = CopyArea(mOldCursorArea.get(), Rect(ox, oy, Q.mWidth, Q.mHeight), target, Q);
    }
    mHasOldCursorArea = hr >= 0;

    if (target == mDrawSurface.get() && !mIs3D) {
        if (mScreenImage) {
            Rect r = CursorImageRect(x, y);
            DrawCursorOn(mScreenImage, r.mX, r.mY);
        }
        return;
    }
    // Compose background and cursor in the new area, then copy them over.
    Rect inArea(ox, oy, Q.mWidth, Q.mHeight);
    CopyArea(mNewCursorArea.get(), inArea, mOldCursorArea.get(), inArea);
    DrawCursorOn(mNewCursorAreaImage, (mCursorWidth - mCursorDrawImage->GetWidth()) / 2,
                 (mCursorHeight - mCursorDrawImage->GetHeight()) / 2);
    CopyArea(target, Q, mNewCursorArea.get(), inArea);
}

void DDInterface::EraseSoftCursor(Platform::Surface* target, bool screen) {
    (void)screen;
    if (!mHasOldCursorArea || !mPrimarySurface || !target) return;
    Rect A = CursorSaveArea(mCursorDrawnX, mCursorDrawnY);
    Rect Q = A.Intersection(Rect(0, 0, mWidth, mHeight));
    Rect inArea(Q.mX - A.mX, Q.mY - A.mY, Q.mWidth, Q.mHeight);
    CopyArea(target, Q, mOldCursorArea.get(), inArea);
    mHasOldCursorArea = false;
}

void DDInterface::MoveSoftCursorOn(Platform::Surface* target, bool screen, int nx, int ny) {
    (void)screen;
    if (!target || !CanDrawCursor()) {
        mHasOldCursorArea = false;
        return;
    }
    const int32_t W = mCursorWidth, H = mCursorHeight;
    const int32_t dx = nx - mCursorDrawnX, dy = ny - mCursorDrawnY;
    Rect S(0, 0, mPrimarySurface->Width(), mPrimarySurface->Height());
    Platform::Surface* oldArea = mOldCursorArea.get();
    Platform::Surface* newArea = mNewCursorArea.get();

    // The old place and the new one, each cut to the presented picture.
    Rect A = CursorSaveArea(mCursorDrawnX, mCursorDrawnY);
    Rect Q = A.Intersection(mPresentationRect);
    Rect Ra(Q.mX - A.mX, Q.mY - A.mY, Q.mWidth, Q.mHeight);
    Rect B = CursorSaveArea(nx, ny);
    Rect D = B.Intersection(mPresentationRect);
    Rect Rb(D.mX - B.mX, D.mY - B.mY, D.mWidth, D.mHeight);

    // Save what the screen shows at the new place.
    if (CopyArea(newArea, Rb, target, D) < 0) {
        Rect cut = D.Intersection(S);
        Rb = Rect(Rb.mX + cut.mX - D.mX, Rb.mY + cut.mY - D.mY, cut.mWidth, cut.mHeight);
        D = cut;
        CopyArea(newArea, Rb, target, D);
    }

    // Where the two places overlap the screen showed the old cursor: the true
    // background there is in the old area. The old area then gets the cursor
    // at its new place, so that restoring the old place already shows it.
    Rect R = Rect(dx, dy, W, H).Intersection(Rect(0, 0, W, H));
    if (R.mWidth > 0 || R.mHeight > 0) {
        CopyArea(newArea, Rect(R.mX - dx, R.mY - dy, R.mWidth, R.mHeight), oldArea, R);
        DrawCursorOn(mOldCursorAreaImage, (W - mCursorDrawImage->GetWidth()) / 2 + dx,
                     (H - mCursorDrawImage->GetHeight()) / 2 + dy);
    }
    CopyArea(target, Q, oldArea, Ra);

    // The background of the new place is the saved one from now on.
    CopyArea(oldArea, Rect(0, 0, W, H), newArea, Rect(0, 0, W, H));
    DrawCursorOn(mNewCursorAreaImage, (W - mCursorDrawImage->GetWidth()) / 2,
                 (H - mCursorDrawImage->GetHeight()) / 2);
    CopyArea(target, D, newArea, Rb);

    mCursorDrawnX = nx;
    mCursorDrawnY = ny;
}

bool DDInterface::PresentDirtyPrimary() {
    if (!mPrimaryDirty) return false;
    std::lock_guard<std::recursive_mutex> lock(mCritSect);
    if (!mInitialized || !mDD || !mPrimarySurface || !mPrimaryDirty) return false;
    return ShowPrimary() >= 0;
}

void DDInterface::WindowToDisplayPoint(int& x, int& y) const {
    if (!mDD || !mInitialized || mDisplayWidth <= 0 || mDisplayHeight <= 0) return;
    Platform::PixelRect view = mDD->ViewRect(mDisplayWidth, mDisplayHeight);
    if (view.width <= 0 || view.height <= 0) return;
    x = int((int64_t(x) - view.x) * mDisplayWidth / view.width);
    y = int((int64_t(y) - view.y) * mDisplayHeight / view.height);
}

}  // namespace Tovi
