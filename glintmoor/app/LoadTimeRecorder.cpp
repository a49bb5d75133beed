/*
 * Stamps each loaded count with the milliseconds since Start, then turns the stamps into a curve
 * of fractions that never falls and prints it as C++ source. Start comes first, Mark during the
 * run and Finish at its end, since Finish takes the time of its own call as the total.
 */
#include "glintmoor/app/LoadTimeRecorder.h"

#include <algorithm>
#include <cstdio>

namespace Tovi {

namespace {

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

void LoadTimeRecorder::Start() {
    mStart = std::chrono::steady_clock::now();
    // Count 0 is reached at 0 ms, so the curve begins at 0.
    mMarks.assign(1, 0.0);
}

void LoadTimeRecorder::Mark(int count) {
    if (count < 0) return;
    // Counts skipped over are filled with -1, which Finish reads as never marked.
    if (size_t(count) >= mMarks.size()) mMarks.resize(size_t(count) + 1, -1.0);
    mMarks[size_t(count)] = MsSince(mStart);
}

std::vector<double> LoadTimeRecorder::Finish() {
    const double total = std::max(MsSince(mStart), 1e-9);
    std::vector<double> curve(mMarks.size(), 0.0);
    double last = 0;
    // Marks of 0, 50, -1 and 100 ms in a run of 200 give 0, 0.25, 0.25 and 0.5.
    for (size_t i = 0; i < mMarks.size(); ++i) {
        // A count never marked (its resources were loaded before) keeps the previous value.
        if (mMarks[i] >= 0) last = std::max(last, std::min(mMarks[i] / total, kHighest));
        curve[i] = last;
    }
    return curve;
}

std::string LoadTimeRecorder::HeaderText(const std::vector<double>& curve) {
    std::string text =
        "// The loading screen's curve: the fraction of the loading time that had passed when n\n"
        "// resources had finished loading, measured on the game's own content (zubo -loadtime).\n"
        "#pragma once\n\nnamespace Tovi {\n\ninline constexpr float kLoadTimeCurve[] = {";
    char number[32];
    for (size_t i = 0; i < curve.size(); ++i) {
        std::snprintf(number, sizeof number, "%.4ff", curve[i]);
        text += (i % 8 == 0 ? "\n    " : " ");
        text += number;
        text += ",";
    }
    text += "\n};\n\n}  // namespace Tovi\n";
    return text;
}

}  // namespace Tovi
