#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeVolcano(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 6, level);
}

}  // namespace Levels
