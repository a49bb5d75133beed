/*
 * Asks for a file to open or save and returns its path, or an empty string when there is no
 * answer. Ask tries the system's dialog first and falls back to a dialog in the game's window,
 * recording each such choice for demos. In the window, the list and the name field feed
 * ChosenPath, Commit checks the result and stores it in a shared string, and AskInWindow reads
 * that string once the dialog has closed. Both ways share WithExtension, Replaces and
 * ConfirmReplace, so names and overwriting follow the same rules.
 */
#include "glintmoor/screens/GameFileDialog.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintFrame.h"
#include "glintmoor/screens/ListWheelEdit.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/app/ToviFileDialog.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/platform/FileDialog.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// ConfirmReplace compares the message box's result with this; any other result counts as a
// refusal.
constexpr int kYesAnswer = 6;

}  // namespace

// ---- Asking ----

std::string GameFileDialog::Ask(const Request& request) {
    ToviAppBase* app = gToviApp;
    // Without an application there is nothing to ask through, and the caller sees the same empty
    // path as for a cancel.
    if (!app) return std::string();
    // A demo asks the way its recording did: the system dialog's answers are in the demo, the
    // window's are its input.
    bool system = Platform::FileDialog::Available();
    app->SyncDemoBool(system);
    if (system) {
        const std::string path = AskSystem(request);
        if (!path.empty()) return path;
        // No answer: turned down, or the system's dialog could not be run, and the window asks
        // instead (the demo keeps which).
        bool failed = !Platform::FileDialog::Available();
        app->SyncDemoBool(failed);
        if (!failed) return path;
    }
    return AskInWindow(request);
}

// Only the file name is searched for a dot, not its folders: with ".dat", "my.levels/cave" becomes
// "my.levels/cave.dat", while "cave.v2" stays as it is.
std::string GameFileDialog::WithExtension(const std::string& path, const std::string& extension) {
    if (path.empty() || extension.empty() || PathFileName(path).find('.') != std::string::npos) return path;
    return path + extension;
}

// The path is tried as given first. An absolute path inside the player's folder is then cut down
// to its part below that folder and looked up again as a game path: with the player's folder at
// "/u/game", "/u/game/levels/a.dat" is looked up as "levels/a.dat", which can find the content's
// file.
bool GameFileDialog::Replaces(const std::string& path) {
    if (Platform::Files::Exists(path)) return true;
    const std::filesystem::path full(Platform::Paths::ToSlashes(path));
    if (!full.is_absolute()) return false;
    const std::filesystem::path inside =
        full.lexically_normal().lexically_relative(Platform::Paths::UserDir().lexically_normal());
    // A path outside the player's folder hides nothing: "/u/other/a.dat" becomes "../other/a.dat"
    // and stops here. The relative path is empty when the two have no common root.
    if (inside.empty() || inside.is_absolute() || *inside.begin() == "..") return false;
    return Platform::Files::Exists(inside.string());
}

bool GameFileDialog::ConfirmReplace(const std::string& path, const std::string& title) {
    // With nobody to ask the answer is No, so that a file is not replaced unasked.
    if (!gToviApp) return false;
    const int flags = Platform::MsgBoxFlag::YesNo | Platform::MsgBoxFlag::IconWarning;
    return gToviApp->MessageBoxNarrow(PathFileName(path) + " already exists.\nDo you want to replace it?", title,
                                      flags) == kYesAnswer;
}

std::string GameFileDialog::AskSystem(const Request& request) {
    ToviAppBase* app = gToviApp;
    ToviFileDialog dialog(request.save);
    dialog.SetRegistryLocation("SOFTWARE\\" + app->mRegistryKey, request.registryPrefix);
    dialog.SetInitialDirectory(request.folder, false);
    dialog.SetNoChangeDir(true);
    for (const std::string& pattern : request.patterns) dialog.AddFilter(pattern, pattern);
    dialog.SetTitle(request.title);
    dialog.SetDefaultFileName(request.defaultName);
    dialog.SetOverwritePrompt(request.save);
    if (!dialog.Show(0)) return std::string();
    const std::string chosen = dialog.GetFirstResult();
    const std::string path = WithExtension(chosen, request.extension);
    // The system dialog asked about the file as named when it existed; the name with its
    // extension, or a game file the player's copy would hide, is asked about here.
    const bool systemAsked = path == chosen && Platform::Files::Exists(path);
    // If the player types "cave" and "cave.dat" exists, the path differs from the chosen name, so
    // the question is still open and is put here. Picking "cave.dat" itself was already settled in
    // the system's dialog. A No gives an empty path, which Ask treats like a cancel.
    if (request.save && !systemAsked && Replaces(path) && !ConfirmReplace(path, request.title))
        return std::string();
    return path;
}

