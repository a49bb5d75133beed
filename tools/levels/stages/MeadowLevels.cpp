#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeMeadow(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 0, level);
}

}  // namespace Levels
