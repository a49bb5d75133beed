#pragma once

#include <string>

namespace Tovi {

class Board;
class Graphics;

// The characters beside the launcher, shared by every board of the application. Until they are
// built nothing is shown.
class CharacterMgr {
public:
    CharacterMgr();
    virtual ~CharacterMgr();

    // A step that does not run: the game is paused or a replay waits.
    virtual void PauseStep();
    // One whole logic step, then the animation tick.
    virtual void Update(Board* board);
    virtual void AnimationTick();
    // A slow-motion partial step.
    virtual void PartialStep();
    virtual void DrawField(Graphics& fieldG, Graphics& g, Board* board);
    virtual void DrawBoard(Graphics& g);
    virtual void DrawTop(Graphics& fieldG, Graphics& g, Board* board);
    virtual void SetPowerGlow(bool on);
    virtual void SelectCharacter(int index);
    std::string GetName(int index);
    // The launcher picture for a stage colour (0-9).
    void BuildShooterImage(int theme);
};

}  // namespace Tovi
