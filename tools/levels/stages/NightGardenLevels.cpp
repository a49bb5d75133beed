#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeNightGarden(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 10, level);
}

}  // namespace Levels
