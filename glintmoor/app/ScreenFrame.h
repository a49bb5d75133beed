#pragma once

namespace Tovi {

class Graphics;

// The four screen-frame images of the resources around the screen's edges.
void DrawScreenFrame(Graphics& g);

}  // namespace Tovi
