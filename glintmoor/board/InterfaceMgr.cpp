#include "glintmoor/board/InterfaceMgr.h"

namespace Tovi {

InterfaceMgr::InterfaceMgr(Board* owner) : board(owner) {}

InterfaceMgr::~InterfaceMgr() = default;

void InterfaceMgr::Update() {}

void InterfaceMgr::Draw(Graphics&) {}

void InterfaceMgr::DrawBallPanel(Graphics&) {}

void InterfaceMgr::BeginShotPanel() {}

void InterfaceMgr::ResetShotPanel() {}

void InterfaceMgr::BlinkNewCells() {}

bool InterfaceMgr::StartLaunch() {
    return false;
}

void InterfaceMgr::DropBallsIn(int) {}

void InterfaceMgr::AddBallAtBottom(int) {}

void InterfaceMgr::SyncScores() {}

void InterfaceMgr::ShowBalls(int) {}

void InterfaceMgr::FlashFreeBallMeter() {}

void InterfaceMgr::FlashMultiplier() {}

void InterfaceMgr::SetTubeBalls(int) {}

void InterfaceMgr::ResetBallTube() {}

}  // namespace Tovi
