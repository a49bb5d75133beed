/*
 * Paints a level's backdrop into a new cairo image from a theme number and a variant.
 * PaintBackground seeds a Painter and hands it to PaintScene, which lays the sky, then the theme's
 * shapes from back to front, then a dark veil over all of it. The shapes share one cairo context
 * and one stream of random numbers, so the order of calls decides both what covers what and which
 * numbers each shape gets. An added or moved draw changes everything random painted after it.
 */
#include "tools/levels/StageBackground.h"

#include <cmath>
#include <functional>

#include "tovi/core/MersenneTwister.h"

namespace Levels {
namespace {

constexpr double kW = kBackgroundWidth;
constexpr double kH = kBackgroundHeight;
constexpr double kPi = 3.14159265358979;

// Channels run from 0 to 1, as cairo takes them.
struct Rgb {
    double r, g, b;
};

// Takes 0xRRGGBB: 0xFF9040 gives 1, 0.565 and 0.251. Higher bits are ignored.
Rgb Hex(uint32_t c) {
    return {double((c >> 16) & 255) / 255, double((c >> 8) & 255) / 255, double(c & 255) / 255};
}

// Gives a at t = 0 and b at t = 1; t is not clamped.
Rgb Mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

struct Theme {
    const char* name;
    uint32_t skyTop, skyBottom;
    uint32_t far, near;  // the distant and the near silhouettes
    uint32_t glow;       // sun, moon or light source
    // Fractions of the picture's width and height, which PaintScene shifts a little at random.
    double glowX, glowY;
};

// The order matters: an entry's index is the case number in PaintScene, and the last one, 10, is
// painted by the default case. A new entry needs a case of its own, and one put in the middle
// would shift the scenes after it.
const Theme kThemes[] = {
    {"meadow", 0x5E9FD8, 0xCFE8D8, 0x7FAF6A, 0x4E8A3E, 0xFFF3B0, 0.78, 0.16},
    {"lake", 0x3E7FC0, 0xBFE0EE, 0x6E94A8, 0x2F6C8C, 0xFFF6D0, 0.22, 0.18},
    {"forest", 0x4C7D6A, 0xB9D6B0, 0x4F7A58, 0x2D5A3A, 0xF4F0C0, 0.65, 0.12},
    {"canyon", 0xE08A50, 0xF6D6A0, 0xB86A44, 0x8A4A30, 0xFFE6A0, 0.30, 0.20},
    {"beach", 0x45A8DA, 0xF0E2B8, 0x7CC4D8, 0xE2C98E, 0xFFFBE0, 0.80, 0.14},
    {"snow", 0x7C9CC8, 0xE8F0F8, 0xA8BCD8, 0xDDE6F2, 0xFFFFFF, 0.25, 0.15},
    {"volcano", 0x3A1A24, 0xC85A30, 0x5A2A28, 0x2A1418, 0xFF9040, 0.50, 0.30},
    {"skycity", 0x6A8AD8, 0xF4D8E8, 0xB0B8E0, 0x8890C8, 0xFFF0D0, 0.70, 0.22},
    {"crystals", 0x1A1838, 0x3A3068, 0x2C2850, 0x1C1836, 0x9AE0FF, 0.50, 0.45},
    {"ruins", 0xB89868, 0xEEDCB8, 0xA89070, 0x7A6850, 0xFFF0C0, 0.20, 0.15},
    {"nightgarden", 0x0E1838, 0x2E4A6A, 0x1E3450, 0x122234, 0xF4F0D8, 0.78, 0.16},
};
constexpr int kThemeCount = int(sizeof kThemes / sizeof kThemes[0]);

class Painter {
public:
    // The context is borrowed: the caller creates it and destroys it.
    Painter(cairo_t* c, uint32_t seed) : cr(c), rng(seed) {}

    // Each call takes one number from the stream. Callers store draws in separate variables, since
    // the order in which a call's arguments are worked out is not fixed, while declarations run
    // from left to right. That keeps a seed's picture the same under every compiler.
    double Uniform(double a, double b) { return a + (b - a) * double(rng.Next()) / 2147483648.0; }

    void Fill(Rgb c, double alpha = 1) {
        cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
        // Filling also clears the path, so the next shape starts from an empty one.
        cairo_fill(cr);
    }

    void Sky(const Theme& t) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kH);
        const Rgb a = Hex(t.skyTop), b = Hex(t.skyBottom);
        cairo_pattern_add_color_stop_rgb(p, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(p, 1, b.r, b.g, b.b);
        cairo_set_source(cr, p);
        // Paints the whole surface, so the sky has to come before everything else.
        cairo_paint(cr);
        // The context holds its own reference to the pattern; this only gives up ours.
        cairo_pattern_destroy(p);
    }

