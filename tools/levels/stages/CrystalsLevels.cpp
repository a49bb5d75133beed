#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeCrystals(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 8, level);
}

}  // namespace Levels
