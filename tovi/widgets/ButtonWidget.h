#pragma once

#include <memory>
#include <string>

#include "tovi/graphics/Rect.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class ButtonListener;
class Font;
class Image;

// A clickable button drawn from images (one image per look, or cels cut from
// faceImage) or as a plain bevelled box, with a text label and an optional
// hover cross-fade. It reports to its listener with its id; a press becomes a
// release report only when the mouse comes up over it while the application
// is active.
//
// Colour table: 0 label, 1 label under the mouse (and on the pressed image
// look), 2 dark bevel edge, 3 light bevel edge, 4 inner shadow line, 5 face fill.
class ButtonWidget : public Widget {
public:
    // The listener must not be null and outlives the button.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Tick() override;
    void Paint(Graphics* g) override;
    void SetDisabledState(bool disabled) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUpAt(int x, int y) override;

    // A cel of non-zero width is drawn from faceImage; otherwise image whole.
    virtual void DrawFaceImage(Graphics* g, Image* image, const Rect& cel, int x, int y);
    // Keeps a copy of the font (none for none).
    virtual void SetLabelFont(Font* font);
    // Held on the button, the mouse over it, and enabled.
    virtual bool ShowsPressed();

    // A look is available when its image is set or its cel has a width.
    static bool HasFace(const Image* image, const Rect& cel) { return image || cel.mWidth != 0; }
    Font* GetLabelFont() const { return mLabelFont.get(); }

    int mId;
    std::string mLabel;
    int mLabelAlign = 0;  // 0 centred, 1 right, other left
    Image* mFaceImage = nullptr;
    Image* mHoverImage = nullptr;
    Image* mPressedImage = nullptr;
    Image* mDisabledImage = nullptr;
    Rect mFaceCel, mHoverCel, mPressedCel, mDisabledCel;
    bool mInvertPressed = false;
    bool mSkipPaint = false;
    bool mSkipFrame = false;
    ButtonListener* mListener;
    double mHoverAlpha = 0;
    double mHoverFadeOutStep = 0;
    double mHoverFadeInStep = 0;

protected:
    // Makes the default label font when there is none; false when none could be made.
    bool EnsureLabelFont(int32_t points, int32_t charset);
    // Draws the hover look over the idle look with strength mHoverAlpha.
    void SetHoverTint(Graphics* g, bool on);

    std::unique_ptr<Font> mLabelFont;

private:
    void RepaintForHoverChange();
    void FadeIn();
};

}  // namespace Tovi
