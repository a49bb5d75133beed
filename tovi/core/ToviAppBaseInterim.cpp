// Plain forms of two operations of demo recording and the screen-saver mode,
// until those arrive: whole-file reads straight from the disk, and the
// screen-saver log on the debug output.
#include "tovi/core/Buffer.h"
#include "tovi/core/ToviAppBase.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"

namespace Tovi {

bool ToviAppBase::ReadBufferFromFile(const std::string& name, Buffer& buffer, bool doNotSync) {
    (void)doNotSync;
    std::string bytes;
    if (!Platform::Files::ReadFile(name, bytes)) return false;
    buffer.Clear();
    buffer.AssignBytes(bytes.data(), bytes.size());
    return true;
}

void ToviAppBase::LogScreenSaverError(const std::string& text) { Platform::Log::Write(text + "\n"); }

} // namespace Tovi
