// Helpers shared by the painters of the screens: the frame, cursors, loading screen, in-game
// display, main menu, level picker, help, lucky spin and story images.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/ImageSink.h"
#include "tools/content/images/Style.h"

namespace Content::Screen {

inline constexpr double kPi = 3.14159265358979323846;

// A transparent ARGB32 surface with its context; hands itself to the sink.
class Picture {
public:
    Picture(int width, int height);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Adds the picture to the sink as `id`, written to "images/screen/<name>.png" where the name
    // is the id without "IMAGE_" in lower case.
    void Emit(ImageSink& sink, const std::string& id, int cols = 1, int rows = 1,
              std::vector<std::pair<std::string, std::string>> options = {});

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

// Calls draw for every cell of a cols x rows grid of w x h cells (index row by row), with the
// context translated to the cell and clipped to it.
void ForCells(cairo_t* cr, int cols, int rows, int w, int h, const std::function<void(cairo_t*, int)>& draw);

// Copies the rectangle (x, y, w, h) of src onto dst at (dx, dy), replacing what is there.
void CopyRect(cairo_surface_t* src, int x, int y, int w, int h, cairo_t* dst, double dx, double dy);

// The ten stage themes of the in-game frame: the accent colour of each stage.
Style::Rgb ThemeColor(int theme);

// A mode sign of the main menu: a carved wooden board with a round emblem and a title in letters
// of titleSize. lit is the hovered look (brighter, with a golden glow).
void ModeSign(cairo_t* cr, double x, double y, double w, double h, const std::string& title, int emblem,
              bool lit, double titleSize);
// The largest title size whose longest word fits on a mode sign of w x h.
double ModeSignTitleSize(cairo_t* cr, double w, double h, const std::string& title);
// The emblems of the game modes: 0 adventure (map and flag), 1 quick play (peg and ball),
// 2 duel (two balls), 3 challenge (trophy cup). Centred on (cx, cy) with radius r.
void ModeEmblem(cairo_t* cr, int emblem, double cx, double cy, double r);

// A small picture sign button (level picker arrows, main menu, random): a glossy plaque with a
// label. state selects idle/hover/pressed.
void PlaqueButton(cairo_t* cr, double x, double y, double w, double h, const std::string& label,
                  Style::ButtonState state, Style::Rgb base);

// A golden trophy cup of height h whose foot stands on (cx, bottom). kind 0 gold, 1 gold with
// gems, 2 grand (platinum, with wings).
void TrophyCup(cairo_t* cr, double cx, double bottom, double h, int kind);

// A blue rosette ribbon centred on (cx, cy) of the given size.
void BlueRibbon(cairo_t* cr, double cx, double cy, double size);

// The sun's face (eyes and smile) over a sun disc of radius r.
void SunDisc(cairo_t* cr, double cx, double cy, double r, bool face);

// Rolling hills silhouettes with grass: a band from y top to the bottom of the context's
// (x, w) span, with the given colours, deterministic by seed.
void Hills(cairo_t* cr, double x, double w, double top, double bottom, Style::Rgb color, uint32_t seed,
           int bumps);

// The mascot: a round friendly creature with big eyes, centred on (cx, cy) for body radius r.
void Mascot(cairo_t* cr, double cx, double cy, double r);

// Icons of the game's powers, 0..9 in the order of the characters (the power banner's rows).
extern const char* const kPowerNames[10];
void PowerIcon(cairo_t* cr, int power, double cx, double cy, double r);

// Painters of the groups.
void PaintInitImages(ImageSink& sink);
void PaintLoadImages(ImageSink& sink);
void PaintInterfaceImages(ImageSink& sink);
void PaintIPImages(ImageSink& sink);
void PaintMainMenuImages(ImageSink& sink);
void PaintLevelSelectImages(ImageSink& sink);
void PaintHelpImages(ImageSink& sink);
void PaintLuckySpinImages(ImageSink& sink);
void PaintStoryImages(ImageSink& sink);
// The calm ground behind the adventure screen's panels ("levels/level1"); the caller owns it.
cairo_surface_t* PaintFirstLevelPicture();
// The scene of a completed stage's story page (stage 0 to 10), "images/story/stage<n>" for n 1 to
// 11: its landscape with its character and the next stage's (the last stage's: a festival in the
// night garden with the first two friends); the caller owns it.
cairo_surface_t* PaintStoryScene(int stage);

}  // namespace Content::Screen
