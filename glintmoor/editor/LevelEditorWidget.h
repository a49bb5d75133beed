#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/editor/EditorDefinitions.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class Brick;
struct Color;
class EditorWidget;
class GlobalEditVal;
class Graphics;
class MemoryImage;
class PhysObj;
class PopupListWidget;
class SyncStream;

// The level editor over the board: it shows, selects, drags and snaps the board's own objects,
// keeps object buffers with a clipboard and a one-step undo, places new objects, runs the
// keyboard commands that build lines, polygons, bricks, rings and mirrored copies, and keeps its
// settings, buffers and autosaves under "LevelEditor/" in the player's folder.
class LevelEditorWidget : public LevelEditor {
public:
    static constexpr int kBuffers = 13;
    static constexpr int kClipboard = 10;
    static constexpr int kUndo = 11;
    static constexpr int kMirror = 12;
    static constexpr int kAutosaveKeep = 25;
    static constexpr int kPanels = 5;
    static constexpr int kPanelHeight = 50;
    static constexpr const char* kEditLevel = "LevelEditor/editlevel.dat";
    static constexpr const char* kGlobalsFile = "LevelEditor/globals.dat";
    // Answers of Ask.
    static constexpr int kYes = 6;

    explicit LevelEditorWidget(Board* board);
    ~LevelEditorWidget() override;

    // The maker the application installs with LevelEditor::SetMaker.
    static LevelEditor* MakeFor(Board* board);

    // LevelEditor.
    void SetActive(bool on, bool prepare) override;
    bool AutoSave(bool force) override;

    // Widget.
    void OnDetachedFromManager(WidgetManager* manager) override;
    void Tick() override;
    void Paint(Graphics* g) override;
    void OnChar(char ch) override;
    void OnKeyPress(int key) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseWheel(int delta) override;
    // Keeps the shown panels in front of the editor.
    void OnZOrderChanged() override;

    // View and selection.
    // Screen to field coordinates; the view scale counts only on a 3D display.
    bool ViewScaled() const;
    float FieldX(float sx) const;
    float FieldY(float sy) const;
    float MouseFieldX() const;
    float MouseFieldY() const;
    void SnapToGrid(float& x, float& y) const;
    PhysObj* HitTest(float x, float y);
    void Select(PhysObj* obj, bool makeCurrent);
    void Deselect(PhysObj* obj);
    void DeselectAll();
    void SetMouseMode(int mode);
    void SetDisplayFlags(int bits);
    void SetSelectFlags(int bits);
    void SetViewMode(int mode);
    void SetOrderMode(bool on);
    void SetSingleSelection(bool on);
    void PrepareForEditing();
    void ResetMovers();
    void SetFeverPhase(bool on);
    void StepViewScale(int step);
    // Draws the grid from the cached 200 x 200 tile, rebuilt when the grid's origin or size change.
    void DrawGrid(Graphics& g);
    bool IsSelected(PhysObj* obj) const { return selection.count(obj) != 0; }
    // An object's editing marks in a colour: its path (when shown), its handles, the line from its
    // path's centre to the centre of the path it rides on, and its selection outline.
    void DrawObjectDecor(Graphics& g, PhysObj* obj, const Color& colour);
    // The launcher's place over the field with the back plate and the current character's figure.
    void DrawInfoOverlay(Graphics& g);
    // The in-game display around the field, as the game shows it.
    void DrawDisplayFrame(Graphics& g);

    // Property panels.
    void SetPanelCount(int n);
    // The top of the strip of shown property panels along the editor's foot: what the editor's
    // dialogs and popups stay above.
    int PanelsTop() const;
    void RefreshPanels();
    EditorWidget* RecentPanel();
    void OpenChooserAtObject(bool preview);
    void CopyGroupAttributes();
    void ShowKeyboardReference();
    int UpdateCount() const;

    // Buffers, undo and placing.
    void TakeUndoSnapshot(bool afterDelete);
    void DiscardUndo();
    void Undo(bool discard);
    bool CopyToBuffer(int n);
    void PasteBuffer(int n, bool atMouse);
    void DeleteSelection(bool copy, bool snapshot);
    void UseBuffer(int n, bool copy);
    void PlaceNewObject(int kind);
    void CyclePlaceKind(int step);
    void WheelStep(bool up);
    void EndPlacing();
    void ResetEditState();
    Brick* NewDefaultBrick();
    void SelectNeighbour(bool towardStart);
    void Reorder(bool toEnd, bool nextToCurrent);
    void MoveSelection(int dx, int dy);
    void ShiftChildMovers(PhysObj* obj, float dx, float dy);

