#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/Widget.h"
#include "tovi/widgets/WidgetManager.h"

namespace ZuboTest {

// A font of fixed metrics: every character is 6 pixels wide, ascent 10,
// height 13. Drawn text fills one box per character from the top of the
// ascent to the base line, so it shows on a memory image; every call is also
// recorded.
class TestFont : public Tovi::Font {
public:
    struct Drawn {
        int x, y;
        std::string text;
        uint32_t color;
    };
    TestFont() {
        mAscent = 10;
        mAscentPadding = 2;
        mHeight = 13;
    }
    int32_t MeasureText(const std::string& text) override { return 6 * static_cast<int32_t>(text.size()); }
    void RenderText(Tovi::Graphics* g, int32_t x, int32_t y, const std::string& text,
                    const Tovi::Color& color, const Tovi::Rect&) override {
        drawn.push_back({x, y, text, color.ToARGB()});
        for (size_t i = 0; i < text.size(); ++i) g->FillRect(x + 6 * int(i), y - mAscent, 5, mAscent);
    }
    Tovi::Font* Clone() override { return new TestFont(*this); }
    std::vector<Drawn> drawn;
};

// The controls' default fonts are test fonts while one of these lives; the
// fonts asked for are noted as "<face> <points> <charset>".
struct ScopedTestFonts {
    static Tovi::Font* Make(Tovi::ImageRegistry*, const std::string& face, int32_t points, int32_t charset,
                            bool, bool, bool) {
        made.push_back(face + " " + std::to_string(points) + " " + std::to_string(charset));
        return new TestFont;
    }
    ScopedTestFonts() { previous = Tovi::ControlFont::SetMaker(&Make); }
    ~ScopedTestFonts() { Tovi::ControlFont::SetMaker(previous); }
    ScopedTestFonts(const ScopedTestFonts&) = delete;
    ScopedTestFonts& operator=(const ScopedTestFonts&) = delete;
    Tovi::ControlFont::Maker previous;
    static inline std::vector<std::string> made;
};

// A widget that writes every notification it gets into a shared log as
// "<name> <event>", and can run an action from its Tick.
class LogWidget : public Tovi::Widget {
public:
    LogWidget(std::vector<std::string>& log, std::string name, int x = 0, int y = 0, int w = 0, int h = 0)
        : mLog(log), mName(std::move(name)) {
        mX = x, mY = y, mWidth = w, mHeight = h;
    }
    void Tick() override {
        Widget::Tick();
        Note("tick");
        // A copy: the action may replace itself.
        if (auto action = onTick) action();
    }
    void Paint(Tovi::Graphics*) override { Note("paint"); }
    void PaintOverlay(Tovi::Graphics*) override { Note("overlay"); }
    void OnFocusGained() override {
        Widget::OnFocusGained();
        Note("focus");
    }
    void OnFocusLost() override {
        Widget::OnFocusLost();
        Note("blur");
    }
    void OnChar(char ch) override { Note("char " + std::to_string(int(ch))); }
    void OnKeyPress(int key) override {
        Note("key " + std::to_string(key));
        Widget::OnKeyPress(key);
    }
    void OnKeyRelease(int key) override { Note("keyup " + std::to_string(key)); }
    void OnMouseEnter() override { Note("enter"); }
    void OnMouseLeave() override { Note("leave"); }
    void OnMouseMove(int x, int y) override { Note("move " + Pt(x, y)); }
    void OnMouseDown(int x, int y, int clicks) override {
        Note("down " + Pt(x, y) + " " + std::to_string(clicks));
        Widget::OnMouseDown(x, y, clicks);
    }
    void OnButtonDown(int, int, int button, int count) override {
        Note("button " + std::to_string(button) + "x" + std::to_string(count));
    }
    void OnMouseUp(int x, int y, int clicks) override {
        Note("up " + Pt(x, y) + " " + std::to_string(clicks));
    }
    void OnMouseDrag(int x, int y) override { Note("drag " + Pt(x, y)); }
    void OnMouseWheel(int notches) override { Note("wheel " + std::to_string(notches)); }
    void OnDetachedFromManager(Tovi::WidgetManager* manager) override {
        Note("detached");
        Widget::OnDetachedFromManager(manager);
    }
    void OnZOrderChanged() override { Note("zorder"); }

    void Note(const std::string& what) { mLog.push_back(mName + " " + what); }
    static std::string Pt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

    std::vector<std::string>& mLog;
    std::string mName;
    std::function<void()> onTick;
};

// A manager of 200 x 150 with no application.
inline void SizeManager(Tovi::WidgetManager& manager, int w = 200, int h = 150) {
    manager.SetMouseMapping(Tovi::Rect(0, 0, w, h), Tovi::Rect(0, 0, w, h));
}

// Gives the image a size of w x h, every pixel 0.
inline void Blank(Tovi::MemoryImage& image, int w, int h) {
    std::vector<uint32_t> zero(size_t(w * h), 0);
    image.SetPixels(zero.data(), w, h, true);
}

inline std::string Join(const std::vector<std::string>& log) {
    std::string s;
    for (const std::string& e : log) s += (s.empty() ? "" : "; ") + e;
    return s;
}

}  // namespace ZuboTest
