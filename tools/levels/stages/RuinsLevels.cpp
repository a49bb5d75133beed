#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeRuins(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 9, level);
}

}  // namespace Levels
