#include "tovi/platform/sdl/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <mutex>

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
    int fallback = set[0].answer;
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
        if (SDL_ShowMessageBox(&data, &answer) == 0) return answer > 0 ? answer : set[count - 1].answer;
    }
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);
    return fallback;
}

}  // namespace Tovi::Platform
