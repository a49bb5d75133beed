// The images of the frame, cursors, loading screen, interface panels, main menu, level picker,
// help, lucky spin and story.
#include "tools/content/ImageSink.h"

namespace Content {

void PaintScreenImages(ImageSink& /*sink*/) {}

}  // namespace Content
