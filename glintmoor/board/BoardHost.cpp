#include "glintmoor/board/BoardHost.h"

#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/StageMgr.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

BoardHost::~BoardHost() = default;

int BoardHost::UpdateCount() {
    return 0;
}

SoundManager* BoardHost::Sounds() {
    return nullptr;
}

int BoardHost::DialogCount() {
    return 0;
}

bool BoardHost::DeveloperKeysOn() {
    return false;
}

bool BoardHost::IsScreenSaverRun() {
    return false;
}

bool BoardHost::KeyHeld(int) {
    return false;
}

bool BoardHost::LeftButtonHeld() {
    return false;
}

bool BoardHost::RightButtonHeld() {
    return false;
}

Point BoardHost::MousePosition() {
    return {};
}

Board* BoardHost::CurrentBoard() {
    return nullptr;
}

int BoardHost::AutoplaySeed() {
    return 0;
}

bool BoardHost::DeveloperLevelRecord(const std::string&, int&, int&) {
    return false;
}

CharacterMgr* BoardHost::Characters() {
    return nullptr;
}

Widget* BoardHost::CreateImageButton(int, ButtonListener*, const std::string&, bool) {
    return nullptr;
}

void BoardHost::ShowOptionsDialog() {}

void BoardHost::ShowCharacterDialog(int, bool) {}

int BoardHost::CurrentStage() {
    return 0;
}

D3DInterface* BoardHost::Device3D() {
    return nullptr;
}

int BoardHost::GameMode() {
    return 0;
}

void BoardHost::SetGameMode(int) {}

LevelInfo* BoardHost::CurrentLevelInfo() {
    return nullptr;
}

int BoardHost::CurrentChallengeId() {
    return 0;
}

TrophyMgr* BoardHost::Trophies() {
    return nullptr;
}

int BoardHost::ScreenSaverStage() {
    return 0;
}

int BoardHost::ScreenSaverLevel() {
    return 0;
}

bool BoardHost::PeriodicDimOn() {
    return false;
}

void BoardHost::HaltMusic() {}

void BoardHost::ShowLevelTitle(const std::string&) {}

void BoardHost::ShowLoadError(const std::string&) {}

void BoardHost::ShowTrophyScreen() {}

PlayStats* BoardHost::Statistics(bool) {
    return nullptr;
}

void BoardHost::SetCurrentLevel(int, int) {}

void BoardHost::LeaveToMainMenu() {}

void BoardHost::LeaveToStoryScreen() {}

void BoardHost::ConfirmChallengeRestart(int) {}

void BoardHost::OpenNameEntry(const std::string&) {}

void BoardHost::OpenStageDialog(int, bool) {}

void BoardHost::PlaySoundNamed(const std::string&) {}

bool BoardHost::WindowActive() {
    return true;
}

BoardHost::Progress BoardHost::PlayerProgress() {
    return {};
}

bool BoardHost::IsDialogShown(int) {
    return false;
}

void BoardHost::KillDialog(int) {}

void BoardHost::PauseMusic(bool) {}

void BoardHost::HideCursor() {}

bool BoardHost::MouseInsideWindow() {
    return false;
}

PlayerInfo* BoardHost::CurrentPlayer() {
    return nullptr;
}

HighScoreMgr& BoardHost::HighScores() {
    static HighScoreMgr none;
    return none;
}

StageMgr& BoardHost::Stages() {
    static StageMgr none;
    return none;
}

void BoardHost::PaintBoardButton(Graphics& g, Widget* button) {
    Graphics local(g);
    local.Translate(button->mX, button->mY);
    button->Paint(&local);
}

void BoardHost::FlashBoardButton(Widget*, int) {}

bool BoardHost::Accelerated3D() {
    return Device3D() != nullptr;
}

bool BoardHost::ShowDuelRulesDialog(const std::string&, int, bool) {
    return false;
}

void BoardHost::PlayMusic(int, bool) {}

void BoardHost::SetCursorShape(int) {}

bool BoardHost::EnterAdventureAt(const std::string&) {
    return false;
}

void BoardHost::StepAdventure(int, bool) {}

void BoardHost::ShowDeveloperOptions() {}

int BoardHost::FlipperHintCount() {
    return 0;
}

void BoardHost::CountFlipperHint() {}

void BoardHost::ClearUpdateBacklog() {}

bool BoardHost::ShowSlotMachine(Board*, Ball*, PhysObj*) {
    return false;
}

void BoardHost::ShowReplayLoadError() {}

void BoardHost::OpenReplayFileDialog(Board*, bool, int, bool) {}

DialogButton* BoardHost::CreateDialogButton(int, ButtonListener*, const std::string&) {
    return nullptr;
}

DialogButton* BoardHost::CreatePurpleButton(int, ButtonListener*, const std::string&) {
    return nullptr;
}

DialogButton* BoardHost::CreatePictureButton(int, ButtonListener*, const std::string&) {
    return nullptr;
}

void BoardHost::FlashDialogButton(DialogButton*, int, int, bool) {}

void BoardHost::LogForTests(const std::string&) {}

std::string BoardHost::ChooseLevelFile() {
    return std::string();
}

bool BoardHost::AutoplayLeavesDialogs() {
    return false;
}

}  // namespace Tovi
