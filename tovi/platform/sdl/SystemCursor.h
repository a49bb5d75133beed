#pragma once
#include <cstdint>

namespace Tovi::Platform {

// The mouse cursors the system draws. Main thread only; without running video
// every call does nothing (and creation gives none).
class SystemCursor {
public:
    enum class Kind { Arrow, IBeam, No, SizeAll, SizeNESW, SizeNS, SizeNWSE, SizeWE, Wait };

    static constexpr int kSize = 32;
    // A 32 x 32 two-colour cursor as data and mask planes: 4 bytes a row, the
    // most significant bit of each byte the leftmost pixel.
    struct Masks {
        uint8_t data[kSize * kSize / 8] = {};
        uint8_t mask[kSize * kSize / 8] = {};
    };
    // Rows of pixel characters ('.' transparent, '#' black, 'o' white) placed
    // from row firstRow down; missing rows and characters are transparent.
    static Masks MasksFromRows(const char* const* rows, int rowCount, int firstRow);

    // A cursor made from masks with its hot spot; none when it cannot be made.
    static void* Create(const Masks& masks, int hotX, int hotY);
    static void Destroy(void* cursor);

    static void Show(Kind kind);
    static void Show(void* cursor);
    // No system cursor over the window.
    static void Hide();
    // Frees the system cursors made so far; call before video stops.
    static void ReleaseAll();
};

}  // namespace Tovi::Platform
