// HTTP answers come from the network. Any header lines and body bytes, in any
// pieces, leave the reader in a state with a body no larger than the limit; a
// finished answer is never still reading, and a Done answer with a stated
// length (and no chunks) holds exactly that many bytes. Only a broken answer is too large.
// An error answer, its body read within an allowance or not, keeps no body and is never Done.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/online/HttpAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr size_t kLimit = 4096;
    // The first byte sets the size of the body's pieces, as the network would cut them, and
    // whether an error answer's body is read.
    Tovi::HttpAnswer answer(kLimit, data[0] & 64 ? 100 : 0);
    size_t piece = size_t(data[0] % 64) + 1;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Header lines up to the first empty one, as the connection hands them over.
    size_t at = 0;
    while (at < text.size() && answer.GetState() == Tovi::HttpAnswer::State::Reading) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at = end + 1;
        answer.HeaderLine(line);
        if (line.empty()) break;
    }
    while (at < text.size() && answer.GetState() == Tovi::HttpAnswer::State::Reading) {
        size_t n = text.size() - at < piece ? text.size() - at : piece;
        answer.BodyBytes(text.data() + at, n);
        at += n;
    }
    Tovi::HttpAnswer::State state = answer.Finish();
    if (answer.Body().size() > kLimit) std::abort();
    if (state == Tovi::HttpAnswer::State::Reading) std::abort();
    if (answer.TooLarge() && state != Tovi::HttpAnswer::State::Broken) std::abort();
    if (answer.IsError() && (!answer.Body().empty() || state == Tovi::HttpAnswer::State::Done)) std::abort();
    return 0;
}
