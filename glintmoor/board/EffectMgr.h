#pragma once

namespace Tovi {

class Graphics;

// The effects of the board (sparkles, trails, banners) in five draw layers, -1 to 3. Until the
// effects are built an added effect is not kept.
class EffectMgr {
public:
    EffectMgr();
    virtual ~EffectMgr();

    // One whole logic step.
    void Update(bool slowMotion);
    // Between whole steps in slow motion: fraction of a step, 0..1.
    void UpdateFraction(float fraction);
    void Draw(Graphics& g, int layer);
    // A new effect of a kind at (x, y) moving by (vx, vy) per step; the number of effects added.
    void AddEffect(int kind, float x, float y, float vx, float vy, float gravity, int duration);
    // Sets the duration of every running effect of the kind to its age plus extra.
    void EndKindAfter(int kind, int extra);
    void Reset();

    // The starters the powers use.
    int RemoveKind(int kind);
    void AddSpaceBlast(float x, float y, int delay);
    void AddPyramidRay(float x, float y);

    int added = 0;
};

}  // namespace Tovi
