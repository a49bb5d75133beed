/*
 * Writes text straight into an image's pixels from a built-in table of 15-bit patterns. Draw looks
 * up each character with Glyph and fills a square of scale by scale pixels for each set bit,
 * testing every pixel against the image's edges. Unset bits leave the picture beneath as it was,
 * and nothing is kept between calls.
 */
#include "tools/meter/PixelFont.h"

#include <cctype>

namespace Tovi::Meter {

namespace {

// Five rows of three bits each, the top row in the highest bits.
uint16_t Glyph(char c) {
    static const struct {
        char c;
        uint16_t bits;
    } kGlyphs[] = {
        {'0', 0b111101101101111}, {'1', 0b010110010010111}, {'2', 0b111001111100111},
        {'3', 0b111001111001111}, {'4', 0b101101111001001}, {'5', 0b111100111001111},
        {'6', 0b111100111101111}, {'7', 0b111001001010010}, {'8', 0b111101111101111},
        {'9', 0b111101111001111}, {'a', 0b010101111101101}, {'b', 0b110101110101110},
        {'c', 0b011100100100011}, {'d', 0b110101101101110}, {'e', 0b111100110100111},
        {'f', 0b111100110100100}, {'g', 0b011100101101011}, {'h', 0b101101111101101},
        {'i', 0b111010010010111}, {'j', 0b001001001101010}, {'k', 0b101101110101101},
        {'l', 0b100100100100111}, {'m', 0b101111111101101}, {'n', 0b110101101101101},
        {'o', 0b010101101101010}, {'p', 0b110101110100100}, {'q', 0b010101101110011},
        {'r', 0b110101110101101}, {'s', 0b011100010001110}, {'t', 0b111010010010010},
        {'u', 0b101101101101111}, {'v', 0b101101101101010}, {'w', 0b101101111111101},
        {'x', 0b101101010101101}, {'y', 0b101101010010010}, {'z', 0b111001010100111},
        {'.', 0b000000000000010}, {'-', 0b000000111000000}, {'_', 0b000000000000111},
        {':', 0b000010000010000}, {'/', 0b001001010100100}, {'%', 0b101001010100101},
        {'+', 0b000010111010000}, {'(', 0b010100100100010}, {')', 0b010001001001010},
        {',', 0b000000000010100}, {'=', 0b000111000111000},
    };
    // The table holds letters in lower case only. The cast is needed because tolower is undefined
    // for negative values other than EOF, which bytes above 127 become where char is signed.
    const char lower = char(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& g : kGlyphs)
        if (g.c == lower) return g.bits;
    // An empty pattern draws nothing, but Draw still moves on by a full character, which is how a
    // space works.
    return 0;
}

}  // namespace

void PixelFont::Draw(ImageLib::Image& image, int x, int y, std::string_view text, uint32_t argb, int scale) {
    uint32_t* bits = image.GetBits();
    const int w = image.GetWidth(), h = image.GetHeight();
    for (char c : text) {
        const uint16_t g = Glyph(c);
        for (int row = 0; row < kHeight; ++row)
            for (int col = 0; col < 3; ++col) {
                // Bit 14 is the top left and bit 0 the bottom right: row 1, column 2 is bit 14 - 3
                // - 2 = 9.
                if (!(g >> (14 - row * 3 - col) & 1)) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const int px = x + col * scale + dx, py = y + row * scale + dy;
                        if (px >= 0 && py >= 0 && px < w && py < h)
                            bits[size_t(py) * size_t(w) + size_t(px)] = argb;
                    }
            }
        // Three columns of strokes and a blank one: at scale 2 the next character starts 8 pixels
        // on.
        x += kWidth * scale;
    }
}

}  // namespace Tovi::Meter
