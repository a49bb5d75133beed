#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeLake(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 1, level);
}

}  // namespace Levels
