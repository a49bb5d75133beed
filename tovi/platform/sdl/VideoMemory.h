#pragma once
#include <cstdint>

namespace Tovi::Platform {

// How much video memory the graphics card has, as its driver tells it through
// the GL context current on this thread: Mesa's renderer query (the GLX
// extension GLX_MESA_query_renderer), else NVIDIA's (GL_NVX_gpu_memory_info:
// the card's own memory) or AMD's (GL_ATI_meminfo: what its texture pool has
// free, the nearest that driver tells).
class VideoMemory {
public:
    // False without a current GL context, or where the driver tells none of
    // these. Main thread only (the thread of the context).
    static bool FromDriver(uint64_t& bytes);
};

}  // namespace Tovi::Platform
