#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace Tovi {

// Measures a loading run for the loading screen's curve: when each count of loaded resources was
// reached, as a fraction of the whole run, written as the header "LoadTime.h" that the loading
// screen compiles in.
class LoadTimeRecorder {
public:
    // The highest fraction written: the curve reaches 1 only when loading has really finished.
    static constexpr double kHighest = 0.999;

    void Start();
    // The loaded count has reached `count`.
    void Mark(int count);
    // The run has ended: the fraction of the run at each count from 0 to the highest marked.
    std::vector<double> Finish();
    // The header's text for a curve.
    static std::string HeaderText(const std::vector<double>& curve);

    // Milliseconds since Start at each marked count (-1 for a count that was never marked).
    std::vector<double> mMarks;

private:
    std::chrono::steady_clock::time_point mStart;
};

}  // namespace Tovi
