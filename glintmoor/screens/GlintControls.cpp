#include "glintmoor/screens/GlintControls.h"

#include <algorithm>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintDialog.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/FontLayerSpec.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/widgets/DialogButton.h"

namespace Tovi {

namespace {

// Layer 0 multiply, layer 1 multiply, layer 2 add, as RGBA.
constexpr int kStyleTable[kButtonFontStyles][3][4] = {
    {{86, 7, 0, 204}, {255, 186, 2, 255}, {252, 94, 0, 255}},
    {{76, 0, 12, 204}, {250, 200, 65, 255}, {255, 175, 0, 255}},
    {{196, 20, 0, 204}, {246, 253, 66, 255}, {244, 178, 20, 255}},
    {{130, 28, 1, 255}, {255, 243, 163, 255}, {255, 204, 0, 255}},
    {{179, 39, 2, 255}, {255, 250, 218, 255}, {255, 228, 0, 255}},
    {{229, 94, 4, 255}, {255, 255, 255, 255}, {255, 254, 172, 255}},
    {{15, 94, 20, 204}, {211, 246, 92, 255}, {10, 221, 40, 255}},
    {{15, 94, 20, 204}, {211, 246, 92, 255}, {10, 221, 40, 255}},
    {{81, 12, 114, 204}, {243, 177, 253, 255}, {221, 84, 255, 255}},
    {{84, 15, 81, 204}, {245, 179, 255, 255}, {209, 81, 234, 255}},
    {{91, 30, 84, 255}, {251, 84, 234, 255}, {204, 43, 183, 255}},
    {{96, 2, 86, 255}, {254, 148, 231, 255}, {224, 140, 239, 255}},
    {{229, 51, 204, 255}, {253, 182, 247, 255}, {255, 153, 255, 255}},
    {{19, 51, 216, 255}, {101, 243, 248, 255}, {76, 196, 247, 255}},
    {{26, 59, 214, 255}, {255, 255, 255, 255}, {210, 247, 255, 255}},
    {{10, 93, 204, 255}, {194, 246, 255, 255}, {127, 250, 255, 255}},
    {{0, 106, 41, 255}, {255, 253, 228, 255}, {246, 255, 0, 255}},
};

Color TableColor(const int (&c)[4]) {
    return Color::ColorRGBA(c[0], c[1], c[2], c[3]);
}

// The id of the new-player dialog.
constexpr int kNewPlayerDialogId = 8;

}  // namespace

Image* SkinImage(const std::string& resourceName) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceImage(resourceName) : nullptr;
}

Font* SkinFont(const std::string& resourceName) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceFont(resourceName) : nullptr;
}

int SkinSound(const std::string& resourceName) {
    GameServices* services = GetGameServices();
    return services ? services->SoundId(resourceName) : -1;
}

void PlayAppSound(int id) {
    if (id >= 0 && gToviApp) gToviApp->PlaySound(id);
}

bool AppHasInputFocus() {
    return !gToviApp || (gToviApp->mHasFocus && !gToviApp->IsWindowMinimized());
}

ButtonFontStyle ButtonFontStyleAt(int style) {
    const auto& row = kStyleTable[std::clamp(style, 0, kButtonFontStyles - 1)];
    return {TableColor(row[0]), TableColor(row[1]), TableColor(row[2])};
}

void ApplyButtonFontStyle(Font* font, int style) {
    auto* imageFont = dynamic_cast<ImageFont*>(font);
    if (!imageFont || style < 0 || style >= kButtonFontStyles) return;
    imageFont->EnsureActiveLayers();
    const ButtonFontStyle colours = ButtonFontStyleAt(style);
    // The style is the font's own look from now on: the layers of its data are recoloured.
    for (size_t i = 0; i < imageFont->mActiveLayers.size() && i < 3; ++i) {
        auto* layer = const_cast<FontLayerSpec*>(imageFont->mActiveLayers[i]->mLayer);
        if (!layer) continue;
        if (i == 0) layer->mColorMult = colours.mLayer0Mult;
        if (i == 1) layer->mColorMult = colours.mLayer1Mult;
        if (i == 2) layer->mColorAdd = colours.mLayer2Add;
    }
}

