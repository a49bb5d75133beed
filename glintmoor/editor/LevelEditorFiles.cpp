// The level editor's files: settings, object buffers, autosaves and levels, all under the
// player's folder and written whole (a temporary file renamed over the old one).
#include <algorithm>
#include <cstdio>
#include <set>

#include "glintmoor/editor/EditorWidget.h"
#include "glintmoor/editor/GlobalEditVal.h"
#include "glintmoor/editor/LevelEditorWidget.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/screens/GameFileDialog.h"
#include "tovi/graphics/Image.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TextUtil.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// Stands at the head of the settings file. SyncGlobals gives up on a higher number and reads the
// view mode only from 2 on, so a new field needs a higher number and a test like that one.
constexpr int32_t kGlobalsVersion = 2;
constexpr const char* kAutosavePrefix = "LevelEditor/autosave";

// The number is not padded: prefix "LevelEditor/buffer" and 3 give "LevelEditor/buffer3.dat".
std::string NumberedName(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n) + ".dat";
}

}  // namespace

// The result of the write is dropped here. SaveLevel calls Write itself for the level file, where
// a failure has to be reported.
void LevelEditorWidget::WriteFile(const std::string& path, const std::string& bytes) {
    if (PlayingDemo()) return;
    GetProgressFiles().Write(path, bytes);
}

// One routine serves both reading and writing, so the order of the calls is the file's layout.
// Values that need a setter to take effect travel through locals and are applied at the end, after
// the last read has succeeded.
void LevelEditorWidget::SyncGlobals(SyncStream& stream) {
    int32_t version = kGlobalsVersion;
    stream.SyncInt32(version);
    // Settings from a later layout are left unread, and the editor keeps the ones it has.
    if (stream.IsReading() && version > kGlobalsVersion) return;
    for (auto& panel : panels) {
        // One number is stored for each panel, open or not, so the number of panels is part of the
        // layout too.
        int32_t group = panel->groupIndex;
        stream.SyncInt32(group);
        if (stream.IsReading()) panel->SelectGroup(group);
    }
    stream.SyncInt32(panelCount);
    stream.SyncBoolByte(gridOn);
    stream.SyncBoolByte(drawSelection);
    stream.SyncBoolByte(singleSelection);
    stream.SyncBoolByte(multiPlace);
    stream.SyncInt32(handleDisplay);
    stream.SyncInt32(gridX);
    stream.SyncInt32(gridY);
    stream.SyncInt32(gridWidth);
    stream.SyncInt32(gridHeight);
    stream.SyncFloat(brickRadius);
    stream.SyncFloat(brickAngle);
    stream.SyncFloat(brickLeftAngle);
    stream.SyncFloat(brickRightAngle);
    stream.SyncFloat(brickThickness);
    stream.SyncFloat(brickRotation);
    stream.SyncInt32(brickSubdiv);
    stream.SyncInt32(brickType);
    int32_t drawStyle = GetPlayFieldState().shapeViewMode;
    stream.SyncInt32(drawStyle);
    int32_t display = displayMask, select = selectMask, mode = viewMode;
    stream.SyncInt32(display);
    stream.SyncInt32(select);
    // A version 1 file ends before this value; mode then keeps the current view mode.
    if (version >= 2) stream.SyncInt32(mode);
    stream.ResolvePendingRefs();
    if (!stream.IsReading()) return;
    KeepSettingsInRange();
    GetPlayFieldState().shapeViewMode = std::clamp(drawStyle, 0, 2);
    // BuildMask looks at viewMode, so it is set before the masks are rebuilt. SetViewMode below
    // wraps it into 0 to 3 and builds them again.
    viewMode = mode;
    // The saved masks hold the two high bits that BuildMask adds, so they are cut off first:
    // 0x30005 is given as 5. Display goes before select because the select mask is built on top of
    // the display mask.
    SetDisplayFlags(display & 0xFFFF);
    SetSelectFlags(select & 0xFFFF);
    SetViewMode(mode);
    RefreshPanels();
}

std::string LevelEditorWidget::GlobalsBytes() {
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(32);
    SyncGlobals(stream);
    std::string bytes(reinterpret_cast<const char*>(writer.Data()), writer.Size());
    stream.Detach();
    return bytes;
}

// Runs on the first opening only, as the flag is set at once; later openings keep what is in
// memory. A file that cannot be read leaves its settings or buffer as they were.
void LevelEditorWidget::LoadGlobalsAndBuffers() {
    settingsLoaded = true;
    std::string bytes;
    if (GetProgressFiles().Read(kGlobalsFile, bytes)) ReadGlobals(bytes);
    for (int n = 0; n <= 9; ++n) {
        bytes.clear();
        if (GetProgressFiles().Read(NumberedName("LevelEditor/buffer", n), bytes)) TakeBufferFile(n, bytes);
    }
}

