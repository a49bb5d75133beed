// The in-game display: the themed frame pieces around the play field, the ball tube, the fever
// and free-ball meters, the launcher's parts and the score panel highlights.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/content/images/GamePaint.h"
#include "tools/content/images/ScreenPaint.h"

namespace Content::Screen {

using namespace Style;

namespace {

// Screen layout of the frame (the play field is 650 x 560 at (75, 40)).
constexpr double kLeftW = 80;                                           // left column 0..80
// The value is shared by the wood column, the brass edges and the bottom bar, so those parts move
// together. The rectangles in kPieces and the positions of gems and button plates are plain screen
// numbers and have to be changed by hand along with it.
constexpr double kRightX = 722;                                         // right column 722..800
constexpr double kTopH = 46;                                            // top band 0..46
constexpr double kBottomY = 591;                                        // bottom bar 591..600
// FrameBase cuts this window out of the wood and PaintTube places the glass reflections from the
// same values. The funnel and round display in Instruments are drawn at a literal x of 39, the
// window's centre (23 + 32 / 2), so moving the tube means moving them too.
constexpr double kTubeX = 23, kTubeW = 32, kTubeY = 150, kTubeH = 336;  // window of the ball tube
constexpr double kGrooveY = 158, kGrooveH = 354;                        // free-ball meter grooves
// A strip of 340 fits inside the 354 high groove, and 12 wide fits the 14 wide groove that
// FrameBase draws.
constexpr double kMeterCellW = 12, kMeterH = 340;                       // one half of the meter
// The hole, the crown, the character's backdrop and the shadow on the play field are all placed
// from these numbers. The hole has radius 48 (kOrbR - 6) and the crown spans radius 46 to 54, so
// the brass overlaps the cut edge by two pixels and hides it.
constexpr double kOrbX = 400, kOrbY = 68, kOrbR = 54;                   // the launcher's porthole
// The housing in Instruments takes its left edge and width from these: 737 - 5 = 732 and 44 + 10 =
// 54, which leaves five pixels on each side of a slab. The bulb's centre is a literal 759, the
// middle of a slab (737 + 22).
constexpr double kFeverX = 737, kFeverCellW = 44, kFeverCellH = 14;

// A gem set in a brass bezel.
void BezelGem(cairo_t* cr, double cx, double cy, double r, Rgb color) {
    // The ring goes down first so that the gem wins where the two overlap. The whole ornament
    // reaches beyond r, so leave room for the bezel when placing one.
    BrassRing(cr, cx, cy, r + 3, 4);
    GlossyBall(cr, cx, cy, r, color, 1);
}

// A dark recessed groove with rounded ends.
void Groove(cairo_t* cr, double x, double y, double w, double h) {
    // The brass shape is one pixel larger on each side than the glass and stays visible as a rim.
    // Both radii are half of their own width, which makes the ends full half circles: for w = 14
    // they are 8 outside and 7 inside.
    RoundRectPath(cr, x - 1, y - 1, w + 2, h + 2, (w + 2) / 2);
    SetColor(cr, Palette::kBrassDark);
    cairo_fill(cr);
    GlassWindow(cr, x, y, w, h, w / 2);
}

// The frame as one screen-sized picture: wood columns and bands with brass edges, the tube
// window and the meter grooves. Theme accents (gems, garlands, inlays, button plates) are added
// for theme >= 0.
void FrameBase(cairo_t* cr, int theme) {
    // The columns are laid first and the bands over them, so the horizontal wood covers the
    // corners. The brass bars follow because they hide the joints; for example the left bar spans
    // x 75 to 80 and ends where the column ends.
    WoodPanel(cr, 0, 0, kLeftW, 600, 11, 0, Palette::kWood, true);
    WoodPanel(cr, kRightX, 0, 800 - kRightX, 600, 12, 0, Palette::kWood, true);
    WoodPanel(cr, 0, 0, 800, kTopH, 13, 0, Palette::kWood, false);
    WoodPanel(cr, kLeftW - 4, kBottomY, kRightX - kLeftW + 8, 600 - kBottomY, 14, 0, Palette::kWood, false);
    BrassBar(cr, kLeftW - 5, kTopH - 4, 5, kBottomY - kTopH + 8, 1);
    BrassBar(cr, kRightX - 1, kTopH - 4, 5, kBottomY - kTopH + 8, 1);
    BrassBar(cr, kLeftW - 5, kTopH - 5, kRightX - kLeftW + 9, 5, 1);
    BrassBar(cr, kLeftW - 5, kBottomY - 1, kRightX - kLeftW + 9, 4, 1);
    // The tube window is open: the backing, balls and glass behind show through.
    cairo_save(cr);
    // CLEAR removes the wood already painted, so it has to come after the panels. It sits between
    // save and restore because a CLEAR operator left on the context would make the later drawing
    // erase instead of paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    RoundRectPath(cr, kTubeX, kTubeY, kTubeW, kTubeH, 12);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline is 1.5 pixels outside the window and 3 wide, so its inner edge falls exactly on
    // the opening: on the left it covers x 20 to 23. A path on the window's own edge would let the
    // brass cover part of the opening.
    RoundRectPath(cr, kTubeX - 1.5, kTubeY - 1.5, kTubeW + 3, kTubeH + 3, 13);
    SetColor(cr, Palette::kBrass);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    Groove(cr, 4, kGrooveY, 14, kGrooveH);
    Groove(cr, 58, kGrooveY, 14, kGrooveH);
    // A negative theme gives the bare frame. PaintFramePieces uses that under the instruments, so
    // pieces that are the same in every stage carry no stage colour.
    if (theme < 0) return;
    const Rgb accent = ThemeColor(theme);
    // Corner gems.
    BezelGem(cr, 42, 24, 13, accent);
    BezelGem(cr, 758, 36, 10, accent);
    // Garlands of beads under the score windows.
    for (int side = 0; side < 2; ++side) {
        const double x0 = side == 0 ? 140 : 520, x1 = side == 0 ? 282 : 662;
        cairo_new_path(cr);
        cairo_move_to(cr, x0, 61);
        // This cubic curve sags by 27 * t * (1 - t) below y = 61, because both control points lie
        // 9 lower. At its middle it reaches 61 + 6.75 = 67.75.
        cairo_curve_to(cr, x0 + 40, 70, x1 - 40, 70, x1, 61);
        SetColor(cr, Palette::kBrass);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        for (int i = 1; i < 8; ++i) {
            const double t = i / 8.0;
            const double x = x0 + (x1 - x0) * t;
            // The same sag as the curve above, so the beads follow the wire; change the control
            // points and this formula together. At t = 0.5 it gives 61 + 9 * 4 * 0.25 * 0.75 =
            // 67.75. The extra 2 in the call below hangs each bead slightly under the wire.
            const double y = 61 + 9 * 4 * t * (1 - t) * 0.75;
            // Odd beads are large and in the stage colour, even ones small and gold, so both ends
            // of a garland finish on an accent bead (i = 1 and i = 7) and the middle one is gold.
            GlossyBall(cr, x, y + 2, i % 2 ? 3.5 : 2.5, i % 2 ? accent : Palette::kGold, 0.6);
        }
    }
    // Plates behind the board's two buttons and a gem between the meters' feet.
    RoundRectPath(cr, 8, 536, 72, 56, 10);
    FillStroke(cr, Darker(accent, 0.35), Palette::kBrass, 2);
    RoundRectPath(cr, 731, 535, 62, 64, 10);
    SetColor(cr, Darker(accent, 0.35));
    cairo_fill_preserve(cr);
    SetColor(cr, Palette::kBrass);
    cairo_stroke(cr);
    // The idle looks of the board's two picture buttons (their hover looks are drawn over them).
    Game::BoardMenuButton(cr, 12, 540, ButtonState::Idle);
    Game::BoardReplayButton(cr, 736, 540, ButtonState::Idle);
    BezelGem(cr, 38, 524, 6, accent);
    // Inlay along the bottom bar.
    cairo_rectangle(cr, 99, kBottomY + 4, 608, 2.5);
    SetColor(cr, accent, 0.9);
    cairo_fill(cr);
}

// The instruments that look the same in every stage: score windows, the porthole, the top of
// the ball tube and the fever meter's housing.
void Instruments(cairo_t* cr) {
    // The frames start at x = 112 and 490, two pixels inside the IMAGE_IP_LWINDOW and
    // IMAGE_IP_RWINDOW rectangles. Anything that reaches further out, shadow included, is lost
    // when those pieces are cut out.
    for (int side = 0; side < 2; ++side) {
        const double x = side == 0 ? 112 : 490;
        // The drawing goes to the context c that WithShadow hands in, not to cr; painting on cr
        // from inside the callback would bypass the helper. The other callbacks here follow the
        // same rule.
        WithShadow(cr, 800, 600, [&](cairo_t* c) {
            BrassFrame(c, x, 2, 198, 52, 6, 12);
            GlassWindow(c, x + 6, 8, 186, 40, 7);
            Rivet(c, x + 8, 28, 2.5);
            Rivet(c, x + 190, 28, 2.5);
        });
    }
    // The porthole: an open brass crown around the character, fixed to a plate in the top band.
    cairo_save(cr);
    // The hole is cut before the crown is drawn. In the other order this step would erase the
    // inner two pixels of the brass.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, kOrbX, kOrbY, kOrbR - 6, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
    WithShadow(cr, 800, 600, [&](cairo_t* c) {
        cairo_new_path(c);
        // Cairo's y axis points down, so growing angles run clockwise on the screen: this arc goes
        // from the left over the top to the right. Starting at 0.92 pi and ending at 2.08 pi
        // carries both ends about 12 pixels below the centre and leaves the bottom open. The
        // negative arc returns along the inner radius, so the two enclose one band.
        cairo_arc(c, kOrbX, kOrbY, kOrbR, kPi * 0.92, kPi * 2.08);
        cairo_arc_negative(c, kOrbX, kOrbY, kOrbR - 8, kPi * 2.08, kPi * 0.92);
        cairo_close_path(c);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, kOrbY - kOrbR, 0, kOrbY + 10);
        AddStop(p, 0, Palette::kBrassLight);
        AddStop(p, 0.5, Palette::kBrass);
        AddStop(p, 1, Palette::kBrassDark);
        cairo_set_source(c, p);
        cairo_fill_preserve(c);
        cairo_pattern_destroy(p);
        SetColor(c, Darker(Palette::kBrassDark, 0.3));
        cairo_set_line_width(c, 1);
        cairo_stroke(c);
        for (int i = 0; i < 7; ++i) {
            // Seven rivets at steps of 30 degrees from the left (pi) over the top to the right (2
            // pi), on the middle of the 8 pixel band at radius 50. The fourth, i = 3, lands at the
            // top at (400, 18).
            const double a = kPi * (1.0 + i / 6.0);
            Rivet(c, kOrbX + (kOrbR - 4) * std::cos(a), kOrbY + (kOrbR - 4) * std::sin(a), 2);
        }
        // Knobs at the open ends.
        for (int s = -1; s <= 1; s += 2) {
            const double a = s < 0 ? kPi * 0.92 : kPi * 2.08;
            GlossyBall(c, kOrbX + (kOrbR - 4) * std::cos(a), kOrbY + (kOrbR - 4) * std::sin(a), 5.5,
                       Palette::kBrass, 1);
        }
    });
    // Top of the ball tube: a funnel and the round display of the balls left.
    WithShadow(cr, 800, 600, [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_move_to(c, 14, 68);
        cairo_line_to(c, 64, 68);
        cairo_line_to(c, 50, 98);
        cairo_line_to(c, 28, 98);
        cairo_close_path(c);
        FillStroke(c, Hex(0x0c1a2c), Palette::kBrass, 2.5);
        BrassRing(c, 39, 128, 27, 6);
        cairo_arc(c, 39, 128, 21.5, 0, 2 * kPi);
        // The bright inner circle lies 8 pixels above the centre of the disc, which makes the
        // display look lit from above. The bulb of the fever meter uses the same trick with a
        // shift to the upper left.
        cairo_pattern_t* p = cairo_pattern_create_radial(39, 120, 2, 39, 128, 22);
        AddStop(p, 0, Hex(0x1e3a60));
        AddStop(p, 1, Hex(0x050c18));
        cairo_set_source(c, p);
        cairo_fill(c);
        cairo_pattern_destroy(p);
        EllipsePath(c, 39, 116, 14, 6);
        SetColor(c, Palette::kWhite, 0.12);
        cairo_fill(c);
    });
    // The fever meter's housing: a glass channel under a glowing bulb.
    WithShadow(cr, 800, 600, [&](cairo_t* c) {
        const double x = kFeverX - 5, y = 166, w = kFeverCellW + 10, h = 362;
        RoundRectPath(c, kFeverX + 12, 140, 20, 40, 4);
        BrassBar(c, kFeverX + 12, 140, 20, 34, 3);
        BrassFrame(c, x - 4, y - 4, w + 8, h + 8, 5, 12);
        GlassWindow(c, x + 1, y + 1, w - 2, h - 2, 8);
        BrassRing(c, 759, 126, 30, 6);
        cairo_arc(c, 759, 126, 24.5, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(752, 118, 2, 759, 126, 25);
        AddStop(p, 0, Hex(0xffe0a0));
        AddStop(p, 0.4, Hex(0xe06a20));
        AddStop(p, 1, Hex(0x501008));
        cairo_set_source(c, p);
        cairo_fill(c);
        cairo_pattern_destroy(p);
        StarPath(c, 759, 127, 14, 6, 5);
        SetColor(c, Hex(0xfff2a0), 0.9);
        cairo_fill(c);
        EllipsePath(c, 752, 114, 12, 6);
        SetColor(c, Palette::kWhite, 0.35);
        cairo_fill(c);
    });
}

// One rectangle of the 800 x 600 screen picture and the id it is emitted under. A themed piece
// becomes a sheet with one cell per stage; the others are cut once from the picture with the
// instruments. The order of the table matters too, because PaintFramePieces takes table position
// as drawing order when it decides which piece owns a pixel.
struct Piece {
    const char* id;
    int x, y, w, h;
    bool themed;
};

// In drawing order; later pieces cover earlier ones.
const Piece kPieces[] = {
    {"IMAGE_IP_TLC", 0, 0, 130, 147, true},           {"IMAGE_IP_TL1", 130, 42, 162, 32, true},
    {"IMAGE_IP_TL2", 292, 0, 31, 74, true},           {"IMAGE_IP_TR2", 477, 0, 35, 74, true},
    {"IMAGE_IP_TR1", 511, 42, 162, 32, true},         {"IMAGE_IP_TRC", 673, 0, 127, 147, true},
    {"IMAGE_IP_L1", 0, 147, 66, 352, true},           {"IMAGE_IP_L2", 66, 147, 22, 352, true},
    {"IMAGE_IP_R1", 722, 147, 73, 352, true},         {"IMAGE_IP_R2", 795, 147, 5, 352, true},
    {"IMAGE_IP_BLC", 0, 499, 99, 101, true},          {"IMAGE_IP_B", 99, 591, 608, 9, true},
    {"IMAGE_IP_BRC", 707, 499, 93, 101, true},        {"IMAGE_IP_BALLOTRON", 0, 62, 88, 100, false},
    {"IMAGE_IP_FEVERMETER", 714, 62, 86, 478, false}, {"IMAGE_IP_LWINDOW", 110, 0, 202, 60, false},
    {"IMAGE_IP_RWINDOW", 488, 0, 202, 60, false},     {"IMAGE_IP_SHOOTERORB", 312, 0, 176, 144, false},
};

// Paints whole screens first and cuts them up afterwards, so wood grain, bars and garlands
// continue across the joints between pieces. The ten theme screens are kept until the end because
// the main loop goes piece by piece and needs all of them for each themed piece.
void PaintFramePieces(ImageSink& sink) {
    constexpr int kThemes = 10;
    std::vector<cairo_surface_t*> themed;
    for (int t = 0; t < kThemes; ++t) {
        cairo_surface_t* s = NewSurface(800, 600);
        cairo_t* cr = cairo_create(s);
        FrameBase(cr, t);
        // Only the context is released here. The surface stays alive through its own reference, is
        // held in themed and is destroyed at the end of the function.
        cairo_destroy(cr);
        themed.push_back(s);
    }
    // The instruments are painted over a frame without accents, so cutting out an unthemed piece
    // takes the plain wood and brass around the instrument with it.
    Picture inst(800, 600);
    FrameBase(inst.cr(), -1);
    Instruments(inst.cr());
    // Finishes any drawing still pending on the surface before its pixels are copied.
    cairo_surface_flush(inst.surface());

    const int count = static_cast<int>(sizeof(kPieces) / sizeof(kPieces[0]));
    for (int i = 0; i < count; ++i) {
        const Piece& pc = kPieces[i];
        // The unthemed pieces stand last in the table and their rectangles do not overlap each
        // other, so they are copied whole, without the clearing step that the themed ones need. A
        // new unthemed piece that overlaps one of them would break this.
        if (!pc.themed) {
            Picture pic(pc.w, pc.h);
            CopyRect(inst.surface(), pc.x, pc.y, pc.w, pc.h, pic.cr(), 0, 0);
            pic.Emit(sink, pc.id);
            continue;
        }
        // Wide pieces stack their ten theme cells downwards, the others side by side.
        const bool stacked = pc.w > 200;
        const int cols = stacked ? 1 : kThemes, rows = stacked ? kThemes : 1;
        Picture pic(pc.w * cols, pc.h * rows);
        for (int t = 0; t < kThemes; ++t) {
            // With one column t % 1 is 0 and the cells move down by pc.h; with ten columns t / 10
            // is 0 and they move right by pc.w. For IMAGE_IP_B theme 3 starts at (0, 27).
            const int cx = (t % cols) * pc.w, cy = (t / cols) * pc.h;
            CopyRect(themed[t], pc.x, pc.y, pc.w, pc.h, pic.cr(), cx, cy);
            // Each screen pixel belongs to the last piece drawn over it.
            cairo_save(pic.cr());
            // The clip keeps the clearing inside this theme's cell. IMAGE_IP_LWINDOW reaches from
            // x = 110 to 312, while the IMAGE_IP_TLC cell is 130 wide; without the clip it would
            // also erase parts of the neighbouring cells. cairo_clip empties the current path as
            // well, so the rectangles below start a new one.
            cairo_rectangle(pic.cr(), cx, cy, pc.w, pc.h);
            cairo_clip(pic.cr());
            cairo_set_operator(pic.cr(), CAIRO_OPERATOR_CLEAR);
            // Later pieces are shifted from screen to cell coordinates and erased from this one.
            // Without this, translucent pixels of a later piece would blend with the earlier piece
            // below them. IMAGE_IP_TR2 ends at x = 512 and IMAGE_IP_TR1 starts at 511, so that
            // shared column is removed from TR2 over the rows of TR1. The rectangles all have the
            // same winding, so overlaps among them stay filled.
            for (int j = i + 1; j < count; ++j) {
                const Piece& later = kPieces[j];
                cairo_rectangle(pic.cr(), cx + later.x - pc.x, cy + later.y - pc.y, later.w, later.h);
            }
            cairo_fill(pic.cr());
            cairo_restore(pic.cr());
        }
        pic.Emit(sink, pc.id, cols, rows);
    }
    for (cairo_surface_t* s : themed) cairo_surface_destroy(s);
}

// The launcher ---------------------------------------------------------------------------

// The seams: two fins in the stage colour that flank the barrel (82 x 50 per theme).
void Seams(cairo_t* cr, Rgb accent) {
    // s mirrors one fin about x = 41, the middle of the 82 wide cell. The gradient is mirrored as
    // well: it starts next to the barrel, so both fins are light inside and dark outside.
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, 41 + s * 11, 4);
        cairo_curve_to(cr, 41 + s * 28, 8, 41 + s * 36, 24, 41 + s * 30, 44);
        cairo_line_to(cr, 41 + s * 11, 36);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(41 + s * 10, 0, 41 + s * 34, 0);
        AddStop(p, 0, Lighter(accent, 0.3));
        AddStop(p, 1, Darker(accent, 0.4));
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetColor(cr, Darker(accent, 0.6));
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        Rivet(cr, 41 + s * 22, 20, 2);
    }
}

