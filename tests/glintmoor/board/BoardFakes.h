#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/QuietBoardHost.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/widgets/SoundInstance.h"
#include "tovi/widgets/SoundManager.h"

namespace ZuboTest {

// A sound player that logs every instance it hands out and what was done to it.
class FakeSounds : public Tovi::SoundManager {
public:
    struct Played {
        int id;
        double pitch = 0;
        int pan = 0;
        double volume = -1;
        bool looping = true;
        bool autoRelease = false;
    };
    class Instance : public Tovi::SoundInstance {
    public:
        Instance(FakeSounds& owner, int id) : owner(owner), index(owner.played.size()) {
            owner.played.push_back({id});
        }
        void Dispose() override {}
        void SetBaseVolume(double) override {}
        void SetBasePan(int) override {}
        void ShiftPitch(double steps) override { owner.played[index].pitch = steps; }
        void SetVolume(double volume) override { owner.played[index].volume = volume; }
        void SetPan(int pan) override { owner.played[index].pan = pan; }
        bool Play(bool looping, bool autoRelease) override {
            owner.played[index].looping = looping;
            owner.played[index].autoRelease = autoRelease;
            return true;
        }
        void Stop() override {}
        bool IsPlaying() override { return false; }
        bool IsDisposed() override { return false; }
        double Volume() override { return 1; }

    private:
        FakeSounds& owner;
        size_t index;
    };

    bool IsReady() override { return true; }
    int LoadSoundFile(const std::string&) override { return -1; }
    bool LoadSoundInto(int, const std::string&) override { return false; }
    void FreeSound(int) override {}
    void SetOverallVolume(double) override {}
    bool SetSoundBaseVolume(int, double) override { return false; }
    bool SetSoundBasePan(int, int) override { return false; }
    // Ids of 100 and above name no sound.
    Tovi::SoundInstance* NewInstance(int id) override {
        if (id >= 100) return nullptr;
        instances.push_back(std::make_unique<Instance>(*this, id));
        return instances.back().get();
    }
    void FreeAllSounds() override {}
    void FreeAllChannels() override {}
    double WaveOutVolume() override { return 1; }
    void SetWaveOutVolume(double) override {}
    void Flush() override {}
    void SetWindow(uint32_t, bool) override {}
    void StopAll() override {}
    int UnusedSoundId() override { return 0; }
    int LoadedSoundCount() override { return 0; }

    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& p : played) ids.push_back(p.id);
        return ids;
    }

    std::vector<Played> played;
    std::vector<std::unique_ptr<Instance>> instances;
};

// The application as a board sees it: an update counter, the sounds and the input state, all set
// by the test.
class FakeBoardHost : public Tovi::QuietBoardHost {
public:
    int UpdateCount() override { return updates; }
    Tovi::SoundManager* Sounds() override { return &sounds; }
    int DialogCount() override { return dialogs; }
    bool DeveloperKeysOn() override { return developerKeys; }
    bool KeyHeld(int key) override { return key >= 0 && key < 256 && keys[key]; }
    bool LeftButtonHeld() override { return left; }
    bool RightButtonHeld() override { return right; }
    Tovi::Point MousePosition() override { return mouse; }
    Progress PlayerProgress() override { return progress; }
    bool IsDialogShown(int id) override { return id == shownDialog; }
    void KillDialog(int id) override { killed.push_back(id); }
    void KeyToHoldingDialog(char) override {}
    void PauseMusic(bool paused) override { musicPauses.push_back(paused); }
    // The songs playing, as the application's music interface would have them.
    void PlayMusic(int track, bool) override { songs = {track}; }
    void HaltMusic() override { songs.clear(); }
    void HaltSong(int track) override { songs.erase(track); }
    void HideCursor() override { ++cursorHides; }
    bool MouseInsideWindow() override { return mouseInside; }
    bool AutoplayLeavesDialogs() override { return autoplayLeavesDialogs; }
    std::string ChooseLevelFile() override { return chosenLevel; }

    int updates = 1;
    int dialogs = 0;
    bool developerKeys = false;
    bool keys[256] = {};
    bool left = false, right = false;
    Tovi::Point mouse{400, 300};
    Progress progress;
    int shownDialog = -1;
    std::vector<int> killed;
    std::vector<bool> musicPauses;
    std::set<int> songs;
    int cursorHides = 0;
    bool mouseInside = false;
    bool autoplayLeavesDialogs = false;
    // The answer to "Load Level".
    std::string chosenLevel;
    FakeSounds sounds;
};

// A round peg of radius 10 at (x, y) of a type, not yet on any board.
inline Tovi::Ball* NewPeg(float x, float y, int type) {
    auto* peg = new Tovi::Ball(1);
    peg->SetRadius(10);
    peg->PlaceAt(x, y);
    peg->SetHasPegInfo(true);
    peg->SetPegType(type);
    return peg;
}

// A peg of a type at (x, y) on the board and in its rules' peg sets.
inline Tovi::PhysObj* PlacePeg(Tovi::Board& board, float x, float y, int type) {
    Tovi::Ball* peg = NewPeg(x, y, type);
    board.AddObject(peg);
    board.logicMgr->AddPeg(peg);
    return peg;
}

// A board on the fake host; the program-wide play-field state is reset before the board is made
// and after it goes.
class BoardTestBase : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }

    FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
};

// A board of the host's kind with one ball in play (at 300, 300) and 5 balls left; pegs added
// through AddPeg join the rules' sets.
template <class Host = FakeBoardHost>
class BallInPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
        rules = board->logicMgr;
        rules->balls[0] = 5;
        ball = new Tovi::Ball(0);
        ball->PlaceAt(300, 300);
        board->AddObject(ball);
        rules->SetState(Tovi::LogicMgr::kStateBallInPlay);
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    Tovi::PhysObj* AddPeg(int type, float x = 100, float y = 100) { return PlacePeg(*board, x, y, type); }

    Host host;
    std::unique_ptr<Tovi::Board> board;
    Tovi::LogicMgr* rules = nullptr;
    Tovi::Ball* ball = nullptr;
};

}  // namespace ZuboTest
