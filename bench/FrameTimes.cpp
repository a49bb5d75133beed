// The time of every frame of a level played headless in software on the built content: each
// frame's update and paint (what the game's loop does between two presents), by phase, from the
// loading screen's (once loading has completed) and the main menu's after its Play button, the
// board's first paint through the pegs' intro, the "Choose Character" dialog, aiming, a shot that
// takes the last orange peg, the fever and the end-of-level dialog, to the main menu again. Prints,
// per phase, the number of frames, the 95th percentile and the largest in wall-clock time, then the
// 99th percentile and the largest in processor time of the game's thread (update and paint: what
// the frame itself worked, which a loaded machine does not lengthen as it does the wall-clock time;
// run it on a quiet core), the largest update's processor time; then the two rows of
// docs/benchmarks.md (the frames of play; the main menu's first frame each time it is shown), then
// every frame over 8 ms with the effects live.
//
// Usage: frame_times [stage level] [rounds]   (goal: no frame over 8 ms); round n plays from random seed n.
// ZUBO_FRAME_LIST=1 prints every frame; ZUBO_FRAME_HASH=1 prints with it the FNV-1a of each frame's back
// buffer's colours (two programs that draw the same pixels print the same hashes).
// ZUBO_FRAME_ON_X=1 shows every frame in a window on the X server of $DISPLAY (of the size a first start
// takes there: 1600 x 1200 on a screen of 2560 x 1600), so that each frame's time holds its present;
// ZUBO_FRAME_SCALING=sharp or smooth sets the scaling as the player would choose it in Options.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <time.h>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/Surface.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;

namespace {

struct Frame {
    std::string phase;
    double ms;
    double updateMs;  // of ms
    double startS;    // the monotonic clock at its start (perf record -k mono)
    double cpuMs;     // processor time of the game's thread
    double updateCpuMs;  // of cpuMs
    int effects;
    uint32_t hash;  // of the back buffer, with ZUBO_FRAME_HASH
};

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class FrameApp : public GlintmoorApp {
public:
    FrameApp() { mRegistryKey = "Bench\\Frames"; }
    ~FrameApp() override { Shutdown(); }
    void FatalErrorNarrow(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }

    // One update and one paint, timed.
    void Step(const std::string& phase) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        TryUpdate();
        const auto updated = std::chrono::steady_clock::now();
        const double cpuUpdated = ThreadCpuMs();
        DrawFrame();
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = ThreadCpuMs();
        frames.push_back({phase, std::chrono::duration<double, std::milli>(end - start).count(),
                          std::chrono::duration<double, std::milli>(updated - start).count(),
                          std::chrono::duration<double>(start.time_since_epoch()).count(), cpuEnd - cpuStart,
                          cpuUpdated - cpuStart, mBoard ? mBoard->effectMgr->Count() : 0,
                          hashFrames ? BackBufferHash() : 0});
    }

    uint32_t BackBufferHash() {
        DDImage* back = mDisplay ? mDisplay->GetBackBufferImage() : nullptr;
        const Platform::Surface* surface = back ? back->GetSurface() : nullptr;
        if (!surface) return 0;
        // The pixels' colours: the unused byte of a 32-bit pixel shows nothing and is left out.
        const Platform::PixelFormat format = surface->Format();
        const uint32_t shown = format.redMask | format.greenMask | format.blueMask;
        const int bytes = format.bits / 8;
        uint32_t hash = 2166136261u;
        for (int32_t y = 0; y < surface->Height(); ++y) {
            const uint8_t* row = surface->Bits() + size_t(y) * size_t(surface->Pitch());
            for (int32_t x = 0; x < surface->Width(); ++x) {
                const uint32_t pixel = Platform::Surface::ReadPixel(row, x, format.bits) & shown;
                for (int i = 0; i < bytes; ++i) hash = (hash ^ ((pixel >> (8 * i)) & 0xFF)) * 16777619u;
            }
        }
        return hash;
    }

    bool PlayShown() const {
        return mLoadingScreen && mLoadingScreen->mPlayButton && mLoadingScreen->mPlayButton->mVisible &&
               !mLoadingScreen->mPlayButton->mDisabled;
    }

    // The player's click on Play, in its middle.
    void ClickPlay() {
        const Point at = mLoadingScreen->mPlayButton->AbsolutePosition();
        const int x = at.mX + mLoadingScreen->mPlayButton->mWidth / 2, y = at.mY + mLoadingScreen->mPlayButton->mHeight / 2;
        mWidgetManager->OnMouseMove(x, y);
        mWidgetManager->OnMouseDown(x, y, 1);
        mWidgetManager->OnMouseUp(x, y, 1);
    }

    std::vector<Frame> frames;
    const bool hashFrames = std::getenv("ZUBO_FRAME_HASH") != nullptr;
};

// How the frames were made and shown, for the rows.
std::string gHow = "update and paint, software, headless";

double Percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return 0;
    return values[std::min(values.size() - 1, size_t(std::ceil(p * double(values.size()))) - 1)];
}