void SetButtonFontStyle(int style) {
    ApplyButtonFontStyle(SkinFont("FONT_BUTTON"), style);
}

void SetupButtonFrames(GlintButton* button, bool horizontal) {
    if (!button || !button->mComponentImage) return;
    const int w = button->mComponentImage->GetWidth(), h = button->mComponentImage->GetHeight();
    Rect* cels[3] = {&button->mFaceCel, &button->mHoverCel, &button->mPressedCel};
    for (int i = 0; i < 3; ++i)
        *cels[i] = horizontal ? Rect(i * (w / 3), 0, w / 3, h) : Rect(0, i * (h / 3), w, h / 3);
}

GlintButton* CreateGlintButton(int id, ButtonListener* listener, const std::string& label, Image* image) {
    if (!image) image = SkinImage("IMAGE_DLG_BUTTON3");
    auto* button = TOVI_NEW GlintButton(image, id, listener);
    button->mLabel = label;
    if (image) button->SetBounds(0, 0, image->GetWidth(), image->GetHeight() / 3);
    const bool brown = image && (image == SkinImage("IMAGE_DLG_BROWNBUTTON1") ||
                                 image == SkinImage("IMAGE_DLG_BROWNBUTTON2"));
    button->mLabelStyle = brown ? 0 : 3;
    button->mClickSound = SkinSound("SOUND_BUTTON1");
    SetupButtonFrames(button, false);
    button->SetLabelFont(SkinFont("FONT_BUTTON"));
    button->mLabelOffsetY = M(5);
    button->SetColorAt(0, Color::ColorRGB(255, 255, 255));
    button->SetColorAt(1, Color::ColorRGB(255, 255, 255));
    return button;
}

Rect PlaceDialog(int width, int height, bool centre, int top, int frameTop, const DialogPlacement& where) {
    int y = top >= 0 ? top : 150 - frameTop;
    if (y + height > 580) y = std::max(580 - height, 10);
    int x;
    if (where.mHasOpenDialog) {
        const Rect& open = where.mOpenDialog;
        x = open.mX + (open.mWidth - width) / 2;
        y = open.mY + (where.mOpenIsNewPlayerDialog ? M(140) : M(0));
    } else if (where.mMainMenuShown && !centre) {
        if (height < M(300)) {
            x = M(290) - width / 2;
        } else {
            x = M(550) - width;
            y = M(50);
        }
    } else {
        x = 400 - width / 2;
    }
    return Rect(x, y, width, height);
}

void PositionDialog(GlintDialog* dialog, int width, bool centre, int top) {
    if (!dialog) return;
    if (Font* font = dialog->GetTitleFont()) {
        const Insets& b = dialog->mBoxInsets;
        const Insets& t = dialog->mTextInsets;
        width = std::max(width,
                         font->MeasureText(dialog->mHeader) + b.mLeft + b.mRight + t.mLeft + t.mRight + 20);
    }
    const int height = dialog->HeightForWidth(width);
    DialogPlacement where;
    if (gToviApp) {
        for (const auto& [id, open] : gToviApp->mDialogMap) {
            if (!open || open == dialog) continue;
            where.mHasOpenDialog = true;
            where.mOpenDialog = open->GetBounds();
            auto* glint = dynamic_cast<GlintDialog*>(open);
            where.mOpenIsNewPlayerDialog = id == kNewPlayerDialogId && glint && glint->mForNewPlayer;
            break;
        }
    }
    if (GameServices* services = GetGameServices()) where.mMainMenuShown = services->IsMainMenuShown();
    const Rect r = PlaceDialog(width, height, centre, top, dialog->mBoxInsets.mTop, where);
    dialog->SetBounds(r.mX, r.mY, r.mWidth, r.mHeight);
}

}  // namespace Tovi
