#pragma once
#include <png.h>

namespace Tovi::ImageLib {

// libpng's error and warning functions for the PNG reader and writer: the
// message goes to the framework's debug output (standard error); an error
// then jumps back to the caller's setjmp(png_jmpbuf(png)).
[[noreturn]] void PngError(png_structp png, png_const_charp message);
void PngWarning(png_structp png, png_const_charp message);

}  // namespace Tovi::ImageLib
