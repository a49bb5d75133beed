/*
 * Turns presses and drags along one axis into a value from 0 to 1 and draws the track and thumb
 * from it. A press on the thumb records where it was grabbed, each drag derives the value from the
 * pointer less that distance, and the release ends the drag. Hit testing, dragging and painting
 * work from the same travel length, so the thumb is grabbed where it is drawn.
 */
#include "tovi/widgets/Slider.h"

#include <algorithm>

#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/SliderListener.h"

namespace Tovi {

namespace {

constexpr int kArrowCursor = 0;
constexpr int kDraggingCursor = 2;

}  // namespace

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage) {}

Slider::~Slider() = default;

void Slider::SetPosition(double value) {
    mValue = std::clamp(value, 0.0, 1.0);
    InvalidateFull();
}

bool Slider::NeedsBackdrop() {
    return true;
}

int Slider::TravelLength() {
    const int thumb = mThumbImage ? (mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight()) : 0;
    return (mHorizontal ? mWidth : mHeight) - thumb;
}

int Slider::ThumbOffset() {
    return int(TravelLength() * mValue);
}

// Only the axis along the slider is tested, over a half-open range. Without a thumb image the
// range is empty, so no press can start a drag.
bool Slider::IsOnThumb(int x, int y) {
    const int thumb = mThumbImage ? (mHorizontal ? mThumbImage->GetWidth() : mThumbImage->GetHeight()) : 0;
    const int p = mHorizontal ? x : y, at = ThumbOffset();
    return p >= at && p < at + thumb;
}

void Slider::OnMouseDown(int x, int y, int) {
    if (!IsOnThumb(x, y)) return;
    SetAppCursor(kDraggingCursor);
    // Keeping the distance into the thumb stops it from jumping when the drag begins. With a width
    // of 200 and a thumb of 20 the travel is 180. At value 0.5 the thumb sits at 90, a press at 95
    // stores 5, and a drag to 140 gives (140 - 5) / 180 = 0.75.
    if (mHorizontal)
        mGrabX = x - ThumbOffset();
    else
        mGrabY = y - ThumbOffset();
    mDragging = true;
}

void Slider::OnMouseMove(int x, int y) {
    SetAppCursor(IsOnThumb(x, y) ? kDraggingCursor : kArrowCursor);
}

void Slider::OnMouseDrag(int x, int y) {
    if (!mDragging) return;
    const int travel = TravelLength();
    // A thumb that fills the slider has nowhere to go: the value is 0.
    double value = 0;
    if (travel > 0) value = std::clamp(double(mHorizontal ? x - mGrabX : y - mGrabY) / travel, 0.0, 1.0);
    if (value == mValue) return;
    mValue = value;
    mListener->OnSliderMoved(mId, mValue);
    InvalidateFull();
}

void Slider::OnMouseUpAt(int, int) {
    mDragging = false;
    SetAppCursor(kArrowCursor);
    mListener->OnSliderMoved(mId, mValue);
}

void Slider::OnMouseLeave() {
    // A drag goes on outside the slider, so its cursor stays until OnMouseUpAt resets it.
    if (!mDragging) SetAppCursor(kArrowCursor);
}

void Slider::Paint(Graphics* g) {
    const int w = mWidth, h = mHeight;
    if (Image* track = mTrackImage) {
        if (mHorizontal) {
            const int a = track->GetWidth() / 3, b = track->GetHeight(), y0 = (h - b) / 2;
            g->DrawImageRegion(track, 0, y0, Rect(0, 0, a, b));
            if (a > 0) {
                Graphics middle(*g);
                middle.NarrowClip(a, y0, w - 2 * a, b);
                // Rounded up so the tiles reach the end cap: w = 100 and a = 30 give 69 / 30 = 2
                // tiles, at 30 and 60, and the clip cuts the second at 70.
                const int copies = (w - a - 1) / a;
                for (int i = 0; i < copies; ++i)
                    middle.DrawImageRegion(track, a * (i + 1), y0, Rect(a, 0, a, b));
            }
            g->DrawImageRegion(track, w - a, y0, Rect(2 * a, 0, a, b));
        } else {
            const int a = track->GetWidth(), b = track->GetHeight() / 3;
            g->DrawImageRegion(track, 0, 0, Rect(0, 0, a, b));
            if (b > 0) {
                Graphics middle(*g);
                middle.NarrowClip(0, b, a, h - 2 * b);
                const int copies = (h - b - 1) / b;
                for (int i = 0; i < copies; ++i)
                    middle.DrawImageRegion(track, 0, b * (i + 1), Rect(0, b, a, b));
            }
            g->DrawImageRegion(track, 0, h - b, Rect(0, 2 * b, a, b));
        }
    }
    if (Image* thumb = mThumbImage) {
        if (mHorizontal)
            g->DrawImage(thumb, int((w - thumb->GetWidth()) * mValue), (h - thumb->GetHeight()) / 2);
        else
            g->DrawImage(thumb, (w - thumb->GetWidth()) / 2, int((h - thumb->GetHeight()) * mValue));
    }
}

}  // namespace Tovi
