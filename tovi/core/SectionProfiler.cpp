/*
 * Collects begin and end ticks for named sections cheaply and leaves the bookkeeping for later.
 * Start clears the previous run and notes its first tick; BeginSection and EndSection append
 * samples through AddSample, and ApplySamples pairs them up in the section map when the buffer
 * fills or Stop runs. Stop then converts ticks to milliseconds, so Report shows section times as
 * of the last Stop. ProfileDepth is a separate counter that shares no state with the profiler.
 */
#include "tovi/core/SectionProfiler.h"

#include "tovi/core/TextUtil.h"
#include "tovi/core/TickRate.h"

namespace Tovi {

namespace {
// Samples are applied in batches of this many while profiling.
constexpr size_t kSampleBatch = 4096;

int gProfileDepth = 0;
}  // namespace

SectionProfiler::SectionProfiler(TickSource ticks, RateSource rate)
    : mTicks(ticks ? ticks : &TimeStampCounter), mRate(rate ? rate : &CpuTickRate) {}

SectionProfiler& SectionProfiler::Instance() {
    static SectionProfiler profiler;
    return profiler;
}

void SectionProfiler::Start(bool keepOff) {
    mSections.clear();
    mSamples.clear();
    mOverheadTicks = 0;
    mTotalMs = 0.0;
    mProfiling = !keepOff;
    mStartTick = mTicks();
}

void SectionProfiler::Stop() {
    uint64_t stopTick = mTicks();
    ApplySamples();
    mProfiling = false;
    double rate = double(mRate());
    // A rate of zero cannot be divided by and a negative one would turn the times negative, so 1.0
    // stands in.
    if (rate <= 0.0) rate = 1.0;
    mTotalMs = double(stopTick - mOverheadTicks - mStartTick) * 1000.0 / rate;
    for (auto& [name, section] : mSections) {
        section.totalMs = double(section.totalTicks) * 1000.0 / rate;
        section.longestMs = double(section.longestTicks) * 1000.0 / rate;
    }
}

std::string SectionProfiler::Report() const {
    std::string text = FormatString("Total Time: %.2f\n", mTotalMs);
    for (const auto& [name, section] : mSections) {
        double share = mTotalMs > 0.0 ? section.totalMs / mTotalMs * 100.0 : 0.0;
        double average = section.calls > 0 ? section.totalMs / section.calls : 0.0;
        text += FormatString("%s (%d calls, %%%.2f time): %.2f (%.2f avg, %.2f longest)\n", name.c_str(),
                             section.calls, share, section.totalMs, average, section.longestMs);
    }
    return text;
}

void SectionProfiler::BeginSection(const std::string& name) {
    AddSample(name, true);
}

void SectionProfiler::EndSection(const std::string& name) {
    AddSample(name, false);
}

void SectionProfiler::AddSample(const std::string& name, bool begin) {
    if (!mProfiling) return;
    // The tick is taken before a full buffer is applied, so this sample does not include that
    // work.
    mSamples.push_back(Sample{name, mTicks(), begin});
    if (mSamples.size() >= kSampleBatch) ApplySamples();
}

void SectionProfiler::ApplySamples() {
    uint64_t applyStart = mTicks();
    for (const Sample& sample : mSamples) {
        if (sample.begin) {
            Section& section = mSections[sample.section];
            ++section.calls;
            // Depth lives in the map, so a section may begin in one batch and end in another.
            // Begins at ticks 100 and 150 with ends at 180 and 300 give 2 calls, but 200 total and
            // 200 longest ticks.
            if (++section.depth == 1) section.startTick = sample.tick;
            continue;
        }
        auto it = mSections.find(sample.section);
        if (it == mSections.end() || it->second.depth == 0) continue;  // never begun
        Section& section = it->second;
        if (--section.depth == 0) {
            uint64_t elapsed = sample.tick - section.startTick;
            section.totalTicks += elapsed;
            if (elapsed > section.longestTicks) section.longestTicks = elapsed;
        }
    }
    mSamples.clear();
    mOverheadTicks += mTicks() - applyStart;
}

int ProfileDepth(bool leave) {
    if (!leave) {
        ++gProfileDepth;
    } else if (gProfileDepth > 0) {
        --gProfileDepth;
    }
    return gProfileDepth;
}

}  // namespace Tovi
