#pragma once

#include <string>

namespace Tovi {

class Graphics;

// The messages that rise, blink and fade over the field, named by an id (never 0). Until they are
// built a text is given an id and not shown.
class FloatingTextMgr {
public:
    FloatingTextMgr();
    virtual ~FloatingTextMgr();

    void Update();
    void Draw(Graphics& g, int layer);
    // A new text at (x, y) in the font of a resource name; its id.
    int AddText(const std::string& text, float x, float y, const std::string& fontName);
    // The text of the id goes; nothing for 0 or an id already gone.
    void Remove(int id);
    void Reset();

    int lastId = 0;
};

}  // namespace Tovi
