// A contact sheet of levels: each level's thumbnail (its background and its objects) with its
// name, so that all layouts can be judged on one page. The solid pieces are drawn by the game's own
// drawing, shaded as the board shows them, and the holes as the board draws them (the teleports'
// rings, the bonus holes' wells under their labels); pegs are marked by the colour the level fixes
// (orange only where it fixes an orange), the launcher and other pictured objects by their outline.
#pragma once

#include <string>
#include <vector>

#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/CountedRef.h"

namespace Levels {

class LevelSheet {
public:
    // The bonus holes' labels are the pictures of the content folder given (none without).
    explicit LevelSheet(int count, const std::string& contentDir = "");
    ~LevelSheet();
    LevelSheet(const LevelSheet&) = delete;
    LevelSheet& operator=(const LevelSheet&) = delete;

    // Draws the next thumbnail; theme -1 draws the level on the hidden levels' plain gradient.
    void Add(const std::string& name, int theme, uint32_t variant,
             const std::vector<Tovi::CountedRef<Tovi::PhysObj>>& objects);
    // Writes the sheet as PNG; false when it cannot be written.
    bool Save(const std::string& path);

private:
    struct Impl;
    Impl* impl;
};

}  // namespace Levels
