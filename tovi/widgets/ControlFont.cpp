/*
 * Routes the making of control fonts through one replaceable function pointer, shared by the whole
 * program, which starts out as the maker of system fonts.
 */
#include "tovi/widgets/ControlFont.h"

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/SysFont.h"

namespace Tovi {

namespace {

Font* MakeSystemFont(ImageRegistry* registry, const std::string& face, int32_t points, int32_t charset,
                     bool bold, bool italic, bool underline) {
    return TOVI_NEW SysFont(registry, face, points, charset, bold, italic, underline);
}

ControlFont::Maker gMaker = &MakeSystemFont;

}  // namespace

// Keep the returned maker and pass it back in later to undo the replacement.
ControlFont::Maker ControlFont::SetMaker(Maker maker) {
    Maker previous = gMaker;
    gMaker = maker;
    return previous;
}

Font* ControlFont::Make(ImageRegistry* registry, const std::string& face, int32_t points, int32_t charset,
                        bool bold, bool italic, bool underline) {
    return gMaker ? gMaker(registry, face, points, charset, bold, italic, underline) : nullptr;
}

}  // namespace Tovi
