/*
 * Asks the user a question by the first means available: an installed handler, an SDL message box,
 * or a line on standard error with a preset answer. Show therefore gives an answer even where no
 * window can appear.
 */
#include "tovi/platform/MessageBox.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <mutex>

#include "tovi/platform/TextCodec.h"

namespace Tovi::Platform {

namespace {
std::mutex gMutex;
MessageBox::Handler gHandler;

bool CanShowBoxes() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    // These two SDL drivers have no visible screen, so nobody could answer a box.
    return driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0;
}
} // namespace

bool MessageBox::CanShow() { return CanShowBoxes(); }

void MessageBox::SetHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(gMutex);
    gHandler = std::move(handler);
}

int MessageBox::Show(const std::string& text, const std::string& caption, Icon icon,
                     Buttons buttons, SDL_Window* owner) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Copied under the lock but called outside it, so a handler may itself call Show or
        // SetHandler without deadlock.
        handler = gHandler;
    }
    if (handler) return handler(text, caption, icon, buttons);

    // With no box the answer is the agreeing one, Yes or OK, unlike a box closed without a choice,
    // which counts as No for a Yes/No question.
    int fallback = buttons == Buttons::YesNo ? kYes : kOk;
    // SDL expects UTF-8. The handler above gets the strings unconverted. Both results must outlive
    // the SDL call, as data only points at them.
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
        SDL_MessageBoxButtonData yesNo[2] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"}};
        SDL_MessageBoxButtonData ok[1] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk,
             "OK"}};
        data.numbuttons = buttons == Buttons::YesNo ? 2 : 1;
        data.buttons = buttons == Buttons::YesNo ? yesNo : ok;
        int answer = 0;
        // A box closed without a button counts as the escape answer.
        if (SDL_ShowMessageBox(&data, &answer) == 0)
            return answer > 0 ? answer : buttons == Buttons::YesNo ? kNo : kOk;
    }
    // Also reached when SDL fails to show the box.
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
    std::fflush(stderr);
    return fallback;
}

} // namespace Tovi::Platform
