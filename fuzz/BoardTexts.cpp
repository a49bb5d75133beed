// The floating texts' block of a board state on arbitrary bytes (the first byte picks the state
// version): it is read or refused, and a block read is written back and read again to the same
// bytes.
#include <memory>

#include "StateBlockFuzz.h"
#include "glintmoor/board/FloatingTextMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    FuzzStateBlockRoundTrip(data + 1, size - 1, 1 + data[0] % 53,
                            [] { return std::make_unique<Tovi::FloatingTextMgr>(); });
    return 0;
}
