#include "tovi/widgets/ControlFont.h"

namespace Tovi {

namespace {

ControlFont::Maker gMaker = nullptr;

} // namespace

ControlFont::Maker ControlFont::SetMaker(Maker maker) {
    Maker previous = gMaker;
    gMaker = maker;
    return previous;
}

Font* ControlFont::Make(ToviAppBase* app, const std::string& face, int32_t points, int32_t charset, bool bold,
                        bool italic, bool underline) {
    return gMaker ? gMaker(app, face, points, charset, bold, italic, underline) : nullptr;
}

} // namespace Tovi
