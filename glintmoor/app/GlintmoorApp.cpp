#include "glintmoor/app/GlintmoorApp.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "glintmoor/app/LoadTimeRecorder.h"
#include "glintmoor/app/PlayFieldImageMaker.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/SavedGameReader.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/screens/GameFileDialog.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "glintmoor/playfield/DataFileWalk.h"
#include "glintmoor/playfield/OwnBaseLevel.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/StageInfo.h"
#include "tovi/core/TextUtil.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/HelpScreen.h"
#include "glintmoor/screens/LevelScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/NameDialog.h"
#include "glintmoor/screens/StoryScreen.h"
#include "glintmoor/screens/TrophyScreen.h"
#include "tovi/widgets/ButtonWidget.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/ResourceManager.h"

namespace Tovi {

namespace {

const char* const kManifest = "properties/resources.xml";

// Track 0 is the title tune; the rest are the play music.
std::string SongPath(int track) {
    if (track == 0) return "music/odetojoy.ogg";
    return "music/" + std::to_string(track) + ".mp3";
}

// The id variables by their names (the ids' own literals), one table per kind: a name is looked
// up as it is given, without a string made of it.
template <typename T>
using NameTable = std::unordered_map<std::string_view, T*>;

struct NameTables {
    NameTable<MemoryImage*> images;
    NameTable<Font*> fonts;
    std::vector<Font**> fontsInOrder;
    NameTable<int> sounds;
};

const NameTables& Names() {
    static const NameTables tables = [] {
        NameTables t;
#define ZUBO_NAME_Image(name) t.images.emplace(#name, &name);
#define ZUBO_NAME_Sound(name) t.sounds.emplace(#name, &name);
#define ZUBO_NAME_Font(name)   \
    t.fonts.emplace(#name, &name); \
    t.fontsInOrder.push_back(&name);
#define ZUBO_NAME(name, kind, group) ZUBO_NAME_##kind(name)
        ZUBO_RESOURCE_LIST(ZUBO_NAME)
#undef ZUBO_NAME
#undef ZUBO_NAME_Image
#undef ZUBO_NAME_Sound
#undef ZUBO_NAME_Font
        return t;
    }();
    return tables;
}

// The variable of the name; null for a name that is not in the table.
template <typename T>
T* VariableByName(const NameTable<T>& table, std::string_view name) {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

// The variable's value, or `none` for a name that is not in the table.
template <typename T>
T ValueByName(const NameTable<T>& table, std::string_view name, T none) {
    T* variable = VariableByName(table, name);
    return variable ? *variable : none;
}

}  // namespace

GlintmoorApp::GlintmoorApp() {
    mCompanyName = "Ombrix";
    mProductName = "Zubo";
    // The version shows in the window's caption from the start, as it does once a level is shown.
    mTitle = "Zubo " + mProductVersion;
    mRegistryKey = "Ombrix\\Zubo";
    mWidth = 800;
    mHeight = 600;
    mAuto3D = true;
    SetProgressFiles(&mProgressFiles);
    mSaveFailureMark = Platform::SaveFailures::Said();
    SetGameServices(this);
    LevelEditor::SetMaker(&LevelEditorWidget::MakeFor);
    // Every button of the game speaks one style: each word capitalised, "OK" as it is written.
    Dialog::sYesLabel = "Yes";
    Dialog::sNoLabel = "No";
    Dialog::sOkLabel = "OK";
    Dialog::sCancelLabel = "Cancel";
    SetStringProperty("DIALOG_BUTTON_OK", L"OK");
    SetStringProperty("DIALOG_BUTTON_CANCEL", L"Cancel");
    SetStringProperty("DIALOG_BUTTON_RETRY", L"Retry");
}

GlintmoorApp::~GlintmoorApp() {
    LevelEditor::SetMaker(nullptr);
    WaitForLoadingThread();
    mPrefetch.reset();
    // A board still shown goes with the program (one sliding away goes with the mover).
    if (mBoard) {
        mWidgetMover.Remove(mBoard);
        if (mWidgetManager) mWidgetManager->DetachChild(mBoard);
        delete mBoard;
        mBoard = nullptr;
    }
    // Widgets waiting for their deferred deletion (a board that left for the menu among them) may
    // call on the game as they go: they go while it is still whole.
    ProcessDeferredDeletes();
    mWidgetMover.Clear();
    // A dialog sliding away to be deleted has already left the dialog table: it goes with the
    // program too.
    if (mWidgetManager) {
        std::vector<GlintDialog*> leaving;
        for (Widget* child : mWidgetManager->Children())
            if (auto* dialog = dynamic_cast<GlintDialog*>(child); dialog && dialog->mSlidingOut && dialog->mDeleteWhenOut)
                leaving.push_back(dialog);
        for (GlintDialog* dialog : leaving) {
            mWidgetManager->DetachChild(dialog);
            delete dialog;
        }
    }
    RemoveLoadingScreen();
    Widget* screens[] = {mMainMenu, mAdventureScreen, mStoryScreen, mLevelScreen, mTrophyScreen, mHelpScreen};
    for (Widget* screen : screens) {
        if (!screen) continue;
        if (mWidgetManager) mWidgetManager->DetachChild(screen);
        delete screen;
    }
    mMainMenu = nullptr;
    mAdventureScreen = nullptr;
    mStoryScreen = nullptr;
    mLevelScreen = nullptr;
    mTrophyScreen = nullptr;
    mHelpScreen = nullptr;
    for (ButtonWidget* button : {mCloseButton, mMinimizeButton, mWindowedButton}) {
        if (button && mWidgetManager) mWidgetManager->DetachChild(button);
        delete button;
    }
    mDimmedPictures.clear();
    SetGameServices(nullptr);
    SetProgressFiles(nullptr);
    // The resource manager, which owns what the variables point to, goes with the framework's part.
    ClearResourceVariables();
}

void GlintmoorApp::ShowLoadingScreen() {
    if (mLoadingScreen || !mWidgetManager) return;
    mLoadingScreen = new LoadingScreen(*this);
    mLoadingScreen->SetBounds(0, 0, mWidth, mHeight);
    mWidgetManager->AttachChild(mLoadingScreen);
    mWidgetManager->GiveFocus(mLoadingScreen);
}

void GlintmoorApp::RemoveLoadingScreen() {
    if (!mLoadingScreen) return;
    if (mWidgetManager) mWidgetManager->DetachChild(mLoadingScreen);
    delete mLoadingScreen;
    mLoadingScreen = nullptr;
}

void GlintmoorApp::ReleaseLoadingImages() {
    if (mResourceManager) mResourceManager->DeleteResources("Load");
    for (const ResourceEntry& entry : kResourceTable) {
        if (entry.group == ResourceGroup::Load && entry.kind == ResourceKind::Image)
            *static_cast<MemoryImage**>(GetResourceVariable(entry.id)) = nullptr;
    }
}

void GlintmoorApp::SlideOut(Widget* widget, int direction, bool remove) {
    if (!widget) return;
    mWidgetMover.SlideOut(widget, direction, remove);
    if (direction != 0) mLastSlideDirection = direction;
}

void GlintmoorApp::SlideIn(Widget* widget) {
    if (mLastSlideDirection == 0) return;
    mWidgetMover.SlideIn(widget, mLastSlideDirection);
    ResetUpdateBacklog(false);
}

void GlintmoorApp::UpdateApp() {
    ToviApp::UpdateApp();
    mWidgetMover.Update();
    // A replay plays once its file is read; one that waited for a dialog to close, for a player or
    // for its turn plays as soon as it may (the loading screen plays its own at its end).
    if (mReplayWaitsForRead ? ReplayReadFinished() : HasPendingReplay() && !mLoadingScreen) PlayPendingReplay();
    NoteUnsavedProgress(false);
    ShowNextPlayerNotice();
    if (mOpenEditor) OpenEditorWhenBoardShown();
    if (mLoadingCompletionHandled) PrepareNextFont();
    if (mBoard) {
        PrepareNextPlayPicture();
    } else if (!mPlayPicturesAsked.empty()) {
        // Left before they were drawn: their memory is not kept.
        mBlitBlocks.Clear();
        mPlayPicturesAsked.clear();
    }
}

void GlintmoorApp::PrepareNextFont() {
    const std::vector<Font**>& fonts = Names().fontsInOrder;
    // One layer's picture a step (the largest takes a few milliseconds); by font and layer
    // number, so fonts read again meanwhile are simply taken as they are then.
    while (mFontsPrepared < fonts.size()) {
        auto* font = dynamic_cast<ImageFont*>(*fonts[mFontsPrepared]);
        if (font && font->PrepareSoftwareBlits(mFontLayersPrepared++)) return;
        ++mFontsPrepared;
        mFontLayersPrepared = 0;
    }
}

void GlintmoorApp::OpenEditorWhenBoardShown() {
    if (!mBoard || !mBoard->mManager || mBoard->IsEditorActive()) return;
    // The editor takes the board's bounds as it opens: not while the board still slides in.
    if (mWidgetMover.FindEntry(mBoard, false)) return;
    mOpenEditor = false;
    mBoard->levelEditor->SetActive(true, true);
}

void GlintmoorApp::OnPlayChosen(LoadingScreen& screen, bool ctrl, bool keyH, bool keyD, bool keyA) {
    if (ctrl) {
        ShowBoard(true);
    } else if (keyH) {
        ShowHelpScreen(false, false);
    } else if (keyD || keyA) {
        mGameMode = keyD ? kDuelMode : kQuickPlayMode;
        MainMenu::SelectLevelScreenStage(*this);
        ShowBoard(true);
    } else if (!mCurrentPlayer && M(1) != 0) {
        if (screen.mPlayButton) screen.mPlayButton->SetDisabledState(true);
        ShowNewUserDialog();
    } else {
        ShowMainMenu();
    }
}

void GlintmoorApp::RemoveScreen(Widget* widget) {
    if (!widget || mWidgetMover.IsLeaving(widget)) return;
    mWidgetMover.Remove(widget);
    if (mWidgetManager) mWidgetManager->DetachChild(widget);
    SafeDeleteWidget(widget);
}

void GlintmoorApp::CloseAllScreens(bool removeBoard) {
    if (removeBoard && mBoard) {
        // A game in progress is kept for later.
        KeepBoardGame();
        mBoard->RemoveOverlays();
        RemoveScreen(mBoard);
        mBoard = nullptr;
        mBoardFocusPaused = false;
    }
    const auto remove = [this](auto*& screen) {
        RemoveScreen(screen);
        screen = nullptr;
    };
    remove(mHelpScreen);
    remove(mLevelScreen);
    remove(mLoadingScreen);
    remove(mMainMenu);
    remove(mTrophyScreen);
    remove(mStoryScreen);
    remove(mAdventureScreen);
    // The character and stage dialogs belong to the screens that go.
    KillDialogById(kCharacterDialogId);
    KillDialogById(kStageDialogId);
}

void GlintmoorApp::ShowMainMenu() {
    if (!mWidgetManager) return;
    if (mMainMenu) {
        MainMenu* kept = mMainMenu;
        mMainMenu = nullptr;
        CloseAllScreens(true);
        mMainMenu = kept;
        mWidgetManager->GiveFocus(mMainMenu);
        return;
    }
    // The menu follows the screen that leaves (the loading screen to the left, the others to the
    // right); with none leaving it drops in from above.
    mLastSlideDirection = 3;
    SlideOut(mLoadingScreen, 1, true);
    for (Widget* screen : std::initializer_list<Widget*>{mLevelScreen, mTrophyScreen, mStoryScreen,
                                                         mAdventureScreen, mBoard})
        SlideOut(screen, 2, true);
    // An open options dialog drifts right as it leaves with the screens.
    if (auto* options = dynamic_cast<GlintDialog*>(GetDialog(kOptionsDialog)))
        options->mSideSlideStep = kOptionsSideSlideStep;
    CloseAllScreens(true);
    // The ticks changed in the options are kept as the dialog goes.
    ApplyOptions(true, true);
    mMainMenu = new MainMenu(*this);
    mMainMenu->SetBounds(0, 0, mWidth, mHeight);
    mWidgetManager->AttachChild(mMainMenu);
    mWidgetManager->GiveFocus(mMainMenu);
    SlideIn(mMainMenu);
    RaiseOptionsDialog();
    if (!mCurrentPlayer) ShowNewUserDialog();
    PlayMusic(2, true);
}

void GlintmoorApp::RaiseOptionsDialog() {
    Dialog* options = GetDialog(kOptionsDialog);
    if (options && options->mManager && mWidgetManager) mWidgetManager->RaiseWidget(options);
}

void GlintmoorApp::NoteBoardWayIn() {
    if (mLevelScreen)
        mBoardWayIn = WayIn::LevelScreen;
    else if (mTrophyScreen)
        mBoardWayIn = WayIn::TrophyScreen;
    else if (mAdventureScreen)
        mBoardWayIn = WayIn::AdventureScreen;
    else if (mMainMenu || mLoadingScreen)
        mBoardWayIn = WayIn::MainMenu;
}

void GlintmoorApp::LoadErrorClosed() {
    CloseDialog(kLoadErrorDialog);
    // The level editor and the developer's loads keep their board; so does the screen saver,
    // which has nothing to go back to.
    if (!mBoard || !mBoard->levelPath.empty() || mBoard->IsEditorActive() || mScreenSaverMode) return;
    const int mode = mBoard->gameMode;
    if (mode < kAdventureMode || mode > kChallengeMode) {
        if (mode != kScreenSaverMode) return;
        mBoardWayIn = WayIn::MainMenu;
    }
    switch (mBoardWayIn) {
        case WayIn::AdventureScreen:
            ShowAdventureScreen();
            break;
        case WayIn::LevelScreen:
            ShowLevelScreen(false);
            break;
        case WayIn::TrophyScreen:
            ShowTrophyScreen();
            break;
        case WayIn::MainMenu:
            ShowMainMenu();
            break;
    }
}

void GlintmoorApp::ShowBoard(bool startLevel) {
    if (!mWidgetManager) return;
    NoteBoardWayIn();
    for (Widget* screen :
         std::initializer_list<Widget*>{mLoadingScreen, mMainMenu, mLevelScreen, mTrophyScreen, mHelpScreen,
                                        mStoryScreen, mAdventureScreen})
        SlideOut(screen, 1, true);
    // The screens sliding off delete themselves when they are out; the rest go at once.
    CloseAllScreens(true);
    if (mCurrentPlayer) SetColourBlindMode(mCurrentPlayer->mColorblindMode);
    mBoard = new Board(this);
    mBoard->SetBounds(0, 0, mWidth, mHeight);
    mWidgetManager->AttachChild(mBoard);
    mWidgetManager->GiveFocus(mBoard);
    SlideIn(mBoard);
    if (startLevel) mBoard->StartLevel();
    PreparePlayPictures();
}

void GlintmoorApp::MakeLevelThumbnail(int stage, int level) {
    SetCurrentLevel(stage, level);
    DrawThumbnailOnBoard([](Board& board) { board.StartLevel(); });
}

void GlintmoorApp::DrawThumbnailOnBoard(const std::function<void(Board&)>& start) {
    if (!mWidgetManager) return;
    Board board(this);
    board.SetBounds(0, 0, mWidth, mHeight);
    board.redrawThumbnail = true;
    mWidgetManager->AttachChild(&board);
    start(board);
    mWidgetManager->DetachChild(&board);
}

void GlintmoorApp::StartBoardLevel() {
    if (mBoard) mBoard->StartLevel();
}

void GlintmoorApp::RebuildBoardBrickImages() {
    if (mBoard) mBoard->RebuildBrickImages();
}

void GlintmoorApp::ShowLoadError(const std::string& text) {
    Platform::Log::Write("Load Error: " + text + "\n");
    PopUpDialog(kLoadErrorDialog, true, "Load Error", text, "OK", 3);
}

std::string GlintmoorApp::ChooseLevelFile() {
    GameFileDialog::Request request;
    request.title = "Load Level";
    request.folder = "levels";
    request.patterns = {"*.dat"};
    request.extension = ".dat";
    request.registryPrefix = "LevelFile";
    // Asked from the level editor, the dialog leaves the editor's property panels in view.
    if (mBoard && mBoard->IsEditorActive())
        if (auto* editor = dynamic_cast<LevelEditorWidget*>(mBoard->levelEditor))
            request.bottom = editor->PanelsTop();
    return GameFileDialog::Ask(request);
}

void GlintmoorApp::StartAdventure() {
    if (mCurrentPlayer && mCurrentPlayer->IsAdventureFinished()) mCurrentPlayer->RestartAdventure();
    mGameMode = kAdventureMode;
    mCurrentStage = mCurrentPlayer ? ClampInt(int(mCurrentPlayer->mAdventureStage), 0, 10) : 0;
    mCurrentLevel = mCurrentPlayer ? ClampInt(int(mCurrentPlayer->mAdventureLevel), 0, 5) : 0;
    if (mCurrentPlayer && mCurrentPlayer->mStoryDue && mCurrentLevel == 0)
        ShowStoryScreen();
    else
        ShowBoard(true);
}

void GlintmoorApp::StepAdventureLevel(int levels) {
    StageInfo* stage = mStageMgr.GetStage(mCurrentStage);
    if (!stage) return;
    // The next level is a new one to the board: its introduction shows at its first start.
    if (mBoard) mBoard->levelAttempts = 0;
    mCurrentLevel += levels;
    if (mCurrentPlayer) mCurrentPlayer->mStoryDue = false;
    const int count = stage->GetLevelCount();
    if (mCurrentLevel >= count) {
        if (mCurrentStage < mStageMgr.GetStageCount()) {
            ++mCurrentStage;
            mCurrentLevel = 0;
            if (mCurrentPlayer) mCurrentPlayer->mStoryDue = true;
        } else {
            mCurrentLevel -= levels;
        }
    } else if (mCurrentLevel < 0) {
        if (mCurrentStage > 0) {
            --mCurrentStage;
            if (StageInfo* previous = mStageMgr.GetStage(mCurrentStage))
                mCurrentLevel = previous->GetLevelCount() - 1;
        } else {
            mCurrentLevel -= levels;
        }
    }
    PlayerInfo* player = mCurrentPlayer;
    if (!player) return;
    player->mLevelAttempts = 0;
    if (mCurrentStage > player->mFurthestStage) {
        player->mFurthestStage = mCurrentStage;
        player->mFurthestLevel = 0;
        if (mGameMode == kAdventureMode) player->SetCharacter(mCurrentStage);
    }
    if (mCurrentStage >= mStageMgr.GetStageCount()) {
        mCurrentStage = 0;
        mCurrentLevel = 0;
        if (player->mAdventuresCompleted < kMostAdventuresCompleted) ++player->mAdventuresCompleted;
    }
    if (mCurrentStage == player->mFurthestStage && mCurrentLevel > player->mFurthestLevel)
        player->mFurthestLevel = mCurrentLevel;
    player->mAdventureLevel = mCurrentLevel;
    player->mAdventureStage = mCurrentStage;
    RaiseMachineProgress();
    player->mChanged = true;
    player->Save();
}

void GlintmoorApp::ShowDeveloperOptions() {
    if (GetDialog(NameDialog::kId)) return;
    auto* dialog = new NameDialog(mBoardGameOptions, *this);
    const int width = 350, height = dialog->HeightForWidth(width);
    dialog->SetBounds(225, 300 - height / 2, width, height);
    AddDialog(dialog);
}

bool GlintmoorApp::EnterAdventureAt(const std::string& levelName) {
    const LevelInfo* level = mStageMgr.FindLevel(levelName);
    if (!level) return false;
    mCurrentStage = level->mStageNum;
    mCurrentLevel = level->mLevelNum;
    mGameMode = kAdventureMode;
    return true;
}

void GlintmoorApp::StepAdventure(int delta, bool moveProfile) {
    StepAdventureLevel(delta);
    if (!moveProfile || !mCurrentPlayer) return;
    // The furthest progress follows, down as well as up.
    mCurrentPlayer->mFurthestStage = mCurrentStage;
    mCurrentPlayer->mFurthestLevel = mCurrentLevel;
    mCurrentPlayer->mChanged = true;
    mCurrentPlayer->Save();
}

LevelInfo* GlintmoorApp::GetCurrentLevelInfo() {
    StageInfo* stage = mStageMgr.GetStage(mCurrentStage);
    return stage ? stage->GetLevel(mCurrentLevel) : nullptr;
}

int GlintmoorApp::GetFurthestLevelIndex() {
    return mCurrentPlayer ? mCurrentPlayer->GetFurthestLevelIndex() : 0;
}

bool GlintmoorApp::IsAtFurthestLevel() {
    return mCurrentPlayer && mCurrentPlayer->GetFurthestLevelIndex() == GetCurrentLevelIndex();
}

void GlintmoorApp::UnlockAllStages() {
    if (!mCurrentPlayer) return;
    mCurrentPlayer->mFurthestStage = mStageMgr.GetStageCount();
    if (mCurrentPlayer->mAdventuresCompleted == 0) mCurrentPlayer->mAdventuresCompleted = 1;
    // Saved at exit like every other change.
    mCurrentPlayer->mChanged = true;
}

void GlintmoorApp::ResetPlayerProgress() {
    if (mCurrentPlayer) mCurrentPlayer->ResetProgress();
}

void GlintmoorApp::LoadSongs() {
    if (!mMusicInterface) return;
    for (int track = 0; track < kSongCount; ++track) mMusicInterface->LoadSong(track, SongPath(track));
}

void GlintmoorApp::SetCurrentLevel(int stage, int level) {
    mCurrentStage = stage;
    mCurrentLevel = level;
}

void GlintmoorApp::PickRandomReachedLevel() {
    if (mCurrentPlayer) mStageMgr.PickRandomLevelFor(*mCurrentPlayer, mCurrentStage, mCurrentLevel, false, 0);
}

int GlintmoorApp::ChallengeCount() {
    // Without a challenge table no challenge trophy is claimed.
    return mTrophiesLoaded ? mTrophyMgr.GetTrophyCount() : std::numeric_limits<int>::max();
}

int GlintmoorApp::LevelCount() {
    return mStageMgr.GetLevelTotal();
}

void GlintmoorApp::ShowLockedDialog(const std::string& text) {
    // The factory places it as every message of the game.
    auto* dialog = dynamic_cast<GlintDialog*>(ShowDialog(kLockedDialogId, true, "Locked", text, "OK", 3));
    if (!dialog) return;
    dialog->mHangingConnector = true;
    dialog->SlideIn(1);
}

void GlintmoorApp::PlayButtonSound() {
    PlaySound(SoundId("SOUND_BUTTON1"));
}

void GlintmoorApp::PlayBoardSound(int sound, int pitchShift, float pan, int delay, int repeatGap,
                                  float volume) {
    if (mBoard) mBoard->soundMgr->PlaySound(sound, float(pitchShift), int(pan), delay, repeatGap, volume);
}

void GlintmoorApp::AddBoardShard(float x, float y, const std::function<int()>& startAge) {
    if (!mBoard) return;
    Effect* debris = mBoard->effectMgr->AddBubble(x, y);
    debris->age = startAge();
}

void GlintmoorApp::AddBoardObject(PhysObj* object) {
    if (mBoard) mBoard->AddObject(object);
}

void GlintmoorApp::RemoveBoardObject(PhysObj* object) {
    if (mBoard) mBoard->RemoveObject(object);
}

int GlintmoorApp::BoardUpdateCount() {
    return mBoard ? mBoard->stepCount : 0;
}

bool GlintmoorApp::KeyHeld(int virtualKey) {
    return mWidgetManager && virtualKey >= 0 && virtualKey < WidgetManager::kKeyCount &&
           mWidgetManager->mKeyDown[virtualKey];
}

bool GlintmoorApp::LeftButtonHeld() {
    return mWidgetManager && mWidgetManager->LeftButtonHeld();
}

bool GlintmoorApp::RightButtonHeld() {
    return mWidgetManager && mWidgetManager->RightButtonHeld();
}

Widget* GlintmoorApp::CreateImageButton(int id, ButtonListener* listener, const std::string& imageName,
                                        bool stopFlashOnHover) {
    GlintButton* button = CreateGlintImageButton(id, listener, ResourceImage(imageName), false);
    // The in-game display draws the board's buttons.
    button->mVisibleLook = false;
    button->mStopFlashOnHover = stopFlashOnHover;
    return button;
}

void GlintmoorApp::PaintBoardButton(Graphics& g, Widget* button) {
    auto* glint = dynamic_cast<GlintButton*>(button);
    if (glint) glint->mVisibleLook = true;
    BoardHost::PaintBoardButton(g, button);
    if (glint) glint->mVisibleLook = false;
}

void GlintmoorApp::FlashBoardButton(Widget* button, int count) {
    if (auto* glint = dynamic_cast<GlintButton*>(button)) glint->StartFlashing(count, false);
}

DialogButton* GlintmoorApp::CreateDialogButton(int id, ButtonListener* listener, const std::string& label) {
    return CreateGlintButton(id, listener, label);
}

DialogButton* GlintmoorApp::CreatePurpleButton(int id, ButtonListener* listener, const std::string& label) {
    return CreateGlintPurpleButton(id, listener, label);
}

DialogButton* GlintmoorApp::CreatePictureButton(int id, ButtonListener* listener, const std::string& imageName) {
    return CreateGlintImageButton(id, listener, ResourceImage(imageName), false);
}

void GlintmoorApp::FlashDialogButton(DialogButton* button, int count, int period, bool glow) {
    auto* glint = dynamic_cast<GlintButton*>(button);
    if (!glint) return;
    glint->StopFlashing();
    glint->mGlow = glow;
    glint->mFlashPeriod = period;
    if (count > 0) glint->StartFlashing(count, true);
}

D3DInterface* GlintmoorApp::Device3D() {
    return mDisplay && Is3DAccelerated() ? mDisplay->mD3DInterface : nullptr;
}

Point GlintmoorApp::GetMousePosition() {
    if (!mWidgetManager) return Point();
    return Point(mWidgetManager->mMouseX, mWidgetManager->mMouseY);
}

void GlintmoorApp::SetTitle(const std::string& title, const std::string& utf8Caption) {
    mTitle = title;
    if (mMainWindow) mMainWindow->SetTitle(utf8Caption);
}

Rect GlintmoorApp::GetPlayFieldRect() {
    return mBoard ? mBoard->field : Rect();
}

Image* GlintmoorApp::ResourceImage(std::string_view resourceName) {
    return ValueByName<MemoryImage*>(Names().images, resourceName, nullptr);
}

Font* GlintmoorApp::ResourceFont(std::string_view resourceName) {
    return ValueByName<Font*>(Names().fonts, resourceName, nullptr);
}

MemoryImage* const* GlintmoorApp::ResourceImageVariable(std::string_view resourceName) {
    return VariableByName(Names().images, resourceName);
}

Font* const* GlintmoorApp::ResourceFontVariable(std::string_view resourceName) {
    return VariableByName(Names().fonts, resourceName);
}

int GlintmoorApp::SoundId(std::string_view resourceName) {
    return ValueByName(Names().sounds, resourceName, -1);
}

void GlintmoorApp::Init() {
    ToviApp::Init();
    if (mQuit || mShutdownRequested || !mResourceManager) return;
    RegisterResourceIds();
    mScreenSaverHelp.RegisterPaths();
    // Without the content, its manifest and the first two groups there is nothing to show.
    std::filesystem::path content = Platform::Paths::ContentDir();
    if (!Platform::Files::IsDirectory(content.string())) {
        FatalErrorNarrow("The game's content folder was not found: " + content.string() +
                         " (set ZUBO_CONTENT_DIR to the folder that holds properties/resources.xml)");
        ExitFromStartup(kExitFatal);
    }
    if (!mResourceManager->LoadManifest(kManifest)) ShowResourceError(true);
    {
        // While this thread loads the first groups and the loading thread the rest, in order.
        std::vector<std::string> groups = {"Init", "Load"};
        groups.insert(groups.end(), std::begin(kLoadingGroups), std::end(kLoadingGroups));
        const int helpers = ClampInt(int(std::thread::hardware_concurrency()) - 2, 1, 3);
        mPrefetch = mResourceManager->PrefetchImages(groups, helpers);
    }
    for (const char* group : {"Init", "Load"}) {
        if (!mResourceManager->LoadGroup(group) || !ExtractResourcesByName(*mResourceManager, group))
            ShowResourceError(true);
    }
    LoadSongs();
    PlayMusic(1, true);
    UseGameCursors();
    LoadDataFiles();
    if (mScreenSaverMode && !mCurrentPlayer) {
        // The computer plays with a player's progress; without one the screen saver gives way to
        // the previous one.
        LogScreenSaverError("No User Profile");
        mShutdownRequested = true;
        return;
    }
    CreateFrameButtons();
    RaiseMachineProgress();
    ShowLoadingScreen();
}

void GlintmoorApp::UseGameCursors() {
    MemoryImage* const cursors[] = {IMAGE_CURSOR_POINTER, IMAGE_CURSOR_HAND, IMAGE_CURSOR_DRAGGING,
                                    IMAGE_CURSOR_TEXT};
    for (int number = 0; number < 4; ++number) SetCursorImage(number, cursors[number]);
}

void GlintmoorApp::LoadDataFiles() {
    // What the runs before told of the player's files and the player has not seen comes first.
    TellUnseenNotices();
    // A broken stage table is shown with its reason; the game goes on without its levels.
    if (!mStageMgr.Load()) FatalErrorNarrow(mStageMgr.GetError());
    // A first start has no high scores yet; a damaged file has been set aside and said.
    if (!mHighScoreMgr.Load() && Platform::Files::Exists(HighScoreMgr::kFileName))
        Platform::Log::Write("Could not read the high scores: " + std::string(HighScoreMgr::kFileName) + "\n");
    // An error in the character table is shown; one plain character then stands in.
    mCharacterMgr.SetErrorReport([this](const std::string& text) { FatalErrorNarrow(text); });
    mCharacterMgr.LoadCharacters();
    // Said before play when the player's saves cannot be made at all.
    CheckPlayerFolder();
    // A base level of the player's own that cannot be played is set aside before any level, once;
    // the levels stand on the game's own.
    GetPlayFieldState().ownBaseLevelRefused = OwnBaseLevel::Check(Board::kBaseLevelPath);
    // Before the players: a challenge's saved game names its challenge.
    LoadTrophyTable();
    // A list made again from the players' own files, with the names their saved games hold, is
    // saved at once: the next start finds it rather than no list, which would read as no players
    // yet.
    mProfileMgr.SetSavedGameNameReader([this](const std::string& bytes) {
        SavedGameReader reader(&mTrophyMgr);
        return reader.PlayerName(bytes);
    });
    if (mProfileMgr.Load()) mProfileMgr.Save();
    // A missing or damaged statistics file starts the store afresh.
    mUserStats.Load();
    mEditorStats.Load(PlayStats::kEditorFileName);
    mCurrentPlayer = mCurUserName.empty() ? nullptr : mProfileMgr.SelectByName(mCurUserName);
    if (!mCurrentPlayer) mCurrentPlayer = mProfileMgr.SelectFirst();
    // The store takes the name of the first player it is kept for.
    if (mUserStats.mName.empty() && mCurrentPlayer) mUserStats.mName = mCurrentPlayer->mName;
}

void GlintmoorApp::LoadTrophyTable() {
    // The challenges name their opponents by the characters' names, in the character table's order
    // (read before this).
    mTrophiesLoaded = mTrophyMgr.Load();
    if (!mTrophiesLoaded) FatalErrorNarrow(mTrophyMgr.GetError());
}

template <typename Screen>
void GlintmoorApp::ShowInPlace(Screen*& slot, bool slide) {
    if (!mWidgetManager) return;
    CloseAllScreens(true);
    slot = new Screen(*this);
    slot->SetBounds(0, 0, mWidth, mHeight);
    mWidgetManager->AttachChild(slot);
    mWidgetManager->GiveFocus(slot);
    if (slide) SlideIn(slot);
}

void GlintmoorApp::ShowAdventureScreen() {
    if (!mWidgetManager) return;
    PlayMusic(3, true);
    SlideOut(mBoard, 2, true);
    SlideOut(mMainMenu, 1, true);
    ShowInPlace(mAdventureScreen, true);
}

void GlintmoorApp::ShowStoryScreen() {
    if (!mWidgetManager) return;
    // The adventure's level after the page was chosen where the page was.
    if (!mBoard) NoteBoardWayIn();
    SlideOut(mBoard, 2, true);
    SlideOut(mMainMenu, 1, true);
    // The page is seen: it is not due again until the adventure enters the next stage.
    if (mCurrentPlayer) {
        mCurrentPlayer->mStoryDue = false;
        mCurrentPlayer->mChanged = true;
    }
    ShowInPlace(mStoryScreen, true);
}

void GlintmoorApp::ShowLevelScreen(bool instant) {
    if (!mWidgetManager) return;
    PlayMusic(3, true);
    if (!instant) {
        SlideOut(mBoard, 2, true);
        SlideOut(mMainMenu, 1, true);
        SlideOut(mTrophyScreen, 1, true);
    }
    ShowInPlace(mLevelScreen, !instant);
}

void GlintmoorApp::ShowTrophyScreen() {
    if (!mWidgetManager) return;
    // A challenge picks its random levels afresh.
    mStageMgr.ResetLevelPicks();
    PlayMusic(3, true);
    SlideOut(mBoard, 2, true);
    SlideOut(mLevelScreen, 2, true);
    SlideOut(mMainMenu, 1, true);
    ShowInPlace(mTrophyScreen, true);
}

void GlintmoorApp::ShowHelpScreen(bool startsGame, bool fromGame) {
    if (!mWidgetManager || mHelpScreen) return;
    if (mCurrentPlayer) SetColourBlindMode(mCurrentPlayer->mColorblindMode);
    mLastSlideDirection = 1;
    mHelpScreen = new HelpScreen(*this, fromGame);
    mHelpScreen->SetBounds(0, 0, mWidth, mHeight);
    mWidgetManager->AttachChild(mHelpScreen);
    // The keys go back to what had them (the menu, the options over the game) when it closes.
    mWidgetManager->LendFocus(mHelpScreen);
    mHelpStartsGame = startsGame;
    SlideIn(mHelpScreen);
}

void GlintmoorApp::LeaveHelpScreen() {
    if (!mWidgetManager) return;
    for (Widget* screen : {static_cast<Widget*>(mBoard), static_cast<Widget*>(mMainMenu)}) {
        if (!screen) continue;
        screen->mVisible = true;
        screen->InvalidateSubtree();
    }
    if (mHelpStartsGame) {
        ShowBoard(true);
        return;
    }
    // The keys go back to what had them when the help came, and stay with a widget that took
    // them meanwhile. Left with nobody (what had them has gone, or waits behind a dialog that came
    // meanwhile), they go to that dialog, else to the screen below.
    if (!mWidgetManager->ReturnFocus(mHelpScreen) && !mWidgetManager->mFocusWidget) {
        for (Widget* holder : {mWidgetManager->mBaseModal, static_cast<Widget*>(mMainMenu),
                               static_cast<Widget*>(mBoard), static_cast<Widget*>(mLoadingScreen)}) {
            if (holder) {
                mWidgetManager->GiveFocus(holder);
                break;
            }
        }
    }
    SlideOut(mHelpScreen, 1, true);
    mHelpScreen = nullptr;
}

bool GlintmoorApp::ReloadStages() {
    if (mStageMgr.Load()) return true;
    FatalErrorNarrow(mStageMgr.GetError());
    return false;
}

bool GlintmoorApp::ReloadTrophies() {
    mTrophiesLoaded = mTrophyMgr.Load();
    if (mTrophiesLoaded) return true;
    FatalErrorNarrow(mTrophyMgr.GetError());
    return false;
}

MemoryImage* GlintmoorApp::LoadScreenImage(const std::string& path) {
    return LoadImage(path, true);
}

void GlintmoorApp::LoadClosingPicture() {
    if (mResourceManager) LoadImageById(*mResourceManager, IMAGE_STORY_WIN_ID);
}

void GlintmoorApp::FreeClosingPicture() {
    if (mResourceManager) ReplaceImageById(*mResourceManager, IMAGE_STORY_WIN_ID, nullptr);
}

std::string GlintmoorApp::HandOverFile() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto stamp = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
    return (Platform::Paths::UserDir() / FormatString("replayfile-%020lld-%d.txt", static_cast<long long>(stamp),
                                                      static_cast<int>(getpid())))
        .string();
}

std::vector<std::string> GlintmoorApp::HandOverFiles() {
    // The names order the files by their time of writing (zero-padded); the name of an older
    // copy's single file sorts before them.
    std::vector<std::string> names;
    for (const Platform::Files::Entry& entry : Platform::Files::PlayerFiles(""))
        if (entry.name == "replayfile.txt" ||
            (entry.name.rfind("replayfile-", 0) == 0 && Platform::Files::MatchWildcard("*.txt", entry.name)))
            names.push_back(entry.name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return (a == "replayfile.txt") != (b == "replayfile.txt") ? a == "replayfile.txt" : a < b;
    });
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back((Platform::Paths::UserDir() / name).string());
    return paths;
}

void GlintmoorApp::HandleCommandLineParam(const std::string& name, const std::string& value) {
    if (name == "-replay")
        mPendingReplayFile = value;
    else if (name == "-loadtime")
        mLoadTimes = std::make_unique<LoadTimeRecorder>();
    else if (name == "-editor")
        mOpenEditor = true;
    else
        ToviApp::HandleCommandLineParam(name, value);
}

bool GlintmoorApp::HandleAlreadyRunning() {
    if (mSingleCopy && !mPendingReplayFile.empty()) {
        std::string error;
        if (!Platform::Files::WriteFile(HandOverFile(), mPendingReplayFile, &error))
            Platform::Log::Write("Could not hand the replay over: " + error + "\n");
    }
    return ToviApp::HandleAlreadyRunning();
}

void GlintmoorApp::HandleInstanceNotify(uint64_t wParam, int64_t lParam) {
    // Each file handed over since the last notice, in the order they were written.
    bool queued = false;
    int dropped = 0;
    for (const std::string& file : HandOverFiles()) {
        std::string name;
        // One line: a file name of at most 7999 characters.
        constexpr size_t kHandOverLimit = 8000;
        const bool read = Platform::Files::ReadFile(file, name, true, kHandOverLimit);
        Platform::Files::Erase(file);
        if (!read) continue;
        const char* space = " \t\r\n";
        size_t first = name.find_first_not_of(space);
        name = first == std::string::npos ? std::string()
                                          : name.substr(first, name.find_last_not_of(space) - first + 1);
        if (name.empty()) continue;
        Platform::Log::Write("Replay handed over: " + name + "\n");
        if (mHandedReplays.size() >= kMaxHandedReplays) {
            Platform::Log::Write("Replay not played, " + std::to_string(kMaxHandedReplays) +
                                 " wait already: " + name + "\n");
            ++dropped;
            continue;
        }
        mHandedReplays.push_back(name);
        queued = true;
    }
    if (dropped > 0) TellReplaysNotPlayed(dropped);
    if (queued) {
        PlayPendingReplay();
        // One that waits behind the replay on view: its Done button flashes to lead on to it.
        if (!mHandedReplays.empty() && HandedReplayOnView()) mBoard->replayDialog->FlashDoneButton();
    }
    ToviApp::HandleInstanceNotify(wParam, lParam);
}

void GlintmoorApp::TellReplaysNotPlayed(int dropped) {
    const char* const header = "Replays Not Played";
    // One notice for a burst: the notice waiting to be shown, or the one shown and not yet
    // answered, counts the replays dropped since.
    const bool waiting = !mPlayerNotices.empty() && mPlayerNotices.back().first == header;
    auto* shown = dynamic_cast<GlintDialog*>(GetDialog(kPlayerNoticeDialog));
    const bool showing = !waiting && shown && !shown->mSlidingOut && shown->mHeader == header;
    mReplaysNotPlayed = (waiting || showing ? mReplaysNotPlayed : 0) + dropped;
    const std::string text =
        (mReplaysNotPlayed == 1 ? std::string("1 replay was") : std::to_string(mReplaysNotPlayed) + " replays were") +
        " not played: " + std::to_string(kMaxHandedReplays) +
        " replays already wait their turn.\n\nOpen them again once those have been watched.";
    if (waiting) {
        mPlayerNotices.back().second = text;
    } else if (showing) {
        shown->mLines = text;
        shown->SetBounds(shown->mX, shown->mY, shown->mWidth, shown->HeightForWidth(shown->mWidth));
        shown->InvalidateFull();
    } else {
        TellPlayer(header, text);
    }
}

void GlintmoorApp::LoadSettings() {
    ToviApp::LoadSettings();
    // A value that cannot be read counts as 0; the larger pair is kept.
    int32_t stage = 0, level = 0;
    if (!RegistryReadInteger("MaxStage", stage)) stage = 0;
    if (!RegistryReadInteger("MaxLevel", level)) level = 0;
    if (stage > mMaxStage) {
        mMaxStage = stage;
        mMaxLevel = level;
    } else if (stage == mMaxStage) {
        mMaxLevel = std::max(mMaxLevel, int(level));
    }
    RegistryReadString("CurUser", mCurUserName);
    mScreenSaverHelp.LoadSettings();
}

void GlintmoorApp::LogScreenSaverError(const std::string& text) {
    ToviApp::LogScreenSaverError(text);
    mScreenSaverHelp.RestoreOldSaverOnce();
}

bool GlintmoorApp::OverrideWorkingDirectory(const std::string&) {
    return mScreenSaverHelp.EnterInstallFolder();
}

void GlintmoorApp::SaveSettings() {
    // A screen-saver run leaves every setting as the player's own runs left it.
    if (mScreenSaverMode) return;
    ToviApp::SaveSettings();
    RegistryWriteInteger("MaxStage", mMaxStage);
    RegistryWriteInteger("MaxLevel", mMaxLevel);
    // Without a current player the last one named stays for the next run.
    if (!mCurrentPlayer) return;
    mCurUserName = mCurrentPlayer->mName;
    RegistryWriteString("CurUser", mCurUserName);
    mCurrentPlayer->SaveIfChanged();
}

bool GlintmoorApp::LoadGroupStepwise(const std::string& group) {
    ResourceManager& manager = *mResourceManager;
    manager.BeginGroupLoad(group);
    while (manager.LoadNextResource()) {
        ++mLoadingDone;
        if (mLoadTimes) mLoadTimes->Mark(mLoadingDone);
        if (mShutdownRequested || mQuit) return false;
    }
    if (mShutdownRequested || mQuit) return false;
    if (manager.HasError() || !ExtractResourcesByName(manager, group)) {
        // A damaged install: the main thread shows the error as it ends the run, which fails.
        ShowResourceError(false);
        RequestShutdown(kExitFatal);
        return false;
    }
    return true;
}

void GlintmoorApp::LoadingThreadBody() {
    if (!mResourceManager) return;
    if (mLoadTimes) mLoadTimes->Start();
    int total = 0;
    for (const char* group : kLoadingGroups) total += mResourceManager->CountGroupResources(group);
    mLoadingTotal = total;
    {
        // Ended with the loading.
        const std::shared_ptr<ImagePrefetch> prefetch = std::move(mPrefetch);
        for (const char* group : kLoadingGroups) {
            if (!LoadGroupStepwise(group)) return;
        }
    }
    PreparePlayFieldImages();
    PrepareMenuPictures();
    if (mLoadTimes) WriteLoadTimeCurve();
}

void GlintmoorApp::WriteLoadTimeCurve() {
    const std::string path = (Platform::Paths::UserDir() / "LoadTime.h").string();
    std::string error;
    if (Platform::Files::WriteFile(path, LoadTimeRecorder::HeaderText(mLoadTimes->Finish()), &error))
        Platform::Log::Write("The loading curve was written to " + path + "\n");
    else
        Platform::Log::Write("Could not write the loading curve: " + error + "\n");
}

void GlintmoorApp::PreparePlayFieldImages() {
    PlayFieldImageMaker maker(*mResourceManager, mPlayFieldImages);
    maker.CutBrickImages();
    maker.MakePegImages();
    maker.MakeGlowImages();
}

// ---- The board's input and the rules' view of the player's progress ----

BoardHost::Progress GlintmoorApp::PlayerProgress() {
    Progress progress;
    progress.currentStage = mCurrentStage;
    progress.currentLevel = mCurrentLevel;
    progress.furthestLevelIndex = GetFurthestLevelIndex();
    progress.atFurthestLevel = IsAtFurthestLevel();
    if (PlayerInfo* player = mCurrentPlayer) {
        progress.hasProfile = true;
        progress.furthestStage = player->mFurthestStage;
        progress.levelAttempt = player->mLevelAttempts;
        progress.completedAdventures = player->mAdventuresCompleted;
    }
    return progress;
}

void GlintmoorApp::PauseMusic(bool paused) {
    if (!mMusicInterface) return;
    if (paused) {
        mMusicInterface->PauseAllSongs();
    } else {
        mMusicInterface->ResumeAllSongs();
    }
}

}  // namespace Tovi
