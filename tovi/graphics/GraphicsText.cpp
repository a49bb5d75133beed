// Text output of Graphics: colour markup and word wrap.
#include <algorithm>

#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

// Any other character counts as 0, so malformed markup yields a colour, not an error.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

// The colour that the markup at text[i] (a caret and seven more characters) asks
// for, keeping the given alpha.
Color MarkupColor(const std::string& text, size_t i, uint32_t oldColor, int32_t alpha) {
    // No hex digit is an 'o', so it marks a return to the old colour; other words starting with it
    // give black. The caller makes sure that eight characters are there.
    if (text[i + 1] == 'o') {
        if (text.compare(i + 1, 6, "oldclr") == 0) return Color::ColorFromRGBAndAlpha(oldColor, alpha);
        return Color::ColorRGBA(0, 0, 0, alpha);
    }
    int32_t v[6];
    for (int k = 0; k < 6; ++k) v[k] = HexDigit(text[i + 1 + k]);
    return Color::ColorRGBA(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5], alpha);
}

}  // namespace

// Splits the text at its markup, draws each run in the colour then in force and returns the total
// width. When drawing, mColor is left at the last colour asked for, so it carries over to the next
// line of wrapped text.
int32_t Graphics::WriteMarkupText(const std::string& text, int32_t x, int32_t y, int32_t width,
                                  int32_t justification, bool draw, int32_t start, int32_t count,
                                  int32_t oldColor) {
    if (!mFont) return 0;
    if (oldColor == -1) oldColor = static_cast<int32_t>(mColor.ToARGB());
    // A first pass that only measures gives the shift; its justification of -1 keeps it from
    // recursing again. For a width of 100 and text of 60, 0 shifts by 20 and 1 by 40.
    if (draw && (justification == 0 || justification == 1)) {
        int32_t measured = WriteMarkupText(text, x, y, width, -1, false, start, count, oldColor);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }
    const int64_t length = static_cast<int64_t>(text.size());
    int64_t begin = std::clamp<int64_t>(start, 0, length);
    int64_t end = (count < 0 || begin + count > length) ? length : begin + count;
    std::string segment;
    int32_t total = 0;
    for (int64_t i = begin; i < end;) {
        char ch = text[static_cast<size_t>(i)];
        if (ch != '^' || !mWriteColoredString) {
            segment += ch;
            ++i;
            continue;
        }
        if (i + 1 < end && text[static_cast<size_t>(i) + 1] == '^') {
            segment += '^';
            i += 2;
            continue;
        }
        // Markup cut short by the end of the range ends the text: the caret and what follows are
        // not shown.
        if (i > end - 8) break;
        Color next =
            MarkupColor(text, static_cast<size_t>(i), static_cast<uint32_t>(oldColor), mColor.mAlpha);
        // The run before the markup belongs to the earlier colour, so it must be drawn before
        // mColor changes.
        if (draw) {
            DrawText(segment, x + total, y);
            mColor = next;
        }
        total += mFont->MeasureText(segment);
        segment.clear();
        i += 8;
    }
    if (draw) DrawText(segment, x + total, y);
    return total + mFont->MeasureText(segment);
}

int32_t Graphics::WriteText(const std::string& text, int32_t x, int32_t y, int32_t oldColor) {
    return WriteMarkupText(text, x, y, -1, -1, true, 0, -1, oldColor);
}

int32_t Graphics::WriteTextRange(const std::string& text, int32_t start, int32_t count, int32_t x, int32_t y,
                                 int32_t width, int32_t justification, bool draw, int32_t oldColor,
                                 int32_t limit) {
    // limit is an index into the text, not a count: start 5, count 10 and limit 12 leave 7
    // characters.
    if (int64_t{start} + count > limit) count = limit - start;
    // Only the limit ends the output; an empty line is simply empty.
    if (start >= limit) return -1;
    if (count <= 0) return 0;
    return WriteMarkupText(text, x, y, width, justification, draw, start, count, oldColor);
}

