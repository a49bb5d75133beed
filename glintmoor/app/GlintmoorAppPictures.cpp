// The pictures of play and of the main menu made ready for software drawing ahead of their first
// frame: a picture's first blit builds its copy in the display's layout and its alpha runs, a few
// milliseconds for the larger ones, which the frame that first shows it would otherwise pay.
#include <algorithm>
#include <iterator>
#include <mutex>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/screens/CharacterDialog.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

// In the order a level first draws them: the launcher's porthole and the playfield's frame
// from its first frames; the pegs, the meters and the character dialog during the intro; then
// what a shot, the fever and the end of the level show. A darkened entry is the character
// dialog's dimmed copy of that skin picture.
struct PlayPicture {
    MemoryImage** picture;
    const char* darkened;
};

constexpr PlayPicture kPlayPictures[] = {
    {&IMAGE_INT_BALLBACK, nullptr},
    {&IMAGE_INT_PLUNGER, nullptr},
    {&IMAGE_INT_BALL, nullptr},
    {&IMAGE_INT_BALLGLASS, nullptr},
    {&IMAGE_INT_BACKSHADOW, nullptr},
    {&IMAGE_IP_SHOOTERBACK, nullptr},
    {&IMAGE_INT_BUTTONCOVER, nullptr},
    {&IMAGE_INT_FEVERMETERBOTTOM, nullptr},
    {&IMAGE_INT_FEVERMETER, nullptr},
    {&IMAGE_INT_FEVERBARS, nullptr},
    {&IMAGE_INT_FEVERBARLITES, nullptr},
    {&IMAGE_PEGSHADOW, nullptr},
    {&IMAGE_BALLPEG, nullptr},
    {&IMAGE_PULSE_GOAL, nullptr},
    {&IMAGE_DLG_DIALOGBOX, nullptr},
    {&IMAGE_DLG_BLUEFRAME, nullptr},
    {&IMAGE_DLG_PLAYWIDGET1, nullptr},
    {&IMAGE_DLG_BUTTON3, nullptr},
    {nullptr, "IMAGE_CHR_CHARACTERS"},
    {nullptr, "IMAGE_CHR_CHARACTERSHADOWS"},
    {nullptr, "IMAGE_DLG_RANDOM"},
    {&IMAGE_CHR_CHARACTER1, nullptr},
    {&IMAGE_DLG_SELECTORFRAME, nullptr},
    {&IMAGE_CHR_CHARACTERS, nullptr},
    {&IMAGE_DLG_CONNECTOR, nullptr},
    {&IMAGE_DLG_SEGMENT, nullptr},
    {&IMAGE_DLG_TEXTRECT, nullptr},
    {&IMAGE_IP_POWERUPBANNER, nullptr},
    {&IMAGE_INT_COUNTER, nullptr},
    {&IMAGE_FEVERTRAIL, nullptr},
    {&IMAGE_PEGGLOW, nullptr},
    {&IMAGE_BONUSHALO, nullptr},
    {&IMAGE_BONUS10000, nullptr},
    {&IMAGE_BONUS50000, nullptr},
    {&IMAGE_BONUS100000, nullptr},
    {&IMAGE_INT_FEVERMETERTOP, nullptr},
    {&IMAGE_INT_FEVERGLOW, nullptr},
    {&IMAGE_INT_FEVERGLOW1, nullptr},
    {&IMAGE_INT_FEVERGLOW2, nullptr},
    {&IMAGE_INT_FEVERGLOW3, nullptr},
    {&IMAGE_FEVERFIRE, nullptr},
    {&IMAGE_PULSE_NORMAL, nullptr},
    {&IMAGE_BONUSGLOW, nullptr},
    {&IMAGE_BONUS10000LIGHT, nullptr},
    {&IMAGE_BONUS50000LIGHT, nullptr},
    {&IMAGE_BONUS100000LIGHT, nullptr},
    // A level's own bonus holes' labels beside the fever holes' (a duel halves 10,000 to 5,000).
    {&IMAGE_BONUS25000, nullptr},
    {&IMAGE_BONUS5000, nullptr},
    {&IMAGE_BONUS25000LIGHT, nullptr},
    {&IMAGE_BONUS5000LIGHT, nullptr},
    {&IMAGE_DLG_INSTANTREPLAY, nullptr},
    {&IMAGE_DLG_TIP, nullptr},
};
// Those drawn in the level's first frames: made ready with the load.
constexpr size_t kFirstFramePictures = 6;

// The main menu's pictures, its buttons' included (and the padlock of a sign not open yet), all
// drawn by its first frame (the sun's glow behind it is the loading screen's too, made ready by
// that screen's first frame).
MemoryImage** const kMenuPictures[] = {
    &IMAGE_MM_BACKGROUND, &IMAGE_MM_BLANKSUN,  &IMAGE_MM_FOREGROUND, &IMAGE_MM_HODAR, &IMAGE_MM_SPEECHBUBBLE,
    &IMAGE_MM_TROPHIES,   &IMAGE_MM_LEFT,      &IMAGE_MM_TOP,        &IMAGE_MM_RIGHT, &IMAGE_MM_BOTTOM,
    &IMAGE_MM_ADVENTURE,  &IMAGE_MM_SOLO,      &IMAGE_MM_DUEL,       &IMAGE_MM_CHALLENGE,
    &IMAGE_DLG_BROWNBUTTON1, &IMAGE_DLG_PURPLEBUTTON, &IMAGE_LS_LOCK,
};

}  // namespace

