#include "tovi/platform/sdl/MessageBox.h"

#include <SDL.h>

#include <mutex>

#include "tovi/platform/Log.h"
#include "tovi/platform/TextCodec.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi::Platform {

namespace {
std::mutex gMutex;
MessageBox::Handler gHandler;

bool CanShowBoxes() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && !Window::IsHeadlessDriver(driver);
}
}  // namespace

bool MessageBox::CanShow() {
    return CanShowBoxes();
}

int MessageBox::SafeAnswer(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return kOk;
        case Buttons::YesNo:
            return kNo;
        case Buttons::OkCancel:
        case Buttons::YesNoCancel:
        case Buttons::RetryCancel:
            return kCancel;
    }
    return kCancel;
}

void MessageBox::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(gMutex);
    gHandler = std::move(handler);
}

int MessageBox::Show(const std::string& text, const std::string& caption, Icon icon, Buttons buttons,
                     SDL_Window* owner) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        handler = gHandler;
    }
    if (handler) return handler(text, caption, icon, buttons);

    // The buttons of each set, first (default) to last (escape).
    struct Choice {
        int answer;
        const char* label;
    };
    static const Choice kOkSet[] = {{kOk, "OK"}};
    static const Choice kYesNoSet[] = {{kYes, "Yes"}, {kNo, "No"}};
    static const Choice kOkCancelSet[] = {{kOk, "OK"}, {kCancel, "Cancel"}};
    static const Choice kYesNoCancelSet[] = {{kYes, "Yes"}, {kNo, "No"}, {kCancel, "Cancel"}};
    static const Choice kRetryCancelSet[] = {{kRetry, "Retry"}, {kCancel, "Cancel"}};
    const Choice* set = kOkSet;
    int count = 1;
    switch (buttons) {
        case Buttons::Ok:
            break;
        case Buttons::YesNo:
            set = kYesNoSet, count = 2;
            break;
        case Buttons::OkCancel:
            set = kOkCancelSet, count = 2;
            break;
        case Buttons::YesNoCancel:
            set = kYesNoCancelSet, count = 3;
            break;
        case Buttons::RetryCancel:
            set = kRetryCancelSet, count = 2;
            break;
    }
    const int safe = SafeAnswer(buttons);
    std::string utf8Text = TextCodec::Cp1252ToUtf8(text);
    std::string utf8Caption = TextCodec::Cp1252ToUtf8(caption);
    if (CanShowBoxes()) {
        SDL_MessageBoxData data{};
        data.flags = icon == Icon::Error     ? SDL_MESSAGEBOX_ERROR
                     : icon == Icon::Warning ? SDL_MESSAGEBOX_WARNING
                                             : SDL_MESSAGEBOX_INFORMATION;
        data.window = owner;
        data.title = utf8Caption.c_str();
        data.message = utf8Text.c_str();
        SDL_MessageBoxButtonData sdlButtons[3] = {};
        for (int i = 0; i < count; ++i) {
            Uint32 flags = 0;
            if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i == count - 1) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            sdlButtons[i] = {flags, set[i].answer, set[i].label};
        }
        data.numbuttons = count;
        data.buttons = sdlButtons;
        int answer = 0;
        // A box closed without a button counts as the escape answer.
        if (SDL_ShowMessageBox(&data, &answer) == 0) return answer > 0 ? answer : safe;
        Log::Write(std::string("The message box could not be shown: ") + SDL_GetError() + "\n");
    }
    // Nobody can answer: the safe answer, and the log says which it was.
    std::string line = utf8Caption + ": " + utf8Text;
    if (count > 1) {
        for (int i = 0; i < count; ++i)
            if (set[i].answer == safe) line += std::string(" [answered ") + set[i].label + "]";
    }
    Log::Write(line + "\n");
    return safe;
}

}  // namespace Tovi::Platform
