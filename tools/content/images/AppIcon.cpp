#include "tools/content/images/AppIcon.h"

#include <algorithm>
#include <memory>

#include "tools/content/ImageFile.h"
#include "tools/content/images/Style.h"

namespace Content {

using namespace Style;

namespace {
constexpr double kTurn = 6.28318530717958647692;  // a whole circle, in radians
}  // namespace

std::vector<int> AppIconSizes() {
    return {16, 22, 24, 32, 48, 64, 128, 256, 512};
}

void PaintAppIcon(cairo_t* cr, int size) {
    cairo_save(cr);
    // Drawn on a 256 grid; small sizes keep the shapes and thicken the lines a little so that
    // they do not vanish.
    const double s = size / 256.0;
    cairo_scale(cr, s, s);
    const double thick = std::max(1.0, 1.0 / s);
    const double c = 128, r = 120;
    // The sky behind the field, in a brass ring.
    cairo_arc(cr, c, c, r, 0, kTurn);
    cairo_clip(cr);
    Sky(cr, 0, 0, 256, 256);
    cairo_reset_clip(cr);
    BrassRing(cr, c, c, r, std::max(14.0, 2.0 * thick));
    // Two pegs low in the field, the orange one in front, and the ball above them.
    GlossyBall(cr, 92, 158, 40, Palette::kPegBlue, std::max(3.0, thick));
    GlossyBall(cr, 156, 170, 54, Palette::kPegOrange, std::max(4.0, thick));
    GlossyBall(cr, 104, 70, 30, Palette::kSilver, std::max(2.5, thick));
    if (size >= 32) Sparkle(cr, 150, 74, 34, Palette::kWhite, 0.9);
    cairo_restore(cr);
}

void WriteAppIcons(const std::string& dir, const std::string& name) {
    for (int size : AppIconSizes()) {
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(NewSurface(size, size),
                                                                                   &cairo_surface_destroy);
        cairo_t* cr = cairo_create(surface.get());
        PaintAppIcon(cr, size);
        cairo_destroy(cr);
        const std::string side = std::to_string(size);
        WritePng(dir + "/hicolor/" + side + "x" + side + "/apps/" + name + ".png",
                 UnpremultipliedPixels(surface.get()));
    }
}

}  // namespace Content
