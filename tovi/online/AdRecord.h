#pragma once
#include <string>
#include <vector>

namespace Tovi {

// One advertisement of the online service: a popup page of a given size, or a
// "more" entry with two texts. Its files are simple names in the player's
// "ads" folder.
struct AdRecord {
    static constexpr int kPopup = 1;
    static constexpr int kMore = 2;

    int kind = 0;
    int width = 0, height = 0;
    std::vector<std::string> files;  // for a popup the first is its page
    bool ready = false;              // every file is there
    bool isNew = false;              // a popup not shown yet
    bool isActive = false;           // a "more" entry chosen as active
    bool isFresh = false;            // came with the last server answer, new to the list
    std::string text1, text2;
};

}  // namespace Tovi
