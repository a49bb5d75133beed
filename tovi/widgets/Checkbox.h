#pragma once

#include "tovi/graphics/Color.h"
#include "tovi/graphics/Rect.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class CheckboxListener;
class Image;

// A two-state box that flips on every mouse press (any button, any click
// count) and tells its listener. It is drawn from two images, from two cels of
// the unticked image (when mTickedCel has a width), or, without images, as a
// plain box with a cross.
class Checkbox : public Widget {
public:
    // The listener may be null; the images are not owned.
    Checkbox(Image* untickedImage, Image* tickedImage, int id, CheckboxListener* listener);
    ~Checkbox() override;

    virtual void SetTicked(bool ticked, bool tell);
    virtual bool IsTicked();

    void Paint(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;

    CheckboxListener* mListener;
    int mId;
    bool mTicked = false;
    Image* mUntickedImage;
    Image* mTickedImage;
    Rect mTickedCel, mUntickedCel;
    Color mOutlineColor = Color::ColorRGB(255, 255, 255);
    Color mFillColor = Color::ColorRGB(80, 80, 80);
    Color mTickColor = Color::ColorRGB(255, 255, 0);
};

}  // namespace Tovi