// The brass barrel (62 x 48 per cell), muzzle at the bottom; lit glows at the mouth.
void Barrel(cairo_t* cr, bool lit) {
    // One gradient serves the tube, the bands and the muzzle ring, so the highlight runs straight
    // through them, and it can be destroyed only after the last of these. The ring is wider (x 17
    // to 45) than the gradient (19 to 43); cairo extends the end colours, so its outer edges stay
    // dark.
    const double cx = 31;
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 12, 0, cx + 12, 0);
    AddStop(p, 0, Palette::kBrassDark);
    AddStop(p, 0.3, lit ? Hex(0xfff4c0) : Palette::kBrassLight);
    AddStop(p, 0.6, Palette::kBrass);
    AddStop(p, 1, Palette::kBrassDark);
    RoundRectPath(cr, cx - 11, 2, 22, 40, 4);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(Palette::kBrassDark, 0.3));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // Bands and the muzzle ring.
    for (double y : {10.0, 24.0}) {
        RoundRectPath(cr, cx - 12.5, y, 25, 4, 1.5);
        cairo_set_source(cr, p);
        cairo_fill(cr);
    }
    RoundRectPath(cr, cx - 14, 38, 28, 8, 3);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    SetColor(cr, Darker(Palette::kBrassDark, 0.3));
    cairo_stroke(cr);
    cairo_pattern_destroy(p);
    // The dark bore.
    EllipsePath(cr, cx, 44, 8, 2.5);
    SetColor(cr, Hex(0x100804));
    cairo_fill(cr);
    // The glow is centred 4 pixels above the bottom of the 48 high cell and its radius of 16 goes
    // beyond it. Both pictures that use the lit barrel put it in the lowest cell, where the
    // surplus runs off the picture and not into another cell.
    if (lit) AlphaGlow(cr, cx, 44, 16, Hex(0xffe080), 0.9);
}

