#include "glintmoor/board/DebugMgr.h"

namespace Tovi {

DebugMgr::DebugMgr(Board* owner) : board(owner) {}

DebugMgr::~DebugMgr() = default;

void DebugMgr::Update() {}

}  // namespace Tovi
