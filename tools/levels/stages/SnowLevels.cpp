#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeSnow(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 5, level);
}

}  // namespace Levels
