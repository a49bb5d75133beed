// The story pages' scenes: each completed stage's landscape, as its levels show it, with the
// stage's character and the next stage's standing on the ground where the story screen puts their
// words, under a wooden plaque for the page's title (the last stage's page a festival in the night
// garden); and the calm dusk behind the adventure screen's panels.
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

// The last stage: its page closes the adventure.
constexpr int kLastStage = 10;

// Who stands at the speaker's place (0 or 1) of a stage's page: the stage's character and the next
// stage's; on the last stage's page the two friends who opened the adventure on the first.
int SpeakerOf(int stage, int at) {
    return stage < kLastStage ? stage + at : at;
}

// A figure standing on the ground about (x, y): a soft shadow under it and the figure itself.
void Figure(cairo_t* cr, int character, double x, double y, double r) {
    cairo_save(cr);
    cairo_translate(cr, x, y + r * 0.95);
    cairo_scale(cr, r * 1.1, r * 0.22);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Palette::kBlack, 0.35);
    cairo_fill(cr);
    WithShadow(cr, kW, kH, [&](cairo_t* c) { Game::PaintCreature(c, character, x, y, r); }, 3, 4, 4, 0.35);
}

// A speaker standing at its place on the page.
void Speaker(cairo_t* cr, int character, int at) {
    Figure(cr, character, Page::kSpeakerX[at], Page::kSpeakerY[at], Page::kSpeakerRadius);
}

// A burst of fireworks: rays of sparks fading outwards from a bright heart.
void Firework(cairo_t* cr, double cx, double cy, double r, Rgb colour, Rng& rng) {
    AlphaGlow(cr, cx, cy, r * 1.1, colour, 0.25);
    const int rays = 18;
    for (int i = 0; i < rays; ++i) {
        const double jitter = rng.Range(-0.12, 0.12);
        const double a = (i + jitter) * 2 * kPi / rays;
        const double reach = r * rng.Range(0.75, 1.0);
        for (int k = 1; k <= 5; ++k) {
            const double t = reach * k / 5;
            const double fade = 1.0 - 0.15 * k;
            AlphaGlow(cr, cx + std::cos(a) * t, cy + std::sin(a) * t, 3 + k * 0.6, Lighter(colour, 0.3), fade);
        }
        Sparkle(cr, cx + std::cos(a) * reach, cy + std::sin(a) * reach, 5, Palette::kWhite, 0.8);
    }
    AlphaGlow(cr, cx, cy, r * 0.3, Palette::kWhite, 0.8);
}

// The night garden at its brightest: fireworks where the words leave the sky free, every bush in
// bloom with flowers that glow like lit pegs, fireflies everywhere, and all the other friends come
// to see, standing in a row between the two speakers.
void Festival(cairo_t* cr) {
    Rng rng(4311);
    Firework(cr, 660, 150, 62, Palette::kGold, rng);
    Firework(cr, 150, 320, 50, Hex(0x70f0c8), rng);
    const Rgb blossoms[4] = {Palette::kPegOrange, Palette::kPegBlue, Palette::kPegGreen, Palette::kPegPurple};
    for (int i = 0; i < 30; ++i) {
        const double x = 14 + i * 25.5 + rng.Range(-6, 6);
        const double y = rng.Range(486, 590);
        const double r = rng.Range(4.5, 7.5);
        const Rgb colour = blossoms[i % 4];
        AlphaGlow(cr, x, y, r * 3.2, Lighter(colour, 0.2), 0.55);
        GlossyBall(cr, x, y, r, colour, 1.0, true);
    }
    for (int i = 0; i < 46; ++i) {
        const double x = rng.Range(10, kW - 10);
        const double y = rng.Range(250, 580);
        const double r = rng.Range(3, 7);
        AlphaGlow(cr, x, y, r, Hex(0xeaff90), 0.85);
        AlphaGlow(cr, x, y, r * 0.35, Palette::kWhite, 0.9);
    }
    // The friends of stages three to ten.
    for (int friendIndex = 2; friendIndex <= 9; ++friendIndex) {
        const double x = 236 + (friendIndex - 2) * 47.0;
        Figure(cr, friendIndex, x, 476, 19);
    }
}

// A warm light rising from the garden's flowers, under the page's dusk.
void GardenGlow(cairo_t* cr) {
    AlphaGlow(cr, kW / 2.0, kH + 40, 560, Mix(Palette::kGold, Hex(0xff70b0), 0.35), 0.6);
    AlphaGlow(cr, 160, kH - 60, 240, Hex(0x8af0ff), 0.25);
    AlphaGlow(cr, kW - 160, kH - 60, 240, Hex(0xc890ff), 0.28);
}

}  // namespace

cairo_surface_t* PaintStoryScene(int stage) {
    cairo_surface_t* surface = NewSurface(kW, kH);
    cairo_t* cr = cairo_create(surface);
    Landscape(cr, stage);
    const bool last = stage == kLastStage;
    if (last) GardenGlow(cr);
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
    if (last) Festival(cr);
    // The two friends: this stage's and the next one's.
    Speaker(cr, SpeakerOf(stage, 0), 0);
    Speaker(cr, SpeakerOf(stage, 1), 1);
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
