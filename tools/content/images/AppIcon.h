// The game's icon for desktops and software centres, drawn at each size of the hicolor icon theme.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace Content {

// The square sizes the icon is drawn at: the hicolor theme's usual ones.
std::vector<int> AppIconSizes();
// Paints the icon into a size x size area at the context's origin: a sky disc in a brass ring with
// an orange peg, a blue one and the silver ball falling towards them.
void PaintAppIcon(cairo_t* cr, int size);
// Writes DIR/hicolor/NxN/apps/NAME.png for every size. Throws std::runtime_error on failure.
void WriteAppIcons(const std::string& dir, const std::string& name);

}  // namespace Content
