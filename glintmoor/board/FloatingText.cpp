/*
 * Holds a block of text lines that can move, follow an object, scale, spin, blink and fade, and
 * draws it. SetText splits and measures the lines with the current font, the key methods queue
 * scale changes and moves, and Update advances age by one step and works out position, scale and
 * angle from it. Draw then writes the lines directly or, once the text is scaled or turned, draws
 * an image made from them. Sync reads or writes the state by stream version. The widths must match
 * the lines, and the image must be dropped when the text changes.
 */
#include "glintmoor/board/FloatingText.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/board/SyncValueVector.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/PhysObj.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

constexpr float kTwoPi = 6.2831855f;
// Limit for each measured side. A text beyond it gets no image, so DrawImage draws nothing for it.
constexpr int32_t kMaxImageSide = 4096;

// The line as plain text: colour codes dropped, a doubled caret kept as one.
std::string WithoutColourCodes(const std::string& line) {
    std::string plain;
    for (size_t i = 0; i < line.size();) {
        if (line[i] != '^') {
            plain += line[i++];
        } else if (i + 1 < line.size() && line[i + 1] == '^') {
            plain += '^';
            i += 2;
        } else {
            // A single caret opens an eight-character code, so "^ff0000^Hi" leaves "Hi". A code
            // cut short by the end of the line carries i past the end, which simply ends the loop.
            i += 8;
        }
    }
    return plain;
}

}  // namespace

FloatingText::FloatingText() = default;

FloatingText::~FloatingText() {
    delete image;
}

// Back to an empty, centred, unscaled text with no time limit. Sync relies on this: fields that an
// older state lacks keep the values set here.
void FloatingText::Clear() {
    delete image;
    image = nullptr;
    lines.clear();
    lineWidths.clear();
    scaleKeys.clear();
    moveKeys.clear();
    height = width = hAlign = vAlign = id = font = colour = shadowColour = 0;
    lifetime = age = blinkSteps = fadeIn = fadeOut = layer = 0;
    x = y = vx = vy = angle = spinSpeed = 0;
    scale = 1.0f;
    backing = colourCodes = false;
    spinSteps = pointer = 0;
    followTarget.Reset();
    followX = followY = 0;
}

// May be null. Measure and DrawLines both check for that.
Font* FloatingText::TextFont() const {
    return ServicesFont(TextFontName(font));
}

// The cached image shows the old text, so it goes first. A caret anywhere turns the colour codes
// on, but a later text without one does not turn them off. Empty text gives one empty line, and
// "a\n" gives two, "a" and "". The font must be set before this call, because the widths are
// measured with it here.
void FloatingText::SetText(const std::string& text) {
    delete image;
    image = nullptr;
    lines.clear();
    if (text.find('^') != std::string::npos) colourCodes = true;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    Measure(TextFont());
}

void FloatingText::Measure(Font* textFont) {
    Graphics scratch;
    scratch.SetFont(textFont);
    lineWidths.clear();
    width = 0;
    for (const std::string& line : lines) {
        int32_t w = 0;
        // Codes must not count towards the width, so a coded line is measured by the width that
        // WriteText returns.
        if (textFont) w = colourCodes ? scratch.WriteText(line, 0, 0) : textFont->MeasureText(line);
        lineWidths.push_back(w);
        width = std::max(width, w);
    }
    height = int32_t(lines.size()) * (textFont ? textFont->GetHeight() : 0);
}

// Remembers where the object is now. Update adds only its movement since then, so the text keeps
// its offset from the object.
void FloatingText::SetFollowTarget(PhysObj* object) {
    followTarget.Assign(object);
    if (object) {
        followX = object->X();
        followY = object->Y();
    }
}

// The step is an age counted from 0, not a duration, and Update walks the keys in stored order, so
// add them with rising steps. A key at step 0 takes effect at once, without waiting for an Update.
void FloatingText::AddScaleKey(float toScale, int32_t step) {
    scaleKeys.push_back({toScale, step});
    if (step == 0) scale = toScale;
}

// Here steps is a duration that starts when the previous move ends. The first call also stores the
// current position as the starting key. From age 0, moves of 20 and then 15 steps end at steps 20
// and 35.
void FloatingText::AddMoveKey(float toX, float toY, int32_t steps) {
    if (moveKeys.empty()) moveKeys.push_back({x, y, std::max(0, age)});
    moveKeys.push_back({toX, toY, std::max(age, moveKeys.back().step) + steps});
}

// A pause is a move to the place where the last key ended. With whole coordinates both keys are
// equal, and Update holds the text there.
void FloatingText::AddPause(int32_t steps) {
    if (moveKeys.empty()) moveKeys.push_back({x, y, std::max(0, age)});
    const MoveKey last = moveKeys.back();
    AddMoveKey(std::trunc(last.x), std::trunc(last.y), steps);
}

