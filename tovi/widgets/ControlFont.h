#pragma once

#include <cstdint>
#include <string>

namespace Tovi {

class Font;
class ToviAppBase;

// The system fonts that controls make for themselves when they draw text
// without a given font. The system-font layer supplies the maker; without one
// no font is made and the controls draw no text. Tests supply a font of fixed
// widths so that placements do not depend on the machine's fonts.
class ControlFont {
public:
    static constexpr int32_t ANSI_CHARSET = 0;
    static constexpr int32_t DEFAULT_CHARSET = 1;
    static constexpr const char* kFace = "Arial Unicode MS";

    using Maker = Font* (*)(ToviAppBase* app, const std::string& face, int32_t points, int32_t charset, bool bold,
                            bool italic, bool underline);

    // Replaces the maker; returns the previous one.
    static Maker SetMaker(Maker maker);
    // A new font owned by the caller, or none.
    static Font* Make(ToviAppBase* app, const std::string& face, int32_t points, int32_t charset, bool bold,
                      bool italic, bool underline);
};

} // namespace Tovi
