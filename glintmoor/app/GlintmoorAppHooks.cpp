// The game's side of the framework's hooks: music, the window-frame buttons, dialogs, image
// loading, focus, the developer image reload and the shut-down.
#include <memory>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/OptionsDialog.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/ButtonWidget.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

void GlintmoorApp::PlayMusic(int track, bool loop) {
    if (!mMusicInterface) return;
    mMusicInterface->HaltAllSongs();
    mMusicInterface->StartSong(track, 0, !loop);
}

void GlintmoorApp::HaltMusic() {
    if (mMusicInterface) mMusicInterface->HaltAllSongs();
}

void GlintmoorApp::HaltSong(int track) {
    if (mMusicInterface) mMusicInterface->HaltSong(track);
}

void GlintmoorApp::RaiseMachineProgress() {
    if (!mCurrentPlayer) return;
    const int stage = mCurrentPlayer->mFurthestStage, level = mCurrentPlayer->mFurthestLevel;
    if (stage > mMaxStage) {
        mMaxStage = stage;
        mMaxLevel = level;
    } else if (stage == mMaxStage && level > mMaxLevel) {
        mMaxLevel = level;
    }
}

void GlintmoorApp::CreateFrameButtons() {
    if (!mWidgetManager || mCloseButton) return;
    mCloseButton = CreateAppImageButton(IMAGE_WIN_CLOSE, kCloseButtonId);
    mWindowedButton = CreateAppImageButton(IMAGE_WIN_UNMAX, kWindowedButtonId);
    mMinimizeButton = CreateAppImageButton(IMAGE_WIN_MINIMIZE, kMinimizeButtonId);
    ShowWindowedButtonLook();
    mCloseButton->MoveTo(mWidth - mCloseButton->mWidth, 0);
    mWindowedButton->PlaceRelative(PLACE_LEFT_OF | PLACE_ALIGN_TOP, mCloseButton, 0, 0, 0, 0);
    mMinimizeButton->PlaceRelative(PLACE_LEFT_OF | PLACE_ALIGN_TOP, mWindowedButton, 0, 0, 0, 0);
    for (ButtonWidget* button : {mCloseButton, mWindowedButton, mMinimizeButton})
        mWidgetManager->AttachChild(button);
}

void GlintmoorApp::OnButtonRelease(int id) {
    switch (id) {
        case kCloseButtonId:
            Shutdown();
            break;
        case kMinimizeButtonId:
            if (mMainWindow) mMainWindow->Minimize();
            break;
        case kWindowedButtonId:
            SetWindowed(!mWindowed);
            break;
        default:
            break;
    }
}

void GlintmoorApp::SwitchScreenMode(bool windowed, bool is3D, bool force) {
    const bool wasWindowed = mWindowed;
    ToviApp::SwitchScreenMode(windowed, is3D, force);
    ShowWindowedButtonLook();
    // The options dialog applies its Fullscreen box as it closes: a switch made while it is open
    // (Alt+Enter, the window's own button) is shown in the box, so that closing keeps it. A box
    // the player changed while the mode stayed is left as the player set it.
    auto* options = dynamic_cast<OptionsDialog*>(GetDialog(kOptionsDialog));
    if (options && mWindowed != wasWindowed) options->mFullscreen->SetTicked(!mWindowed, false);
}

void GlintmoorApp::ShowWindowedButtonLook() {
    Image* image = mWindowedButton ? mWindowedButton->mFaceImage : nullptr;
    if (!image || image->mColumns < 2) return;
    // Cell 0 restores a full screen game into a window, cell 1 maximises a windowed one.
    const int width = image->GetCellWidth(), height = image->GetCellHeight();
    mWindowedButton->mFaceCel = Rect(mWindowed ? width : 0, 0, width, height);
    mWindowedButton->SetBounds(mWindowedButton->mX, mWindowedButton->mY, width, height);
    mWindowedButton->Invalidate();
}

Dialog* GlintmoorApp::MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                 const std::string& footer, int buttonMode) {
    auto* dialog = TOVI_NEW GlintDialog(id, modal, header, lines, footer, buttonMode);
    // The game's messages with one button are cards: Enter and Space take them as that button.
    dialog->mAnswersEnter = buttonMode == 3;
    PositionDialog(dialog, 350, false, -1);
    return dialog;
}

DDImage* GlintmoorApp::LoadImage(const std::string& fileName, bool analyseAlpha, uint32_t alphaImageColor) {
    if (M(0) == 0) return ToviApp::LoadImage(fileName, analyseAlpha, alphaImageColor);
    DDImage* image = ToviApp::LoadImage(fileName, false, alphaImageColor);
    if (!image) return nullptr;
    ConvertToGreyscale(*image);
    if (analyseAlpha) image->AnalyseAlpha();
    return image;
}

void GlintmoorApp::OnFocusGained() {
    ToviApp::OnFocusGained();
    // Only the board that the lost focus paused is resumed, once.
    if (mBoardFocusPaused) SetBoardPaused(false);
    mBoardFocusPaused = false;
}

