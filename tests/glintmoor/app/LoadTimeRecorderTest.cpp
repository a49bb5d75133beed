#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "glintmoor/app/LoadTimeRecorder.h"

using namespace Tovi;

// Counts loaded before the run (never marked) keep the value before them; nothing reaches 1
// before loading has ended; the header lists one value per count.
TEST(LoadTimeRecorder, TheCurveRisesStaysBelowOneAndCoversEveryCount) {
    LoadTimeRecorder recorder;
    recorder.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    recorder.Mark(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    recorder.Mark(3);
    const std::vector<double> curve = recorder.Finish();
    ASSERT_EQ(curve.size(), 4u);
    EXPECT_EQ(curve[0], 0.0);
    EXPECT_GT(curve[1], 0.0);
    EXPECT_EQ(curve[2], curve[1]);
    EXPECT_GT(curve[3], curve[1]);
    EXPECT_LE(curve[3], LoadTimeRecorder::kHighest);

    const std::string header = LoadTimeRecorder::HeaderText({0.0, 0.5, 0.999});
    EXPECT_NE(header.find("kLoadTimeCurve[] = {\n    0.0000f, 0.5000f, 0.9990f,\n};"), std::string::npos)
        << header;
}
