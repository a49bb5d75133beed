#pragma once
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace Tovi::ImageLib {

// libjpeg's standard error manager whose error exit writes the message to
// standard error and then jumps back to the caller's setjmp(jump) instead of
// ending the program. Shared by the JPEG reader and writer.
struct JpegErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager* errors);

}  // namespace Tovi::ImageLib
