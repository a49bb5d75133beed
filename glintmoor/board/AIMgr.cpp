#include "glintmoor/board/AIMgr.h"

namespace Tovi {

AIMgr::AIMgr(Board* owner) : board(owner) {}

AIMgr::~AIMgr() = default;

void AIMgr::Update() {}

void AIMgr::ResetSearch() {}

void AIMgr::DrawAim(Graphics&) {}

void AIMgr::FindBestShot(bool, float, int) {}

}  // namespace Tovi
