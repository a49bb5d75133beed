#pragma once

#include "tovi/widgets/Widget.h"

namespace Tovi {

class Board;

// The level editor's widget over the board, as the board knows it. While it is attached to a
// widget manager it runs and paints the level itself and the board stands still. The editor
// proper lives above the board (glintmoor/editor); the application installs its maker, and
// without one the board gets this plain widget, which does nothing.
class LevelEditor : public Widget {
public:
    using Maker = LevelEditor* (*)(Board* board);

    explicit LevelEditor(Board* board);
    ~LevelEditor() override;

    // What the board calls to make its editor; null restores the plain widget.
    static void SetMaker(Maker maker);
    static LevelEditor* Make(Board* board);

    // Opens (on) or closes the editor; prepare readies the level for editing after opening.
    virtual void SetActive(bool on, bool prepare);
    // Writes an autosave when the level changed (or always with force); false when none was written.
    virtual bool AutoSave(bool force);
    // The Alt keys the editor handles while it is open.
    virtual bool ClaimsKey(int ch) const;

    // 0, 1: base-level objects hidden; 2: shown; 3: also the fever layout.
    int ViewMode() const { return viewMode; }

    Board* board;
    int viewMode = 0;
};

}  // namespace Tovi
