#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeCanyon(LevelBuilder& b, int level) {
    return ComposeLegacyLevel(b, 3, level);
}

}  // namespace Levels
