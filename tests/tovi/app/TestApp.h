#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/Eventually.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/Clock.h"
#include "tovi/platform/ManualClock.h"
#include "tovi/widgets/Widget.h"
#include "tovi/widgets/WidgetManager.h"

namespace ZuboTest {

// A widget manager that records what the application asks of it.
class RecordingWidgetManager : public Tovi::WidgetManager {
public:
    using WidgetManager::WidgetManager;
    bool RunUpdate() override {
        ++updates;
        if (clock && updateCostMs) clock->Advance(updateCostMs);
        if (changeEvery && updates % changeEvery == 0) changed = true;
        return true;
    }
    bool PaintDirty() override {
        mPaintedBackgroundOnly = dirty && background;
        if (changed && clock) shownAt.push_back(clock->Milliseconds());
        const bool painted = dirty || changed;
        changed = false;
        return painted;
    }
    bool OnKeyPressed(int key) override {
        log.push_back("key " + std::to_string(key));
        if (onKey) onKey(key);
        return WidgetManager::OnKeyPressed(key);
    }
    bool OnChar(char ch) override {
        log.push_back(std::string("char ") + ch);
        return true;
    }
    bool OnMouseDown(int x, int y, int clicks) override {
        log.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(clicks));
        return WidgetManager::OnMouseDown(x, y, clicks);
    }
    void OnWheel(int notches) override { log.push_back("wheel " + std::to_string(notches)); }
    void OnAppActivated() override {
        log.push_back("activated");
        WidgetManager::OnAppActivated();
    }
    void OnAppDeactivated() override {
        log.push_back("deactivated");
        WidgetManager::OnAppDeactivated();
    }

    int updates = 0;
    bool dirty = true;
    // What the paints draw moved in the background only.
    bool background = false;
    Tovi::Platform::ManualClock* clock = nullptr;
    uint32_t updateCostMs = 0;
    // Something changes every this many updates (a blinking caret); the clock
    // of each paint that shows such a change is kept.
    int changeEvery = 0;
    bool changed = false;
    std::vector<uint32_t> shownAt;
    std::function<void(int)> onKey;
    std::vector<std::string> log;
};

// A display whose presentations can fail, counting its initialisations.
class FakeDisplay : public Tovi::DDInterface {
public:
    using DDInterface::DDInterface;
    bool PresentFrame(const Tovi::Rect* = nullptr) override {
        ++presents;
        return !failing;
    }
    bool failing = false;
    int presents = 0;
};

// An application on a manual clock with the recording fakes and no window.
class TestApp : public Tovi::ToviAppBase {
public:
    static constexpr uint32_t kWindow = 7;

    explicit TestApp(Tovi::Platform::ManualClock& c) : clock(c) {
        Tovi::Platform::Clock::Install(&clock);
        delete mWidgetManager;
        widgets = new RecordingWidgetManager(this);
        widgets->clock = &clock;
        mWidgetManager = widgets;
        display = new FakeDisplay(this);
        display->mInitialized = true;
        mDisplay = display;
        mMainWindowHandle = kWindow;
        mLoadingCompletionHandled = true;
        mLastPresentTime = mEarliestNextPresent = clock.Milliseconds();
        ResetUpdateBacklog(false);
    }
    ~TestApp() override { Tovi::Platform::Clock::Install(nullptr); }

    bool DrawFrame() override {
        trace.push_back("D");
        return ToviAppBase::DrawFrame();
    }
    void UpdateApp() override {
        trace.push_back("U");
        ToviAppBase::UpdateApp();
    }

    // Runs loop steps until the trace shows n sleeps (or the step limit),
    // recording each sleep as "S<ms>".
    void RunUntilSleeps(int n, int maxSteps = 100000) {
        int sleeps = 0;
        for (int i = 0; i < maxSteps && sleeps < n && !mQuit; ++i) {
            uint64_t before = clock.SleptMs();
            LoopStep(nullptr);
            if (clock.SleptMs() != before) {
                trace.push_back("S" + std::to_string(clock.SleptMs() - before));
                ++sleeps;
            }
        }
    }
    std::string Trace() const {
        std::string s;
        for (const auto& t : trace) s += t + " ";
        return s;
    }
    void Send(uint32_t message, uint64_t wParam = 0, int64_t lParam = 0) {
        AppWindowProc({kWindow, message, wParam, lParam});
    }

    Tovi::Platform::ManualClock& clock;
    RecordingWidgetManager* widgets;
    FakeDisplay* display;
    std::vector<std::string> trace;
};

// A widget that notes its deletion.
class NotingWidget : public Tovi::Widget {
public:
    explicit NotingWidget(bool& deleted) : mDeleted(deleted) {}
    ~NotingWidget() override { mDeleted = true; }

private:
    bool& mDeleted;
};

}  // namespace ZuboTest
