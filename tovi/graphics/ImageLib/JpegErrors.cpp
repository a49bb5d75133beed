/*
 * Replaces two hooks of libjpeg's standard error manager; a fatal error is logged, then leaves the
 * library by longjmp, so the caller must have run setjmp on jump before a libjpeg call can fail.
 */
#include "tovi/graphics/ImageLib/JpegErrors.h"

#include "tovi/platform/Log.h"

namespace Tovi::ImageLib {

namespace {

// libjpeg's messages go to the framework's debug output (standard error).
void OutputMessage(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    Platform::Log::Write("libjpeg: ");
    Platform::Log::Write(text);
    Platform::Log::Write("\n");
}

void JPEGErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    // The cast relies on base being the first member of JpegErrorManager.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

}  // namespace

jpeg_error_mgr* InstallJpegErrorManager(JpegErrorManager* errors) {
    jpeg_error_mgr* base = jpeg_std_error(&errors->base);
    base->error_exit = JPEGErrorExit;
    base->output_message = OutputMessage;
    return base;
}

}  // namespace Tovi::ImageLib