// Emits the fins and the barrel as separate pictures and also assembled into one, together with
// the cover, the backdrop, the glow and the banner. Sheets with ten columns or rows are indexed by
// stage or by character, so the order of their cells must not change.
void PaintLauncher(ImageSink& sink) {
    {
        Picture pic(82 * 10, 50);
        ForCells(pic.cr(), 10, 1, 82, 50, [](cairo_t* cr, int t) { Seams(cr, ThemeColor(t)); });
        pic.Emit(sink, "IMAGE_IP_SEAMS", 10, 1);
    }
    {
        Picture pic(62, 96);
        ForCells(pic.cr(), 1, 2, 62, 48, [](cairo_t* cr, int i) { Barrel(cr, i == 1); });
        pic.Emit(sink, "IMAGE_IP_SHOOTER", 1, 2);
    }
    {
        // The same launcher assembled once: normal above, lit below.
        Picture pic(82, 102);
        for (int row = 0; row < 2; ++row) {
            cairo_save(pic.cr());
            // Each row takes 51 pixels: one of margin and the 50 high fins. The second translate
            // adds to the first and moves the barrel by 10, so that its centre at 31 meets the
            // centre of the fins at 41.
            cairo_translate(pic.cr(), 0, 1 + row * 51);
            Seams(pic.cr(), ThemeColor(0));
            cairo_translate(pic.cr(), 10, 2);
            Barrel(pic.cr(), row == 1);
            cairo_restore(pic.cr());
        }
        pic.Emit(sink, "IMAGE_INT_CANNON", 1, 2);
    }
    {
        // A ring that closes over the barrel in front of the loaded ball.
        Picture pic(32, 16);
        BrassBar(pic.cr(), 1, 3, 30, 10, 4);
        Rivet(pic.cr(), 6, 8, 1.8);
        Rivet(pic.cr(), 26, 8, 1.8);
        pic.Emit(sink, "IMAGE_INT_CANNONCOVER");
    }
    {
        // The backdrop of the character in the porthole, one per stage.
        Picture pic(134 * 10, 118);
        ForCells(pic.cr(), 10, 1, 134, 118, [](cairo_t* cr, int t) {
            const Rgb a = ThemeColor(t);
            // The centre is at y = 68 - 25 = 43, so the disc of radius 47 loses its top 4 pixels
            // at the edge of the picture. The disc is one pixel smaller than the hole of the
            // porthole, but still reaches under the crown, whose inner radius is 46.
            const double cx = 67, cy = kOrbY - 25;
            cairo_arc(cr, cx, cy, 47, 0, 2 * kPi);
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - 10, 5, cx, cy, 47);
            AddStop(p, 0, Lighter(a, 0.35));
            AddStop(p, 0.7, a);
            AddStop(p, 1, Darker(a, 0.55));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // Soft rays behind the character.
            for (int i = 0; i < 12; ++i) {
                const double ang = i * kPi / 6;
                cairo_move_to(cr, cx, cy);
                // The move to the centre and the arc make a wedge, since cairo joins the current
                // point to the start of an arc. Each ray is 0.24 radians wide at a spacing of
                // about 0.52, so a little less than half of the disc is brightened.
                cairo_arc(cr, cx, cy, 45, ang - 0.12, ang + 0.12);
                cairo_close_path(cr);
                SetColor(cr, Palette::kWhite, 0.1);
                cairo_fill(cr);
            }
            cairo_arc(cr, cx, cy, 46, 0, 2 * kPi);
            SetColor(cr, Darker(a, 0.6), 0.9);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
        pic.Emit(sink, "IMAGE_IP_SHOOTERBACK", 10, 1);
    }
    {
        // The glow around the character while the power is ready, in each character's colour.
        Picture pic(82 * 10, 82);
        ForCells(pic.cr(), 10, 1, 82, 82, [](cairo_t* cr, int t) {
            const Rgb c = Lighter(Game::CreatureColor(t), 0.35);
            cairo_new_path(cr);
            cairo_arc(cr, 41, 41, 40, 0, 2 * kPi);
            // Running the inner circle backwards gives it the opposite winding, which keeps the
            // middle open so that the glow does not cover the character.
            cairo_arc_negative(cr, 41, 41, 28, 2 * kPi, 0);
            // The gradient begins at radius 26, inside the ring's inner edge at 28, so the ring
            // starts at roughly a third of full opacity, peaks near radius 31 and fades to nothing
            // at 40.
            cairo_pattern_t* p = cairo_pattern_create_radial(41, 41, 26, 41, 41, 40);
            AddStop(p, 0, c, 0.0);
            AddStop(p, 0.35, c, 0.85);
            AddStop(p, 1, c, 0.0);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        });
        pic.Emit(sink, "IMAGE_IP_ORBGLOW", 10, 1);
    }
    {
        // The power banner: column 0 unlit, column 1 lit; one row per character's power.
        const int w = 114, h = 16;
        Picture pic(w * 2, h * 10);
        ForCells(pic.cr(), 2, 10, w, h, [&](cairo_t* cr, int i) {
            // Cells count along the rows, so the remainder is the column and the quotient the row:
            // cell 7 is the lit banner of power 3. Power runs from 0 to 9, so kPowerNames needs at
            // least ten entries.
            const bool lit = i % 2 == 1;
            const int power = i / 2;
            RoundRectPath(cr, 1, 1, w - 2, h - 2, 7);
            SetColor(cr, lit ? Hex(0x3a1a00) : Hex(0x10182a), 0.85);
            cairo_fill_preserve(cr);
            SetColor(cr, lit ? Palette::kGold : Palette::kBrassDark);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            TextStyle ts;
            ts.size = 10;
            ts.outline = lit ? 1.2 : 0;
            ts.outlineColor = Hex(0x5a2000);
            ts.fill = lit ? Hex(0xfff4a0) : Hex(0x8090a8);
            ts.gradient = lit;
            ts.fill2 = Palette::kPegOrange;
            DrawTextCentred(cr, kPowerNames[power], w / 2.0, h / 2.0, ts);
        });
        pic.Emit(sink, "IMAGE_IP_POWERUPBANNER", 2, 10);
    }
}

// The ball tube and meters ---------------------------------------------------------------

void PaintTube(ImageSink& sink) {
    {
        Picture pic(16, 16);
        GlossyBall(pic.cr(), 8, 8, 7.5, Palette::kSilver, 1);
        pic.Emit(sink, "IMAGE_INT_BALL");
    }
    {
        Picture pic(28, 306);
        cairo_t* cr = pic.cr();
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 28, 0);
        AddStop(p, 0, Hex(0x050a14));
        AddStop(p, 0.35, Hex(0x1a3050));
        AddStop(p, 0.65, Hex(0x12243e));
        AddStop(p, 1, Hex(0x050a14));
        RoundRectPath(cr, 0, 0, 28, 306, 8);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Faint scale marks.
        for (int y = 14; y < 300; y += 16) {
            cairo_move_to(cr, 2, y + 0.5);
            cairo_line_to(cr, 6, y + 0.5);
            cairo_move_to(cr, 22, y + 0.5);
            cairo_line_to(cr, 26, y + 0.5);
        }
        SetColor(cr, Hex(0x4a6a90), 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        pic.Emit(sink, "IMAGE_INT_BALLBACK");
    }
    {
        Picture pic(20, 64);
        cairo_t* cr = pic.cr();
        // Spring and rod below the plate.
        cairo_rectangle(cr, 8, 8, 4, 56);
        SetColor(cr, Hex(0x707880));
        cairo_fill(cr);
        cairo_new_path(cr);
        for (int i = 0; i < 9; ++i) {
            cairo_move_to(cr, 3, 10 + i * 6);
            cairo_line_to(cr, 17, 13 + i * 6);
        }
        SetColor(cr, Palette::kSilver);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The plate is drawn last because it covers the upper end of the rod, which starts at y =
        // 8.
        BrassBar(cr, 0, 1, 20, 8, 3);
        pic.Emit(sink, "IMAGE_INT_PLUNGER");
    }
    {
        // Glass over the tube: reflections only, the rest clear.
        Picture pic(72, 396);
        cairo_t* cr = pic.cr();
        // The tube's position is expressed relative to a picture whose corner lies at screen (3,
        // 92): the glass starts at x = 20, y = 58 and ends at y = 394, just inside the 396 high
        // picture. If the tube moves, either the offsets here or the place where the picture is
        // drawn must follow.
        const double x = kTubeX - 3, y = kTubeY - 92, w = kTubeW, h = kTubeH;
        cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
        AddStop(p, 0, Palette::kWhite, 0.28);
        AddStop(p, 0.18, Palette::kWhite, 0.05);
        AddStop(p, 0.7, Palette::kWhite, 0.0);
        AddStop(p, 0.85, Palette::kWhite, 0.18);
        AddStop(p, 1, Palette::kWhite, 0.05);
        RoundRectPath(cr, x, y, w, h, 12);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        RoundRectPath(cr, x + 5, y + 8, 3, h - 16, 1.5);
        SetColor(cr, Palette::kWhite, 0.45);
        cairo_fill(cr);
        pic.Emit(sink, "IMAGE_INT_BALLGLASS");
    }
}

// One slab of the fever meter: glossy orange; top and bottom cells are rounded at their end.
void FeverSlab(cairo_t* cr, int kind) {
    const double w = kFeverCellW, h = kFeverCellH;
    // kind 0 is a middle slab with nearly square corners, 1 the top and 2 the bottom. The slab is
    // 12 high inside its margin, so one rounded end fits (7 + 1 = 8), while both ends with radius
    // 7 would not.
    const double rTop = kind == 1 ? 7 : 1, rBottom = kind == 2 ? 7 : 1;
    cairo_new_path(cr);
    cairo_move_to(cr, 1 + rTop, 1);
    cairo_line_to(cr, w - 1 - rTop, 1);
    cairo_arc(cr, w - 1 - rTop, 1 + rTop, rTop, -kPi / 2, 0);
    cairo_line_to(cr, w - 1, h - 1 - rBottom);
    cairo_arc(cr, w - 1 - rBottom, h - 1 - rBottom, rBottom, 0, kPi / 2);
    cairo_line_to(cr, 1 + rBottom, h - 1);
    cairo_arc(cr, 1 + rBottom, h - 1 - rBottom, rBottom, kPi / 2, kPi);
    cairo_line_to(cr, 1, 1 + rTop);
    cairo_arc(cr, 1 + rTop, 1 + rTop, rTop, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(p, 0, Hex(0xa03a08));
    AddStop(p, 0.3, Hex(0xffc060));
    AddStop(p, 0.55, Palette::kPegOrange);
    AddStop(p, 1, Hex(0x8a2a04));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetColor(cr, Hex(0x4a1400), 0.8);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The streak starts at x = 6 so that it stays inside the rounded top slab, whose edge at y = 3
    // is at about x = 3.
    cairo_rectangle(cr, 6, 3, w - 12, 2.5);
    SetColor(cr, Palette::kWhite, 0.45);
    cairo_fill(cr);
}

// The position of an id in the array is the kind passed to FeverSlab, so the two must keep the
// same order.
void PaintFeverMeter(ImageSink& sink) {
    const char* ids[3] = {"IMAGE_INT_FEVERMETER", "IMAGE_INT_FEVERMETERTOP", "IMAGE_INT_FEVERMETERBOTTOM"};
    for (int k = 0; k < 3; ++k) {
        Picture pic(static_cast<int>(kFeverCellW), static_cast<int>(kFeverCellH));
        FeverSlab(pic.cr(), k);
        pic.Emit(sink, ids[k]);
    }
    {
        // A brass side rail of the meter.
        Picture pic(8, 360);
        BrassBar(pic.cr(), 1, 0, 6, 360, 3);
        // Seven rivets, from y = 20 to 356; the last still fits in the 360 high rail with its
        // radius of 2.
        for (int y = 20; y < 360; y += 56) Rivet(pic.cr(), 4, y, 2);
        pic.Emit(sink, "IMAGE_INT_FEVERRAILING");
    }
    // The dark clamps and their lit versions share these labels, so row i means the same
    // multiplier in both pictures.
    const char* labels[4] = {"x2", "x3", "x5", "x10"};
    {
        // The multiplier clamps across the meter, one per row.
        Picture pic(50, 16 * 4);
        ForCells(pic.cr(), 1, 4, 50, 16, [&](cairo_t* cr, int i) {
            BrassBar(cr, 0, 1, 50, 14, 4);
            RoundRectPath(cr, 12, 3, 26, 10, 4);
            SetColor(cr, Hex(0x2a1000));
            cairo_fill(cr);
            TextStyle ts;
            ts.size = 9;
            ts.fill = Hex(0xa08060);
            DrawTextCentred(cr, labels[i], 25, 8, ts);
        });
        pic.Emit(sink, "IMAGE_INT_FEVERBARS", 1, 4);
    }
    {
        Picture pic(26, 12 * 4);
        ForCells(pic.cr(), 1, 4, 26, 12, [&](cairo_t* cr, int i) {
            // The lit plate has the size and corner radius of the dark plate in the clamp, 26 x 10
            // and 4, so it can cover that plate exactly.
            RoundRectPath(cr, 0, 1, 26, 10, 4);
            SetColor(cr, Hex(0xff7a10));
            cairo_fill(cr);
            AlphaGlow(cr, 13, 6, 14, Hex(0xfff0a0), 0.8);
            TextStyle ts;
            ts.size = 9;
            ts.fill = Palette::kWhite;
            ts.outline = 1;
            ts.outlineColor = Hex(0x8a2000);
            DrawTextCentred(cr, labels[i], 13, 6, ts);
        });
        pic.Emit(sink, "IMAGE_INT_FEVERBARLITES", 1, 4);
    }
    // Additive glows about the fever bulb: three rings and the big flare.
    const int sizes[3] = {40, 72, 110};
    const char* glowIds[3] = {"IMAGE_INT_FEVERGLOW1", "IMAGE_INT_FEVERGLOW2", "IMAGE_INT_FEVERGLOW3"};
    for (int k = 0; k < 3; ++k) {
        const int s = sizes[k];
        Picture pic(s, s);
        cairo_t* cr = pic.cr();
        // The whole square is painted black first because black adds nothing under additive
        // blending: the corners outside the glow leave no trace on the screen.
        SetColor(cr, Palette::kBlack);
        cairo_paint(cr);
        AdditiveGlow(cr, s / 2.0, s / 2.0, s / 2.0, Hex(0xffc080), 1.0);
        pic.Emit(sink, glowIds[k]);
    }
    {
        Picture pic(154, 154);
        cairo_t* cr = pic.cr();
        SetColor(cr, Palette::kBlack);
        cairo_paint(cr);
        AdditiveGlow(cr, 77, 77, 77, Palette::kWhite, 0.8);
        for (int i = 0; i < 8; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 77, 77);
            cairo_rotate(cr, i * kPi / 4);
            // Under ADD the spikes brighten the glow and each other where they meet at the centre,
            // and the sum is capped at white. The restore at the end of each pass undoes both the
            // operator and the rotation, so every angle is counted from zero.
            cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 76, 0);
            AddStop(p, 0, Hex(0x808080));
            AddStop(p, 1, Palette::kBlack);
            cairo_move_to(cr, 0, -3);
            cairo_line_to(cr, 76, 0);
            cairo_line_to(cr, 0, 3);
            cairo_close_path(cr);
            // Cairo fixes a pattern to the coordinates in force when it becomes the source.
            // Setting it after the rotation makes the fade run along the spike, whatever its
            // direction.
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        }
        pic.Emit(sink, "IMAGE_INT_FEVERGLOW");
    }
}