bool PlayOnce(int stage, int level, uint32_t seed, std::vector<Frame>& out) {
    FrameApp app;
    app.Init();
    if (app.mShutdownRequested) return false;
    if (const char* scaling = std::getenv("ZUBO_FRAME_SCALING")) app.SetSmoothScaling(std::string(scaling) == "smooth");
    if (std::getenv("ZUBO_FRAME_ON_X") && app.mDisplay) {
        const Rect shown = app.mDisplay->GetWindowPresentationRect();
        gHow = "update, paint and present, software, in a window of " + std::to_string(shown.mWidth) + " x " +
               std::to_string(shown.mHeight) + (app.ShowsSmoothScaling() ? ", smooth" : ", sharp") + ", on an X server";
    }
    // The random stream (which the game seeds from the clock) from a given seed: every run of a round
    // plays and draws the same.
    SeedRandom(seed);
    app.LoadingThreadBody();
    app.mLoadingFinished = true;
    app.TryUpdate();
    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Frames");
    // The loading screen until it offers Play, which the player takes; from the main menu, as a
    // player comes to a level.
    for (int i = 0; i < 3000 && !app.PlayShown(); ++i) app.Step("loading screen");
    if (!app.PlayShown()) return false;
    app.ClickPlay();
    for (int i = 0; i < 150; ++i) app.Step("main menu");
    app.mGameMode = 2;
    app.SetCurrentLevel(stage, level);

    const auto loadStart = std::chrono::steady_clock::now();
    app.ShowBoard(true);
    const double loadMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loadStart).count();
    app.frames.push_back({"level load (not a frame)", loadMs, loadMs, 0, loadMs, loadMs, 0, 0});
    Board* board = app.mBoard;
    if (!board) return false;
    LogicMgr& rules = *board->logicMgr;

    // The intro, then the character dialog (taken once it has settled), up to the first aim.
    for (int i = 0; i < 3; ++i) app.Step("first frames");
    for (int i = 0; i < 6000; ++i) {
        if (rules.state == LogicMgr::kStateAiming && rules.fireLock == 0 && app.GetDialogCount() == 0) break;
        auto* dialog = dynamic_cast<GlintDialog*>(app.GetDialog(GlintmoorApp::kCharacterDialogId));
        if (dialog && !dialog->IsSliding()) {
            for (int k = 0; k < 50; ++k) app.Step("character dialog");
            dialog->OnButtonRelease(Dialog::kYesButton);
        }
        app.Step(rules.state == LogicMgr::kStateIntro ? "intro" : dialog ? "character dialog" : "to aim");
    }
    // One orange peg left: aim at it and fire. Where something stands in the way of a straight
    // aim, the next shots aim a little to either side of it, until one takes it (or the balls run
    // out, which ends the level too).
    board->debugMgr->SetLimitDigit(1);
    if (rules.orangePegs.empty()) return false;
    int shots = 0;
    bool shotLeftAim = false;  // the last shot has left the launcher
    const auto fire = [&] {
        const PointF centre = rules.orangePegs.begin()->Get()->Centre();
        const int side = (shots + 1) / 2 * (shots % 2 ? 6 : -6);  // 0, 6, -6, 12, -12, ...
        const int mx = board->field.mX + int(centre.mX) + side, my = board->field.mY + int(centre.mY);
        app.mWidgetManager->OnMouseMove(mx, my);
        for (int i = 0; i < 200; ++i) app.Step("aiming");
        app.mWidgetManager->OnMouseDown(mx, my, 1);
        app.mWidgetManager->OnMouseUp(mx, my, 1);
        ++shots;
        shotLeftAim = false;
    };
    fire();
    bool levelOver = false;
    int after = 0;
    for (int i = 0; i < 30000 && after < 400; ++i) {
        const char* phase = rules.fever ? "fever" : "shot";
        if (rules.state == LogicMgr::kStateLevelOver || app.GetDialogCount() > 0) levelOver = true;
        if (levelOver) {
            phase = "level over";
            ++after;
        } else if (rules.state != LogicMgr::kStateAiming) {
            shotLeftAim = true;
        } else if (shotLeftAim && rules.fireLock == 0 && !rules.orangePegs.empty() && shots < 20) {
            fire();
        }
        app.Step(phase);
    }
    // Back to the main menu, as from the end-of-level dialog's button.
    app.ShowMainMenu();
    for (int i = 0; i < 150; ++i) app.Step("main menu again");
    out.insert(out.end(), app.frames.begin(), app.frames.end());
    return levelOver;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const bool onX = std::getenv("ZUBO_FRAME_ON_X") != nullptr;
    setenv("SDL_VIDEODRIVER", onX ? "x11" : "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int stage = argc > 2 ? std::atoi(argv[1]) : 0, level = argc > 2 ? std::atoi(argv[2]) : 0;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : argc == 2 ? std::atoi(argv[1]) : 3;
    const fs::path scratch = fs::temp_directory_path() / ("zubo_frames_" + std::to_string(::getpid()));
    fs::create_directories(scratch / "user");
    fs::create_directories(scratch / "config");
    setenv("ZUBO_CONFIG_DIR", (scratch / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
    Platform::CommandLine::Set(std::vector<std::string>{"zubo"});
    Platform::Paths::SetUserDir(scratch / "user");

    std::vector<Frame> frames;
    for (int round = 0; round < rounds; ++round)
        if (!PlayOnce(stage, level, uint32_t(round + 1), frames))
            std::printf("round %d: the level did not come to its end\n", round);
    fs::remove_all(scratch);

    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> byPhase, cpuByPhase;
    std::map<std::string, double> mostUpdateCpu;
    std::map<std::string, int> mostEffects;
    for (const Frame& f : frames) {
        if (!byPhase.count(f.phase)) order.push_back(f.phase);
        byPhase[f.phase].push_back(f.ms);
        cpuByPhase[f.phase].push_back(f.cpuMs);
        mostUpdateCpu[f.phase] = std::max(mostUpdateCpu[f.phase], f.updateCpuMs);
        mostEffects[f.phase] = std::max(mostEffects[f.phase], f.effects);
    }
    std::printf("%-26s %7s %8s %8s %8s %8s %8s %8s\n", "phase", "frames", "p95 ms", "max ms", "p99 cpu",
                "max cpu", "max upd", "effects");
    for (const std::string& phase : order) {
        const auto& v = byPhase[phase];
        const auto& cpu = cpuByPhase[phase];
        std::printf("%-26s %7zu %8.2f %8.2f %8.2f %8.2f %8.2f %8d\n", phase.c_str(), v.size(),
                    Percentile(v, 0.95), *std::max_element(v.begin(), v.end()), Percentile(cpu, 0.99),
                    *std::max_element(cpu.begin(), cpu.end()), mostUpdateCpu[phase], mostEffects[phase]);
    }
    // The row of docs/benchmarks.md: the frames of play (the level's load is not one).
    double largest = 0, largestCpu = 0;
    int over = 0;
    for (const Frame& f : frames) {
        if (f.phase.find("not a frame") != std::string::npos || f.phase == "loading screen" ||
            f.phase.rfind("main menu", 0) == 0)
            continue;
        largest = std::max(largest, f.ms);
        largestCpu = std::max(largestCpu, f.cpuMs);
        over += f.ms > 8 ? 1 : 0;
    }
    std::string load;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        char text[32] = "";
        if (std::fscanf(file, "%31s", text) == 1) load = text;
        std::fclose(file);
    }
    const auto& fever = cpuByPhase["fever"];
    std::printf("| every frame of a level played from its first frame through the fever to the end-of-level "
                "dialog (%s) | `build/frame_times %d %d %d` | the 10 ms of an "
                "update | largest %.1f ms, of the game's own work %.1f ms; the fever's with up to %d effects: "
                "99th percentile %.1f ms of its own work, largest %.1f; %d frames over 8 ms (%d rounds, load %s) | "
                "no frame over 8 ms |\n",
                gHow.c_str(), stage, level, rounds, largest, largestCpu, mostEffects["fever"], fever.empty() ? 0 : Percentile(fever, 0.99),
                fever.empty() ? 0 : *std::max_element(fever.begin(), fever.end()), over, rounds, load.c_str());
    // The row of the main menu: its first frame each time it is shown (after Play, and back from the
    // level), and the largest of its other frames.
    double firstCpu = 0, firstWall = 0, restCpu = 0;
    int shown = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i].phase.rfind("main menu", 0) != 0) continue;
        if (i == 0 || frames[i - 1].phase != frames[i].phase) {
            ++shown;
            firstCpu = std::max(firstCpu, frames[i].cpuMs);
            firstWall = std::max(firstWall, frames[i].ms);
        } else {
            restCpu = std::max(restCpu, frames[i].cpuMs);
        }
    }
    std::printf("| the main menu's first frame, each time it is shown (after the loading screen's Play, and back from "
                "the level; %s) | `build/frame_times %d %d %d` | the 10 ms of an "
                "update | largest %.1f ms of the game's own work, %.1f ms in wall time (%d showings); its other frames "
                "at most %.1f ms of its own work (load %s) | at most 8 ms of its own work |\n",
                gHow.c_str(), stage, level, rounds, firstCpu, firstWall, shown, restCpu, load.c_str());
    const bool all = std::getenv("ZUBO_FRAME_LIST") != nullptr;
    for (size_t i = 0; i < frames.size(); ++i)
        if (all || (frames[i].ms > 8 && frames[i].phase.find("not a frame") == std::string::npos))
            std::printf(
                "frame %zu (%s): %.2f ms (update %.2f, cpu %.2f, update's cpu %.2f), %d effects, at %.6f s, "
                "hash %08x\n",
                i, frames[i].phase.c_str(), frames[i].ms, frames[i].updateMs, frames[i].cpuMs,
                frames[i].updateCpuMs, frames[i].effects, frames[i].startS, frames[i].hash);
    return 0;
}
