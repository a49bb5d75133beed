#include "tools/levels/stages/StageLevels.h"

namespace Levels {

Oranges ComposeHidden(LevelBuilder& b, const std::string& name) {
    return ComposeLegacyNamedLevel(b, name);
}

}  // namespace Levels
