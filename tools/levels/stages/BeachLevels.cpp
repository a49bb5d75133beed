#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeBeach(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 4, level);
}

}  // namespace Levels