// Returns false once the text has outlived its lifetime: with lifetime 100, step 100 still returns
// true and step 101 false. Lifetime 0 sets no limit. A negative age is a delay during which
// nothing moves and Draw shows nothing.
bool FloatingText::Update() {
    ++age;
    if (age < 0) return true;
    if (lifetime != 0 && age > lifetime) return false;
    if (followTarget) {
        const float tx = followTarget->X(), ty = followTarget->Y();
        x += tx - followX;
        y += ty - followY;
        followX = tx;
        followY = ty;
    }
    if (blinkSteps != 0) --blinkSteps;
    // Scale runs in a straight line from key to key, starting from 1.0 at step 0. With keys 2.0 at
    // step 10 and 1.0 at step 20, ages 5 and 15 both give 1.5. After the last key its scale stays.
    if (!scaleKeys.empty()) {
        int32_t prevStep = 0;
        float prevScale = 1.0f;
        bool inside = false;
        for (const ScaleKey& key : scaleKeys) {
            if (age < key.step) {
                if (key.step - prevStep > 0) {
                    const float f = float(age - prevStep) / float(key.step - prevStep);
                    scale = prevScale * (1 - f) + key.scale * f;
                }
                inside = true;
                break;
            }
            prevStep = key.step;
            prevScale = key.scale;
        }
        if (!inside) scale = scaleKeys.back().scale;
    }
    // After spinSteps the text keeps turning until it completes the current turn, then stops at
    // exactly 0 instead of halting at a slant.
    if (age < spinSteps || angle != 0) {
        angle += spinSpeed;
        if (spinSpeed > 0) {
            if (angle > kTwoPi) angle = age < spinSteps ? angle - kTwoPi : 0;
        } else if (angle < 0) {
            angle = age < spinSteps ? angle + kTwoPi : 0;
        }
    }
    bool keyed = false;
    // Keys hold absolute positions, so while one is being approached it overrides the follow
    // movement added above. At the key's own step the fraction is 1, which lands exactly on the
    // target.
    if (moveKeys.size() >= 2) {
        int32_t prevStep = 0;
        for (size_t i = 1; i < moveKeys.size(); ++i) {
            const MoveKey& key = moveKeys[i];
            if (age > key.step) {
                prevStep = key.step;
                continue;
            }
            if (key.step - prevStep > 0) {
                const MoveKey& from = moveKeys[i - 1];
                if (from.x == key.x && from.y == key.y) {
                    x = key.x;
                    y = key.y;
                } else {
                    const float f = float(age - prevStep) / float(key.step - prevStep);
                    x = from.x * (1 - f) + key.x * f;
                    y = from.y * (1 - f) + key.y * f;
                }
            }
            keyed = true;
            break;
        }
    }
    // The velocity moves the text only when no key does, so after the last key it drifts on from
    // there.
    if (!keyed) {
        x += vx;
        y += vy;
    }
    return true;
}

// From 0 to 255 in whole numbers. With fadeIn 20, age 5 gives 63. The fade out counts back from
// the lifetime: with lifetime 100 and fadeOut 20, age 90 gives 128 and age 100 gives 0. The fade
// in wins where both apply.
int32_t FloatingText::Alpha() const {
    if (fadeIn > 0 && age < fadeIn) return age * 255 / fadeIn;
    if (fadeOut > 0 && age > lifetime - fadeOut) {
        const int32_t alpha = (lifetime - fadeOut - age) * 255 / fadeOut + 255;
        return std::min(alpha, 255);
    }
    return 255;
}

void FloatingText::Draw(Graphics& g) {
    if (age < 0) return;
    // blinkSteps counts down, and even intervals are hidden. With an interval of 30, a count of 60
    // is hidden, 59 to 30 shown, 29 to 1 hidden, and from 0 on the text stays visible.
    if (blinkSteps != 0 && (blinkSteps / M(30)) % 2 == 0) return;
    const int32_t alpha = Alpha();
    if (alpha <= 0) return;
    // Once made, the image stays in use even after scale and angle are back to normal, until
    // SetText or Clear deletes it.
    if (image || scale != 1.0f || angle != 0) {
        DrawImage(g, alpha);
    } else {
        DrawLines(g, alpha);
    }
}

