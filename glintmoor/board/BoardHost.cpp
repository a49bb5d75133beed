/*
 * Default bodies for the hooks a host may leave alone; the button paints through a copied
 * Graphics, so the caller's origin stays put.
 */
#include "glintmoor/board/BoardHost.h"

#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

BoardHost::~BoardHost() = default;

void BoardHost::PaintBoardButton(Graphics& g, Widget* button) {
    Graphics local(g);
    local.Translate(button->mX, button->mY);
    button->Paint(&local);
}

bool BoardHost::Accelerated3D() {
    return Device3D() != nullptr;
}

void BoardHost::LogForTests(const std::string&) {}

}  // namespace Tovi
