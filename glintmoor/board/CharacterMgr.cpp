#include "glintmoor/board/CharacterMgr.h"

namespace Tovi {

CharacterMgr::CharacterMgr() = default;

CharacterMgr::~CharacterMgr() = default;

void CharacterMgr::PauseStep() {}

void CharacterMgr::Update(Board*) {}

void CharacterMgr::AnimationTick() {}

void CharacterMgr::PartialStep() {}

void CharacterMgr::DrawField(Graphics&, Graphics&, Board*) {}

void CharacterMgr::DrawBoard(Graphics&) {}

void CharacterMgr::DrawTop(Graphics&, Graphics&, Board*) {}

void CharacterMgr::SetPowerGlow(bool) {}

void CharacterMgr::SelectCharacter(int) {}

std::string CharacterMgr::GetName(int) {
    return {};
}

void CharacterMgr::BuildShooterImage(int) {}

}  // namespace Tovi