std::string GameFileDialog::AskInWindow(const Request& request) {
    ToviAppBase* app = gToviApp;
    WidgetManager* manager = app->mWidgetManager;
    if (!manager || !app->CanAskInWindow()) return std::string();
    auto* dialog = TOVI_NEW GameFileDialog(request);
    // The answer is shared and fetched before the wait, because the dialog may be deleted by the
    // time the wait returns.
    const std::shared_ptr<std::string> answer = dialog->Answer();
    PositionDialog(dialog, M(420), true, -1);
    // This must follow PositionDialog, whose position and height it corrects.
    if (request.bottom > 0) dialog->KeepAbove(request.bottom);
    app->AddDialogWithId(kId, dialog);
    // The keys go back to the widget that asked as it closes.
    dialog->WaitForClose(true);
    return *answer;
}

// ---- The dialog in the window ----

GameFileDialog::GameFileDialog(const Request& request)
    : GlintDialog(kId, true, request.title, "", "", 2), mRequest(request) {
    // The dialog answers itself; nobody else acts on its buttons.
    mDialogListener = nullptr;
    // The list has to exist first: the scrollbar and the name field are both constructed with a
    // pointer to it.
    mList = CreateGlintListWidget(0, this);
    mFrame = TOVI_NEW GlintFrame();
    mScrollbar = TOVI_NEW ScrollbarWidget(0, mList);
    mList->mScrollBar = mScrollbar;
    if (mRequest.save) {
        mNameField = TOVI_NEW ListWheelEdit(1, this, mList);
        StyleGlintEditWidget(mNameField);
        mNameField->mMaxChars = kNameLength;
        // Any folder in the default name is dropped, since ChosenPath puts the request's folder in
        // front of the field's text.
        mNameField->SetContent(PathFileName(mRequest.defaultName), true);
        mNameField->mCaret = int(mNameField->mText.size());
    }
    // The list's lines are added in the order of mFiles, and a line number is used as an index
    // into mFiles elsewhere, so the two must keep the same order and length.
    mFiles = ListFiles(mRequest);
    for (const std::string& name : mFiles) mList->AppendLine(name, false);
    if (mYesButton) mYesButton->mLabel = mRequest.save ? "Save" : "Open";
}

GameFileDialog::~GameFileDialog() {
    DeleteDialogControls(Controls());
}

// Attaching, detaching, raising and deleting all take their widgets from here, so a new control
// has to be added to this list. The name field is left out when opening, which keeps a null
// pointer from being passed on.
std::vector<Widget*> GameFileDialog::Controls() const {
    std::vector<Widget*> controls{mList, mScrollbar, mFrame};
    if (mNameField) controls.insert(controls.begin(), mNameField);
    return controls;
}

std::vector<std::string> GameFileDialog::ListFiles(const Request& request) {
    std::vector<std::string> names;
    for (const std::string& pattern : request.patterns)
        for (const Platform::Files::Entry& entry : Platform::Files::List(request.folder + "/" + pattern))
            if (!entry.isDirectory && !Platform::Files::IsTemporaryName(entry.name)) names.push_back(entry.name);
    // std::unique drops only neighbours, so the names are sorted first, with case ignored in both
    // steps. A file matched by two patterns, or "Cave.dat" beside "cave.DAT", then appears once.
    std::sort(names.begin(), names.end(), StringLessNoCase);
    names.erase(std::unique(names.begin(), names.end(),
                            [](const std::string& a, const std::string& b) { return EqualsIgnoringCase(a, b); }),
                names.end());
    return names;
}

std::string GameFileDialog::ChosenPath() const {
    std::string name;
    if (mNameField) {
        name = mNameField->mText;
    } else if (mList->mSelected >= 0 && size_t(mList->mSelected) < mFiles.size()) {
        name = mFiles[size_t(mList->mSelected)];
    }
    // With no line selected the name is still empty here. front() needs a character to read, so
    // the simple-name check has to stay in front of it.
    if (!Platform::Paths::IsSimpleName(name) || name.front() == ' ') return std::string();
    return WithExtension(mRequest.folder + "/" + name, mRequest.extension);
}

// A false result leaves mAnswer untouched and keeps the dialog open, so the player can pick
// another name after a No.
bool GameFileDialog::Commit() {
    const std::string path = ChosenPath();
    if (path.empty()) return false;
    if (mRequest.save && Replaces(path) && !ConfirmReplace(path, mRequest.title)) return false;
    *mAnswer = path;
    return true;
}

void GameFileDialog::OnButtonRelease(int id) {
    // A refused commit stops here, before the base class hears of the button.
    if (id == kYesButton && !Commit()) return;
    if (id == kNoButton) mAnswer->clear();
    GlintDialog::OnButtonRelease(id);
}

void GameFileDialog::OnMouseWheel(int notches) {
    // The keys (and so the wheel) are the dialog's when it has no name field: it scrolls the list.
    mList->OnMouseWheel(notches);
}

