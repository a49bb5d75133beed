/*
 * Renders music modules to 16-bit stereo through libopenmpt. Open is the only way to get an
 * object, so the other methods can rely on a loaded module.
 */
#include "tovi/platform/ModuleDecoder.h"

#include <libopenmpt/libopenmpt.h>

#include <string>

namespace Tovi::Platform {

namespace {
openmpt_module* M(void* p) {
    return static_cast<openmpt_module*>(p);
}
}  // namespace

ModuleDecoder::~ModuleDecoder() {
    if (mModule) openmpt_module_destroy(M(mModule));
}

std::unique_ptr<ModuleDecoder> ModuleDecoder::Open(std::string_view bytes) {
    if (bytes.empty()) return nullptr;
    int error = 0;
    openmpt_module* m =
        openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, &error, nullptr, nullptr);
    if (!m) return nullptr;
    std::unique_ptr<ModuleDecoder> d(new ModuleDecoder());
    d->mModule = m;
    return d;
}

long ModuleDecoder::Read(int16_t* out, size_t frames) {
    // The rate must stay equal to what Rate() reports. out needs room for 2 * frames samples, and
    // 0 is returned at the end of the song.
    return long(openmpt_module_read_interleaved_stereo(M(mModule), 44100, frames, out));
}

bool ModuleDecoder::Rewind() {
    openmpt_module_set_position_seconds(M(mModule), 0.0);
    return true;
}

void ModuleDecoder::SetRepeat(bool loop) {
    openmpt_module_set_repeat_count(M(mModule), loop ? -1 : 0);
}

void ModuleDecoder::SetOrder(int order) {
    // Playback continues from row 0 of the given order.
    openmpt_module_set_position_order_row(M(mModule), order, 0);
}

void ModuleDecoder::SetGain(int32_t millibel) {
    openmpt_module_set_render_param(M(mModule), OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, millibel);
}

void ModuleDecoder::SetVolumeRamping(bool on) {
    // -1 selects the library's default ramping, and 0 turns it off.
    openmpt_module_set_render_param(M(mModule), OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, on ? -1 : 0);
}

}  // namespace Tovi::Platform
