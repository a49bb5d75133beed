#pragma once

#include <string>
#include <vector>

#include "../graphics/DisplayFixture.h"
#include "WidgetTestSupport.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/WidgetHost.h"
#include "tovi/widgets/WidgetManager.h"

namespace ZuboTest {

// A widget host in place of the application: it keeps the cursor asked for,
// a clipboard of its own and the high-character flag; it runs no loop and
// holds no dialogs. The run's widget host while it lives.
class TestWidgetHost : public TestRegistry, public Tovi::WidgetHost {
public:
    TestWidgetHost() : mPrevious(Tovi::gWidgetHost) { Tovi::gWidgetHost = this; }
    ~TestWidgetHost() override { Tovi::gWidgetHost = mPrevious; }
    void CopyToClipboard(const std::string& text) override { clipboard = text; }
    std::string ReadClipboard() override { return clipboard; }
    void SetCursor(int number) override { mCursorNumber = number; }
    bool LoopStep(bool*) override { return false; }
    bool KillDialogById(int) override { return false; }
    bool AllowsHighChars() const override { return mAllowHighChars; }
    bool Is3DAccelerated() const override { return TestRegistry::Is3DAccelerated(); }
    Tovi::ImageRegistry* GetImageRegistry() override { return this; }
    Tovi::DialogListener* GetDefaultDialogListener() override { return nullptr; }

    std::string clipboard;
    int mCursorNumber = 0;
    bool mAllowHighChars = true;
    std::vector<std::string> trace;

private:
    Tovi::WidgetHost* mPrevious;
};

// A widget host (for cursors, the clipboard and the high-character flag)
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

    TestWidgetHost app;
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
