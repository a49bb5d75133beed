/*
 * Writes the failure to the log before std::abort, which runs no destructors or exit handlers that
 * could report it.
 */
#include "tovi/core/Assert.h"

#include <cstdlib>
#include <string>

#include "tovi/platform/Log.h"

namespace Tovi {

void AssertionFailed(const char* condition, const char* file, int line) {
    Platform::Log::Write(std::string("Assertion failed: ") + condition + " at " + file + ":" +
                         std::to_string(line) + "\n");
    std::abort();
}

}  // namespace Tovi
