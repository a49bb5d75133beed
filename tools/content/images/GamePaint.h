// Helpers of the play-field, dialog and character painters: a canvas that hands itself to the
// sink, cell walking, glows and beams for additive drawing, lettering, and the characters.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/ImageSink.h"
#include "tools/content/images/Style.h"

namespace Content::Game {

inline constexpr double kPi = 3.14159265358979323846;

// A transparent ARGB32 surface with its cairo context.
class Canvas {
public:
    Canvas(int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

using Options = std::vector<std::pair<std::string, std::string>>;

// Hands the canvas to the sink as the image `id` at "images/<folder>/<name>.png", the name being
// the id without "IMAGE_" (and without the group prefix "DLG_" / "CHR_"), in lower case.
void Emit(ImageSink& sink, const std::string& id, const std::string& folder, Canvas& canvas, int cols = 1,
          int rows = 1, const Options& options = {});
// The file path Emit uses for an id; masks sit beside their image with "mask" appended.
std::string FilePath(const std::string& id, const std::string& folder);

// Calls draw once per cell (index, cols x rows, row by row) with the context translated to the
// cell's top-left corner and clipped to it.
void ForCells(Canvas& canvas, int cols, int rows, const std::function<void(cairo_t*, int index)>& draw);

// A soft white (or coloured) disc fading to transparent: works for normal and additive drawing.
void SoftDisc(cairo_t* cr, double cx, double cy, double radius, Style::Rgb color, double alpha,
              double core = 0.0, double power = 2.0);
// A soft shadow disc: opaque black up to `solid`, fading to nothing at `radius`.
void ShadowDisc(cairo_t* cr, double cx, double cy, double solid, double radius);
// A vertical beam in (x, y, w, h): bright along its middle, fading towards both sides and,
// when fadeTop is set, towards the top.
void Beam(cairo_t* cr, double x, double y, double w, double h, Style::Rgb color, double alpha, bool fadeTop);
// A star of `points` spikes with soft glow, white centre.
void GlowStar(cairo_t* cr, double cx, double cy, double outer, double inner, int points, Style::Rgb color,
              double alpha);

// Big lettering: text scaled to fit (w, h), centred in it, as a path on the context (the
// current path is replaced). Returns the font size used.
double TextPathFit(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                   bool bold = true);
// Lettering filled with a vertical gradient (top, middle, bottom), with a dark outline and shadow.
void FancyText(cairo_t* cr, const std::string& text, double x, double y, double w, double h, Style::Rgb top,
               Style::Rgb mid, Style::Rgb bottom, Style::Rgb outline, double outlineWidth);
// The path of FancyText's letters for the same box and outline width (the current path is replaced).
void FancyTextPath(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                   double outlineWidth);
// The fill area of FancyText's letters in white (for masks through which a texture shows).
void TextMask(cairo_t* cr, const std::string& text, double x, double y, double w, double h);

// The board's two picture buttons, whole (body and face) in a state, with their top-left corner
// at (x, y): Menu 64 x 48, Replay 52 x 56. The frame behind them shows the idle look; the
// button images hold the hover and pressed looks.
void BoardMenuButton(cairo_t* cr, double x, double y, Style::ButtonState state);
void BoardReplayButton(cairo_t* cr, double x, double y, Style::ButtonState state);
// The help screen's OK picture button (52 x 52), likewise.
void GreenOkButton(cairo_t* cr, double x, double y, Style::ButtonState state);

// A mask surface (white, alpha = coverage) from an image's alpha channel, for the sink's masks.
cairo_surface_t* WhiteFromAlpha(cairo_surface_t* source);

// The characters: friendly round creatures, one per index (0-9 the stage characters, 10 the
// master, 11 the guide). Drawn centred on (cx, cy) for a body of radius r. silhouette paints the
// whole figure in one dark colour (locked characters).
void PaintCreature(cairo_t* cr, int index, double cx, double cy, double r, bool silhouette = false);
// How a creature is shown: turned towards a side (-1 left .. 1 right), with or without pupils
// (the game draws moving pupils of its own), awake (eyes open even for the calm one).
struct CreaturePose {
    bool silhouette = false;
    double turn = 0;
    bool pupils = true;
    bool awake = false;
};
void PaintCreature(cairo_t* cr, int index, double cx, double cy, double r, const CreaturePose& pose);
// The centres of the creature's eyes and their radius, for the pose's turn.
struct EyeSpots {
    double x1, y1, x2, y2, radius;
};
EyeSpots CreatureEyes(int index, double cx, double cy, double r, double turn);
// The creature's main colour (for frames and backdrops).
Style::Rgb CreatureColor(int index);
inline constexpr int kCreatureCount = 12;

// The figures behind the launcher, written as plain files outside the manifest: for each of the
// ten characters "characters/<name>.png" (three frames) and "characters/<name>mask.png", and
// "characters/pupil.png". CharactersConfig is the text of "characters/characters.cfg" for them.
using FileWriter = std::function<void(const std::string& file, cairo_surface_t* surface)>;
void PaintCharacterFigures(const FileWriter& write);
std::string CharactersConfig();

// The painters of this folder.
void PaintPlayFieldImages(ImageSink& sink);
void PaintEffectImages(ImageSink& sink);
void PaintDialogImages(ImageSink& sink);
void PaintCharacterImages(ImageSink& sink);

}  // namespace Content::Game
