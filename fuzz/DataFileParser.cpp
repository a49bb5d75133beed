// Data files are content that players may edit. The input is split at
// "\n===\n" into a.cfg, b.cfg and sub/c.cfg in a temporary folder; the walk
// opens a.cfg, reads every value every way, and must end. Includes are served
// only from inside the folder.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "tovi/core/DataFileParser.h"
#include "tovi/core/ParserException.h"
#include "tovi/platform/Files.h"

namespace fs = std::filesystem;

namespace {
// Runs the parser over three small files that are rewritten for each input. The entry point opens
// a.cfg with a new parser twice, first with throwing off and then on, and Walk steps through its
// elements. ReadInside answers the parser's file requests and relies on Folder, which creates the
// directory on its first call and keeps it until the process exits.
const fs::path& Folder() {
    static fs::path folder = [] {
        std::string tmpl = (fs::temp_directory_path() / "fuzz-datafile-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        fs::create_directories(fs::path(tmpl) / "sub");
        // The exit handler cannot capture a local, so it uses this static, which is constructed
        // before the handler is registered and so is still alive when it runs.
        static const std::string made = tmpl;
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(made, ec);
        });
        return fs::path(tmpl);
    }();
    return folder;
}

bool ReadInside(const std::string& path, std::string& out) {
    // Folding ".." must come before the prefix test: "sub/../../x" becomes a path beside the
    // folder and is refused. The slash ending the root keeps a longer sibling name from matching.
    const fs::path p = fs::path(path).lexically_normal();
    const std::string root = Folder().string() + "/";
    if (p.string().compare(0, root.size(), root) != 0) return false;
    return Tovi::Platform::Files::ReadFile(p.string(), out, true);
}

void Walk(Tovi::DataFileParser& parser) {
    long steps = 0;
    while (parser.NextElement()) {
        if (++steps > 10000000) std::abort();  // the walk must end
        parser.IsGroup("Stage", -1);
        parser.IsGroup("Stage", 1);
        if (parser.ElementKind() != Tovi::DataFileParser::kKey) continue;
        Tovi::DataFileValueReader& reader = parser.ValueReader();
        std::string s;
        // The length of the key's name picks the way of reading, so the input controls it: "Odd"
        // has 3 letters and takes the default branch.
        switch (parser.KeyName().size() % 4) {
            case 0:
                do reader.ReadIntOr(0);
                while (reader.MatchChar(','));
                break;
            case 1:
                reader.ReadStringInto(s, false, true);
                reader.ReadInt();
                break;
            case 2:
                reader.ReadText(s);
                break;
            default:
                reader.ReadBool();
                reader.ExpectChar(',');
                reader.ReadString(true, false);
        }
        if (parser.IsKey("Odd")) parser.FailUnexpectedKey();
    }
    parser.ErrorText();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    const char* names[] = {"a.cfg", "b.cfg", "sub/c.cfg"};
    for (int i = 0; i < 3; ++i) {
        // The last file takes the whole rest, later separators included. Without a separator a.cfg
        // gets everything and the others are written empty, which also clears the previous input's
        // text.
        size_t cut = i < 2 ? in.find("\n===\n") : std::string_view::npos;
        std::ofstream(Folder() / names[i], std::ios::binary | std::ios::trunc) << in.substr(0, cut);
        in = cut == std::string_view::npos ? std::string_view() : in.substr(cut + 5);
    }
    for (bool throwing : {false, true}) {
        Tovi::DataFileParser parser(throwing);
        parser.SetFileReader(ReadInside);
        try {
            if (parser.OpenFile((Folder() / "a.cfg").string(), true)) Walk(parser);
        } catch (const Tovi::ParserException&) {
            parser.ErrorText();
        }
    }
    return 0;
}
