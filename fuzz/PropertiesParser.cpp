// Properties files are outside input: any bytes parse to stored values and at
// most one error, without reading outside a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tovi/app/PropertiesParser.h"
#include "tovi/app/ToviAppBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tovi::ToviAppBase app;
    Tovi::PropertiesParser parser(&app);
    bool ok = parser.ParseUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    if (ok != parser.ErrorText().empty()) std::abort();
    if (!ok && parser.ErrorText().find(" on Line ") == std::string::npos) std::abort();
    return 0;
}
