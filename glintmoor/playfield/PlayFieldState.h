#pragma once

#include <cstdint>

namespace Tovi {

class CollisionMgr;
class PhysObj;

// Called with (ball, other) for every contact that the bounce and hole code report.
using CollisionCallback = void (*)(PhysObj* ball, PhysObj* other);

// The play field's program-wide values in one place, so that the board's reset and the tests
// start from the same state. Later parts of the play field add their values here.
class PlayFieldState {
public:
    // Object numbers: each new play-field object takes objectCounter + 1; the board's reset sets
    // the counter back to 0, so the first object after it is number 1.
    int32_t objectCounter = 0;
    // Pixels per update squared; 0 while the level editor is open.
    float gravity = 0.05f;
    float defaultBallRadius = 6.0f;
    // What an object body exchange is for: 0 state, 1 level file, 2 editor buffer, 3 trial.
    int32_t syncMode = 0;
    // Set by the level editor: 0 normal drawing, 1 images with white shape outlines, 2 shapes only.
    int32_t shapeViewMode = 0;
    // Set by the level editor around a handle pick: 0 drag, 1 insert a point, 2 delete a point.
    int32_t pointEditMode = 0;
    // While the level editor is open the gravity is 0 and the launcher's guide is not simulated.
    bool editorOpen = false;
    bool slowMotion = false;
    // Set while the computer player steps its copy of the field: copied objects load no images and
    // bricks build none.
    bool simulating = false;
    // Cleared by the level loader while it reads a level, so that each brick builds its image
    // once, after its whole body has been read.
    bool autoRefreshBrickImages = true;
    // Set only while a collision manager's step runs; null otherwise (contacts are not reported).
    CollisionCallback collisionCallback = nullptr;
    // The manager whose contact queue the queueing callback fills.
    CollisionMgr* callbackMgr = nullptr;
    // One resting contact against a wall is allowed per swept move; the move sets it at its start.
    bool restingContactAllowed = true;
    // How often the developer keys' peg limits were applied (they alternate which green pegs go).
    int32_t pegLimitCalls = 0;
    // Set once a base level of the player's own (in the player's levels folder) cannot be played
    // and stays in its place (refused at the start but not moved aside, or found damaged by a
    // level's start): the levels stand on the game's own base level from then on.
    bool ownBaseLevelRefused = false;

    // The next object number.
    int32_t NextObjectNumber() { return ++objectCounter; }
    // The level editor opens: the gravity is kept aside and set to 0.
    void OpenEditor() {
        if (editorOpen) return;
        gravityBeforeEditor = gravity;
        gravity = 0;
        editorOpen = true;
    }
    // The level editor closes: the gravity it kept aside comes back.
    void CloseEditor() {
        if (!editorOpen) return;
        gravity = gravityBeforeEditor;
        editorOpen = false;
    }
    // The editor's view key: normal, images with outlines, shapes only, and round again.
    void StepShapeViewMode() { shapeViewMode = (shapeViewMode + 1) % 3; }
    // Every value back to its start.
    void Reset() { *this = PlayFieldState(); }

private:
    float gravityBeforeEditor = 0.05f;
};

// The one instance.
PlayFieldState& GetPlayFieldState();

}  // namespace Tovi
