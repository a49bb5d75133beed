// The edit field takes keys, typed characters, mouse selections and pasted
// clipboard text from outside. Any sequence of them must keep the caret and
// the selection inside the text and read nothing outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/sdl/Clipboard.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace {

// Widths that vary by character, so that pixel limits and hit tests vary too.
class VaryingFont : public Tovi::Font {
public:
    VaryingFont() {
        mAscent = 10;
        mHeight = 13;
    }
    int32_t MeasureText(const std::string& text) override {
        int32_t w = 0;
        for (unsigned char c : text) w += c % 5 == 0 ? 0 : 3 + c % 7;
        return w;
    }
    Tovi::Font* Clone() override { return new VaryingFont(*this); }
};

// Refuses some characters and texts, as a name field does.
struct Gate : Tovi::EditListener {
    bool AllowChar(int, char ch) override { return ch != '#'; }
    bool AllowText(int, const std::string& text) override { return text.find("!!") == std::string::npos; }
};

void Check(Tovi::EditWidget& edit) {
    const int length = int(edit.mText.size());
    if (edit.mCaret < 0 || edit.mCaret > length) std::abort();
    if (edit.mAnchor < -1 || edit.mAnchor > length) std::abort();
    if (edit.mFirstVisible < 0) std::abort();
}

// Past this many characters an input stops: see below.
constexpr size_t kLongestText = 1000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without video the clipboard is the process's own.
    static Tovi::ToviAppBase* app = new Tovi::ToviAppBase();
    if (size < 2) return 0;
    static const int kKeys[] = {8, 13, 35, 36, 37, 39, 46, 9, 16, 17, 65, 112};
    // Every input starts from an empty clipboard: what an earlier input copied would make this one's
    // pastes depend on the order the inputs ran in.
    Tovi::Platform::Clipboard::SetText(std::string());
    Tovi::WidgetManager& manager = *app->mWidgetManager;
    VaryingFont font;
    Gate gate;
    Tovi::EditWidget edit(1, &gate);
    edit.SetTextFont(&font, data[0] & 1 ? &font : nullptr);
    edit.mPasswordChar = data[0] & 2 ? '*' : 0;
    edit.mMaxChars = data[0] & 4 ? data[1] % 40 : -1;
    edit.mMaxPixels = data[0] & 8 ? data[1] : -1;
    app->mAllowHighChars = (data[0] & 16) != 0;
    edit.SetBounds(0, 0, 8 + data[1] % 120, 20);
    manager.AttachChild(&edit);
    Tovi::MemoryImage screen(nullptr);
    std::vector<uint32_t> pixels(140 * 20, 0);
    screen.SetPixels(pixels.data(), 140, 20, false);

    for (size_t i = 2; i + 1 < size; i += 2) {
        const uint8_t op = data[i], arg = data[i + 1];
        manager.mKeyDown[16] = (op & 0x10) != 0;
        manager.mKeyDown[17] = (op & 0x20) != 0;
        switch (op % 8) {
            case 0:
                edit.OnKeyPress(kKeys[arg % (sizeof kKeys / sizeof kKeys[0])]);
                break;
            case 1:
                edit.OnChar(char(arg));
                break;
            case 2: {
                // The next arg % 16 bytes go to the clipboard as they are, then a paste.
                const size_t n = std::min<size_t>(arg % 16, size - i - 2);
                Tovi::Platform::Clipboard::SetText(
                    std::string(reinterpret_cast<const char*>(data + i + 2), n));
                i += n;
                edit.OnChar(Tovi::EditWidget::kPaste);
                break;
            }
            case 3:
                edit.OnChar(op & 0x40 ? Tovi::EditWidget::kCut : Tovi::EditWidget::kCopy);
                break;
            case 4:
                edit.OnChar(Tovi::EditWidget::kUndo);
                break;
            case 5:
                edit.OnMouseDown(arg % 140, 5, op & 0x40 ? 2 : 1);
                break;
            case 6:
                edit.OnMouseDrag(int(arg) - 10, 5);
                break;
            default:
                edit.OnMouseUp(arg % 140, 5, op & 0x40 ? 2 : 1);
                break;
        }
        Check(edit);
        // Select all, copy and paste double the text: a few dozen bytes of input would make it longer
        // than memory holds. Past a page of text, further keys find nothing new.
        if (edit.mText.size() > kLongestText) break;
    }
    Tovi::Graphics g(&screen);
    edit.Paint(&g);
    manager.mKeyDown[16] = manager.mKeyDown[17] = false;
    manager.DetachChild(&edit);
    return 0;
}
