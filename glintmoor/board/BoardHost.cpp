#include "glintmoor/board/BoardHost.h"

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

int BoardHost::FlipperHintCount() {
    return 0;
}

void BoardHost::CountFlipperHint() {}

void BoardHost::ClearUpdateBacklog() {}

bool BoardHost::ShowSlotMachine(Board*, Ball*, PhysObj*) {
    return false;
}

}  // namespace Tovi
