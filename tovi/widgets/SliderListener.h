#pragma once

namespace Tovi {

// How a slider reports that the user moved its thumb (value 0 to 1).
class SliderListener {
public:
    virtual void OnSliderMoved(int id, double value) { (void)id, (void)value; }

    virtual ~SliderListener() = default;
};

}  // namespace Tovi
