#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/playfield/PlayFieldFakes.h"
#include "tovi/core/SyncStream.h"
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
class DisplayServices : public FakeServices {
public:
    Tovi::Font* ResourceFont(std::string_view name) override {
        if (name.empty()) return nullptr;
        auto& font = fonts[std::string(name)];
        if (!font) font = std::make_unique<RecordingFont>(std::string(name), written);
        return font.get();
    }
    Tovi::MemoryImage* AddImage(const std::string& name, int w, int h, int columns = 1, int rows = 1) {
        auto& image = resources[name] = RowsImage(w, h, {0xFFFFFFFFu});
        image->mColumns = columns;
        image->mRows = rows;
        return image.get();
    }
    // The texts written since the last call.
    std::vector<WrittenText> Take() {
        std::vector<WrittenText> taken;
        taken.swap(written);
        return taken;
    }

    std::map<std::string, std::unique_ptr<RecordingFont>> fonts;
    std::vector<WrittenText> written;
};

// A block of the board state written at a version, and read back.
template <class Block>
std::vector<uint8_t> WriteBlock(Block& block, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    Tovi::DataWriter& writer = stream.WriteToMemory(256);
    block.Sync(stream);
    return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

template <class Block>
void ReadBlock(Block& block, const std::vector<uint8_t>& bytes, int version) {
    Tovi::SyncStream stream;
    stream.SetVersion(version);
    stream.ReadFromMemory(bytes.data(), bytes.size());
    block.Sync(stream);
}

}  // namespace ZuboTest