    void Glow(double x, double y, double r, Rgb c, double alpha) {
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
        // The light drops quickly near the middle, then fades to nothing at the rim, so no edge
        // shows: with r 140 and alpha 0.8 it is 0.48 at 35 pixels out and 0 at 140.
        cairo_pattern_add_color_stop_rgba(p, 0.25, c.r, c.g, c.b, alpha * 0.6);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
        cairo_set_source(cr, p);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    void Disc(double x, double y, double r, Rgb c, double alpha = 1) {
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        Fill(c, alpha);
    }

    // A ridge line of summed sines from the left to the right, filled down to the bottom.
    void Ridge(double base, double amp, double waves, Rgb c, double alpha = 1, double sharp = 0) {
        // Random phases give each ridge its own outline; waves is the number of periods of the
        // first sine across the picture.
        const double p1 = Uniform(0, 6.28), p2 = Uniform(0, 6.28);
        cairo_move_to(cr, 0, kH);
        for (int x = 0; x <= int(kW); x += 4) {
            const double u = double(x) / kW * waves * 2 * kPi;
            double s = 0.6 * std::sin(u + p1) + 0.4 * std::sin(2.3 * u + p2);
            // The blended term has a pointed top once per wave, which turns hills into peaks as
            // sharp nears 1. Both terms stay within -1 and 1, so the ridge keeps between base -
            // amp and base + amp: 290 to 370 for a base of 330 and an amp of 40.
            if (sharp > 0) s = (1 - sharp) * s + sharp * (1 - 2 * std::fabs(std::sin(u * 0.5 + p1)));
            cairo_line_to(cr, x, base - amp * s);
        }
        cairo_line_to(cr, kW, kH);
        cairo_close_path(cr);
        Fill(c, alpha);
    }

    // A soft vertical fade from transparent to the colour, for haze.
    void Haze(double y0, double y1, Rgb c, double alpha) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, alpha);
        // The rectangle ends the haze at y1, where it is strongest; without it the last colour
        // would carry on below.
        cairo_rectangle(cr, 0, y0, kW, y1 - y0);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    // A cloud of overlapping puffs, made opaque first and then laid on as one.
    void Cloud(double x, double y, double s, Rgb c, double alpha) {
        // Inside the group the puffs are solid, and alpha is applied once to the finished shape.
        // Filled one by one with alpha, they would show denser patches where they overlap. The
        // group has to be popped before anything else is drawn.
        cairo_push_group(cr);
        for (int i = 0; i < 5; ++i) {
            Disc(x + (double(i) - 2) * 18 * s, y - std::sin(double(i) / 4 * kPi) * 12 * s,
                 (16 + 6 * (i % 2)) * s, c);
        }
        // Fills the gaps between the puffs along the bottom.
        cairo_rectangle(cr, x - 40 * s, y, 80 * s, 14 * s);
        Fill(c);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }

    // Three tiers, each wider than the one above and overlapping it. For h 100 and base 400 the
    // tips are at 300, 325 and 350 and the lowest tier ends at 390, so the trunk, from 380 to 400,
    // starts inside it.
    void Pine(double x, double base, double h, Rgb c, double alpha = 1) {
        for (int k = 0; k < 3; ++k) {
            const double top = base - h + double(k) * h * 0.25;
            const double w = h * (0.18 + 0.08 * double(k));
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + w, top + h * 0.4);
            cairo_line_to(cr, x - w, top + h * 0.4);
            cairo_close_path(cr);
            Fill(c, alpha);
        }
        cairo_rectangle(cr, x - h * 0.03, base - h * 0.2, h * 0.06, h * 0.2);
        Fill(c, alpha);
    }

    void Stars(int n, Rgb c) {
        for (int i = 0; i < n; ++i) {
            // Stars keep to the upper 60% of the picture.
            const double x = Uniform(0, kW), y = Uniform(0, kH * 0.6);
            const double r = Uniform(0.6, 1.6), alpha = Uniform(0.3, 0.8);
            Disc(x, y, r, c, alpha);
        }
    }

    // Open to PaintScene, which draws its one-off shapes straight on the context and finishes them
    // with Fill.
    cairo_t* cr;
    Tovi::MersenneTwister rng;
};

