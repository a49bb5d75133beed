#pragma once

#include <string>

#include "glintmoor/playfield/PhysObj.h"

namespace Tovi {

// An area a ball falls into rather than bounces off: a box, or the ellipse inside it. It serves as
// the bucket, the bonus holes at the end of a level and, with a linked object, as a teleport. It
// flashes for a while after a ball was in it.
class Hole : public PhysObj {
public:
    Hole();
    ~Hole() override;

    int32_t TypeCode() const override;
    void Sync(SyncStream& stream) override;
    void ReleaseLinks() override;
    void DrawSelection(Graphics& g) override;
    void MoveTo(float x, float y) override;
    void MoveBy(float dx, float dy) override;
    void SetVelocity(float vx, float vy) override;
    void Update() override;
    bool UpdateIsIdle() const override;
    bool RestsAt(float x, float y, float angle) const override;
    void Draw(Graphics& g) override;
    float X() const override;
    float Y() const override;
    virtual void SetSize(int32_t w, int32_t h);

    // Whether a ball centre lies in the hole (edges included).
    bool Contains(float bx, float by) const;
    void SetFlashCountdown(int32_t n) {
        flashCountdown = n;
        Wake();
    }
    // Flashing, and in the bright half of a flash.
    bool InFlashPhase(int32_t period) const;
    // The resource name of a bonus hole's label for its score.
    static const char* BonusLabelName(int32_t score);
    // The id of a bonus hole that a level places among its pegs: it scores as any hole does and is
    // drawn as the fever holes are, under its score's label, with no fever rules of its own.
    static constexpr const char* kLevelBonusId = "bonus";
    // A fever hole or a level's bonus hole with its place (sub-id) among them: drawn under its label.
    bool IsBonusHole() const { return subId != 0 && (id == "fever" || id == kLevelBonusId); }
    // A bonus hole's halo and label stand centred over it with these tops, lifted by its place.
    float HaloTop() const;
    float LabelTop() const;

    CountedRef<PhysObj> linked;
    int32_t outDelay = 0;
    int32_t flashCountdown = 0;
    int32_t score = 0;
    float centreX = 0, centreY = 0;
    float vx = 0, vy = 0;
    int32_t width = 100, height = 20;
    bool circular = false;

protected:
    bool ExchangeProperty(const std::string& key, int mode) override;

private:
    void UpdateBounds();
    float LabelLift() const;
    void DrawShape(Graphics& g, uint32_t fill, uint32_t outline);
};

}  // namespace Tovi