void GameFileDialog::OnKeyPress(int key) {
    const int count = int(mFiles.size());
    if (key == int(Platform::VKey::Return)) {
        // Takes the same way as a click on the button, including the question about replacing a
        // file.
        OnButtonRelease(kYesButton);
    } else if ((key == int(Platform::VKey::Up) || key == int(Platform::VKey::Down)) && count > 0) {
        const int step = key == int(Platform::VKey::Up) ? -1 : 1;
        const int line = std::clamp(mList->mSelected < 0 ? 0 : mList->mSelected + step, 0, count - 1);
        mList->SelectLine(line);
        // The list scrolls to keep the chosen line in sight.
        const double page = std::max(1.0, std::floor(mList->mPageSize));
        if (line < mList->mPosition)
            mScrollbar->SetScrollPos(line);
        else if (line + 1 > mList->mPosition + page)
            mScrollbar->SetScrollPos(line + 1 - page);
    } else {
        GlintDialog::OnKeyPress(key);
    }
}

void GameFileDialog::OnLineClicked(int, int line, int clicks) {
    if (line < 0 || size_t(line) >= mFiles.size()) return;
    mList->SelectLine(line);
    // When saving, ChosenPath reads the field and not the selection, so the clicked name must be
    // copied there before a double click confirms it.
    if (mNameField) {
        mNameField->SetContent(mFiles[size_t(line)], true);
        mNameField->mCaret = int(mNameField->mText.size());
    }
    if (clicks == 2) OnButtonRelease(kYesButton);
}

void GameFileDialog::OnEditEntered(int, const std::string&) {
    OnButtonRelease(kYesButton);
}

bool GameFileDialog::AllowKey(int, int key) {
    return FieldTakesKey(key);
}

bool GameFileDialog::AllowChar(int, char ch) {
    // A plain file name: no folders, no control characters.
    const auto byte = static_cast<unsigned char>(ch);
    // The test uses the unsigned byte because char may be signed: a byte of 233 would otherwise be
    // -23 and fail as a control character.
    return byte >= 32 && ch != '/' && ch != '\\' && ch != ':' && ch != '*' && ch != '?' && ch != '"' &&
           ch != '<' && ch != '>' && ch != '|';
}

// ---- Layout and drawing ----

void GameFileDialog::SetBounds(int x, int y, int width, int height) {
    // The layout runs upwards from the Yes button, whose place the base sets first: the name field
    // sits above it when saving, and the list gets what is left, never less than 0 high.
    GlintDialog::SetBounds(x, y, width, height);
    if (!mYesButton) return;
    int bottom = mYesButton->mY - M(16);
    if (mNameField) {
        const int left = ContentLeft() + M(70);
        mNameField->SetBounds(left, bottom - mNameField->mHeight, ContentRight() - M(10) - left,
                              mNameField->mHeight);
        bottom = mNameField->mY - M(24);
    }
    const int top = ContentTop();
    PlaceFramedList(mList, mScrollbar, mFrame, ContentLeft() + M(10), top, ContentWidth() - M(15),
                    std::max(0, bottom - top));
}

void GameFileDialog::KeepAbove(int bottom) {
    constexpr int kTop = 10;
    if (mY + mHeight <= bottom) return;
    // Higher up, and shorter when it must be: the list gives up lines, down to a few.
    const int height = std::max(std::min(mHeight, bottom - kTop), mHeight - M(160));
    SetBounds(mX, std::max(kTop, bottom - height), mWidth, height);
}

int GameFileDialog::HeightForWidth(int width) {
    // The added height is the room that SetBounds shares out between the list and, when saving,
    // the name field.
    return GlintDialog::HeightForWidth(width) + M(240) + (mNameField ? M(50) : 0);
}

void GameFileDialog::Paint(Graphics* g) {
    GlintDialog::Paint(g);
    if (!mNameField) return;
    if (Font* font = SkinFont("FONT_PLAIN")) {
        g->SetFont(font);
        g->SetColor(Color::ColorRGB(255, 255, 255));
        // Widget positions and content edges share the dialog's own coordinate system, while
        // drawing starts at the dialog's corner, so mX and mY are subtracted.
        g->DrawText("Name", ContentLeft() + M(10) - mX, mNameField->mY + mNameField->mHeight - 4 - mY);
    }
    DrawTextBoxFrame(g, mNameField);
}

void GameFileDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    // Saving types into the name field (Enter saves, Escape cancels); opening keeps the keys on
    // the dialog (Escape cancels).
    AttachDialogControls(this, manager, Controls(), mNameField != nullptr);
    if (!mNameField) manager->GiveFocus(this);
}

void GameFileDialog::OnDetachedFromManager(WidgetManager* manager) {
    GlintDialog::OnDetachedFromManager(manager);
    DetachDialogControls(manager, Controls());
}

void GameFileDialog::OnZOrderChanged() {
    // As the dialog is restacked first, its controls can then be put back above it.
    GlintDialog::OnZOrderChanged();
    RaiseDialogControls(this, Controls());
}

}  // namespace Tovi
