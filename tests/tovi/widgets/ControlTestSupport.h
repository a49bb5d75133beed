#pragma once

#include <string>
#include <vector>

#include "../app/TestApp.h"
#include "WidgetTestSupport.h"
#include "tovi/graphics/MemoryImage.h"

namespace ZuboTest {

// An application (for cursors, the clipboard and the high-character flag)
// and a 200 x 150 widget manager of its own that routes the mouse and keys.
struct ControlBench {
    ControlBench() { SizeManager(manager); }
    void Attach(Tovi::Widget& w) { manager.AttachChild(&w); }
    void Detach(Tovi::Widget& w) { manager.DetachChild(&w); }
    // A press, drags through the points and a release at the last one.
    void DragThrough(std::vector<std::pair<int, int>> points, int clicks = 1) {
        manager.OnMouseMove(points.front().first, points.front().second);
        manager.OnMouseDown(points.front().first, points.front().second, clicks);
        for (size_t i = 1; i < points.size(); ++i) manager.OnMouseMove(points[i].first, points[i].second);
        manager.OnMouseUp(points.back().first, points.back().second, clicks);
    }
    int Cursor() const { return app.mCursorNumber; }

    Tovi::Platform::ManualClock clock{1000};
    TestApp app{clock};
    Tovi::WidgetManager manager{&app};
};

// A memory image of w x h filled with one colour.
inline void Fill(Tovi::MemoryImage& image, int w, int h, uint32_t argb) {
    std::vector<uint32_t> pixels(size_t(w * h), argb);
    image.SetPixels(pixels.data(), w, h, true);
}

inline uint32_t PixelAt(Tovi::MemoryImage& image, int x, int y) {
    return image.GetPixels()[size_t(y) * size_t(image.GetWidth()) + size_t(x)];
}

// The colour a pixel shows, by its strong channels (image blits may round a
// channel by one): 'R', 'G', 'B', 'W' white, 'Y' yellow, '0' clear, '?' other.
inline char Hue(uint32_t argb) {
    if (argb == 0) return '0';
    const bool r = (argb >> 16 & 0xFF) > 200, g = (argb >> 8 & 0xFF) > 200, b = (argb & 0xFF) > 200;
    const bool r0 = (argb >> 16 & 0xFF) < 50, g0 = (argb >> 8 & 0xFF) < 50, b0 = (argb & 0xFF) < 50;
    if (r && g && b) return 'W';
    if (r && g && b0) return 'Y';
    if (r && g0 && b0) return 'R';
    if (r0 && g && b0) return 'G';
    if (r0 && g0 && b) return 'B';
    return '?';
}

}  // namespace ZuboTest
