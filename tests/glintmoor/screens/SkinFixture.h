/*
 * Supplies the surroundings that dialog tests need: services that hand out plain pictures, fonts
 * and sound numbers, an application that notes what it is asked to do, a listener that logs
 * answers, and a bench joining services, application and widget manager. Building SkinServices
 * registers it as the global game services, and destroying it clears that registration. A test
 * therefore makes its bench or services first and the dialogs afterwards, so that the dialogs go
 * first.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/playfield/GameServices.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/app/TestApp.h"
#include "tovi/widgets/ControlTestSupport.h"
#include "tovi/widgets/DialogListener.h"
#include "support/QuietGameServices.h"

namespace ZuboTest {

// The game's services with small stand-ins for the skin: plain images of known sizes, test fonts
// and numbered sounds.
class SkinServices : public QuietGameServices {
public:
    SkinServices() {
        // Name, size and the colours of its cells, stacked.
        struct Picture {
            const char* name;
            int w, h;
            std::vector<uint32_t> cells;
        };
        const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF;
        const Picture pictures[] = {
            {"IMAGE_DLG_DIALOGBOX", 60, 60, {0xFF204080}},
            {"IMAGE_DLG_BUTTON3", 100, 90, {red, green, blue}},
            {"IMAGE_DLG_CONNECTOR", 40, 20, {white}},
            {"IMAGE_DLG_SEGMENT", 10, 16, {white}},
            {"IMAGE_DLG_BROWNBUTTON1", 80, 60, {red, green, blue}},
            {"IMAGE_DLG_PURPLEBUTTON", 90, 60, {red, green, blue}},
            {"IMAGE_DLG_PLAYBUTTON1", 120, 80, {green, blue}},
            {"IMAGE_DLG_BUTTON1", 30, 80, {red, green, blue, white}},
            {"IMAGE_DLG_BUTTON2", 100, 60, {red, green, blue}},
            {"IMAGE_DLG_SLIDER", 160, 40, {blue}},
            {"IMAGE_DLG_SLIDERHILIGHT", 100, 8, {green}},
            {"IMAGE_DLG_SLIDERORB", 12, 12, {white}},
            {"IMAGE_DLG_BLUEFRAME", 30, 30, {blue}},
            {"IMAGE_DLG_TEXTBOX", 30, 30, {white}},
        };
        for (const Picture& p : pictures) {
            std::vector<uint32_t> pixels(size_t(p.w * p.h));
            // Each picture is a stack of equal cells in one colour each, so a test can tell by
            // colour which cell was drawn. IMAGE_DLG_BUTTON3 is 90 high with three cells: rows 0
            // to 29 are red, 30 to 59 green and 60 to 89 blue. The min below gives leftover rows
            // to the last cell when the height does not divide evenly.
            const int cellHeight = p.h / int(p.cells.size());
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    pixels[size_t(y * p.w + x)] =
                        p.cells[size_t(std::min(y / cellHeight, int(p.cells.size()) - 1))];
            auto image = std::make_unique<Tovi::MemoryImage>();
            image->SetPixels(pixels.data(), p.w, p.h, true);
            images[p.name] = std::move(image);
        }
        for (const char* name : {"FONT_BUTTON", "FONT_OVERLOAD24GRAD1", "FONT_PLAINOUTLINE", "FONT_SMALL"})
            fonts[name] = std::make_unique<TestFont>();
        Tovi::SetGameServices(this);
    }
    // Clears the global pointer so that nothing reaches a destroyed object. It clears it whoever
    // is registered, so two of these must not be alive at once.
    ~SkinServices() override { Tovi::SetGameServices(nullptr); }

    // The map is keyed by std::string and cannot be searched with a string_view directly, hence
    // the copy. An unknown name gives null, and the map keeps ownership of what is returned.
    Tovi::Image* ResourceImage(std::string_view name) override {
        auto it = images.find(std::string(name));
        return it == images.end() ? nullptr : it->second.get();
    }
    Tovi::Font* ResourceFont(std::string_view name) override {
        auto it = fonts.find(std::string(name));
        return it == fonts.end() ? nullptr : it->second.get();
    }
    // Unknown sounds give -1, so a wrong name shows up in a test as a sound other than 11 or 12.
    int SoundId(std::string_view name) override {
        return name == "SOUND_BUTTON1" ? 11 : name == "SOUND_BUTTON2" ? 12 : -1;
    }
    bool IsMainMenuShown() override { return mainMenu; }

    // Public so that a test can move in pictures of its own, as the certificate test does.
    std::map<std::string, std::unique_ptr<Tovi::MemoryImage>> images;
    std::map<std::string, std::unique_ptr<Tovi::Font>> fonts;
    bool mainMenu = false;
};

// The test application, noting the sounds played and the widgets handed over for deletion
// (deleted when the bench goes).
class SkinApp : public TestApp {
public:
    using TestApp::TestApp;
    ~SkinApp() override {
        for (Tovi::Widget* w : deferred) delete w;
    }
    void PlaySound(int id) override { sounds.push_back(id); }
    // Takes ownership but keeps the widget alive, so a test can still look at it after the code
    // has given it up.
    void SafeDeleteWidget(Tovi::Widget* w) override { deferred.push_back(w); }
    std::vector<int> sounds;
    std::vector<Tovi::Widget*> deferred;
};

// A dialog listener noting "dialog:button" for each release.
struct AnswerLog : Tovi::DialogListener {
    void OnDialogButtonRelease(int dialogId, int buttonId) override {
        answers.push_back(std::to_string(dialogId) + ":" + std::to_string(buttonId));
    }
    std::vector<std::string> answers;
};

// Skin, application and an 800 x 600 widget manager.
struct SkinBench {
    // Runs after the members are built. Their order matters: the application is made from the
    // clock and the manager from the application. In reverse, the manager goes first, then the
    // application deletes its deferred widgets while the skin still exists.
    SkinBench() { SizeManager(manager, 800, 600); }
    ScopedTestFonts testFonts;
    SkinServices skin;
    Tovi::Platform::ManualClock clock{1000};
    SkinApp app{clock};
    Tovi::WidgetManager manager{&app};
};

}  // namespace ZuboTest
