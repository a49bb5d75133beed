#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tovi {

// Times named sections of code between Start and Stop on the time-stamp
// counter. Sections record begin and end samples into a buffer that is
// applied at Stop (or when it fills); the time spent applying it is kept out
// of the total. Used from the main thread only.
class SectionProfiler {
public:
    using TickSource = uint64_t (*)();
    using RateSource = int64_t (*)();

    // The counter and its rate can be replaced (tests).
    explicit SectionProfiler(TickSource ticks = nullptr, RateSource rate = nullptr);

    // The process-wide profiler.
    static SectionProfiler& Instance();

    // Forgets all sections and starts timing; with keepOff the profiler
    // times but records no sections.
    void Start(bool keepOff = false);
    // Applies the pending samples, stops, and turns the times into milliseconds.
    void Stop();
    // "Total Time: ..." and one line per section, in name order.
    std::string Report() const;
    bool IsProfiling() const { return mProfiling; }

    // Samples of a section; nested calls of one section count as one.
    void BeginSection(const std::string& name);
    void EndSection(const std::string& name);

private:
    struct Section {
        int calls = 0;
        int depth = 0;
        uint64_t startTick = 0;
        uint64_t totalTicks = 0;
        uint64_t longestTicks = 0;
        double totalMs = 0.0;
        double longestMs = 0.0;
    };
    struct Sample {
        std::string section;
        uint64_t tick;
        bool begin;
    };

    void AddSample(const std::string& name, bool begin);
    void ApplySamples();

    TickSource mTicks;
    RateSource mRate;
    bool mProfiling = false;
    uint64_t mStartTick = 0;
    uint64_t mOverheadTicks = 0;
    double mTotalMs = 0.0;
    std::map<std::string, Section> mSections;
    std::vector<Sample> mSamples;
};

// The nesting depth of the application's draw and deferred deletes: leave
// false enters (depth + 1), leave true leaves (depth - 1, never below 0).
// Returns the new depth.
int ProfileDepth(bool leave);

// Leaves one level of ProfileDepth when the scope ends.
class LeaveProfileDepth {
public:
    LeaveProfileDepth() = default;
    ~LeaveProfileDepth() { ProfileDepth(true); }
    LeaveProfileDepth(const LeaveProfileDepth&) = delete;
    LeaveProfileDepth& operator=(const LeaveProfileDepth&) = delete;
};

}  // namespace Tovi
