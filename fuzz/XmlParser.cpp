// XML files (the resource manifest, properties files) are outside input: any
// bytes must end in tokens or an error, within bounded work, without reading
// outside a buffer.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tovi/core/XMLParser.h"
#include "tovi/platform/TextCodec.h"

namespace {

void ReadAll(Tovi::XMLParser& parser, size_t inputSize) {
    Tovi::XMLToken token;
    size_t tokens = 0;
    while (parser.ReadNext(token)) {
        // Every token consumes input; an empty element adds one end tag.
        if (++tokens > 2 * inputSize + 2) std::abort();
        if (token.kind < Tovi::XMLToken::kStartTag || token.kind > Tovi::XMLToken::kInstruction) std::abort();
        for (const std::string& name : token.attributeOrder)
            if (!token.attributes.count(name)) std::abort();
    }
    if (parser.HasError() && parser.ErrorText().empty()) std::abort();
}

const std::filesystem::path& TempFile() {
    static std::filesystem::path path = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "fuzz-xml-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return std::filesystem::path(tmpl) / "input.xml";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        Tovi::XMLParser parser;
        parser.SetUtf8Source(bytes);
        ReadAll(parser, size);
    }
    {
        Tovi::XMLParser parser;
        parser.SetTextSource(Tovi::Platform::TextCodec::Utf8ToWide(bytes));
        ReadAll(parser, size);
    }
    // UTF-16 is read from files only.
    if (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))) {
        std::ofstream(TempFile(), std::ios::binary) << bytes;
        Tovi::XMLParser parser;
        if (!parser.OpenFile(TempFile().string())) std::abort();
        ReadAll(parser, size);
    }
    return 0;
}
