#pragma once

#include <cstdint>
#include <memory>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"
#include "tovi/graphics/Rect.h"

namespace Tovi {

class Graphics;
class Image;
class MemoryImage;
class SyncStream;

// One short-lived picture on the play field (a sparkle, a streak, a badge, a fever star, a banner
// ...), identified by its kind, 1 to 28. Positions are play-field coordinates; ages and durations
// count logic steps. A negative age holds the effect back: it is neither moved nor drawn.
class Effect {
public:
    static constexpr int kMinLayer = -1;
    static constexpr int kMaxLayer = 3;
    static constexpr int kKinds = 28;

    Effect();
    // Copies every field and takes a count on both objects; the copy has no cached images.
    Effect(const Effect& other);
    Effect& operator=(const Effect&) = delete;
    virtual ~Effect();

    // Deletes the cached images and zeroes every field; the object references stay.
    void Reset();
    // One logic step; false when the effect is finished.
    bool Update(bool slowMotion);
    // A fraction of a step while the board runs in slow motion; false when finished.
    bool UpdateFraction(float fraction);
    void Draw(Graphics& g);
    // Reads or writes the record in the board state; an impossible kind or layer is rejected.
    void Sync(SyncStream& stream);

    // The fire-filled copy of a text image (or of one cell of it) through its mask: the texture
    // scrolls up at rateA and rateB pixels per step in two layers, the second added on top.
    void ComposeTexturedText(std::unique_ptr<MemoryImage>& cache, Image* text, Image* mask, const Rect& cell,
                             Image* texture, float rateA, float rateB, bool layers, int secondOffset,
                             bool followX);
    // The pixels of rect of source (palette images as colour pixels) into destination at 0, 0.
    static void CopyImagePixels(Image* source, const Rect& rect, MemoryImage& destination);
    // Where the mask (read from maskX, maskY) has alpha, the image pixel becomes the texture pixel;
    // the texture is tiled from (phaseX, phaseY).
    static void CopyTextureThroughMask(MemoryImage& image, MemoryImage& mask, int maskX, int maskY,
                                       MemoryImage& texture, int phaseX, int phaseY);
    // Where the mask has alpha, the texture is added to red, green and blue (saturating at 255); the
    // image's alpha is kept.
    static void AddTextureThroughMask(MemoryImage& image, MemoryImage& mask, int maskX, int maskY,
                                      MemoryImage& texture, int phaseX, int phaseY);

    int32_t layer = 0;
    int32_t kind = 0;
    int32_t age = 0;
    int32_t duration = 0;
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float gravity = 0;
    float fParamA = 0, fParamB = 0;
    int32_t iParamA = 0, iParamB = 0, iParamC = 0;
    // A bubble's sideways offset this step, 0 or 1 (not part of the board's state).
    int32_t jitter = 0;
    bool realtime = false;
    std::unique_ptr<MemoryImage> cacheImageA, cacheImageB;
    CountedRef<PhysObj> target, target2;

private:
    void CopyFields(const Effect& other);
    bool Step(bool slowMotion);
    void FadeBehindBalls(int fromAge, int drop, int floor, int rise);
    bool BallBehind(const Rect* areas, int count) const;

    void DrawBlastRing(Graphics& g);
    void DrawSparkle(Graphics& g);
    void DrawFlame(Graphics& g);
    void DrawStreak(Graphics& g);
    void DrawBadge(Graphics& g);
    void DrawCoinFlip(Graphics& g);
    void DrawBubble(Graphics& g);
    void DrawBlast(Graphics& g);
    void DrawFeverRay(Graphics& g);
    void DrawFeverStar(Graphics& g);
    void DrawFeverSpark(Graphics& g);
    void DrawFeverTrail(Graphics& g);
    void DrawObjectGlide(Graphics& g);
    void DrawPyramidRay(Graphics& g);
    void DrawRainbow(Graphics& g);
    void DrawBanner(Graphics& g);
    void DrawTexturedWord(Graphics& g);
    void DrawTexturedLetter(Graphics& g);
    void DrawCatcherGlow(Graphics& g);
    void DrawFallingHat(Graphics& g);
    void DrawGuidePeek(Graphics& g);
    void DrawTeleport(Graphics& g);
    int SlideX() const;
};

}  // namespace Tovi
