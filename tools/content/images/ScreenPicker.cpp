// The level picker, help, lucky spin and story images.
#include "tools/content/images/ScreenPaint.h"

namespace Content::Screen {

void PaintLevelSelectImages(ImageSink& /*sink*/) {}
void PaintHelpImages(ImageSink& /*sink*/) {}
void PaintLuckySpinImages(ImageSink& /*sink*/) {}
void PaintStoryImages(ImageSink& /*sink*/) {}

}  // namespace Content::Screen
