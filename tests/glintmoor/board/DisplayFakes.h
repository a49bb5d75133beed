#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/playfield/GameServices.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace ZuboTest {

// Everything written on the screen, in order, with the font's name.
struct WrittenText {
    std::string font;
    std::string text;
    int x, y;
    uint32_t colour;
};

// A font of 6-pixel characters, ascent 10 and height 13 that notes what it writes.
class RecordingFont : public Tovi::Font {
public:
    RecordingFont(std::string name, std::vector<WrittenText>& log) : name(std::move(name)), log(log) {
        mAscent = 10;
        mHeight = 13;
    }
    int32_t MeasureText(const std::string& text) override { return 6 * int32_t(text.size()); }
    void RenderText(Tovi::Graphics*, int32_t x, int32_t y, const std::string& text, const Tovi::Color& color,
                    const Tovi::Rect& clip) override {
        // A context without a target (measuring) writes nothing.
        if (!text.empty() && clip.mWidth > 0) log.push_back({name, text, x, y, color.ToARGB()});
    }
    Tovi::Font* Clone() override { return new RecordingFont(name, log); }

    std::string name;
    std::vector<WrittenText>& log;
};

// The game's services for the display: recording fonts for every name asked, and images added
// by the test (opaque white, of the size given).
class DisplayServices : public Tovi::GameServices {
public:
    DisplayServices() { Tovi::SetGameServices(this); }
    ~DisplayServices() override { Tovi::SetGameServices(nullptr); }

    Tovi::Board* GetBoard() override { return nullptr; }
    Tovi::ImageMgr* GetImageMgr() override { return nullptr; }
    Tovi::PlayFieldImages* GetPlayFieldImages() override { return nullptr; }
    Tovi::Rect GetPlayFieldRect() override { return {}; }
    Tovi::Point GetMousePosition() override { return {}; }
    void SetTitle(const std::string&, const std::string&) override {}
    Tovi::Image* ResourceImage(const std::string& name) override {
        auto it = images.find(name);
        return it == images.end() ? nullptr : it->second.get();
    }
    Tovi::Font* ResourceFont(const std::string& name) override {
        if (name.empty() || !withFonts) return nullptr;
        auto& font = fonts[name];
        if (!font) font = std::make_unique<RecordingFont>(name, written);
        return font.get();
    }
    Tovi::MemoryImage* AddImage(const std::string& name, int w, int h, int columns = 1, int rows = 1) {
        std::vector<uint32_t> pixels(size_t(w) * size_t(h), 0xFFFFFFFFu);
        auto image = std::make_unique<Tovi::MemoryImage>();
        image->SetPixels(pixels.data(), w, h, true);
        image->mColumns = columns;
        image->mRows = rows;
        return (images[name] = std::move(image)).get();
    }
    // The texts written since the last call.
    std::vector<WrittenText> Take() {
        std::vector<WrittenText> taken;
        taken.swap(written);
        return taken;
    }

    bool withFonts = true;
    std::map<std::string, std::unique_ptr<Tovi::MemoryImage>> images;
    std::map<std::string, std::unique_ptr<RecordingFont>> fonts;
    std::vector<WrittenText> written;
};

}  // namespace ZuboTest
