#pragma once

#include <list>

#include "glintmoor/board/Effect.h"

namespace Tovi {

class Graphics;
class SyncStream;

// The effects of the board (sparkles, trails, banners) in five draw layers, -1 to 3, each a list in
// the order the effects were added. A layer out of range is clamped when an effect is added or
// moved; drawing a layer out of range draws nothing.
class EffectMgr {
public:
    using EffectList = std::list<Effect>;

    EffectMgr();
    virtual ~EffectMgr();

    // Appends a new effect of a kind at (x, y) on the (clamped) layer, lasting 100 steps; the
    // caller may change the record further.
    Effect* AddEffect(int kind, float x, float y, int layer);
    // A new effect moving by (vx, vy) per step, on layer 0 unless another is given.
    Effect* AddEffect(int kind, float x, float y, float vx, float vy, float gravity, int duration,
                      int layer = 0);
    // The effect on another layer: the same record when the layer is its own, else a copy
    // appended there (the old record is erased).
    Effect* MoveToLayer(Effect* effect, int layer);
    // The first effect of the kind, started or not, from layer -1 up; null when there is none.
    Effect* FindEffect(int kind);
    // Erases every effect of the kind; how many went.
    int RemoveKind(int kind);
    // Sets the duration of every running effect of the kind to its age plus extra.
    void EndKindAfter(int kind, int extra);

    // One whole logic step.
    void Update(bool slowMotion);
    // Every step in slow motion: the fraction of a step the board runs at, 0..1.
    void UpdateFraction(float fraction);
    void Draw(Graphics& g, int layer);
    void Clear();
    void Reset() { Clear(); }
    // The five lists in the board state; states older than the five lists drop their effects.
    void Sync(SyncStream& stream);

    // The starters of the kinds.
    Effect* AddRibbon(float x, float y, int delay);
    Effect* AddMasterBadge(float x, float y, int delay);
    Effect* AddCoinFlip(float x, float y, bool side);
    Effect* AddBubble(float x, float y);
    void AddSpaceBlast(float x, float y, int delay);
    Effect* AddFeverRay(float x, float y);
    // Rays and stars by size 0 to 2 (a larger size is 2).
    void AddFeverBurst(float x, float y, int size);
    Effect* AddPyramidRay(float x, float y);
    Effect* AddCatcherGlow(int delay);
    // A negative word is chosen at random.
    void AddGuidePeek(bool right, int word, int delay);
    Effect* AddFeverBanner(float x, float y, bool thirdWord);
    void AddBannerPair(float x, float y);
    void AddExtremeFeverLetters(float x, float y, int delay);
    Effect* AddFeverRainbow();

    // Every list of a layer, -1 to 3.
    EffectList& Layer(int layer) { return lists[ClampLayer(layer) + 1]; }
    int Count() const;
    static int ClampLayer(int layer);

private:
    EffectList lists[5];
};

}  // namespace Tovi
