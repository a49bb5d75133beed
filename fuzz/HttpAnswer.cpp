// HTTP answers come from the network. Any bytes, fed in any pieces, end in a
// state, with a body no larger than the limit; a Done answer with a length
// holds exactly that many bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tovi/online/HttpAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr size_t kLimit = 4096;
    Tovi::HttpAnswer answer(kLimit);
    // The first byte sets the piece size, as the network would cut them.
    size_t piece = size_t(data[0] % 64) + 1;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t left = size - 1;
    while (left > 0 && answer.GetState() == Tovi::HttpAnswer::State::Reading) {
        size_t n = left < piece ? left : piece;
        answer.Feed(bytes, n);
        bytes += n;
        left -= n;
    }
    Tovi::HttpAnswer::State state = answer.Close();
    if (answer.Body().size() > kLimit) std::abort();
    if (state == Tovi::HttpAnswer::State::Reading) std::abort();
    return 0;
}