void FloatingText::DrawLines(Graphics& g, int32_t alpha) {
    Font* textFont = TextFont();
    if (!textFont) return;
    g.SetFont(textFont);
    const int32_t ascent = textFont->GetAscent();
    // The baseline of the first line. With vAlign 0 the block is centred on y, otherwise y is its
    // top.
    float base = y + float(ascent);
    if (vAlign == 0) base -= float(height / 2);
    // For x 300 and width 100 the left edge is 250 when centred, 200 when hAlign is 1, and 300
    // otherwise.
    const float left = hAlign == 0 ? x - float(width / 2) : hAlign == 1 ? x - float(width) : x;
    const int32_t top = int32_t(base) - ascent;
    if (backing) {
        const int32_t padX = M(2), padY = M(2);
        const Rect box(int32_t(left) - 5 - padX, int32_t(base) - 5 - ascent - padY, width + 10 + 2 * padX,
                       height + 5 + 2 * padY);
        g.SetTintImages(true);
        g.SetColor(Color::ColorRGBA(0, 0, 0, M(128) * alpha / 255));
        g.DrawNinePartImage(box, ServicesImage<"IMAGE_DLG_TEXTRECT">());
        g.SetTintImages(false);
    }
    int32_t current = colour;
    // A state read from outside may hold fewer widths than lines; such a line is measured here.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int32_t lineWidth = i < lineWidths.size() ? lineWidths[i] : textFont->MeasureText(line);
        const float lx = hAlign == 0 ? x - float(lineWidth / 2) : hAlign == 1 ? x - float(lineWidth) : x;
        // Shadow colour 0 means no shadow, not a black one. The codes are stripped so that they
        // cannot recolour the shadow.
        if (shadowColour != 0) {
            g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(shadowColour), alpha));
            g.DrawText(colourCodes ? WithoutColourCodes(line) : line, int32_t(lx + 2), int32_t(base + 2));
        }
        g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(current), alpha));
        if (colourCodes) {
            g.WriteText(line, int32_t(lx), int32_t(base), colour);
            // The colour left in the graphics after this line starts the next one, so a colour
            // change can run across a line break.
            current = int32_t(g.GetColor().ToARGB() & 0xffffffu);
        } else {
            g.DrawText(line, int32_t(lx), int32_t(base));
        }
        base += float(textFont->GetHeight());
    }
    if (pointer != 0) {
        const bool tint = alpha < 255;
        g.SetTintImages(tint);
        g.SetColor(Color::ColorRGBA(255, 255, 255, alpha));
        if (pointer == 1 || pointer == 2) {
            if (Image* arrow = ServicesImage<"IMAGE_TIPARROW">()) {
                if (pointer == 1)
                    g.DrawImageCellIndex(arrow, int32_t(left) - M(30), top + M(-15), 0);
                else
                    g.DrawImageCellIndex(arrow, int32_t(left) - M(30), top + height + M(-15), 1);
            }
        } else if (pointer == 3) {
            // The sine starts at its lowest point. With the values given here the pointer swings
            // between 96 and 224 pixels right of the text's left edge, starting at 96 and reaching
            // 224 at about step 209.
            const double swing = M(160) + M(64) * std::sin(M(0.015) * double(age) - 3.14159265358979 / 2);
            g.DrawImage(ServicesImage<"IMAGE_CURSOR_POINTER">(), int32_t(left) + int32_t(swing),
                        top + M(-10));
        }
        g.SetTintImages(false);
    }
}

void FloatingText::DrawImage(Graphics& g, int32_t alpha) {
    if (!image) RenderToImage(alpha);
    if (!image) return;
    SpriteTransform transform;
    if (scale != 1.0f) transform.Scale(scale, scale);
    // Without 3D a scaled text is not turned; the scale takes precedence over the angle.
    if (angle != 0 && (g.mIs3D || scale == 1.0f)) transform.Rotate(angle);
    const float w = float(image->GetWidth()), h = float(image->GetHeight());
    // The image is placed by its centre, so side alignment shifts it by half its width.
    const float px = hAlign == -1 ? x + w / 2 : hAlign == 1 ? x - w / 2 : x;
    const float py = vAlign == -1 ? y + h / 2 : y;
    g.SetTintImages(alpha < 255);
    g.SetColor(Color::ColorRGBA(255, 255, 255, alpha));
    g.DrawImageTransformedFloat(image, transform, px, py);
    g.SetTintImages(false);
}