void GlintmoorApp::OnFocusLost() {
    ToviApp::OnFocusLost();
    // The screen saver's computer plays on by itself.
    if (!mBoard || mBoardFocusPaused || mGameMode == kScreenSaverMode) return;
    mBoardFocusPaused = true;
    SetBoardPaused(true);
}

void GlintmoorApp::SetBoardPaused(bool paused) {
    if (mBoard) mBoard->SetPaused(paused);
}

bool GlintmoorApp::HandleDebugKey(uint32_t key) {
    if (ToviApp::HandleDebugKey(key)) return true;
    if (key != Platform::VKey::F1) return false;
    ReloadDeveloperImages();
    return true;
}

bool GlintmoorApp::IsHandledAltKey(uint32_t key) {
    return ToviApp::IsHandledAltKey(key) || (mBoard && mBoard->IsEditorKey(int(key)));
}

bool GlintmoorApp::DebugToolKey(uint32_t key) {
    return key == Platform::VKey::F1 || ToviApp::DebugToolKey(key);
}

namespace {

// Whether the image entry's files (its picture and, when it has one, its alpha image) can be read
// now, so that dropping it loses nothing.
bool ImageFilesReadable(ImageRegistry& images, const ResourceManager::ImageRes& res) {
    for (const std::string* path : {&res.mPath, &res.mAlphaImage}) {
        if (path->empty()) continue;
        std::unique_ptr<DDImage> probe(images.LoadImage(*path, false, res.mAlphaColor));
        if (!probe) return false;
    }
    return true;
}

}  // namespace

void GlintmoorApp::ReloadDeveloperImages() {
    if (!mResourceManager) return;
    ResourceManager& manager = *mResourceManager;
    const int listed[] = {M(IMAGE_BALLPEG_ID),
                          M(IMAGE_BRICK_ID),
                          M(IMAGE_PEGGLOW_ID),
                          M(IMAGE_BRICKGLOW_ID),
                          M(IMAGE_FEVERTRAIL_ID),
                          M(IMAGE_FEVERSPARK_ID),
                          M(IMAGE_FEVERRAY_ID),
                          M(IMAGE_FEVERSTAR_ID),
                          M(IMAGE_FEVERGLOWSTAR_ID),
                          M(IMAGE_PYRAMIDRAY_ID),
                          M(IMAGE_FEVERRAINBOW_ID),
                          M(IMAGE_FEVERRAINBOW2_ID),
                          M(IMAGE_BALLPEGCB_ID),
                          M(IMAGE_BRICKCB_ID),
                          M(IMAGE_CHR_YINYANGEYE_ID),
                          M(IMAGE_EXTREMEMASK_ID),
                          M(IMAGE_PEGSHADOW_ID),
                          M(-1),
                          M(-1),
                          M(-1),
                          M(-1),
                          M(-1),
                          M(-1),
                          M(-1),
                          M(-1)};
    const int fonts[] = {FONT_PLAIN_ID, FONT_PLAINOUTLINE_ID};

    // Only what can be read again is dropped; the rest keeps its old contents.
    std::vector<int> images;
    for (int id : listed) {
        const std::string name = GetResourceIdName(id);
        auto entry = manager.ImageMap().find(name);
        if (id < 0 || entry == manager.ImageMap().end()) continue;
        const auto& res = static_cast<const ResourceManager::ImageRes&>(*entry->second);
        if (!ImageFilesReadable(*this, res)) {
            Platform::Log::Write("Reload: cannot read " + res.mPath + "; " + name + " is kept\n");
            continue;
        }
        manager.DropImage(name);
        images.push_back(id);
    }
    std::vector<int> reloadFonts;
    for (int id : fonts) {
        const std::string name = GetResourceIdName(id);
        auto entry = manager.FontMap().find(name);
        if (entry == manager.FontMap().end()) continue;
        const auto& res = static_cast<const ResourceManager::FontRes&>(*entry->second);
        if (!dynamic_cast<ImageFont*>(res.mFont)) continue;
        if (!Platform::Files::Exists(res.mPath)) {
            Platform::Log::Write("Reload: cannot read " + res.mPath + "; " + name + " is kept\n");
            continue;
        }
        manager.DropFont(name);
        reloadFonts.push_back(id);
    }
    CleanSharedImages();
    for (int id : images) LoadImageById(manager, id);
    for (int id : reloadFonts)
        *static_cast<Font**>(GetResourceVariable(id)) = manager.FindFont(GetResourceIdName(id));
    PreparePlayFieldImages();
}

void GlintmoorApp::Shutdown() {
    const bool alreadyDone = mQuit;
    ToviApp::Shutdown();
    // Asked for from another thread, the shut-down is only recorded.
    if (alreadyDone || !mQuit) return;
    CloseAllScreens(true);
    // The saves on their way are made, and one that failed only now is said before the program ends.
    mProgressFiles.FinishWrites();
    // A folder that could not be written at the start and can now is no longer a failed save.
    if (mPlayerFolderBlocked) CheckPlayerFolder();
    NoteUnsavedProgress(true);
    mWidgetMover.Clear();
    for (ButtonWidget* button : {mCloseButton, mMinimizeButton, mWindowedButton})
        if (button && mWidgetManager) mWidgetManager->DetachChild(button);
}

}  // namespace Tovi
