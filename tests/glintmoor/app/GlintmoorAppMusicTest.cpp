// The game's music as it leaves the program: the application on the built content, its music
// interface on an offline audio engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelPlay.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "support/TempDir.h"
#include "tovi/widgets/WidgetTestSupport.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/sdl/Audio.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/SoundManager.h"

using namespace Tovi;

namespace {

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;
// A song heard at the program's starting master gain: an output well over silence (RMS).
const double kHeard = 300.0 * SoundManager::kStartingWaveOutVolume;

class MusicApp : public GlintmoorApp {
public:
    MusicApp() { mRegistryKey = "Test\\Music"; }
    ~MusicApp() override {
        CloseAllScreens(true);
        mCurrentPlayer = nullptr;
        for (int i = 0; i < 10; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
        Shutdown();
    }
    // What the loading thread loads, loaded here; a player of the test's own.
    void FinishLoading() {
        LoadingThreadBody();
        mLoadingFinished = true;
        mCurrentPlayer = mProfileMgr.CreateProfile("Wren");
    }
};

// The application on the built content with its music on an offline audio engine; the master gain is
// what the application starts with, and full again after the test.
class MusicScope {
public:
    MusicScope() {
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        Platform::CommandLine::Set(std::vector<std::string>{"zubo"});
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(kContent);
        Platform::Audio::SetOfflineMode(true);
        Platform::Audio::SetMasterVolume(65535);
    }
    ~MusicScope() {
        Platform::Audio::SetMasterVolume(65535);
        Platform::Audio::SetOfflineMode(false);
        Platform::CommandLine::Set(std::vector<std::string>{});
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
    }
    ZuboTest::TempDir config, user;
};

std::vector<int16_t> Render(size_t frames) {
    std::vector<int16_t> out(2 * frames);
    if (auto engine = Platform::Audio::Current()) engine->Render(out.data(), frames);
    return out;
}

double Rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = 2 * from; i < 2 * to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(2 * (to - from)));
}

int LargestStep(const std::vector<int16_t>& s, size_t from, size_t to) {
    int step = 0;
    for (size_t i = 2 * from + 2; i < 2 * to; ++i) step = std::max(step, std::abs(s[i] - s[i - 2]));
    return step;
}

// The fever switches from the level's song to the fever theme (the application's PlayMusic, as the
// rules call it): the level's song fades out under the theme's start instead of stopping mid-note.
TEST(GlintmoorAppMusic, TheFeverThemeTakesOverWithoutCuttingTheLevelSong) {
    MusicScope scope;
    {
        MusicApp app;
        app.Init();
        ASSERT_NE(Platform::Audio::Current(), nullptr);
        app.SetMusicVolume(1.0);
        app.PlayMusic(6, true);  // a level's song
        const size_t before = 44100;
        auto out = Render(before);
        app.PlayMusic(0, false);  // the fever
        const auto after = Render(44100 / 4);
        out.insert(out.end(), after.begin(), after.end());

        const double playing = Rms(out, before - 4410, before);
        ASSERT_GT(playing, kHeard) << "the level's song is not heard";
        // The theme begins with a breath of silence (50 ms). Over it the level's song still sounds
        // at first, and the output moves no more from frame to frame than the song did.
        EXPECT_GT(Rms(out, before, before + 882), 0.3 * playing);
        EXPECT_LE(LargestStep(out, before - 1, before + 2000), LargestStep(out, before - 22050, before));
    }
}

// A level started as the level picker starts it (quick play, the board shown with its level) plays
// the level's song once the level has loaded, and still after the first shot.
TEST(GlintmoorAppMusic, ALevelPlaysItsSongFromItsStartAndAfterItsFirstShot) {
    MusicScope scope;
    GetPlayFieldState().Reset();
    {
        ZuboTest::ScopedTestFonts fonts;
        MusicApp app;
        app.Init();
        ASSERT_NE(Platform::Audio::Current(), nullptr);
        app.SetMusicVolume(1.0);
        app.FinishLoading();
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        app.mGameMode = 2;
        app.SetCurrentLevel(0, 0);
        app.ShowBoard(true);
        ASSERT_NE(app.mBoard, nullptr);
        ASSERT_FALSE(app.mBoard->levelPath.empty());
        const int song = Board::songCounter % 7 + 4;
        ASSERT_TRUE(
            ZuboTest::RunUntil(app, [&] { return app.mBoard->logicMgr->state == LogicMgr::kStateAiming; }));
        EXPECT_TRUE(app.mMusicInterface->IsSongPlaying(song));
        for (int other = 0; other <= 10; ++other) {
            if (other != song) {
                EXPECT_FALSE(app.mMusicInterface->IsSongPlaying(other)) << other;
            }
        }
        // The song's first two seconds (the output runs only as the test renders it).
        const auto loaded = Render(2 * 44100);
        EXPECT_GT(Rms(loaded, 44100, 2 * 44100), kHeard) << "no song under the level";

        ASSERT_TRUE(ZuboTest::FireAtAnOrangePeg(app));
        EXPECT_TRUE(app.mMusicInterface->IsSongPlaying(song));
        const auto shot = Render(2 * 44100);
        EXPECT_GT(Rms(shot, 44100, 2 * 44100), kHeard) << "the song stopped with the shot";
    }
    GetPlayFieldState().Reset();
}

}  // namespace
