// Text from files, the clipboard and the window system passes through these
// conversions; none may read outside its input or fail to round-trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tovi/platform/TextCodec.h"

using Tovi::Platform::TextCodec;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::string bytes = TextCodec::Utf8ToCp1252(in);
    // Every Windows-1252 text survives a trip through UTF-8, but for the five
    // unassigned bytes, which never come out of Utf8ToCp1252.
    if (TextCodec::Utf8ToCp1252(TextCodec::Cp1252ToUtf8(bytes)) != bytes) std::abort();
    std::wstring wide = TextCodec::Utf8ToWide(in);
    if (TextCodec::Utf8ToWide(TextCodec::WideToUtf8(wide)) != wide) std::abort();
    return 0;
}
