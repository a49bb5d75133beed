#pragma once

// TOVI_ASSERT(condition): an invariant of the code. In debug and sanitizer
// builds (TOVI_ASSERTS=1) a false condition writes "Assertion failed: ..."
// with its file and line to the log and aborts; elsewhere it compiles to
// nothing and the condition is not evaluated.

namespace Tovi {

[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace Tovi

#if defined(TOVI_ASSERTS) && TOVI_ASSERTS
#define TOVI_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::Tovi::AssertionFailed(#condition, __FILE__, __LINE__))
#else
#define TOVI_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#endif
