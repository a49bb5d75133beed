// How each kind of effect draws itself.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SpriteTransform.h"

namespace Tovi {

namespace {

constexpr float kPi = 3.14159265f;
// Turns degrees into radians when multiplied.
constexpr float kDegrees = kPi / 180;

// DrawGuidePeek picks a word by a remainder of 11, so that number must change along with the list.
const char* const kGuideWords[11] = {"Extreme!",    "Tubular!",   "Radical!", "Awesome!",
                                     "Insane!",     "Freak Out!", "Whoa...",  "Wicked!",
                                     "Mad Skills!", "Excellent!", "Rock On!"};

Color Rgb(uint32_t rgb, int alpha) {
    return Color::ColorFromRGBAndAlpha(rgb, alpha);
}

// Red, green and blue of rgb times factor, alpha 255.
Color Dimmed(uint32_t rgb, float factor) {
    // Used mostly with additive drawing, where a darker colour does the work of a lower alpha.
    // Half of 0x332205 is red 25, green 17, blue 2, as fractions are cut off.
    return Color::ColorRGBA(int(float((rgb >> 16) & 0xFF) * factor), int(float((rgb >> 8) & 0xFF) * factor),
                            int(float(rgb & 0xFF) * factor), 255);
}

// The rainbow's colour of a step, looked up: a fever draws hundreds of sparks a frame.
uint32_t Hue(int step) {
    static const std::array<uint32_t, 255> kHues = [] {
        std::array<uint32_t, 255> hues{};
        for (int h = 0; h < 255; ++h) hues[size_t(h)] = ImageRegistry::HSLToRGB(h, 255, 128) & 0xFFFFFF;
        return hues;
    }();
    // The remainder of a negative step is negative and would index before the table, so such a hue
    // is worked out directly. Step 260 looks up hue 5.
    const int h = step % 255;
    return h >= 0 ? kHues[size_t(h)] : ImageRegistry::HSLToRGB(h, 255, 128) & 0xFFFFFF;
}

// The settings stay on g after the call; Draw takes the mode and the tinting back with Plain once
// the kind has been drawn.
void Tint(Graphics& g, Color color, DrawMode mode) {
    g.SetDrawMode(mode);
    g.SetTintImages(true);
    g.SetColor(color);
}

// The colour is left as it was, which does not matter to pictures while tinting is off.
void Plain(Graphics& g) {
    g.SetDrawMode(DRAW_NORMAL);
    g.SetTintImages(false);
}

// 1, age / in while fading in, (duration - age) / out in the last out steps.
float Fade(int age, int duration, int in, int out) {
    // Fading in comes first when the two stretches overlap, and a length of 0 turns its stretch
    // off without dividing by it. With duration 100 and out 30, age 90 gives 10 / 30, about 0.33.
    if (in > 0 && age < in) return float(age) / float(in);
    if (out > 0 && age > duration - out) return float(duration - age) / float(out);
    return 1;
}

// The image's centre at (x, y) through the transform; whole pixels unless subPixel.
void DrawCentred(Graphics& g, Image* image, SpriteTransform& t, float x, float y, bool subPixel = false) {
    if (subPixel) {
        g.DrawImageTransformedFloat(image, t, x, y);
    } else {
        g.DrawImageTransformed(image, t, x, y);
    }
}

}  // namespace

// The methods below may return early with a tint or an additive mode still set, since the Plain
// after the switch clears up for them. A kind that returns from the switch itself goes past that.
void Effect::Draw(Graphics& g) {
    switch (kind) {
        case 1:
            DrawBlastRing(g);
            break;
        case 2:
        case 3:
        case 4:
            DrawSparkle(g);
            break;
        case 5:
            DrawFlame(g);
            break;
        case 6:
            DrawStreak(g);
            break;
        case 7:
        case 28:
            DrawBadge(g);
            break;
        case 8:
            DrawCoinFlip(g);
            break;
        case 9:
            DrawBubble(g);
            break;
        case 10:
        case 11:
        case 12:
        case 13:
            DrawBlast(g);
            break;
        case 14:
            DrawFeverRay(g);
            break;
        case 15:
            DrawFeverStar(g);
            break;
        case 16:
            DrawFeverSpark(g);
            break;
        case 17:
            DrawFeverTrail(g);
            break;
        case 18:
            DrawObjectGlide(g);
            break;
        case 19:
            DrawPyramidRay(g);
            break;
        case 20:
            DrawRainbow(g);
            break;
        case 21:
            DrawBanner(g);
            return;  // leaves image tinting on
        case 22:
            DrawCatcherGlow(g);
            break;
        case 23:
            DrawTexturedWord(g);
            break;
        case 24:
            DrawTexturedLetter(g);
            break;
        case 25:
            DrawFallingHat(g);
            break;
        case 26:
            DrawGuidePeek(g);
            break;
        case 27:
            DrawTeleport(g);
            break;
        default:
            return;
    }
    Plain(g);
}

void Effect::DrawBlastRing(Graphics& g) {
    // The alpha follows the age alone, not the duration: 150 at the start, 75 at age 50 and 0 at
    // age 100.
    Tint(g, Rgb(M(0xFF0000), 150 - age * 150 / 100), DRAW_NORMAL);
    DrawImageInCircle(g, x, y, float(iParamA), GetResourceImage("IMAGE_CIRCLE"), nullptr, 0);
}

void Effect::DrawSparkle(Graphics& g) {
    Image* image = GetResourceImage(kind == 2   ? "IMAGE_SPARKLE"
                                    : kind == 3 ? "IMAGE_SPARKLE_BIG"
                                                : "IMAGE_SPARKLE_GOAL");
    if (!image) return;
    int alpha = 255;
    // Fades over the last ten steps: with duration 40, age 36 gives 4 * 255 / 10 = 102.
    if (duration < age + 10) alpha = ClampInt(duration - age, 0, 10) * 255 / 10;
    // Five hues a step take the rainbow round once in 51 steps.
    const uint32_t rgb = iParamA == 1 ? Hue(int(M(5.0f) * float(age))) : 0xFFFFFF;
    Tint(g, Rgb(rgb, alpha), DRAW_ADDITIVE);
    // Each cell shows for two steps and the row then repeats; the lower bound of 1 keeps the
    // remainder from dividing by zero.
    const int cell = (age / 2) % std::max(1, image->mColumns);
    const Rect source = image->GetCellRectAt(cell, 0);
    g.DrawImageRegionFloat(image, x - float(source.mWidth) / 2, y - float(source.mHeight) / 2, source);
}

void Effect::DrawFlame(Graphics& g) {
    Image* image = GetResourceImage("IMAGE_FIREBALLFIRE");
    // The rows of the picture are the animation, two steps each, so the flame is gone when they
    // run out, whatever its duration: eight rows last through age 15.
    if (!g.mIs3D || !image || age / 2 >= image->mRows) return;
    const Rect source = image->GetCellRectAt(0, age / 2);
    const float cx = float(source.mWidth) / 2, cy = float(source.mHeight) / 2;
    // iParamA is the starting angle in degrees, and the flame turns one degree a step.
    g.DrawImageRotatedFloat(image, x - cx, y - cy, double(iParamA + age) * kDegrees, cx, cy, &source);
}

void Effect::DrawStreak(Graphics& g) {
    const int alpha = age > duration - 10 ? (duration - age) * 255 / 10 : 255;
    Tint(g, Rgb(M(0xFFFF88), alpha), DRAW_ADDITIVE);
    SpriteTransform t;
    // The streak lengthens with its speed: vx 3 and vy 4 make a speed of 5 and a scale of 2.8. The
    // stretch comes before the rotation so that it runs along the picture and not along the
    // screen.
    if (g.mIs3D) t.Scale(1, M(0.3f) + M(0.5f) * std::sqrt(vx * vx + vy * vy));
    // With vx as the first argument the angle is measured from the vertical, along which the
    // picture lies.
    t.Rotate(std::atan2(vx, vy) + kPi);
    DrawCentred(g, GetResourceImage("IMAGE_STREAK"), t, x, y);
}

void Effect::DrawBadge(Graphics& g) {
    const bool ribbon = kind == 7;
    Image* image = GetResourceImage(ribbon ? "IMAGE_BLUERIBBON" : "IMAGE_MASTERBADGE");
    const int a = ribbon ? M(20) : M(20), b = ribbon ? M(30) : M(30);
    const float grow = ribbon ? M(1.5f) : M(1.5f), base = ribbon ? M(0.1f) : M(0.1f);
    SpriteTransform t;
    float px = x, py = y;
    // The badge pops in: over 20 steps it fades in and grows from 0.1 to 1.6, then it settles to
    // its own size by age 30. At age 25 the scale is 1.6 - 5 * 0.6 / 10 = 1.3.
    if (age < a) {
        Tint(g, Rgb(0xFFFFFF, age * 255 / a), DRAW_NORMAL);
        if (g.mIs3D) {
            const float s = float(age) * grow / float(a) + base;
            t.Scale(s, s);
        }
    } else if (age < b) {
        if (g.mIs3D) {
            const float top = grow + base;
            const float s = top - float(age - a) * (top - 1) / float(b - a);
            t.Scale(s, s);
        }
    } else if (ribbon && duration > 0 && age > duration - 20) {
        // A ribbon spends its last 20 steps flying to (685, -16) while it shrinks to a tenth. With
        // ten steps left f is 0.5: it is halfway there at scale 0.55. On the final step, when Step
        // sets the board's clearedRibbon, the effect draws nothing.
        if (age >= duration) return;
        const float f = float(duration - age) * 0.05f;
        px = M(685.0f) + f * (x - 685.0f);
        py = M(-16.0f) + f * (y + 16.0f);
        const float s = M(0.1f) + f * (1.0f - 0.1f);
        t.Scale(s, s);
    }
    DrawCentred(g, image, t, px, py);
}

void Effect::DrawCoinFlip(Graphics& g) {
    if (age > duration) return;
    int a = 255;
    if (age < 10) {
        a = age * 255 / 10;
    } else if (age > duration - 20) {
        a = (duration - age) * 255 / 20;
    }
    Image* heads = GetResourceImage("IMAGE_COINHEADS");
    Image* tails = GetResourceImage("IMAGE_COINTAILS");
    SpriteTransform t;
    int face = 0;
    int sinceStop = -1;
    if (iParamA >= 0) {
        // The face changes at 90 and 270 degrees, where the coin is edge-on: 60 gives 0 (heads),
        // 120 gives 1 (tails), 300 gives 0 again. The width follows the cosine, so at 60 degrees
        // it is half.
        face = ((iParamA + 90) / 180) % 2;
        t.Scale(std::fabs(std::cos(float(iParamA % 180) * kDegrees)), 1);
    } else {
        face = iParamB == 0 ? 1 : 0;
        // iParamA holds the negated age of the stop: stopped at 200, the coin has lain still for
        // 15 steps at age 215. While it turns, the -1 above keeps the highlight off.
        sinceStop = age + iParamA;
    }
    Image* image = face == 0 ? heads : tails;
    // Cut to whole pixels so that the coin stays in line with the highlight, which is placed by
    // whole numbers.
    const float ix = float(int(x)), iy = float(int(y));
    if (g.mIs3D) {
        // The shadow is the same picture in black, drawn first so that the coin covers it, and its
        // alpha of 60 fades along with the coin's.
        Tint(g, Rgb(0, M(60) * a / 255), DRAW_NORMAL);
        DrawCentred(g, image, t, ix - float(M(20)), iy + float(M(15)));
    }
    Tint(g, Rgb(0xFFFFFF, a), DRAW_NORMAL);
    DrawCentred(g, image, t, ix, iy);
    Image* hilight = GetResourceImage("IMAGE_COINHILIGHT");
    // Three flashes after the stop, 15 steps on and 15 off: steps 0 to 14, 30 to 44 and 60 to 74.
    if (sinceStop >= 0 && sinceStop < M(90) && (sinceStop / M(15)) % 2 == 0 && hilight && heads) {
        const int w = heads->GetWidth(), h = heads->GetHeight();
        const int dx = face == 0 ? M(33) : M(33), dy = face == 0 ? M(113) : M(113);
        g.DrawImageCellIndex(hilight, int(x) + dx - w / 2, int(y) + dy - h / 2, face);
    }
    Font* font = GetResourceFont("FONT_OVERLOAD24GRAD2");
    if (!font) return;
    int textAlpha = a;
    // The words go well before the coin: with 149 steps left the alpha is 229, with 141 left it is
    // 25, and from 139 on it is negative and the text is skipped. They start to fade on the very
    // step from which Step lets the coin stop.
    if (age > duration - 150) textAlpha = (duration - age - 140) * 255 / 10;
    if (textAlpha < 0) return;
    const std::string text = "Total Miss!";
    g.SetFont(font);
    g.SetColor(Rgb(0xFFFF00, textAlpha));
    g.DrawText(text, int(x) - font->MeasureText(text) / 2, int(y) - M(100));
}

void Effect::DrawBubble(Graphics& g) {
    Image* image = GetResourceImage("IMAGE_BUBBLES");
    if (!image) return;
    g.SetDrawMode(DRAW_ADDITIVE);
    g.SetTintImages(false);
    const int j = jitter;
    // iParamA numbers the cells across the whole sheet, so a sheet of 3 rows and 4 columns takes 0
    // to 11; with any other number nothing is drawn.
    if (iParamA < 0 || iParamA >= image->mRows * image->mColumns) return;
    const Rect source = image->GetCellRect(iParamA);
    g.DrawImageRegion(image, int(x - float(source.mWidth) / 2 + float(j)), int(y - float(source.mHeight) / 2),
                      source);
}

void Effect::DrawBlast(Graphics& g) {
    SpriteTransform t;
    if (kind == 10) {
        int green = 255;
        // The halo goes from white to magenta as green drains away from age 10 on: 128 is left at
        // age 40 and none at age 70.
        if (age > M(10)) green = std::max(0, 255 + (10 - age) * 255 / M(60));
        const float f = M(0.8f) * Fade(age, duration, 0, M(30));
        Tint(g, Color::ColorRGBA(int(255 * f), int(float(green) * f), int(255 * f), 255), DRAW_ADDITIVE);
        const float s = M(0.5f) + float(age) / M(30.0f);
        t.Scale(s, s);
        DrawCentred(g, GetResourceImage("IMAGE_SPACEHALO"), t, x, y);
    } else if (kind == 11) {
        Image* image = GetResourceImage("IMAGE_SPACEBURST");
        if (!image) return;
        const float alpha = 255 * M(0.8f) * (age > duration - 10 ? float(duration - age) * 0.1f : 1.0f);
        int e = 255, f = 0;
        // e is the green and f the blue of the tint. Yellow turns orange by age 10 (green 155),
        // then both rise towards white: at age 20 green is 185 and blue 100, and from age 44 both
        // are 255.
        if (age > 0) e = std::max(0, 255 - M(10) * std::min(age, 10));
        if (age >= 11) {
            f = std::min(255, M(10) * (age - 10));
            e = std::min(255, e + M(3) * (age - 10));
        }
        Tint(g, Color::ColorRGBA(255, e, f, int(alpha)), DRAW_NORMAL);
        // m is the scale that makes the picture 200 pixels wide. It is reached at age 10, where
        // both formulas give m and so no jump shows, and then the burst grows by 0.01 a step.
        const float m = 200.0f / float(image->GetWidth());
        const float s = age < M(10) ? M(1.0f) + (m - 1) * float(age) / 10 : m + M(0.01f) * float(age - 10);
        t.Scale(s, s);
        DrawCentred(g, image, t, x, y);
    } else if (kind == 12) {
        Tint(g, Dimmed(M(0x4400FF), Fade(age, duration, 0, M(30))), DRAW_ADDITIVE);
        // Grows for 60 steps and then keeps its size; at age 30 the scale is 0.95.
        const float s = age < M(60) ? M(0.2f) + (1.7f - 0.2f) * float(age) / 60 : M(1.7f);
        t.Scale(s, s);
        DrawCentred(g, GetResourceImage("IMAGE_SPACEBUBBLE"), t, x, y);
    } else {
        int red = 255, green = 128;
        float f = 1;
        // The star loses green first, over the last 30 steps, then red and brightness over the
        // last 20, so it ends blue. With ten steps left, red is 155 and f 0.5, which draws red 77,
        // green 0 and blue 127.
        if (age > duration - 30) green = std::max(0, 128 - M(10) * (age - (duration - 30)));
        if (age > duration - 20) {
            red = std::max(0, 255 - M(10) * (age - (duration - 20)));
            f = float(duration - age) * 0.05f;
        }
        Tint(g, Color::ColorRGBA(int(float(red) * f), int(float(green) * f), int(255 * f), 255),
             DRAW_ADDITIVE);
        DrawCentred(g, GetResourceImage("IMAGE_SPACESTAR"), t, x, y);
    }
}

void Effect::DrawFeverRay(Graphics& g) {
    Image* image = GetResourceImage("IMAGE_FEVERRAY");
    if (!image) return;
    Tint(g, Dimmed(M(0x332205), Fade(age, duration, M(20), M(80))), DRAW_ADDITIVE);
    const float h = float(image->GetHeight());
    SpriteTransform t;
    float u = 1;
    if (g.mIs3D) {
        // The ray starts iParamA pixels long and gains 0.004 of the picture's height a step: with
        // height 500 and iParamA 100, at age 50 it is 0.2 + 0.2 = 0.4 of the height, or 200
        // pixels.
        u = M(0.004f) * float(age) + float(iParamA) / h;
        t.Scale(1, u);
    }
    // Moves the foot of the ray onto (x, y). This has to come after the scaling, which sets the
    // length, and before the rotation, so that the ray swings about its foot and not its middle.
    t.Translate(0, -h * u / 2);
    const float turn = fParamA + float(age) * fParamB;
    if (turn != 0) t.Rotate(turn);
    DrawCentred(g, image, t, x, y);
}

void Effect::DrawFeverStar(Graphics& g) {
    const bool glow = iParamC == 1;
    Image* image = GetResourceImage(glow ? "IMAGE_FEVERGLOWSTAR" : "IMAGE_FEVERSTAR");
    GameServices* services = GetGameServices();
    // Without 3D the star is not scaled below, so the nearest ready-made size is taken: iParamA 25
    // uses the first, 35 the second and 45 the third. If that one is missing, the unscaled picture
    // stays.
    if (!g.mIs3D && services && services->GetPlayFieldImages()) {
        // The application's stars stretched to 20, 30 and 40 pixels.
        const int size = iParamA < 30 ? 0 : iParamA < 40 ? 1 : 2;
        if (Image* scaled = services->GetPlayFieldImages()->mStarGlowImages[glow ? 1 : 0][size].get())
            image = scaled;
    }
    if (!image) return;
    SpriteTransform t;
    if (g.mIs3D) {
        const float s = float(iParamA) / float(image->GetWidth());
        t.Scale(s, s);
    }
    // fParamA is the starting angle and fParamB the turn per step, in radians; a star that does
    // not turn ignores its starting angle.
    if (fParamB != 0) t.Rotate(fParamA + float(age) * fParamB);
    const int fade = M(50);
    const bool fading = age > duration - fade;
    // A glowing star takes its colour from iParamB and fades by going dark, as it is added to the
    // background. A plain star is tinted only for its last 50 steps, when its alpha falls.
    if (glow) {
        Tint(g, Dimmed(uint32_t(iParamB), fading ? float(duration - age) / float(fade) : 1.0f),
             DRAW_ADDITIVE);
    } else if (fading) {
        Tint(g, Rgb(0xFFFFFF, (duration - age) * 255 / fade), DRAW_NORMAL);
    }
    DrawCentred(g, image, t, x, y);
}

void Effect::DrawFeverSpark(Graphics& g) {
    // The brightness swings up and down over 30 steps, with iParamB as the spark's own offset so
    // that sparks need not flicker together. iParamB 10 and iParamC 12 give 22, folded back to 8,
    // and then a level of 75 * 8 / 15 = 40 out of 255.
    int p = (iParamB + iParamC) % M(30);
    if (p > 15) p = 30 - p;
    const uint32_t rgb = Hue(int(M(2.0f) * float(age)));
    if (M(1) != 0 || !g.mIs3D) {
        const int l = M(0) + M(75) * p / 15;
        Tint(g, Dimmed(rgb, float(l) / 255), DRAW_ADDITIVE);
        // iParamA is half the side of the square, which is centred on the position.
        g.FillRect(int(x - float(iParamA)), int(y - float(iParamA)), 2 * iParamA, 2 * iParamA);
    } else {
        const int l = M(100) + M(100) * p / 15;
        Tint(g, Dimmed(rgb, float(l) / 255), DRAW_ADDITIVE);
        g.DrawImageFloat(GetResourceImage("IMAGE_FEVERSPARK"), x, y);
    }
}

void Effect::DrawFeverTrail(Graphics& g) {
    // The low bit of iParamC chooses the rainbow; otherwise iParamB is the colour.
    const uint32_t rgb = (iParamC & 1) != 0 ? Hue(int(M(2.0f) * float(age))) : uint32_t(iParamB) & 0xFFFFFF;
    Tint(g, Dimmed(rgb, age > duration - 10 ? float(duration - age) * 0.1f : 1.0f), DRAW_ADDITIVE);
    Image* image = GetResourceImage("IMAGE_FEVERTRAIL");
    SpriteTransform t;
    if (g.mIs3D) {
        // The trail shrinks as it ages, to 0.7 at age 100. Past age 275 the scale would be
        // negative and mirror the picture, so drawing stops there.
        const float s = M(1.1f) - M(0.004f) * float(age);
        if (s <= 0) return;
        t.Scale(s, s);
    }
    DrawCentred(g, image, t, x, y, g.mIs3D != 0);
}

void Effect::DrawObjectGlide(Graphics& g) {
    if (!target) return;
    PhysObj& object = *target;
    // The real object is borrowed for the picture: moved, shown, drawn and put back before
    // anything else can see it. Its own place is the goal of the glide, so it must be read before
    // the first move. The glide is timed to end five steps before the effect does.
    const float ox = object.X(), oy = object.Y();
    const bool shown = object.visible;
    object.MoveTo(LerpBySteps(age, duration - 5, x, ox), LerpBySteps(age, duration - 5, y, oy));
    // The object may be hidden until Step shows it on the last step.
    object.visible = true;
    object.Draw(g);
    object.visible = shown;
    object.MoveTo(ox, oy);
}

void Effect::DrawPyramidRay(Graphics& g) {
    Image* image = GetResourceImage("IMAGE_PYRAMIDRAY");
    if (!target || !image) return;
    const float tx = target->X(), ty = target->Y();
    // The ray shoots out from a fifth of the distance to the whole of it in the first five steps,
    // and follows the target if that moves.
    const float length = std::hypot(tx - x, ty - y) * LerpBySteps(age, M(5), M(0.2f), M(1.0f));
    const float m = Fade(age, duration, M(20), M(80));
    int red = M(136);
    // After 3000 steps the tint turns from green towards yellow: red is 196 at age 3010 and full
    // by age 3020.
    if (age > M(3000)) red = ClampInt(int(136 + M(6.0f) * float(age - 3000)), 0, 255);
    Tint(g, Color::ColorRGBA(red, M(255), M(136), int(m * 255)), DRAW_ADDITIVE);
    const float h = float(image->GetHeight());
    SpriteTransform t;
    float v = 1;
    if (g.mIs3D) {
        v = length / h;
        // Only the width grows over 20 steps here; the length is already in v.
        t.Scale(M(1.0f) * LerpBySteps(age, M(20), M(0.5f), M(1.0f)), v);
    }
    t.Translate(0, -h * v / 2);
    // y - ty is turned round because screen y grows downward, and the 90 degrees come off because
    // the picture points up. A target straight above gives 90 - 90 = 0, so no turn.
    t.Rotate(std::atan2(y - ty, tx - x) + float(M(-90)) * kDegrees);
    DrawCentred(g, image, t, x, y);
}

void Effect::DrawCatcherGlow(Graphics& g) {
    if (!target) return;
    int a = 255;
    if (age < M(20)) {
        a = age * 255 / 20;
    } else if (age > duration - M(30)) {
        a = (duration - age) * 255 / 30;
    }
    // The glow never gets past nine tenths of full alpha: with 15 steps left, a is 127 and the
    // alpha 114.
    Tint(g, Rgb(M(0xFFFF88), int(M(0.9f) * float(a))), DRAW_NORMAL);
    SpriteTransform t;
    // Placed from the target at each drawing, so the glow follows it; the effect's own x and y are
    // not used.
    DrawCentred(g, GetResourceImage("IMAGE_CATCHERGLOW"), t, target->X() + float(M(0)),
                target->Y() + float(M(-57)));
}

void Effect::DrawFallingHat(Graphics& g) {
    SpriteTransform t;
    // The hat leans with its sideways speed, up to 45 degrees from a speed of 3 on: 1.5 tilts it
    // by 22.5 degrees.
    const float tilt = std::clamp(vx / M(3.0f), -1.0f, 1.0f) * kPi / 4;
    if (tilt != 0) t.Rotate(tilt);
    DrawCentred(g, GetResourceImage(iParamC != 0 ? "IMAGE_MAGICHAT" : "IMAGE_HAT"), t, x, y - float(M(20)));
}

void Effect::DrawGuidePeek(Graphics& g) {
    Image* rusko = GetResourceImage("IMAGE_RUSKO");
    Board* board = GetBoard();
    if (!rusko || !board) return;
    const bool right = iParamC == 1;
    // r is how far the figure has come out: it rises to 1 over 20 steps, stays, and sinks back
    // over the last 20.
    const float r = Fade(age, duration, M(20), 20);
    const int s = right ? -1 : 1;
    const int d = rusko->GetHeight() - M(0);
    // The figure comes in at a slant, half as far sideways as up. With a height of 200, full out
    // is 100 pixels inward and 200 up.
    const int hx = int(M(0.5f) * float(s * d));
    const int cx = int(x + float(hx) * r), cy = int(y - float(d) * r);
    const int fieldW = board->field.mWidth, fieldH = board->field.mHeight;
    const int band = M(33);
    {
        // The clips are narrowed on a copy, so g keeps its own and the speech bubble below is not
        // cut off.
        Graphics clipped(g);
        clipped.NarrowClip(0, 0, fieldW, fieldH);
        // The figure is split between layers: one below 0 paints just the lowest 33 pixels of the
        // field, any other layer what lies above them.
        if (layer < 0) {
            clipped.NarrowClip(0, fieldH - band, fieldW, band);
        } else {
            clipped.NarrowClip(0, 0, fieldW, fieldH - band);
        }
        clipped.DrawImageFlipped(rusko, cx, cy, !right);
        if (layer < 0) {
            // The frame's shadow has to fall on the figure too, so it is painted again over it, in
            // a strip at the figure's side that widens to 80 pixels as the figure comes out.
            const int strip = int(M(80) * r);
            clipped.NarrowClip(right ? fieldW - strip : 0, fieldH - band, strip, band);
            // The board's frame shadow stands at (76, 49) of the screen.
            DrawBackShadow(clipped, GetResourceImage("IMAGE_INT_BACKSHADOW"), M(76) - board->field.mX,
                           M(49) - board->field.mY, true);
        }
    }
    Image* bubble = GetResourceImage("IMAGE_RUSKOSPEECH");
    // The bubble shows only between the slide in and the slide out: with duration 200, from age 21
    // to 179.
    if (age <= 20 - M(0) || !bubble) return;
    const int end = duration - 20 + M(0);
    if (age >= end) return;
    // The ramp is a divisor below, so it may not be 0. At 1 the bubble appears and goes at once; a
    // ramp of 10 would give alpha 127 at age 25.
    const int ramp = std::max(1, M(1));
    int alpha = 255;
    if (age - 20 < ramp) alpha = (age - 20) * 255 / ramp;
    if (end - age < ramp) alpha = (end - age) * 255 / ramp;
    const int bx = right ? cx - M(130) : cx + M(130), by = cy - M(50);
    Tint(g, Rgb(0xFFFFFF, alpha), DRAW_NORMAL);
    g.DrawImageFlipped(bubble, bx, by, !right);
    g.SetTintImages(false);
    Font* font = GetResourceFont("FONT_OVERLOAD16");
    if (!font) return;
    // Adding 11 after the first remainder brings a negative value into range: -1 becomes 10, the
    // last word.
    const std::string word = kGuideWords[(iParamB % 11 + 11) % 11];  // a loaded state may hold any value
    g.SetFont(font);
    g.SetColor(Rgb(M(0x000080), alpha));
    // The word is centred in the bubble both ways; the ascent is added because the text is placed
    // by its baseline.
    g.DrawText(word, bx + (bubble->GetWidth() - font->MeasureText(word)) / 2,
               by + font->GetAscent() + M(0) + (bubble->GetHeight() - font->GetLineSpacing()) / 2);
}

void Effect::DrawTeleport(Graphics& g) {
    // A duration of 0 has no end to shrink towards and would be a division by zero below.
    if (!target || !target2 || duration == 0) return;
    Ball* ball = dynamic_cast<Ball*>(target.Get());
    if (!ball) return;
    const float t = 1 - float(age) / float(duration);
    // The ball shrinks to a tenth on the way: halfway through, t is 0.5 and the scale 0.55.
    const float k = 0.9f * t + 0.1f;
    if (ball->hatOn) {
        SpriteTransform hat;
        if (k != 1) hat.Scale(k, k);
        if (g.mIs3D) hat.Rotate(std::clamp(vx / M(3.0f), -1.0f, 1.0f) * kPi / 4);
        Image* image = GetResourceImage(ball->follower ? "IMAGE_MAGICHAT" : "IMAGE_HAT");
        // The hat keeps its offset from the real ball, scaled by t, so it closes in on the
        // effect's position as both shrink. The position itself comes from the spring in Step, not
        // from the ball.
        DrawCentred(g, image, hat, x + t * (ball->hatX - ball->x), y + t * (ball->hatY - ball->y - 20));
    }
    SpriteTransform body;
    if (k != 1) body.Scale(k, k);
    const bool burning = ball->passThrough;
    Board* board = GetBoard();
    // The turn follows the board's step count and not the effect's age, so it does not start from
    // zero with the effect.
    if (burning && g.mIs3D && board) body.Rotate(M(0.05f) * float(board->stepCount));
    DrawCentred(g, GetResourceImage(burning ? "IMAGE_FIREBALL" : "IMAGE_BALL"), body, x, y, true);
}

}  // namespace Tovi