// Needs a theme from 0 to kThemeCount - 1, as it indexes the table unchecked; PaintBackground
// wraps the number first.
void PaintScene(Painter& p, int theme) {
    const Theme& t = kThemes[theme];
    const Rgb far = Hex(t.far), near = Hex(t.near), glow = Hex(t.glow);
    // The colour at the sky's lower end; mixing it into a shape makes that shape look farther
    // away.
    const Rgb sky = Hex(t.skyBottom);
    p.Sky(t);
    // Drawn for every theme, even those that do not use the place, so these two numbers are always
    // the first taken.
    const double gx = t.glowX * kW + p.Uniform(-40, 40), gy = t.glowY * kH + p.Uniform(-15, 15);
    switch (theme) {
        case 0:  // meadow: rolling hills, clouds, flowers
            p.Glow(gx, gy, 140, glow, 0.8);
            p.Disc(gx, gy, 28, glow, 0.9);
            for (int i = 0; i < 4; ++i) {
                const double x = p.Uniform(40, 600), y = p.Uniform(40, 170), s = p.Uniform(0.8, 1.4);
                p.Cloud(x, y, s, {1, 1, 1}, 0.5);
            }
            // Each ridge fills down to the bottom and covers the foot of the one before, so they
            // go from the farthest to the nearest.
            p.Ridge(330, 40, 1.2, Mix(far, sky, 0.35));
            p.Ridge(400, 35, 1.7, far);
            p.Ridge(470, 25, 2.2, near);
            for (int i = 0; i < 60; ++i) {
                const Rgb petals[3] = {{1, 1, 1}, {1, 0.85, 0.4}, {0.95, 0.6, 0.75}};
                const double x = p.Uniform(0, kW), y = p.Uniform(470, kH), r = p.Uniform(1.5, 3);
                p.Disc(x, y, r, petals[i % 3], 0.7);
            }
            break;
        case 1:  // lake: hills over still water with reflections
            p.Glow(gx, gy, 130, glow, 0.7);
            p.Disc(gx, gy, 26, glow, 0.85);
            p.Ridge(260, 50, 1.0, Mix(far, sky, 0.3));
            p.Ridge(290, 30, 1.8, far);
            // The water covers the hills from 300 down and so gives them a straight shore.
            cairo_rectangle(p.cr, 0, 300, kW, kH - 300);
            p.Fill(Mix(Hex(t.skyTop), near, 0.5));
            p.Haze(300, kH, near, 0.8);
            for (int i = 0; i < 26; ++i) {
                const double y = p.Uniform(310, kH), x = p.Uniform(0, kW), w = p.Uniform(30, 120);
                cairo_rectangle(p.cr, x, y, w, 1.5);
                p.Fill({1, 1, 1}, 0.18);
            }
            break;
        case 2:  // forest: layers of pines fading into mist
            p.Glow(gx, gy, 160, glow, 0.5);
            // The layers step from far to near: bases at 300, 390 and 480, with 14, 11 and 8 pines
            // that grow taller by 40 a layer. Each layer's mist is laid before the next layer,
            // which therefore stands clear in front of it.
            for (int layer = 0; layer < 3; ++layer) {
                const Rgb c = Mix(far, near, double(layer) / 2);
                const double base = 300 + 90 * layer;
                p.Ridge(base, 10, 2, c);
                for (int i = 0; i < 14 - 3 * layer; ++i) {
                    const double x = p.Uniform(0, kW), h = p.Uniform(90, 150) + 40 * layer;
                    // Set 8 lower than the ridge's middle line, so that the trunk reaches the
                    // ground where the ridge dips.
                    p.Pine(x, base + 8, h, c);
                }
                p.Haze(base - 60, base + 20, sky, 0.25);
            }
            break;
        case 3:  // canyon: mesas in warm bands
            p.Glow(gx, gy, 150, glow, 0.7);
            p.Disc(gx, gy, 30, glow, 0.8);
            for (int i = 0; i < 3; ++i) {
                const double x = p.Uniform(0, kW - 150), w = p.Uniform(120, 240), top = p.Uniform(200, 300);
                cairo_move_to(p.cr, x, kH);
                cairo_line_to(p.cr, x + 20, top);
                cairo_line_to(p.cr, x + w - 20, top);
                cairo_line_to(p.cr, x + w, kH);
                p.Fill(Mix(far, sky, 0.3));
                for (double y = top + 14; y < kH; y += 22) {
                    // The bands follow the sloping sides: the inset shrinks from 20 at the top to
                    // 0 at the bottom. Halfway down a mesa 200 wide it is 10, and the band is 180
                    // wide.
                    cairo_rectangle(p.cr, x + 20 * (1 - (y - top) / (kH - top)), y,
                                    w - 40 * (1 - (y - top) / (kH - top)), 5);
                    p.Fill(far, 0.25);
                }
            }
            p.Ridge(420, 30, 1.3, far, 1, 0.5);
            p.Ridge(490, 20, 2.0, near, 1, 0.6);
            break;
        case 4:  // beach: sea, sand, a few palms
            p.Glow(gx, gy, 150, glow, 0.8);
            p.Disc(gx, gy, 30, glow, 0.9);
            {
                // The braces around these variables are needed: a jump to a later case label may
                // not pass their initialisation.
                const double x = p.Uniform(60, 300), y = p.Uniform(60, 140);
                p.Cloud(x, y, 1.2, {1, 1, 1}, 0.6);
            }
            cairo_rectangle(p.cr, 0, 270, kW, kH - 270);
            p.Fill(far);
            p.Haze(270, 400, Hex(0x3A8AB8), 0.5);
            // Each of these fills to the bottom too, so the white builds up in steps towards the
            // shore, from 0.15 under the first line to about 0.56 under all five. The sand then
            // covers the lower part.
            for (int i = 0; i < 5; ++i) p.Ridge(390 + 12 * i, 4, 5 + i, {1, 1, 1}, 0.15);
            p.Ridge(450, 18, 1.0, near);
            break;
        case 5:  // snow: white peaks, falling flakes
            p.Ridge(280, 90, 1.3, Mix(far, sky, 0.3), 1, 0.8);
            p.Ridge(360, 60, 1.8, far, 1, 0.8);
            p.Ridge(460, 25, 1.2, near);
            for (int i = 0; i < 10; ++i) {
                const double x = p.Uniform(0, kW), base = p.Uniform(450, 500), h = p.Uniform(50, 80);
                p.Pine(x, base, h, Hex(0x5A7A8A), 0.7);
            }
            // The flakes come last so that they fall in front of the peaks and pines.
            for (int i = 0; i < 120; ++i) {
                const double x = p.Uniform(0, kW), y = p.Uniform(0, kH), r = p.Uniform(0.8, 2.2);
                p.Disc(x, y, r, {1, 1, 1}, 0.6);
            }
            break;
        case 6:  // volcano: a dark cone against a glowing sky
            // This light is centred on the cone instead of at gx, gy, and is painted first so that
            // the cone stands dark against it.
            p.Glow(kW * 0.5, 230, 260, glow, 0.55);
            cairo_move_to(p.cr, kW * 0.5 - 300, kH);
            cairo_line_to(p.cr, kW * 0.5 - 60, 250);
            cairo_line_to(p.cr, kW * 0.5 + 60, 250);
            cairo_line_to(p.cr, kW * 0.5 + 300, kH);
            p.Fill(far);
            // Painted after the cone, so the crater's light spills over its rim.
            p.Glow(kW * 0.5, 250, 60, Hex(0xFFB040), 0.7);
            p.Ridge(470, 25, 1.5, near);
            for (int i = 0; i < 40; ++i) {
                const double x = p.Uniform(0, kW), y = p.Uniform(0, 300), r = p.Uniform(0.8, 2);
                p.Disc(x, y, r, Hex(0xFFA050), 0.5);
            }
            break;
        case 7:  // sky city: towers on clouds
            p.Glow(gx, gy, 170, glow, 0.7);
            // The towers all end at 420; the clouds, painted later between 400 and 500, lie over
            // their feet.
            for (int i = 0; i < 12; ++i) {
                const double x = p.Uniform(0, kW), w = p.Uniform(24, 60), h = p.Uniform(120, 300);
                cairo_rectangle(p.cr, x, 420 - h, w, h);
                p.Fill(Mix(far, sky, p.Uniform(0, 0.5)));
                cairo_move_to(p.cr, x - 4, 420 - h);
                cairo_line_to(p.cr, x + w / 2, 420 - h - 30);
                cairo_line_to(p.cr, x + w + 4, 420 - h);
                p.Fill(Mix(near, sky, 0.3));
            }
            for (int i = 0; i < 9; ++i) {
                const double x = p.Uniform(0, kW), y = p.Uniform(400, 500), s = p.Uniform(1.5, 2.5);
                p.Cloud(x, y, s, {1, 1, 1}, 0.75);
            }
            break;
        case 8:  // cave crystals: dark rock, glowing shards
            p.Glow(gx, gy, 240, glow, 0.25);
            for (int i = 0; i < 14; ++i) {
                const double x = p.Uniform(0, kW), h = p.Uniform(50, 150), w = p.Uniform(12, 28);
                const double base = p.Uniform(430, kH);
                cairo_move_to(p.cr, x - w / 2, base);
                cairo_line_to(p.cr, x, base - h);
                cairo_line_to(p.cr, x + w / 2, base);
                p.Fill(Mix(glow, far, p.Uniform(0.3, 0.7)), 0.7);
            }
            // The ceiling: a ridge turned upside down.
            cairo_save(p.cr);
            // Together these turn y into kH - y: the ridge's base at kH - 30 lands 30 pixels below
            // the top edge, and its fill runs up instead of down. Without the restore after it,
            // the floor would be flipped to the top as well.
            cairo_translate(p.cr, 0, kH);
            cairo_scale(p.cr, 1, -1);
            p.Ridge(kH - 30, 25, 2.5, near);
            cairo_restore(p.cr);
            p.Ridge(500, 20, 2.5, near);
            break;
        case 9:  // ruins: columns and broken arches in warm light
            p.Glow(gx, gy, 150, glow, 0.7);
            p.Ridge(380, 30, 1.0, Mix(far, sky, 0.4));
            for (int i = 0; i < 7; ++i) {
                // Columns are 95 apart and shift by at most 10 each, so the caps, 38 wide, stay at
                // least 37 apart.
                const double x = 40 + 95 * i + p.Uniform(-10, 10), h = p.Uniform(120, 260);
                cairo_rectangle(p.cr, x, 460 - h, 26, h);
                p.Fill(Mix(far, sky, 0.15));
                cairo_rectangle(p.cr, x - 6, 460 - h - 10, 38, 10);
                p.Fill(far);
            }
            p.Ridge(480, 15, 1.5, near);
            break;
        default:  // night garden: stars, moon, bushes
            // The stars go first, so the moon hides those behind it.
            p.Stars(140, {1, 1, 0.9});
            p.Glow(gx, gy, 110, glow, 0.45);
            p.Disc(gx, gy, 30, glow, 0.95);
            // A smaller disc in the colour of the upper sky, set up and to the right, bites into
            // the moon and leaves a crescent open to the upper right.
            p.Disc(gx + 12, gy - 6, 26, Hex(t.skyTop), 0.9);
            p.Ridge(420, 30, 1.4, far);
            for (int i = 0; i < 18; ++i) {
                const double x = p.Uniform(0, kW), y = p.Uniform(450, 520), r = p.Uniform(25, 50);
                p.Disc(x, y, r, near);
            }
            for (int i = 0; i < 30; ++i) {
                const double x = p.Uniform(0, kW), y = p.Uniform(300, 500);
                p.Disc(x, y, 1.6, Hex(0xE8FF90), 0.7);
            }
            break;
    }
    // Calm it down so that pegs stay readable: a veil of the sky's colour, darker at the bottom.
    cairo_rectangle(p.cr, 0, 0, kW, kH);
    // One even coat that goes on last, to dim every shape alike: colours keep 72% of their
    // strength, and white comes out at about 0.73, 0.74 and 0.76.
    cairo_set_source_rgba(p.cr, 0.05, 0.08, 0.15, 0.28);
    cairo_fill(p.cr);
}

}  // namespace

// The name must match exactly, case included. Check for -1 before painting: PaintBackground would
// wrap it to the last theme.
int ThemeIndex(const std::string& theme) {
    for (int i = 0; i < kThemeCount; ++i) {
        if (theme == kThemes[i].name) return i;
    }
    return -1;
}

// The same theme and variant give the same picture. The caller owns the surface and releases it
// with cairo_surface_destroy.
cairo_surface_t* PaintBackground(int theme, uint32_t variant) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kBackgroundWidth, kBackgroundHeight);
    cairo_t* cr = cairo_create(surface);
    // The unsigned product wraps on overflow, which is harmless in a seed. The theme goes in
    // unwrapped, so 0 and 11 share a scene but not its random details.
    Painter painter(cr, variant * 2654435761u + uint32_t(theme));
    // Wraps any number into the table, negative ones too: 11 becomes 0, and -1 becomes 10. The
    // second step is needed because % keeps the sign of a negative number.
    PaintScene(painter, ((theme % kThemeCount) + kThemeCount) % kThemeCount);
    // The surface outlives its context; the painter must not draw after this.
    cairo_destroy(cr);
    // Finishes pending drawing, so the caller can read the pixels directly.
    cairo_surface_flush(surface);
    return surface;
}

}  // namespace Levels