// Wraps greedily: widths add up until a character overflows, then the line is drawn up to the last
// space or newline and scanning resumes behind it. Returns the height used.
int32_t Graphics::WriteWrappedText(const Rect& rect, const std::string& text, int32_t lineSpacing,
                                   int32_t justification, int32_t* maxWidth, int32_t limit) {
    if (!mFont) return 0;
    const Color saved = mColor;
    uint32_t old = mColor.ToARGB();
    // Opaque white must never be taken for -1 (the current colour).
    if (mColor.mAlpha == 255) old &= 0x00FFFFFF;
    const int32_t length = static_cast<int32_t>(text.size());
    if (limit == -1) limit = length;
    if (lineSpacing == -1) lineSpacing = mFont->GetLineSpacing();
    int32_t y = mFont->GetAscent() - mFont->GetAscentPadding();
    int32_t lineStart = 0, breakAt = -1, lineWidth = 0, widest = 0;
    char previous = 0;
    bool limitReached = false;
    for (int32_t j = 0; j < length; ++j) {
        char ch = text[j];
        if (ch == ' ') {
            breakAt = j;
        } else if (ch == '\n') {
            breakAt = j;
            // Forces the overflow test below, so a newline ends its line like a full one.
            lineWidth = rect.mWidth + 1;
        } else if (ch == '^' && mWriteColoredString && j + 1 < length) {
            if (text[j + 1] != '^') {
                j += 7;  // the markup is not measured
                continue;
            }
            ++j;  // two carets measure as one
        }
        lineWidth += mFont->MeasureCharAfter(ch, previous);
        previous = ch;
        if (lineWidth <= rect.mWidth) continue;
        int32_t written;
        if (breakAt >= lineStart) {
            written = WriteTextRange(text, lineStart, breakAt - lineStart, rect.mX, rect.mY + y, rect.mWidth,
                                     justification, true, static_cast<int32_t>(old), limit);
            // The break character is not drawn. After a space, further spaces are skipped too;
            // after a newline they are kept as indentation.
            int32_t next = breakAt + 1;
            if (text[breakAt] != '\n')
                while (next < length && text[next] == ' ') ++next;
            lineStart = next;
        } else {
            int32_t stop = j;
            if (stop == lineStart) ++stop;  // a line holds at least one character
            written = WriteTextRange(text, lineStart, stop - lineStart, rect.mX, rect.mY + y, rect.mWidth,
                                     justification, true, static_cast<int32_t>(old), limit);
            lineStart = stop;
        }
        if (written == -1) {
            limitReached = true;
            break;
        }
        widest = std::max(widest, written);
        y += lineSpacing;
        breakAt = -1;
        lineWidth = 0;
        previous = 0;
        // Characters read past the break are measured again as part of the new line; the loop's
        // increment brings j to lineStart.
        j = lineStart - 1;
    }
    if (!limitReached && lineStart < length) {
        int32_t written = WriteTextRange(text, lineStart, length - lineStart, rect.mX, rect.mY + y,
                                         rect.mWidth, justification, true, static_cast<int32_t>(old), limit);
        if (written != -1) {
            widest = std::max(widest, written);
            y += lineSpacing;
        }
    }
    mColor = saved;
    if (maxWidth) *maxWidth = widest;
    // y is the baseline of the line after the last. With baselines at 10 and 26, spacing 16 and
    // descent 4, y is 42 and the height 30.
    return mFont->GetDescent() + y - lineSpacing;
}

int32_t Graphics::MeasureWrappedTextHeight(int32_t width, const std::string& text, int32_t lineSpacing,
                                           int32_t* maxWidth) {
    // Runs the same wrapping on a context without a destination, so both agree on the line breaks.
    Graphics scratch;
    scratch.mFont = mFont;
    scratch.mWriteColoredString = mWriteColoredString;
    return scratch.WriteWrappedText(Rect(0, 0, width, 0), text, lineSpacing, -1, maxWidth, -1);
}

}  // namespace Tovi
