// Font descriptors are outside input: any text is cut into commands whose
// arguments are read by every reader, within bounded memory and stack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tovi/core/TextUtil.h"
#include "tovi/graphics/DescParser.h"

namespace {

// Keeps defines as a font descriptor does and reads every argument with
// every reader.
class FuzzParser : public Tovi::DescParser {
public:
    // Runs once per command. A false return refuses the command, while unreadable arguments still
    // count as handled.
    bool HandleCommand(Tovi::ListDataElement& command) override {
        // Checked before adding, so a 21st name can still be stored; after that every command is
        // refused.
        if (mDefines.size() > 20) return false;
        const auto& word = static_cast<Tovi::SingleDataElement*>(command.At(0))->Text();
        // The word matches in any case. A DEFINE with another argument count, or a list as its
        // name, falls through to the readers below.
        if (Tovi::ToUpperCase(word) == "DEFINE" && command.Size() == 3 && !command.At(1)->IsList()) {
            const Tovi::DataElement& value = *command.At(2);
            std::unique_ptr<Tovi::DataElement> stored;
            if (value.IsList()) {
                auto list = std::make_unique<Tovi::ListDataElement>();
                if (!GetValues(static_cast<const Tovi::ListDataElement&>(value), *list)) return false;
                stored = std::move(list);
            } else {
                // A value that names an earlier define is resolved now: with A stored as 5,
                // defining B as A stores 5, and redefining A later leaves B alone.
                const Tovi::DataElement* named =
                    LookUpDefine(static_cast<const Tovi::SingleDataElement&>(value).Text());
                stored = (named ? *named : value).Duplicate();
            }
            // Upper-case keys make names differing only in case share one entry, the newest value
            // replacing the old.
            mDefines[Tovi::ToUpperCase(static_cast<Tovi::SingleDataElement*>(command.At(1))->Text())] =
                std::move(stored);
            return true;
        }
        // Starts at 1 to skip the command word. Reader results are ignored, since a mismatched
        // type is expected.
        for (size_t i = 1; i < command.Size(); ++i) {
            const Tovi::DataElement& arg = *command.At(i);
            std::string text;
            std::vector<int> ints;
            std::vector<double> reals;
            Tovi::ListDataElement list;
            DataToString(arg, text);
            DataToIntVector(arg, ints);
            DataToDoubleVector(arg, reals);
            DataToList(arg, list);
            DataElementToString(list);
        }
        return true;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A new parser for each input keeps defines from carrying over.
    FuzzParser parser;
    parser.LoadDescriptorText(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