void FloatingText::RenderToImage(int32_t) {
    delete image;
    image = nullptr;
    // Without the font nothing would be written; a text never grows beyond a few screens.
    if (!TextFont() || width < 0 || height < 0 || width > kMaxImageSide || height > kMaxImageSide) return;
    auto* rendered = TOVI_NEW MemoryImage();
    const int32_t w = width + 5;
    // Rounded to an even number, so that h / 2 is the exact middle: heights 20 and 21 both give
    // 26.
    const int32_t h = (height + 5 + 1) / 2 * 2;
    rendered->SetSize(w, h);
    rendered->ClearPixels();
    rendered->ForceAlphaFlags(true, true);
    // DrawLines and Alpha read the object's own fields, so these are swapped for values that suit
    // the image and must all be put back afterwards. Clearing fadeIn keeps an image first made
    // during the fade in from staying faint.
    const int32_t keptBlink = blinkSteps, keptFadeIn = fadeIn, keptVAlign = vAlign;
    const float keptX = x, keptY = y, keptScale = scale, keptAngle = angle;
    blinkSteps = fadeIn = vAlign = 0;
    angle = 0;
    scale = 1.0f;
    x = hAlign == 0 ? float(w / 2) : hAlign == 1 ? float(w) : 0;
    y = float(h / 2);
    {
        Graphics g(rendered);
        const int32_t alpha = Alpha();
        if (alpha > 0) DrawLines(g, alpha);
    }
    blinkSteps = keptBlink;
    fadeIn = keptFadeIn;
    vAlign = keptVAlign;
    x = keptX;
    y = keptY;
    scale = keptScale;
    angle = keptAngle;
    rendered->PixelsChanged();
    image = rendered;
}

// The order of the calls is the stored format, and each version check must match what that version
// wrote. The image is not stored; drawing makes it again when needed.
void FloatingText::Sync(SyncStream& stream) {
    const int32_t v = stream.Version();
    const bool reading = stream.IsReading();
    if (reading) Clear();
    SyncValueVector(stream, lines, [](SyncStream& s, std::string& line) { s.SyncString(line); });
    SyncValueVector(stream, lineWidths, [](SyncStream& s, int32_t& w) { s.SyncInt32(w); });
    stream.SyncInt32(height);
    stream.SyncInt32(width);
    stream.SyncInt8(hAlign);
    stream.SyncInt8(vAlign);
    for (int32_t* field : {&id, &font, &colour, &shadowColour, &lifetime, &age, &blinkSteps})
        stream.SyncInt32(*field);
    for (float* field : {&x, &y, &vx, &vy}) SyncFiniteFloat(stream, *field);
    // These versions carry one more number here. It is read and dropped so that the fields after
    // it line up.
    if (v >= 16 && v <= 25) {
        int32_t unused = 0;
        stream.SyncInt32(unused);
    }
    if (v >= 20) {
        SyncValueVector(stream, scaleKeys, [](SyncStream& s, ScaleKey& key) {
            SyncFiniteFloat(s, key.scale);
            s.SyncInt32(key.step);
        });
        SyncValueVector(stream, moveKeys, [](SyncStream& s, MoveKey& key) {
            SyncFiniteFloat(s, key.x);
            SyncFiniteFloat(s, key.y);
            s.SyncInt32(key.step);
        });
        SyncFiniteFloat(stream, scale);
    }
    // Declared outside the block because the spin values come later, from version 35 on. When
    // reading, the stored bit replaces this first value.
    bool hasSpin = spinSpeed != 0;
    if (v >= 26) {
        bool hasFadeIn = fadeIn != 0, hasFadeOut = fadeOut != 0, hasPointer = pointer != 0;
        bool hasFollow = bool(followTarget);
        stream.SyncBit(hasFadeIn);
        stream.SyncBit(hasFadeOut);
        stream.SyncBit(hasSpin);
        stream.SyncBit(backing);
        stream.SyncBit(colourCodes);
        stream.SyncBit(hasPointer);
        stream.SyncBit(hasFollow);
        stream.SyncEndBits();
        // Optional values are present only when their bit is set. When reading, a clear bit leaves
        // the field as Clear set it.
        if (hasFadeIn) stream.SyncInt32(fadeIn);
        if (hasFadeOut) stream.SyncInt32(fadeOut);
        if (hasPointer) stream.SyncUInt8(pointer);
        if (hasFollow) {
            SyncFixedRef(stream, followTarget);
            SyncFiniteFloat(stream, followX);
            SyncFiniteFloat(stream, followY);
        }
    }
    if (v >= 32) stream.SyncInt32(layer);
    if (v >= 35 && hasSpin) {
        SyncFiniteFloat(stream, angle);
        SyncFiniteFloat(stream, spinSpeed);
        stream.SyncInt32(spinSteps);
    }
    if (reading) {
        // An unknown font id falls back to the plain font before TextFont looks it up below.
        if (!IsTextFontId(font)) font = kPlainFontId;
        // The drawing indexes the widths by line: a state whose widths do not match its lines is
        // refused. With the font at hand the measures are taken again from the lines.
        if (lineWidths.size() != lines.size()) throw DataReaderException();
        if (Font* textFont = TextFont()) Measure(textFont);
    }
}

}  // namespace Tovi
