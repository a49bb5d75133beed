#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeForest(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 2, level);
}

}  // namespace Levels