void GlintmoorApp::PrepareMenuPictures() {
    for (MemoryImage** picture : kMenuPictures) {
        // One picture at a time under the display's lock, which a change of the display takes
        // to release what this makes; the main thread meanwhile draws the loading screen only,
        // none of these.
        std::lock_guard<std::recursive_mutex> lock(GetDisplayLock());
        if (*picture) (*picture)->PrepareSoftwareBlits();
    }
}

void GlintmoorApp::PreparePlayPictures() {
    mBlitBlocks.Clear();
    mPlayPicturesAsked.clear();
    // A 3D display draws from textures.
    if (Is3DAccelerated()) return;
    for (size_t i = 0; i < std::size(kPlayPictures); ++i) {
        const PlayPicture& entry = kPlayPictures[i];
        MemoryImage* picture = entry.picture ? *entry.picture : dynamic_cast<MemoryImage*>(SkinImage(entry.darkened));
        if (!picture) continue;
        if (i < kFirstFramePictures) {
            picture->PrepareSoftwareBlits();
        } else if (entry.darkened) {
            // The darkened copy is made in one step and its tables in the next: first the memory
            // of its pixels (one word a pixel and one more), then that of its tables (one entry
            // and one run byte a pixel: its pixels are its own, not a palette's).
            const size_t pixels = std::max<size_t>(size_t(picture->GetWidth()) * size_t(picture->GetHeight()), 1);
            mBlitBlocks.Ask(pixels + 1, 0);
            mPlayPicturesAsked.push_back({i, true});
            mBlitBlocks.Ask(pixels, pixels);
            mPlayPicturesAsked.push_back({i, false});
        } else if (!picture->mNativeAlpha || !picture->mRLAlpha) {
            mBlitBlocks.Ask(picture->NativeAlphaCount(), picture->RunCount());
            mPlayPicturesAsked.push_back({i, false});
        }
    }
}

void GlintmoorApp::PrepareNextPlayPicture() {
    // One picture a step, once its memory is made; one drawn meanwhile is ready already and
    // costs nothing, so the step goes on to the next.
    MemoryImage::BlitBlocks blocks;
    while (!mPlayPicturesAsked.empty() && mBlitBlocks.TakeNext(blocks)) {
        const AskedPicture asked = mPlayPicturesAsked.front();
        const PlayPicture& entry = kPlayPictures[asked.index];
        mPlayPicturesAsked.pop_front();
        if (entry.picture) {
            if (*entry.picture && (*entry.picture)->PrepareSoftwareBlits(std::move(blocks))) return;
            continue;
        }
        // Made while the dialog is shown, the copy would not be the one it draws.
        if (GetDialog(kCharacterDialogId)) continue;
        const bool greyed = CharacterDialog::GreyedWhenDimmed(entry.darkened, IsDuel());
        if (asked.copyPixels) {
            // A copy kept from an earlier level is ready already: the step goes on.
            if (KeptDimmedCopy(SkinImage(entry.darkened), greyed, std::move(blocks.native), blocks.nativeCount)
                    .second)
                return;
            continue;
        }
        std::shared_ptr<MemoryImage> copy = DimmedCopy(SkinImage(entry.darkened), greyed);
        if (copy && copy->PrepareSoftwareBlits(std::move(blocks))) return;
    }
}

std::shared_ptr<MemoryImage> GlintmoorApp::DimmedCopy(Image* picture, bool desaturate) {
    return KeptDimmedCopy(picture, desaturate, nullptr, 0).first;
}

std::pair<std::shared_ptr<MemoryImage>, bool> GlintmoorApp::KeptDimmedCopy(Image* picture, bool desaturate,
                                                                          std::unique_ptr<uint32_t[]> pixels,
                                                                          size_t pixelsCount) {
    auto* source = dynamic_cast<MemoryImage*>(picture);
    if (!source) return {nullptr, false};
    auto kept = std::find_if(mDimmedPictures.begin(), mDimmedPictures.end(), [&](const DimmedPicture& d) {
        return d.picture == picture && d.desaturate == desaturate;
    });
    if (kept != mDimmedPictures.end() && kept->pixelsId == source->mPixelsId) return {kept->copy, false};
    // A block of another size is not used.
    if (pixelsCount != size_t(source->GetWidth()) * size_t(source->GetHeight()) + 1) pixels.reset();
    std::shared_ptr<MemoryImage> copy(MakeDimmedCopy(source, desaturate, std::move(pixels)));
    if (kept != mDimmedPictures.end())
        *kept = {picture, source->mPixelsId, desaturate, copy};
    else
        mDimmedPictures.push_back({picture, source->mPixelsId, desaturate, copy});
    return {copy, true};
}

}  // namespace Tovi
