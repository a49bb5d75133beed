#pragma once

#include "tovi/widgets/Widget.h"

namespace Tovi {

class Image;
class SliderListener;

// A horizontal or vertical track with a draggable thumb holding a value from
// 0 to 1 (0 at the left or top). Only a press on the thumb starts a drag; a
// drag reports each changed value, and every release on the slider reports
// the value once more. The track image holds three cels (start cap, middle,
// end cap) side by side, or stacked for a vertical slider.
class Slider : public Widget {
public:
    // The listener must not be null; the images are not owned.
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);
    ~Slider() override;

    // Stores the value limited to 0 .. 1 without telling the listener.
    virtual void SetPosition(double value);
    virtual bool NeedsBackdrop();

    void Paint(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseUpAt(int x, int y) override;
    void OnMouseLeave() override;

    SliderListener* mListener;
    double mValue = 0;
    int mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int mGrabX = 0, mGrabY = 0;
    bool mHorizontal = true;

private:
    // The room the thumb moves in along the slider, and the thumb's offset in it.
    int TravelLength();
    int ThumbOffset();
    bool IsOnThumb(int x, int y);
};

}  // namespace Tovi
