#include "glintmoor/board/DebugMgr.h"

namespace Tovi {

DebugMgr::DebugMgr(Board* owner) : board(owner) {}

DebugMgr::~DebugMgr() = default;

void DebugMgr::Update() {}

bool DebugMgr::MouseDown(int, int, int) {
    return false;
}

bool DebugMgr::MouseUp(int, int, int) {
    return false;
}

void DebugMgr::MouseEnter() {}

void DebugMgr::MouseLeave() {}

bool DebugMgr::KeyDown(int) {
    return false;
}

bool DebugMgr::KeyChar(char) {
    return false;
}

}  // namespace Tovi
