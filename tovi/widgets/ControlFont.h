#pragma once

#include <cstdint>
#include <string>

namespace Tovi {

class Font;
class ImageRegistry;

// The system fonts that controls make for themselves when they draw text
// without a given font: system fonts sized for the application's screen.
// Tests supply a maker of fixed-width fonts so that placements do not depend
// on the machine's fonts; with no maker at all no font is made and the
// controls draw no text.
class ControlFont {
public:
    static constexpr int32_t ANSI_CHARSET = 0;
    static constexpr int32_t DEFAULT_CHARSET = 1;
    static constexpr const char* kFace = "Arial Unicode MS";

    using Maker = Font* (*)(ImageRegistry* registry, const std::string& face, int32_t points, int32_t charset,
                            bool bold, bool italic, bool underline);

    // Replaces the maker; returns the previous one.
    static Maker SetMaker(Maker maker);
    // A new font owned by the caller, or none.
    static Font* Make(ImageRegistry* registry, const std::string& face, int32_t points, int32_t charset,
                      bool bold, bool italic, bool underline);
};

}  // namespace Tovi
