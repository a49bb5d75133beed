/*
 * Sends libpng's messages to the platform log, a null message as empty text, and ends an error
 * with a jump, so control does not return to libpng.
 */
#include "tovi/graphics/ImageLib/PngMessages.h"

#include "tovi/platform/Log.h"

namespace Tovi::ImageLib {

namespace {

void Write(const char* kind, png_const_charp message) {
    Platform::Log::Write(kind);
    Platform::Log::Write(message ? message : "");
    Platform::Log::Write("\n");
}

}  // namespace

void PngError(png_structp png, png_const_charp message) {
    Write("libpng error: ", message);
    png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp message) {
    Write("libpng warning: ", message);
}

}  // namespace Tovi::ImageLib
