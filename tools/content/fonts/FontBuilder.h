// The game's image fonts: glyph atlases rendered from DejaVu Sans with FreeType through cairo,
// one PNG per layer, and a descriptor that names the layers, glyph rectangles and widths.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "tools/content/Manifest.h"

namespace Content {

struct BuiltFont {
    FontDecl decl;
    // The font's sample line as the game draws it (for the gallery); owned.
    cairo_surface_t* sample = nullptr;
};

class BuiltFonts {
public:
    BuiltFonts() = default;
    BuiltFonts(const BuiltFonts&) = delete;
    BuiltFonts& operator=(const BuiltFonts&) = delete;
    BuiltFonts(BuiltFonts&&) = default;
    BuiltFonts& operator=(BuiltFonts&&) = default;
    ~BuiltFonts();

    std::vector<BuiltFont> fonts;
    bool ok = true;
};

// Renders every font of the game. With an out folder, writes "fonts/..." below it.
BuiltFonts BuildFonts(const std::string& outDir);

}  // namespace Content