// If the data ends early, the masks, the view mode and the shape view mode are not applied,
// because SyncGlobals hands them over after its last read.
void LevelEditorWidget::ReadGlobals(const std::string& bytes) {
    SyncStream stream;
    stream.ReadFromMemory(bytes.data(), bytes.size());
    try {
        SyncGlobals(stream);
    } catch (const DataReaderException&) {
        // What was read before the fault stays.
        KeepSettingsInRange();
    }
    stream.Detach();
}

void LevelEditorWidget::KeepSettingsInRange() {
    // Values from the file are kept inside what the editor can use: a grid cell of 0 would divide
    // by zero and a huge one would never finish drawing.
    panelCount = std::clamp(panelCount, 0, 5);
    // A cell width of 0 becomes 5 and one of 5000 becomes 100, the same limits DrawGrid uses.
    gridWidth = std::clamp(gridWidth, 5, 100);
    gridHeight = std::clamp(gridHeight, 5, 100);
    handleDisplay = handleDisplay != 0 ? 1 : 0;
}

// Takes a file into slot 0 to 9 if its first four bytes are 53, 0, 0, 0. Anything else returns
// false and leaves the slot as it was.
bool LevelEditorWidget::TakeBufferFile(int n, const std::string& bytes) {
    if (n < 0 || n > 9 || bytes.size() < 4) return false;
    if (bytes[0] != 53 || bytes[1] != 0 || bytes[2] != 0 || bytes[3] != 0) return false;
    buffers[n].assign(bytes.begin(), bytes.end());
    return true;
}

// Keeps the board's order, which is how the order made by clicking in order mode gets into the
// file.
std::vector<CountedRef<PhysObj>> LevelEditorWidget::ObjectsToSave() const {
    std::vector<CountedRef<PhysObj>> list;
    for (auto& obj : board->objects) {
        // While something is being placed, the selected objects still hang at the mouse and are
        // not yet part of the level.
        if (placing != 0 && selection.count(obj.Get())) continue;
        if (obj->shapeKind == PhysObj::kShapeBall || obj->TypeCode() == 7 || obj->baseObj) continue;
        list.push_back(obj);
    }
    return list;
}

// An empty path asks the player for one. Returns false when the dialog is cancelled or the write
// fails; during a demo it returns true with nothing written.
bool LevelEditorWidget::SaveLevel(const std::string& given) {
    std::string path = given;
    const bool asked = path.empty();
    if (asked) {
        GameFileDialog::Request request;
        request.save = true;
        request.title = "Save Level";
        request.folder = "levels";
        request.patterns = {"*.dat"};
        const std::string name = PathFileName(board->levelPath);
        // The hand-over file's name is not offered, so a level without a name of its own starts
        // with an empty field.
        if (!EqualsIgnoringCase(name, "editlevel.dat")) request.defaultName = name;
        request.extension = ".dat";
        request.registryPrefix = "LevelFile";
        request.bottom = PanelsTop();
        path = GameFileDialog::Ask(request);
        if (path.empty()) return false;
    }
    path = GameFileDialog::WithExtension(path, ".dat");
    std::vector<CountedRef<PhysObj>> list = ObjectsToSave();
    std::vector<int32_t> ticks;
    // Movers are set to tick 0 while the bytes are made, so the file does not depend on how far
    // they have run. Their ticks are put back by index right after, which needs the list unchanged
    // in between.
    for (auto& obj : list) {
        ticks.push_back(obj->moverTick);
        obj->moverTick = 0;
    }
    const std::string bytes = LevelFile::Write(list, true);
    for (size_t i = 0; i < list.size(); ++i) list[i]->moverTick = ticks[i];
    // A demo playing back writes nothing but goes on as its recording did.
    if (!PlayingDemo() && !GetProgressFiles().Write(path, bytes)) {
        // Returning here leaves the changed flag set, so the next autosave tries again.
        ReportError("Could not save the level to " + path + ".", "Save Level");
        return false;
    }
    // The level last written is the one handed over to the game (Alt+E plays it).
    if (!EqualsIgnoringCase(path, kEditLevel)) WriteFile(kEditLevel, bytes);
    // Only a name chosen in the dialog becomes the level's own; an autosave leaves the board's
    // path and the window title alone.
    if (asked) {
        board->levelPath = path;
        UpdateWindowTitle(PathFileName(path));
    }
    lastSaveTime = NowMs();
    changed = false;
    // AutoSave fills this in again after its call returns. A name found here at closing therefore
    // means that the last save was an autosave.
    autosaveName.clear();
    return true;
}

