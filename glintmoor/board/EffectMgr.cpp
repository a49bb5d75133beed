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

void EffectMgr::AddBannerPair(float, float) {}

void EffectMgr::AddExtremeFeverLetters(float, float, int) {}

}  // namespace Tovi
