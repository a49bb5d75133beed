#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovi/core/CountedRef.h"

namespace Tovi {

class Font;
class Graphics;
class MemoryImage;
class PhysObj;
class SyncStream;

// One message over the play field: a block of lines in one font that can move (by a velocity or
// along keyed positions), scale along keyed values, spin, blink, fade in and out, sit on a dark
// backing box and carry a pointer picture. Unscaled and upright it is written directly; scaled or
// turned it is rendered once into an image of its own, which is then drawn transformed.
class FloatingText {
public:
    struct ScaleKey {
        float scale = 0;
        int32_t step = 0;
    };
    struct MoveKey {
        float x = 0, y = 0;
        int32_t step = 0;
    };

    FloatingText();
    FloatingText(const FloatingText&) = delete;
    FloatingText& operator=(const FloatingText&) = delete;
    virtual ~FloatingText();

    // The lines (split at '\n') and their measures in the text's font.
    void SetText(const std::string& text);
    // The text moves with object from now on (none: it stops following).
    void SetFollowTarget(PhysObj* object);
    void AddScaleKey(float toScale, int32_t step);
    void AddMoveKey(float toX, float toY, int32_t steps);
    // Stands still for steps.
    void AddPause(int32_t steps);
    // One logic step; false when the text's lifetime is over.
    bool Update();
    void Draw(Graphics& g);
    // The text's block of the board state (with the stream's version).
    void Sync(SyncStream& stream);

    MemoryImage* image = nullptr;
    std::vector<std::string> lines;
    std::vector<int32_t> lineWidths;
    std::vector<ScaleKey> scaleKeys;
    std::vector<MoveKey> moveKeys;
    int32_t height = 0;
    int32_t width = 0;
    // 0 each line centred on x, 1 lines end at x, -1 lines start at x.
    int32_t hAlign = 0;
    // 0 the block centred on y, -1 its top at y.
    int32_t vAlign = 0;
    int32_t id = 0;
    int32_t font = 0;
    int32_t colour = 0;
    int32_t shadowColour = 0;
    // 0: unlimited.
    int32_t lifetime = 0;
    // Negative: a start delay (invisible and still).
    int32_t age = 0;
    int32_t blinkSteps = 0;
    int32_t fadeIn = 0;
    int32_t fadeOut = 0;
    // -1 under the objects, 0 between objects and balls, 1 over the balls, 2 and 3 in the overlay.
    int32_t layer = 0;
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float scale = 1.0f;
    float angle = 0;
    float spinSpeed = 0;
    bool backing = false;
    bool colourCodes = false;
    int32_t spinSteps = 0;
    // 0 none, 1 arrow above, 2 arrow below, 3 pointing hand.
    int32_t pointer = 0;
    CountedRef<PhysObj> followTarget;
    float followX = 0, followY = 0;

private:
    Font* TextFont() const;
    int32_t Alpha() const;
    void DrawLines(Graphics& g, int32_t alpha);
    void DrawImage(Graphics& g, int32_t alpha);
    void RenderToImage(int32_t alpha);
    // The widths of the lines, the widest and the block's height in textFont (zero without one).
    void Measure(Font* textFont);
    // Back to a fresh text (the image freed, the follow target released).
    void Clear();
};

}  // namespace Tovi