// Returns true only when a save went through. force skips the test for changes, but not the one
// for a demo.
bool LevelEditorWidget::AutoSave(bool force) {
    if (PlayingDemo() || (!force && !changed)) return false;
    // A level opened from an autosave is not autosaved again; its changed flag is dropped instead.
    if (StartsWithIgnoringCase(PathFileName(board->levelPath), "autosave", 8)) {
        changed = false;
        return false;
    }
    // With 12 as the highest number returned, the new file is autosave13.dat.
    const int highest = TrimNumberedFiles(kAutosavePrefix, ".dat", kAutosaveKeep, true);
    const std::string path = NumberedName(kAutosavePrefix, highest + 1);
    if (!SaveLevel(path)) return false;
    autosaveName = path;
    return true;
}

void LevelEditorWidget::LoadImageObject() {
    GameFileDialog::Request request;
    request.title = "Load Image";
    request.folder = "images/levels";
    request.patterns = {"*.*", "*.jpg", "*.gif", "*.png"};
    request.registryPrefix = "ImageFile";
    request.bottom = PanelsTop();
    const std::string chosen = GameFileDialog::Ask(request);
    // A cancelled dialog gives an empty path and nothing is made. The object gets the file's name
    // without its folder.
    if (!chosen.empty()) MakeImageObject(PathFileName(chosen, true));
}

void LevelEditorWidget::MakeImageObject(const std::string& imageName) {
    // Leaving the mouse mode first finishes a polygon that is still being drawn, while it is still
    // the current object.
    SetMouseMode(0);
    ResetEditState();
    Poly* poly = new Poly();
    poly->imageName = imageName;
    const bool loaded = poly->LoadImage() && poly->image;
    poly->collidable = false;
    poly->background = true;
    // An image that cannot be loaded still gives an object, a 20 by 20 rectangle that can be seen
    // and moved.
    const int w = loaded ? poly->image->GetWidth() : 20, h = loaded ? poly->image->GetHeight() : 20;
    poly->MakeRect(0, 0, float(w), float(h));
    poly->MoveTo(MouseFieldX(), MouseFieldY());
    // Both sides must reach 400: an image of 400 by 300 keeps its normal direction.
    if (w > 399 && h > 399) poly->SetNormalDir(-1);
    // From here Tick moves the object's anchor to the mouse until the next click. Multi place does
    // not repeat this value.
    placing = 2;
    grabX = grabY = 0;
    AddAndSelect(poly, true);
}

bool LevelEditorWidget::OpenLevel(const std::string& path) {
    // The board's autosave before the load finds nothing changed: what changed was saved just now
    // or is given up.
    lastSaveTime = NowMs();
    changed = false;
    ResetEditState();
    if (!board->LoadLevel(path)) return false;
    // Tells SetActive to begin the level by the game's rules when the editor closes.
    levelToBegin = true;
    // Hidden and base-level objects follow the view mode.
    SetViewMode(viewMode);
    RefreshPanels();
    return true;
}

// Steps through the autosaves by number and wraps at the ends. With 3, 5 and 8 on disk, older goes
// from 5 to 3 and from 3 to 8, newer from 8 to 3. From a level that is no autosave, older opens 8
// and newer opens 3, after a question.
bool LevelEditorWidget::OpenAutoSave(bool older) {
    std::set<int> numbers;
    ListNumberedFiles(kAutosavePrefix, ".dat", &numbers);
    if (numbers.empty()) {
        ReportError("No autosave data available", "No autosaves");
        return false;
    }
    const std::string name = PathFileName(board->levelPath);
    int n = 0;
    // The prefix test comes first so that the name is known to have 8 characters before the number
    // behind them is read.
    const bool found =
        StartsWithIgnoringCase(name, "autosave", 8) && std::sscanf(name.c_str() + 8, "%d", &n) == 1;
    if (!found && !StartsWithIgnoringCase(name, "autosave", 8) &&
        Ask("Would you like to inspect AutoSaves?", "Inspect AutoSaves?") != kYes)
        return false;
    int chosen;
    // The number may be missing from the set if its file is gone; the choice then falls to one of
    // the ends.
    auto it = numbers.find(n);
    if (older)
        chosen = found && it != numbers.end() && it != numbers.begin() ? *std::prev(it) : *numbers.rbegin();
    else
        chosen = found && it != numbers.end() && std::next(it) != numbers.end() ? *std::next(it)
                                                                                : *numbers.begin();
    return OpenLevel(NumberedName(kAutosavePrefix, chosen));
}

void LevelEditorWidget::OpenNextLevel() {
    const std::vector<std::string> names = GetProgressFiles().List("levels/*.dat");
    const std::string current = PathFileName(board->levelPath);
    // The last level has no follower, so nothing happens there. Writing i + 1 < size rather than i
    // < size - 1 also keeps an empty list from wrapping the unsigned size.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        if (ToLowerCase(names[i]) != ToLowerCase(current)) continue;
        OpenLevel("levels/" + names[i + 1]);
        return;
    }
}

}  // namespace Tovi
