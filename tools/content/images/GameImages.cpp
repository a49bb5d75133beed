// The images of the play field, the dialogs and the characters.
#include "tools/content/ImageSink.h"

namespace Content {

void PaintGameImages(ImageSink& /*sink*/) {}

}  // namespace Content
