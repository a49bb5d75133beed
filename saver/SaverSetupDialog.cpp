#include "saver/SaverSetupDialog.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "saver/SaverPicture.h"
#include "saver/SaverSettings.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/SystemFont.h"

namespace Tovi {

using Platform::SystemFont;

SaverSetupDialog::SaverSetupDialog(SaverSettings& settings) : mSettings(settings) {}

void SaverSetupDialog::Init() {
    mSound = mPowersave = mPeriodicDim = false;
    if (!mSettings.Exists()) return;
    mSound = mSettings.ReadFlag("Sound", true);
    mPowersave = mSettings.ReadFlag("Powersave", false);
    mPeriodicDim = mSettings.ReadFlag("PeriodicDim", true);
}

int SaverSetupDialog::Ok() {
    mError.clear();
    if (!mSettings.Exists()) {
        mError =
            "Zubo is not set up as your screen saver yet (run ZuboSaver.scr -install), so the options "
            "were not saved.";
        return kOk;
    }
    bool saved = mSettings.WriteFlag(mSound, "Sound");
    saved = mSettings.WriteFlag(mPowersave, "Powersave") && saved;
    saved = mSettings.WriteFlag(mPeriodicDim, "PeriodicDim") && saved;
    if (!saved) mError = "The screen-saver options could not be saved.";
    return kOk;
}

int SaverSetupDialog::Cancel() {
    return kCancel;
}

namespace {

// Dialog layout in pixels (the dialog's units doubled).
struct Box {
    int x, y, w, h;
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};
constexpr Box kOkButton{466, 18, 82, 28};
constexpr Box kCancelButton{466, 60, 82, 28};
constexpr Box kPicture{14, 14, 208, 142};
constexpr Box kGroup{250, 14, 192, 142};
constexpr Box kPowersaveBox{262, 40, 170, 40};
constexpr Box kSoundBox{262, 88, 170, 22};
constexpr Box kDimBox{262, 118, 170, 22};

class Painter {
public:
    explicit Painter(SDL_Renderer* renderer)
        : mRenderer(renderer), mFont(SystemFont::Open("MS Shell Dlg", 13, false, false, false)) {}

    void Fill(const Box& b, uint8_t r, uint8_t g, uint8_t bl) {
        SDL_SetRenderDrawColor(mRenderer, r, g, bl, 255);
        SDL_Rect rect{b.x, b.y, b.w, b.h};
        SDL_RenderFillRect(mRenderer, &rect);
    }
    void Frame(const Box& b, uint8_t shade) {
        SDL_SetRenderDrawColor(mRenderer, shade, shade, shade, 255);
        SDL_Rect rect{b.x, b.y, b.w, b.h};
        SDL_RenderDrawRect(mRenderer, &rect);
    }
    // Text in black with its top-left corner at (x, y).
    void Text(const std::string& text, int x, int y) {
        SystemFont::Coverage cover;
        if (!mFont || !mFont->RenderText(text, cover)) return;
        std::vector<uint32_t> pixels(cover.alpha.size());
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(cover.alpha[i]) << 24;
        SDL_Texture* t = SDL_CreateTexture(mRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           cover.width, cover.height);
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(t, nullptr, pixels.data(), cover.width * 4);
        SDL_Rect to{x, y, cover.width, cover.height};
        SDL_RenderCopy(mRenderer, t, nullptr, &to);
        SDL_DestroyTexture(t);
    }
    int TextHeight() const { return mFont ? mFont->Height() : 13; }
    int TextWidth(const std::string& text) { return mFont ? mFont->MeasureText(text) : 0; }
    void Check(const Box& b, const std::vector<std::string>& lines, bool ticked) {
        const int lineHeight = TextHeight();
        const int top = b.y + (b.h - lineHeight * int(lines.size())) / 2;
        Box square{b.x, b.y + (b.h - 13) / 2, 13, 13};
        Fill(square, 255, 255, 255);
        Frame(square, 96);
        if (ticked) Fill({square.x + 3, square.y + 3, 7, 7}, 0, 0, 0);
        for (size_t i = 0; i < lines.size(); ++i) Text(lines[i], b.x + 20, top + int(i) * lineHeight);
    }
    void Button(const Box& b, const std::string& label, bool isDefault) {
        Fill(b, 225, 225, 225);
        Frame(b, isDefault ? 0 : 128);
        Text(label, b.x + (b.w - TextWidth(label)) / 2, b.y + (b.h - TextHeight()) / 2);
    }

private:
    SDL_Renderer* mRenderer;
    std::unique_ptr<SystemFont> mFont;
};

}  // namespace

int SaverSetupDialog::Run() {
    Init();
    SDL_Window* window = SDL_CreateWindow("Zubo ScreenSaver Setup", SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 562, 174, 0);
    if (!window) {
        Platform::Log::Write(std::string("The settings dialog has no window: ") + SDL_GetError() + "\n");
        return Cancel();
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* picture = SaverPicture::MakeTexture(renderer);
    Painter painter(renderer);
    int result = 0;
    while (!result) {
        if (renderer) {
            SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
            SDL_RenderClear(renderer);
            SDL_Rect to{kPicture.x, kPicture.y, kPicture.w, kPicture.h};
            if (picture) SDL_RenderCopy(renderer, picture, nullptr, &to);
            painter.Frame(kGroup, 160);
            painter.Fill({kGroup.x + 8, kGroup.y - 7, painter.TextWidth("Options") + 8, 14}, 240, 240, 240);
            painter.Text("Options", kGroup.x + 12, kGroup.y - painter.TextHeight() / 2);
            painter.Check(kPowersaveBox, {"Allow Monitor", "Powersave Mode"}, mPowersave);
            painter.Check(kSoundBox, {"Enable Sound"}, mSound);
            painter.Check(kDimBox, {"Periodically Dim"}, mPeriodicDim);
            painter.Button(kOkButton, "OK", true);
            painter.Button(kCancelButton, "Cancel", false);
            SDL_RenderPresent(renderer);
        }
        SDL_Event event;
        if (!SDL_WaitEvent(&event)) {
            result = Cancel();
            break;
        }
        if (event.type == SDL_QUIT ||
            (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
            result = Cancel();
        } else if (event.type == SDL_KEYDOWN) {
            if (event.key.keysym.sym == SDLK_ESCAPE) result = Cancel();
            if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) result = Ok();
        } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT) {
            const int x = event.button.x, y = event.button.y;
            if (kOkButton.Contains(x, y)) result = Ok();
            if (kCancelButton.Contains(x, y)) result = Cancel();
            if (kPowersaveBox.Contains(x, y)) mPowersave = !mPowersave;
            if (kSoundBox.Contains(x, y)) mSound = !mSound;
            if (kDimBox.Contains(x, y)) mPeriodicDim = !mPeriodicDim;
        }
    }
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    if (result == kOk && !mError.empty()) {
        Platform::Log::Write(mError + "\n");
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, "Zubo ScreenSaver Setup", mError.c_str(), nullptr);
    }
    return result;
}

}  // namespace Tovi
