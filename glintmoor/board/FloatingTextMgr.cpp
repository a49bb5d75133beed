#include "glintmoor/board/FloatingTextMgr.h"

namespace Tovi {

FloatingTextMgr::FloatingTextMgr() = default;

FloatingTextMgr::~FloatingTextMgr() = default;

void FloatingTextMgr::Update() {}

void FloatingTextMgr::Draw(Graphics&, int) {}

int FloatingTextMgr::AddText(const std::string&, float, float, const std::string&) {
    return ++lastId;
}

void FloatingTextMgr::Remove(int) {}

void FloatingTextMgr::Reset() {}

}  // namespace Tovi
