#pragma once
// The application as a board sees it when nothing else is on the screen: no sound, no dialogs, no
// profile, no tables, no input, no window, no music and no screens to lead to. Every hook is
// answered here, explicitly; whatever drives a board on its own (the level builder's shot audit,
// tests, benchmarks and fuzz targets) starts from it and answers what it drives.
#include <string>

#include "glintmoor/board/BoardHost.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/StageMgr.h"

namespace Tovi {

class QuietBoardHost : public BoardHost {
public:
    int UpdateCount() override { return 0; }
    SoundManager* Sounds() override { return nullptr; }
    int DialogCount() override { return 0; }
    bool DeveloperKeysOn() override { return false; }
    bool IsScreenSaverRun() override { return false; }
    bool KeyHeld(int) override { return false; }
    bool LeftButtonHeld() override { return false; }
    bool RightButtonHeld() override { return false; }
    Point MousePosition() override { return {}; }
    Board* CurrentBoard() override { return nullptr; }
    int CurrentStage() override { return 0; }
    CharacterMgr* Characters() override { return nullptr; }
    // Without buttons the board runs without its two buttons.
    Widget* CreateImageButton(int, ButtonListener*, const std::string&, bool) override {
        return nullptr;
    }
    void ShowOptionsDialog() override {}
    void ShowCharacterDialog(int, bool) override {}
    D3DInterface* Device3D() override { return nullptr; }
    int GameMode() override { return 0; }
    void SetGameMode(int) override {}
    LevelInfo* CurrentLevelInfo() override { return nullptr; }
    int CurrentChallengeId() override { return 0; }
    TrophyMgr* Trophies() override { return nullptr; }
    int ScreenSaverStage() override { return 0; }
    int ScreenSaverLevel() override { return 0; }
    bool PeriodicDimOn() override { return false; }
    void HaltMusic() override {}
    void HaltSong(int) override {}
    void ShowLoadError(const std::string&) override {}
    void ShowTrophyScreen() override {}
    PlayStats* Statistics(bool) override { return nullptr; }
    void SetCurrentLevel(int, int) override {}
    void LeaveToMainMenu() override {}
    void LeaveToStoryScreen() override {}
    void ConfirmChallengeRestart(int) override {}
    void OpenNameEntry(const std::string&) override {}
    void OpenStageDialog(int, bool) override {}
    void PlaySoundNamed(const std::string&) override {}
    bool WindowActive() override { return true; }
    Progress PlayerProgress() override { return {}; }
    bool IsDialogShown(int) override { return false; }
    void KillDialog(int) override {}
    void KeyToHoldingDialog(char) override {}
    void PauseMusic(bool) override {}
    void HideCursor() override {}
    bool MouseInsideWindow() override { return false; }
    PlayerInfo* CurrentPlayer() override { return nullptr; }
    HighScoreMgr& HighScores() override { return highScores; }
    StageMgr& Stages() override { return stages; }
    void FlashBoardButton(Widget*, int) override {}
    void PlayMusic(int, bool) override {}
    void SetCursorShape(int) override {}
    bool EnterAdventureAt(const std::string&) override { return false; }
    void StepAdventure(int, bool) override {}
    void ShowDeveloperOptions() override {}
    int FlipperHintCount() override { return 0; }
    void CountFlipperHint() override {}
    void ClearUpdateBacklog() override {}
    bool ShowSlotMachine(Board*, Ball*, PhysObj*) override { return false; }
    void ShowReplayLoadError() override {}
    void OpenReplayFileDialog(Board*, bool, int, bool) override {}
    bool ShowDuelRulesDialog(const std::string&, int, bool) override { return false; }
    // Without a skin the board's dialogs keep their plain buttons.
    DialogButton* CreateDialogButton(int, ButtonListener*, const std::string&) override {
        return nullptr;
    }
    DialogButton* CreatePurpleButton(int, ButtonListener*, const std::string&) override {
        return nullptr;
    }
    DialogButton* CreatePictureButton(int, ButtonListener*, const std::string&) override {
        return nullptr;
    }
    // Nobody to ask: no level chosen.
    std::string ChooseLevelFile() override { return std::string(); }
    void FlashDialogButton(DialogButton*, int, int, bool) override {}
    bool AutoplayLeavesDialogs() override { return false; }

    // Empty: no high-score list and no stage.
    HighScoreMgr highScores;
    StageMgr stages;
};

}  // namespace Tovi
