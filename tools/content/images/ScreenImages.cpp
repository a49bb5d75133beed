// The images of the frame, cursors, loading screen, interface panels, main menu, level picker,
// help, lucky spin and story.
#include "tools/content/ImageSink.h"
#include "tools/content/images/ScreenPaint.h"

namespace Content {

void PaintScreenImages(ImageSink& sink) {
    Screen::PaintInitImages(sink);
    Screen::PaintLoadImages(sink);
    Screen::PaintInterfaceImages(sink);
    Screen::PaintIPImages(sink);
    Screen::PaintMainMenuImages(sink);
    Screen::PaintLevelSelectImages(sink);
    Screen::PaintHelpImages(sink);
    Screen::PaintLuckySpinImages(sink);
    Screen::PaintStoryImages(sink);
}

}  // namespace Content