    // Commands.
    void NewLine();
    void NewPoly();
    void NewBrick(int reversed, bool drag);
    void NewBrickRing(bool withMovers);
    // Asks for a picture of "images/levels" ("Load Image"); the choice becomes an image object.
    void LoadImageObject();
    // A background image object of the named image ("images/levels/" + name), placed at the mouse.
    void MakeImageObject(const std::string& imageName);
    void MirrorCopy(int leftRight, bool shapes);
    void SetParentMovers(bool attach);
    void SetShowPath(bool on, bool all);
    void SnapBricks();
    void LinkHole(bool link);
    void TakeBrickDefaults();
    void ReversePolys();
    void DistributePhase();
    void ClearLevel();

    // Files.
    void LoadGlobalsAndBuffers();
    // The settings file's bytes: what was read before a fault stays, and is kept in range.
    void ReadGlobals(const std::string& bytes);
    // The panel count, the grid's cell and the handle switch, as read, brought into their ranges.
    void KeepSettingsInRange();
    // A buffer file's bytes become buffer n when they start with the buffer version; false when
    // they do not and the file is ignored.
    bool TakeBufferFile(int n, const std::string& bytes);
    void SyncGlobals(SyncStream& stream);
    std::string GlobalsBytes();
    // Writes the level (whole or not at all); false when no file was chosen or the write failed,
    // and then the changed flag stays set. A demo playing back writes nothing. An empty path asks
    // for the file ("Save Level", asking before an existing file is replaced), and the level then
    // takes the chosen name.
    bool SaveLevel(const std::string& path);
    // Loads the level through the board, as the game loads it (the base level, the level's
    // picture); an empty path asks for the file ("Load Level"). False when nothing was loaded.
    bool OpenLevel(const std::string& path);
    bool OpenAutoSave(bool older);
    void OpenNextLevel();
    // The level's objects as the editor saves them.
    std::vector<CountedRef<PhysObj>> ObjectsToSave() const;

    // Yes (6), No (7) or Cancel (2) to a question; the application's message box, else Cancel.
    virtual int Ask(const std::string& text, const std::string& caption);
    // Whether a demo plays back (then no file is written).
    virtual bool PlayingDemo() const;
    virtual uint32_t NowMs() const;
    // Whether the game's window has the focus (the editor stands still while it has not).
    virtual bool WindowHasFocus() const;
    virtual bool KeyHeld(int virtualKey) const;
    // Tells the user of a failed file operation.
    virtual void ReportError(const std::string& text, const std::string& caption);

    EditorDefinitions definitions;
    CountedRef<GlobalEditVal> settings;
    int panelCount = 1;
    std::unique_ptr<EditorWidget> panels[kPanels];
    std::vector<uint8_t> buffers[kBuffers];
    // Selected objects, held while selected; the order has no meaning.
    std::map<PhysObj*, CountedRef<PhysObj>> selection;
    std::vector<CountedRef<PhysObj>> sharedMovers;
    CountedRef<PhysObj> current;
    std::unique_ptr<PopupListWidget> keyboardHelp;
    bool gridOn = false;
    int gridX = 0, gridY = 0, gridWidth = 5, gridHeight = 5;
    std::unique_ptr<MemoryImage> gridTile;
    int gridCache[4] = {};
    float viewScale = 1.0f;
    float viewX = 0, viewY = 0;
    float grabX = 0, grabY = 0;
    float lastDragX = 0, lastDragY = 0;
    bool rubberBand = false;
    bool drawSelection = true;
    int handleDisplay = 1;
    int downX = 0, downY = 0;
    bool dragStarted = false;
    int placing = 0;
    int placeKind = 0;
    int mouseMode = 0;
    bool snapshotBeforeDelete = false;
    bool paused = false;
    bool singleSelection = false;
    bool multiPlace = false;
    bool settingsLoaded = false;
    uint32_t lastSaveTime = 0;
    bool changed = false;
    // The level was loaded or cleared while the editor was open: the rules begin it when the
    // editor closes, so it is played as it now stands (the rules leave a level alone while the
    // editor is open).
    bool levelToBegin = false;
    bool orderMode = false;
    std::string autosaveName;
    int displayMask = 0;
    int selectMask = 0;
    bool infoOverlay = false;
    float brickRadius = 35, brickAngle = 30, brickLeftAngle = 0, brickRightAngle = 0, brickThickness = 20,
          brickRotation = -90;
    int brickSubdiv = 2, brickType = 0;

private:
    int BuildMask(int bits) const;
    void AddAndSelect(PhysObj* obj, bool makeCurrent);
    void ReadObjects(int n, std::vector<CountedRef<PhysObj>>& out);
    void WriteFile(const std::string& path, const std::string& bytes);
    bool ModifierShift() const;
    bool ModifierCtrl() const;
    bool ModifierAlt() const;

    int givenDisplay = 0;
    int givenSelect = 0;
};

}  // namespace Tovi
