#pragma once

namespace Tovi {

class Board;
class Graphics;

// The computer player: searches a shot by running trial balls on a copy of the field, then aims
// and fires. Until its search is built it never plays.
class AIMgr {
public:
    explicit AIMgr(Board* board);
    virtual ~AIMgr();

    // One logic step (not while the rules replay a shot).
    void Update();
    // A turn's aiming begins: the search starts again.
    void ResetSearch();
    // The computer's aim marks over the field.
    void DrawAim(Graphics& g);

    Board* board;
};

}  // namespace Tovi