// The free-ball meter: three colours, one per threshold (25000, 75000, 125000).
const Rgb kMeterColors[3] = {Hex(0x44d844), Hex(0xe040e0), Hex(0xffe040)};

void MeterStrip(cairo_t* cr, double h, Rgb c) {
    const double w = kMeterCellW;
    // The strip is 11 wide after the half pixel margin on each side, and 5.5 is half of that, so
    // both ends are full half circles.
    RoundRectPath(cr, 0.5, 0, w - 1, h, 5.5);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    AddStop(p, 0, Darker(c, 0.5));
    AddStop(p, 0.35, Lighter(c, 0.45));
    AddStop(p, 0.6, c);
    AddStop(p, 1, Darker(c, 0.55));
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Cell i of both sheets uses kMeterColors[i], so strip and top edge match in colour. The masks at
// the end carry no colour: they are white where the frame covers the meter and clear where it
// shows.
void PaintFreeBallMeter(ImageSink& sink) {
    {
        Picture pic(static_cast<int>(kMeterCellW) * 3, static_cast<int>(kMeterH));
        ForCells(pic.cr(), 3, 1, static_cast<int>(kMeterCellW), static_cast<int>(kMeterH),
                 [](cairo_t* cr, int i) {
                     MeterStrip(cr, kMeterH, kMeterColors[i]);
                     // Notches every 20 px.
                     for (double y = 20; y < kMeterH; y += 20) {
                         cairo_rectangle(cr, 2, y, kMeterCellW - 4, 1);
                         SetColor(cr, Palette::kBlack, 0.18);
                         cairo_fill(cr);
                     }
                 });
        pic.Emit(sink, "IMAGE_INT_FREEBALLMETER", 3, 1);
    }
    {
        Picture pic(static_cast<int>(kMeterCellW) * 3, 8);
        ForCells(pic.cr(), 3, 1, static_cast<int>(kMeterCellW), 8, [](cairo_t* cr, int i) {
            const Rgb c = kMeterColors[i];
            // The shape is 9 high from y = 0.5 and so runs beyond the 8 pixel picture, which cuts
            // its lower curve short. The band of the plain colour below leads over from the light
            // edge to the strip.
            RoundRectPath(cr, 0.5, 0.5, kMeterCellW - 1, 9, 4);
            SetColor(cr, Lighter(c, 0.7));
            cairo_fill(cr);
            cairo_rectangle(cr, 2, 5, kMeterCellW - 4, 3);
            SetColor(cr, c);
            cairo_fill(cr);
        });
        pic.Emit(sink, "IMAGE_INT_FREEBALLMETERTOP", 3, 1);
    }
    // Masks of the frame over the meter's ends: opaque where the frame covers the meter.
    struct Mask {
        const char* id;
        bool top, mirrored;
    };
    const Mask masks[4] = {{"IMAGE_INT_BALLOMASKBL", false, false},
                           {"IMAGE_INT_BALLOMASKBR", false, true},
                           {"IMAGE_INT_BALLOMASKTL", true, false},
                           {"IMAGE_INT_BALLOMASKTR", true, true}};
    for (const Mask& m : masks) {
        const int w = static_cast<int>(kMeterCellW), h = m.top ? 30 : 14;
        Picture pic(w, h);
        cairo_t* cr = pic.cr();
        SetColor(cr, Palette::kWhite);
        cairo_paint(cr);
        // Switching the operator turns the next fill into a cut-out of the white just painted.
        // Each mask has its own picture and nothing is drawn after the cut, so the operator is not
        // set back.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        // The open part of the groove, with its rounded end.
        if (m.top)
            RoundRectPath(cr, 0, 20, w, 40, w / 2.0);
        else
            RoundRectPath(cr, 0, -20, w, 26, w / 2.0);
        cairo_fill(cr);
        pic.Emit(sink, m.id);
    }
}

// The free-ball flash in the display at the top of the tube.
const char* const kLevelPoints[3] = {"25,000", "75,000", "125,000"};
// Brighter tones of green, magenta and yellow in the same order as kMeterColors, so a level has
// one colour in the meter and in the flash. The index also selects the text in kLevelPoints.
const Rgb kLevelColors[3] = {Hex(0x88ff88), Hex(0xff44ff), Hex(0xffff44)};

void PaintFreeBallFlash(ImageSink& sink) {
    {
        Picture pic(48, 48);
        cairo_t* cr = pic.cr();
        cairo_arc(cr, 24, 24, 22, 0, 2 * kPi);
        cairo_pattern_t* p = cairo_pattern_create_radial(24, 18, 2, 24, 24, 22);
        AddStop(p, 0, Hex(0x4a7ab0));
        AddStop(p, 1, Hex(0x0a1830));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        pic.Emit(sink, "IMAGE_INT_FBCENTERDISC");
    }
    {
        Picture pic(80, 210);
        cairo_t* cr = pic.cr();
        SetColor(cr, Palette::kBlack);
        cairo_paint(cr);
        cairo_save(cr);
        cairo_translate(cr, 40, 105);
        // Stretching the coordinates turns the round glow into a tall ellipse: 40 * 2.6 = 104 from
        // the centre at 105, which just fits the height of 210. The translate has to come first,
        // or the offset would be stretched too.
        cairo_scale(cr, 1, 2.6);
        AdditiveGlow(cr, 0, 0, 40, Palette::kWhite, 0.9);
        cairo_restore(cr);
        pic.Emit(sink, "IMAGE_INT_FBGLOW");
    }
    {
        Picture pic(64 * 3, 64);
        ForCells(pic.cr(), 3, 1, 64, 64, [](cairo_t* cr, int level) {
            const Rgb c = kLevelColors[level];
            AlphaGlow(cr, 32, 32, 32, c, 0.9);
            for (int i = 0; i < 12; ++i) {
                cairo_save(cr);
                cairo_translate(cr, 32, 32);
                cairo_rotate(cr, i * kPi / 6);
                cairo_move_to(cr, 0, -2);
                cairo_line_to(cr, 31, 0);
                cairo_line_to(cr, 0, 2);
                cairo_close_path(cr);
                SetColor(cr, Lighter(c, 0.5), 0.6);
                cairo_fill(cr);
                cairo_restore(cr);
            }
        });
        pic.Emit(sink, "IMAGE_INT_FBLIGHTUP", 3, 1);
    }
    // Both kinds use the same grid, so one column and row address the words and the points alike.
    // Cell 5, for example, is frame 1 of level 2.
    for (int kind = 0; kind < 2; ++kind) {
        // Columns: frame 0 (dim) and 1 (bright); rows: the three levels.
        Picture pic(64 * 2, 40 * 3);
        ForCells(pic.cr(), 2, 3, 64, 40, [&](cairo_t* cr, int i) {
            const int frame = i % 2, level = i / 2;
            const Rgb c = kLevelColors[level];
            TextStyle ts;
            ts.outline = 2;
            ts.outlineColor = Darker(c, 0.75);
            ts.gradient = true;
            ts.fill = frame ? Palette::kWhite : Darker(c, 0.2);
            ts.fill2 = frame ? Lighter(c, 0.2) : Darker(c, 0.5);
            ts.fillAlpha = frame ? 1.0 : 0.8;
            if (frame) AlphaGlow(cr, 32, 20, 30, c, 0.5);
            if (kind == 0) {
                ts.size = 14;
                DrawTextCentred(cr, "FREE", 32, 12, ts);
                DrawTextCentred(cr, "BALL", 32, 28, ts);
            } else {
                // The third text is the longest, so it is set a little smaller to fit the 64 wide
                // cell.
                ts.size = level == 2 ? 13 : 14;
                DrawTextCentred(cr, kLevelPoints[level], 32, 20, ts);
            }
        });
        pic.Emit(sink, kind == 0 ? "IMAGE_INT_FBFREEBALL" : "IMAGE_INT_FBPOINTS", 2, 3);
    }
}

void PaintPanelBits(ImageSink& sink) {
    {
        // The power counter badge.
        Picture pic(36, 20);
        cairo_t* cr = pic.cr();
        RoundRectPath(cr, 1, 1, 34, 18, 9);
        SetColor(cr, Palette::kBrassDark);
        cairo_fill(cr);
        RoundRectPath(cr, 3, 3, 30, 14, 7);
        SetColor(cr, Hex(0x401010));
        cairo_fill(cr);
        pic.Emit(sink, "IMAGE_INT_COUNTER");
    }
    {
        // The current player's score window glows in a duel.
        // It lies over the score window's glass (screen (118, 8) to (304, 48) from (113, 2)).
        Picture pic(196, 52);
        cairo_t* cr = pic.cr();
        for (int i = 0; i < 4; ++i) {
            // Four outlines, each one pixel further in and fainter: 0.8, 0.63, 0.46 and 0.29.
            // Strokes two pixels wide at steps of one overlap, which gives a soft fade instead of
            // separate lines.
            RoundRectPath(cr, 2 + i, 3 + i, 192 - 2 * i, 48 - 2 * i, 10);
            SetColor(cr, Palette::kGold, 0.8 - i * 0.17);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        RoundRectPath(cr, 5, 6, 186, 40, 7);
        SetColor(cr, Hex(0xffe080), 0.18);
        cairo_fill(cr);
        pic.Emit(sink, "IMAGE_INT_SCOREHILIGHT");
    }
    {
        // The cover that closes over the replay button: two brass shutters meeting in the middle.
        Picture pic(54, 58);
        cairo_t* cr = pic.cr();
        for (int s = 0; s < 2; ++s) {
            const double x = s == 0 ? 0 : 27;
            cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + 27, 0);
            AddStop(p, 0, s == 0 ? Palette::kBrassLight : Palette::kBrass);
            AddStop(p, 1, s == 0 ? Palette::kBrass : Palette::kBrassDark);
            // Each shutter is 26 wide in a half of 27, so a gap of one pixel (26.5 to 27.5)
            // remains as the seam in the middle.
            RoundRectPath(cr, x + 0.5, 0.5, 26, 57, 6);
            cairo_set_source(cr, p);
            cairo_fill_preserve(cr);
            cairo_pattern_destroy(p);
            SetColor(cr, Darker(Palette::kBrassDark, 0.3));
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            for (double y = 10; y < 56; y += 12) {
                cairo_move_to(cr, x + 4, y);
                cairo_line_to(cr, x + 23, y);
            }
            SetColor(cr, Palette::kBrassDark, 0.6);
            cairo_stroke(cr);
            // The rivets sit on the outer side of each shutter: x = 5 on the left and 27 + 22 = 49
            // on the right, both 5 pixels from the picture's edge.
            Rivet(cr, x + (s == 0 ? 5 : 22), 5, 2);
            Rivet(cr, x + (s == 0 ? 5 : 22), 53, 2);
        }
        pic.Emit(sink, "IMAGE_INT_BUTTONCOVER");
    }
    {
        // The frame's soft shadow on the play field: left, top, under the porthole, right and
        // the lower band.
        const int W = 648, H = 537, band = 25;
        Picture pic(W, H);
        cairo_t* cr = pic.cr();
        // The first four numbers give the line along which the black fades from 0.55 to nothing,
        // the last four the rectangle to fill. Beyond the end of that line the fill stays clear.
        auto edge = [&](double x0, double y0, double x1, double y1, double rx, double ry, double rw,
                        double rh) {
            cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
            AddStop(p, 0, Palette::kBlack, 0.55);
            AddStop(p, 1, Palette::kBlack, 0.0);
            cairo_rectangle(cr, rx, ry, rw, rh);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        };
        // The strips and the porthole's rectangle meet without overlapping, since two layers of
        // translucent black would show as a darker patch. The sides stop at y = 512 where the
        // lower band begins, and the top strips leave x 235 to 408 free for the porthole.
        edge(0, 0, 30, 0, 0, 0, 30, H - band);
        edge(W, 0, W - 30, 0, 615, 0, W - 615, H - band);
        edge(0, 0, 0, 25, 30, 0, 205, 25);
        edge(0, 0, 0, 25, 408, 0, 207, 25);
        edge(0, H, 0, H - band, 0, H - band, W, band);
        // The porthole's shadow: a soft half disc.
        cairo_save(cr);
        cairo_rectangle(cr, 235, 0, 173, 108);
        cairo_clip(cr);
        // The picture's left edge is screen x = 76, so the porthole's 400 becomes 324, the middle
        // of the 648 wide picture. The shadow ends at radius 78, that is at x 246 to 402 and y =
        // 100, and so fades out before it reaches the sides or bottom of the clip.
        cairo_pattern_t* p = cairo_pattern_create_radial(kOrbX - 76, 22, 30, kOrbX - 76, 22, 78);
        AddStop(p, 0, Palette::kBlack, 0.5);
        AddStop(p, 1, Palette::kBlack, 0.0);
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_restore(cr);
        pic.Emit(sink, "IMAGE_INT_BACKSHADOW");
    }
}

}  // namespace

// None of these painters uses a result of another, so their order only decides the order in which
// the sink receives the pictures.
void PaintInterfaceImages(ImageSink& sink) {
    PaintTube(sink);
    PaintFeverMeter(sink);
    PaintFreeBallMeter(sink);
    PaintFreeBallFlash(sink);
    PaintPanelBits(sink);
}

// The frame and the launcher are independent as well, but the openings in the frame pieces and the
// backdrop seen through the porthole rely on the same layout constants.
void PaintIPImages(ImageSink& sink) {
    PaintFramePieces(sink);
    PaintLauncher(sink);
}

}  // namespace Content::Screen
