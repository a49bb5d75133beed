#pragma once

#include <string>

#include "tovi/core/EditValObj.h"

namespace Tovi {

class LevelEditorWidget;

// The level editor's own settings as named properties, so that the property panels show and
// change them like an object's: the grid, the view scale, the brick defaults, the masks and
// read-only peg counts.
class GlobalEditVal : public EditValObj {
public:
    explicit GlobalEditVal(LevelEditorWidget* editor);
    ~GlobalEditVal() override;

protected:
    bool ExchangeProperty(const std::string& key, int mode) override;

private:
    LevelEditorWidget* editor;
};

}  // namespace Tovi
