#pragma once

#include "tovi/widgets/Widget.h"

namespace Tovi {

class Board;

// The level editor's widget over the board. While it is attached to a widget manager it runs and
// paints the level itself and the board stands still.
class LevelEditor : public Widget {
public:
    explicit LevelEditor(Board* board);
    ~LevelEditor() override;

    // Opens (on) or closes the editor; prepare readies the level for editing after opening.
    virtual void SetActive(bool on, bool prepare);

    // 0 normal, 1 images with outlines, 2 shapes only.
    int ViewMode() const { return viewMode; }

    Board* board;
    int viewMode = 0;
};

}  // namespace Tovi
