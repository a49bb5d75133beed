#include "glintmoor/board/EffectMgr.h"

namespace Tovi {

EffectMgr::EffectMgr() = default;

EffectMgr::~EffectMgr() = default;

void EffectMgr::Update(bool) {}

void EffectMgr::UpdateFraction(float) {}

void EffectMgr::Draw(Graphics&, int) {}

void EffectMgr::AddEffect(int, float, float, float, float, float, int) {
    ++added;
}

void EffectMgr::EndKindAfter(int, int) {}

void EffectMgr::Reset() {
    added = 0;
}

int EffectMgr::RemoveKind(int) {
    return 0;
}

void EffectMgr::AddSpaceBlast(float, float, int) {}

void EffectMgr::AddPyramidRay(float, float) {}

}  // namespace Tovi
