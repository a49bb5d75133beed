#include "tovi/widgets/WidgetHost.h"

namespace Tovi {

WidgetHost* gWidgetHost = nullptr;

}  // namespace Tovi
