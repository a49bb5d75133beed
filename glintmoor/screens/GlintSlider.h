#pragma once

#include <string>

#include "tovi/widgets/Slider.h"

namespace Tovi {

// The options dialog's volume slider: a labelled plate to the left of the track, the filled part
// of the highlight picture up to the value, and the orb as its thumb.
class GlintSlider : public Slider {
public:
    GlintSlider(const std::string& label, int id, SliderListener* listener);
    ~GlintSlider() override;

    // The filled width of a highlight picture of that width at the slider's value.
    int FilledWidth(int imageWidth) const;

    void Paint(Graphics* g) override;

    std::string mLabel;
};

}  // namespace Tovi
