// The story pages' scenes: each completed stage's landscape, as its levels show it, with the
// stage's character and the next stage's standing on the ground where the story screen puts their
// words, under a wooden plaque for the page's title; and the calm dusk behind the adventure
// screen's panels.
#include <cmath>
#include <string>

#include "glintmoor/screens/StoryPageLayout.h"
#include "tools/content/images/GamePaint.h"
#include "tools/content/images/ScreenPaint.h"
#include "tools/content/images/Style.h"
#include "tools/levels/StageBackground.h"

namespace Content::Screen {

using namespace Style;
namespace Page = Tovi::StoryPage;

namespace {

constexpr int kW = 800, kH = 600;

// The stage's landscape over the whole page: scaled to the page's width and more, its ground on
// the page's foot (the sky above loses its top).
void Landscape(cairo_t* cr, int stage) {
    cairo_surface_t* scene = Levels::PaintBackground(stage, 7);
    const double sw = Levels::kBackgroundWidth, sh = Levels::kBackgroundHeight;
    const double scale = std::max(kW / sw, kH / sh);
    cairo_save(cr);
    cairo_translate(cr, (kW - sw * scale) / 2, kH - sh * scale);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, scene, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(scene);
}

// A speaker standing on the ground: a soft shadow under the figure and the figure itself.
void Speaker(cairo_t* cr, int character, int at) {
    const double x = Page::kSpeakerX[at], y = Page::kSpeakerY[at], r = Page::kSpeakerRadius;
    cairo_save(cr);
    cairo_translate(cr, x, y + r * 0.95);
    cairo_scale(cr, r * 1.1, r * 0.22);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Palette::kBlack, 0.35);
    cairo_fill(cr);
    WithShadow(cr, kW, kH, [&](cairo_t* c) { Game::PaintCreature(c, character, x, y, r); }, 3, 4, 4, 0.35);
}

}  // namespace

cairo_surface_t* PaintStoryScene(int stage) {
    cairo_surface_t* surface = NewSurface(kW, kH);
    cairo_t* cr = cairo_create(surface);
    Landscape(cr, stage);
    // Dusk at the top, so the title and the words read over any sky.
    cairo_pattern_t* dusk = cairo_pattern_create_linear(0, 0, 0, 260);
    AddStop(dusk, 0, Palette::kSkyNight, 0.75);
    AddStop(dusk, 1, Palette::kSkyNight, 0);
    cairo_rectangle(cr, 0, 0, kW, 260);
    cairo_set_source(cr, dusk);
    cairo_fill(cr);
    cairo_pattern_destroy(dusk);
    // The title's plaque, hanging from the frame on two chains of brass.
    for (double x : {250.0, 550.0}) BrassBar(cr, x - 2, 0, 4, 18, 2);
    WoodPanel(cr, 170, 14, 460, 44, 900 + uint32_t(stage), 10, Palette::kWood, false);
    RoundRectPath(cr, 171, 15, 458, 42, 10);
    SetColor(cr, Palette::kBrass);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (double x : {186.0, 614.0}) Rivet(cr, x, 36, 4);
    // The two friends: this stage's and the next one's.
    Speaker(cr, stage, 0);
    Speaker(cr, stage + 1, 1);
    // A little celebration around them.
    Rng rng(4200 + uint32_t(stage));
    for (int i = 0; i < 14; ++i) {
        const double x = rng.Range(30, kW - 30), y = rng.Range(70, 420);
        const double size = rng.Range(4, 9), alpha = rng.Range(0.4, 0.8);
        Sparkle(cr, x, y, size, Palette::kWhite, alpha);
    }
    cairo_destroy(cr);
    return surface;
}

cairo_surface_t* PaintFirstLevelPicture() {
    cairo_surface_t* surface = NewSurface(kW, kH);
    cairo_t* cr = cairo_create(surface);
    // A calm dusk over the meadow: the night sky turning teal, a faint moon, a few stars and
    // low hills far below the panels, all in soft, close tones.
    Sky(cr, 0, 0, kW, kH);
    AlphaGlow(cr, kW / 2.0, 40, 260, Lighter(Palette::kSkyTeal, 0.3), 0.25);
    Stars(cr, 20, 20, kW - 40, 300, 40, 77);
    Hills(cr, 0, kW, 470, kH, Mix(Palette::kSkyTeal, Hex(0x2e6a4a), 0.55), 13, 4);
    Hills(cr, 0, kW, 520, kH, Mix(Palette::kSkyBlue, Hex(0x2a5a3a), 0.6), 14, 5);
    // Mist along the hills.
    cairo_pattern_t* mist = cairo_pattern_create_linear(0, 440, 0, kH);
    AddStop(mist, 0, Palette::kSkyTeal, 0);
    AddStop(mist, 0.5, Palette::kSkyTeal, 0.18);
    AddStop(mist, 1, Palette::kSkyNight, 0.35);
    cairo_rectangle(cr, 0, 440, kW, kH - 440);
    cairo_set_source(cr, mist);
    cairo_fill(cr);
    cairo_pattern_destroy(mist);
    cairo_destroy(cr);
    return surface;
}

}  // namespace Content::Screen
