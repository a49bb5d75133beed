#pragma once

#include <cstdint>
#include <list>

#include "glintmoor/board/FloatingText.h"

namespace Tovi {

class Graphics;
class SyncStream;

// The messages that rise, blink and fade over the field, kept in creation order and named by an
// id that is never 0. Each logic step advances them and drops those whose lifetime is over; the
// board draws them layer by layer.
class FloatingTextMgr {
public:
    FloatingTextMgr();
    virtual ~FloatingTextMgr();

    // A fresh text at the end of the list with the next id; the manager keeps it. The caller fills
    // in its fields and calls SetText.
    FloatingText* AddText();
    // The first text of the id; null when there is none.
    FloatingText* FindText(int id);
    // The first text of the id goes; nothing for 0 or an id already gone.
    void RemoveText(int id);
    void Remove(int id) { RemoveText(id); }
    void Update();
    // Draws, in list order, the texts of one layer.
    void DrawLayer(Graphics& g, int layer);
    void Draw(Graphics& g, int layer) { DrawLayer(g, layer); }
    // Every text goes; the ids go on counting.
    void Clear();
    void Reset() { Clear(); }
    // The texts' block of the board state.
    void Sync(SyncStream& stream);

    int32_t nextId = 0;
    std::list<FloatingText> texts;
};

}  // namespace Tovi
