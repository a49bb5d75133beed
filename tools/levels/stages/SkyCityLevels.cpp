#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeSkyCity(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 7, level);
}

}  // namespace Levels
