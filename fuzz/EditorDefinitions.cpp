// The level editor's definition reader on arbitrary text. A read either fails with an error and
// no definitions, or gives groups whose rows all name a defined kind, and whose choice lists
// cycle inside their bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "glintmoor/editor/EditorDefinitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tovi::EditorDefinitions;
    const std::string text(reinterpret_cast<const char*>(data), size);
    EditorDefinitions defs;
    const bool ok =
        defs.Load(EditorDefinitions::kDefaultPath, [&](const std::string& path, std::string& out) {
            if (path != EditorDefinitions::kDefaultPath) return false;
            out = text;
            return true;
        });
    if (!ok) {
        if (defs.ErrorText().empty() || !defs.Groups().empty() || defs.FindChoices("choice_bool"))
            std::abort();
        return 0;
    }
    if (!defs.FindChoices("choice_bool")) std::abort();
    for (const auto& group : defs.Groups()) {
        if (group.name.empty()) std::abort();
        for (const auto& row : group.rows) {
            if (row.kind < EditorDefinitions::kNum || row.kind > EditorDefinitions::kString) std::abort();
            const auto* list = defs.ChoicesFor(row);
            if (!list) continue;
            for (int i = -1; i <= int(list->size()); ++i) {
                for (bool backward : {false, true}) {
                    const int next = EditorDefinitions::CycleChoice(*list, text.substr(0, 4), i, backward);
                    if (next < -1 || next >= int(list->size())) std::abort();
                    if (next >= 0 && (*list)[size_t(next)].value.empty()) std::abort();
                }
            }
        }
    }
    return 0;
}
