// The main menu's images.
#include "tools/content/images/ScreenPaint.h"

namespace Content::Screen {

void PaintMainMenuImages(ImageSink& /*sink*/) {}

}  // namespace Content::Screen
