#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/board/PhysObjList.h"
#include "glintmoor/playfield/AwakeObjects.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/ShotStats.h"
#include "tovi/core/CountedRef.h"
#include "tovi/graphics/Rect.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class AIMgr;
class Ball;
class BoardHost;
class CharacterMgr;
class CollisionMgr;
class DebugMgr;
class EffectMgr;
class EndLevelDialog;
class FloatingTextMgr;
class Graphics;
class Gun;
class GunHost;
class Image;
class InterfaceMgr;
class MemoryImage;
class LevelEditor;
class LogicMgr;
class PhysObj;
class ReplayDialog;
class SyncStream;
class SoundMgr;
class TrophyInfo;
class TypedCodeMatcher;

// The play-field widget on which a level is played. It owns the rules and the managers that
// present the game, holds the play-field objects and the moving balls, and advances the game in
// logic steps from its widget tick: one or more steps an update, each running the managers, then
// the physics and the camera close-up. Objects and balls live in field coordinates, whose origin
// is the top-left corner of the play field (75, 40 on the 800 x 600 screen).
class Board : public Widget, public ButtonListener {
public:
    using ObjectList = PhysObjList;

    explicit Board(BoardHost* host);
    ~Board() override;

    // Widget.
    void OnDetachedFromManager(WidgetManager* manager) override;
    void Tick() override;
    void Paint(Graphics* g) override;
    void PaintOverlay(Graphics* g) override;
    // ButtonListener.
    void OnButtonPressClicks(int id, int clicks) override;
    void OnButtonRelease(int id) override;

    // Objects and balls.
    void AddObject(PhysObj* object);
    void InsertObject(PhysObj* object, ObjectList::iterator before);
    ObjectList::iterator FindObject(PhysObj* object, bool after);
    bool MoveObjectTo(PhysObj* object, int index);
    void RemoveObject(PhysObj* object);
    void RemoveFiredBalls();
    void LoadNewBall();

    // The widget tick: the pause fade, then the logic steps of this update.
    void Update();
    // How many logic steps this update runs, with the slow-motion changes that choice makes.
    int StepsThisUpdate();
    void UpdateManagers();
    void PhysicsStep(bool notLast);
    bool PredictGoalHit(Ball* ball);
    bool IsNearAllGoalPegs(PhysObj* object);
    void SetSlowMotion(bool on, int rate);
    void StepSlowMotion();
    void UpdateCloseUp();
    bool IsEditorActive() const;
    bool IsCheated() const;
    bool HasFiredShot() const;
    bool IsPaused() const { return pauseCount > 0; }

    // Level start, the end of a level, the instant replay and the cursor: the hooks that the rules
    // call; the board's own parts of them come with those features.
    void Reset(bool full);
    void StartLevel();

    // Level start and loading. A level's file is "levels/" + its name + ".dat"; the shared objects
    // come from the base level, which every level loads first unless its name starts with '_'.
    void ChooseLevel();
    void SetupPlayers(bool reroll);
    void BeginLevel();
    void PlayNextSong();
    // Loads a level file on top of the base level; false (and an empty board) when it cannot be
    // read. An empty path asks for the file ("Load Level"): nothing happens when none is chosen,
    // and a level chosen so is played outside the game's modes (game mode 0).
    bool LoadLevel(const std::string& path);
    // The shared objects of the base level and the level's picture under a level of that name (a
    // name starting with '_' stands alone, an empty one has no picture); false (and an empty board)
    // when the base level cannot be read. A base level of the player's own that cannot be read is
    // refused once; the game's own stands in for it from then on.
    bool AddBaseLevel(const std::string& name);
    // Where the base level is read: kBaseLevelPath (the player's own first), or the game's own
    // once the player's was refused.
    static std::string BaseLevelPath();
    // A level of no objects of its own on the base level, without a name: what the level editor
    // leaves when it clears the level.
    bool LoadEmptyLevel();
    bool ReadLevelFile(const std::string& path, std::vector<CountedRef<PhysObj>>& into, bool isBase);
    void PrepareBigImages();
    // Writes the level's thumbnail into the player's folder when neither that folder nor the
    // installed content has one yet, or whenever redrawThumbnail is set.
    void CacheThumbnail();
    // The image cache is emptied and every object loads its image again (after releasing it).
    void RefreshObjects(bool releaseImages);
    // Every peg brick draws its image again (the colour-blind look changed).
    void RebuildBrickImages();
    // The level file of a level name; empty for a name that would leave the levels folder.
    static std::string LevelPathFor(const std::string& levelName);
    static std::string ThumbnailPathFor(const std::string& levelName);
    // The backdrop of a hidden level without a picture of its own: 646 x 543, a vertical gradient
    // by the hidden level's index.
    static MemoryImage* MakeHiddenLevelBackground(int index);
    // The random characters last picked for each player, remembered across boards.
    static int lastRandomCharacter[2];
    // This board's random characters, kept while its game goes on (-1: none yet).
    int randomCharacter[2] = {-1, -1};
    // The music counter shared by every board.
    static int songCounter;
    static constexpr const char* kBaseLevelPath = "levels/_base.dat";
    void FinishLevel();
    // The end of a level: the outcome kind the end-of-level dialog shows, a duel's match record,
    // the high scores, cleared levels and challenge progress of the profile, the level's shot
    // statistics and the tip it counts, and the dialogs the board places.
    int SetLevelOutcome();
    void RecordDuelGame();
    void RecordChallengeResult(bool won);
    void SubmitLevelScores();
    void RecordClearedLevel();
    void UpdateChallengeProgress();
    void CommitLevelStats();
    void ShowEndLevelDialog(int outcome, bool slide);
    void CenterEndLevelDialog();
    void AttachEndLevelDialog();
    void ShowCharacterDialog(bool slide);
    void ShowStageDialog(bool slide);
    void OpenNameEntryDialog(const std::string& name);

    // The end-of-level dialog leaves: it slides out while it and the board are on the screen,
    // otherwise it is taken off at once.
    void DismissEndLevelDialog();
    // Set while the board leaves its manager (the overlays then go at once).
    bool leavingManager = false;

    // Cheated by the developer tools without their high-score allowance.
    bool CheatedWithoutHighScores() const;
    // The level editor was opened over the level: it earns the adventure nothing.
    bool PlayedInEditor() const;
    // The level's file name without folder and extension.
    std::string LevelName() const;
    // The instant replay. A snapshot is one board state, followed once its shot has ended (or
    // is put aside in flight) by the rules' shot record. The ring keeps the newest 49 shots; a
    // replay file loaded into it may hold up to 65535.
    static constexpr size_t kReplayRingLimit = 49;
    std::vector<uint8_t> SnapshotState();
    // The board is read from the snapshot, and with withShotRecord the shot record after it;
    // false (the board then partly read) for a missing or damaged snapshot.
    bool RestoreState(const std::vector<uint8_t>* snapshot, bool withShotRecord);
    void PushReplaySnapshot();
    // Plays snapshot index of the ring (negative: the newest). Watching keeps the live game aside
    // until EndReplay; resume plays on from the start of that shot with the ball given back.
    void PlayReplay(int index, bool resume);
    void ShowReplayDialog();
    void PlaceReplayDialog();
    void ClearReplayRing(bool keepLive);
    // Fills the ring from a replay file (its path as given, ReplayFile::kMaxFileSize at most);
    // false when the file cannot be read, and error (when given) then says why, or when it is
    // damaged (the shots read before the fault stay in the ring).
    bool LoadReplayFile(const std::string& path, std::string* error = nullptr);
    // Pauses the game and opens the replay file dialog: save mode with the ring index to save
    // (-2 all) and whether to ask about saving all, or show mode.
    void OpenReplayFileDialog(bool saveMode, int selection, bool askSaveAll);
    void FlushLevelOutcome();
    void RemoveOverlays();
    void HideCursorForShot();
    // The lucky spin wheel for the ball that lit the peg (both null from the developer keys): the
    // game pauses while the host shows it.
    void ShowSlotMachine(Ball* ball, PhysObj* peg);

    // The board state: the whole game in progress, exchanged in the stream's direction. Reading
    // accepts the versions from kOldestStateVersion to kStateVersion; a damaged or out-of-range
    // state raises DataReaderException and leaves the board partly read (the caller resets or
    // replaces it).
    static constexpr int32_t kStateVersion = 53;
    static constexpr int32_t kOldestStateVersion = 5;
    // A writer gives older versions only to make old states (the tests' fixtures).
    void Sync(SyncStream& stream, int32_t writeVersion = kStateVersion);
    std::vector<uint8_t> WriteState();
    // False for a damaged state, with the reader's text (empty for most faults) in error.
    bool ReadState(const uint8_t* bytes, size_t size, std::string* error = nullptr);
    // Writes the saved game of the current mode and profile (a whole file or none); true when it
    // was written.
    bool SaveGame();
    // Resumes a saved game from its file's bytes; false when they are damaged.
    bool LoadSavedGame(const uint8_t* bytes, size_t size);
    // Whether leaving now keeps a saved game.
    bool HasGameToSave();
    // The instant replay ended so that the live game comes back; the replay completes it.
    void EndReplay();

    // Drawing.
    void SortDrawLayers();
    void Draw(Graphics& g);
    // The character's figure once more, within area, for a dialog that hangs over the board: its
    // chain passes behind the figure. g draws with its origin at (originX, originY) on the screen;
    // nothing unless the board is shown with its figure drawn in this frame, in its place.
    void DrawFigureOver(Graphics& g, int originX, int originY, const Rect& area);
    // The chain a dialog at those bounds hangs from, passing behind the figure of the board shown
    // (when there is one), drawn in the dialog's own coordinates.
    static void PaintDialogChain(Graphics* g, const Rect& dialog, int spacing, Board* over);
    bool ApplyCloseUpMatrix(Graphics& g);
    void DrawBackShadowInto(Image& image, int cx, int cy);
    void DrawScreenSaverCountdown(Graphics& g);
    void DrawPauseOverlay(Graphics& g);
    // The developer lines at the top left: the autoplay count with the level's cleared and failed
    // games, or the cheated marks.
    std::vector<std::string> OverlayLines();

    // Input: every event goes to the developer tools first, then to the rules or the board's own
    // keys (Enter fires, the arrows aim, space pauses, typed codes). Clicks are positive for the
    // left button (2 a double click), negative for the right one, 3 for the middle one.
    void OnMouseDown(int x, int y, int clicks) override;
    void OnMouseUp(int x, int y, int clicks) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDrag(int x, int y) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseWheel(int notches) override;
    void OnKeyPress(int key) override;
    void OnChar(char ch) override;
    // The pause nests: every dialog over the game pauses it once and resumes it once.
    void SetPaused(bool on);
    void SetMusicPaused(bool on);
    // The action of the typed code of an index (the order of typedCodes).
    void ApplyTypedCode(int index);
    // A word for the player under the launcher (a setting changed, a replay saved), for a second.
    void ShowFeedback(const std::string& feedback);
    // Whether the last of those words is still on the board.
    bool FeedbackShown();
    // Quick play and duel only: the hidden level of the name starts.
    void LoadHiddenLevel(const std::string& name, int index);
    // The hidden levels of the typed codes, by index.
    static constexpr const char* kHiddenLevelNames[4] = {"quandor", "tufek", "gramble", "horvicmallet"};
    // Shows or hides the background images larger than 400 x 400.
    void SetBigImageFlag(bool shown);
    // The keys the level editor wants while it is open ('e' opens and closes it).
    bool IsEditorKey(int key);
    // The launcher's view of the rules, handed to the launcher.
    std::unique_ptr<GunHost> gunHost;
    int lastWheelTick = 0;
    bool wheelSeen = false;
    bool wheelInverted = false;

    std::vector<std::unique_ptr<TypedCodeMatcher>> typedCodes;
    BoardHost* host;
    int gameMode = kLevelMode;
    CountedRef<Gun> gun;
    bool bigImagesShown = true;
    bool slowMotionOn = false;
    bool partialStep = false;
    bool slowMotionRampOut = false;
    bool underscoreLevel = false;
    bool replayFileView = false;
    bool replayFromCommandLine = false;
    bool clearedRibbon = false;
    int slowMotionCountdown = 0;
    int slowMotionAccumulator = 0;
    int slowMotionRate = 250;
    int slowMotionTarget = 0;
    int slowMotionRampStep = 20;
    int challengeLives = 1;
    int reserved = 0;
    int replayWaitSteps = 0;
    // The floating text of the last ShowFeedback.
    int32_t feedbackTextId = 0;
    bool musicPaused = false;
    bool bigBackgroundImage = false;
    bool blockingDialog = false;
    int challengeLevelNumber = 0;
    int challengeLevelIndex = 0;
    int levelAttempts = 0;
    float closeUpAmount = 0;
    float closeUpCentreX = 0, closeUpCentreY = 0;
    int closeUpHold = 0;
    int closeUpFrameSteps = 0;
    bool closeUpRequest = false;
    bool closeUpEnabled = true;
    bool rightClickSpeedUp = false;
    bool levelStatsCommitted = false;
    bool saveAllowed = true;
    bool reenableButtons = false;
    bool outcomePending = false;
    bool hiddenLevel = false;
    int hiddenLevelIndex = 0;
    // A thumbnail rebuild: the level's thumbnail is drawn anew even when one is found.
    bool redrawThumbnail = false;
    TrophyInfo* challenge = nullptr;
    bool aimAreaHover = false;
    int player1Wins = 0, player2Wins = 0;
    int player1MatchScore = 0, player2MatchScore = 0;
    int lastWinner = -1;
    int winStreak = 0;
    ShotStats matchStats[2];
    int autoplayCount = 0;
    AIMgr* aiMgr = nullptr;
    CharacterMgr* characterMgr = nullptr;
    CollisionMgr* collisionMgr = nullptr;
    DebugMgr* debugMgr = nullptr;
    EffectMgr* effectMgr = nullptr;
    FloatingTextMgr* floatingTextMgr = nullptr;
    InterfaceMgr* interfaceMgr = nullptr;
    LevelEditor* levelEditor = nullptr;
    LogicMgr* logicMgr = nullptr;
    SoundMgr* soundMgr = nullptr;
    ReplayDialog* replayDialog = nullptr;
    EndLevelDialog* endLevelDialog = nullptr;
    Widget* menuButton = nullptr;
    Widget* replayButton = nullptr;
    // Instant-replay snapshots (board states), oldest first, and the live state kept while one plays.
    std::deque<std::vector<uint8_t>> replayRing;
    std::unique_ptr<std::vector<uint8_t>> liveState;
    ObjectList objects;
    std::vector<Ball*> balls;
    Rect field{75, 40, 650, 560};
    int pauseCount = 0;
    int pauseFade = 0;
    int unpauseTick = 0;
    int stepCount = 0;
    int screenSaverCountdown = 0;
    std::string levelPath;
    // The draw layers, rebuilt for every paint.
    std::vector<PhysObj*> backgroundLayer, shadowLayer, normalLayer, foregroundLayer, topLayer,
        pegEffectLayer;

    // Written by the rules and the computer player beside the members above (kept out of the board
    // state): the level's score of player 1, the fevers of each player in a duel, and a spare
    // board state the computer player may refill.
    int levelScore = 0;
    int duelFevers[2] = {};
    std::vector<uint8_t> spareSnapshot;

private:
    bool MouseOverReplayCorner(const Point& mouse) const;
    bool MouseOverMenuCorner(const Point& mouse) const;
    bool MouseOverReplayButton(const Point& mouse) const;
    void DrawOverlayTexts(Graphics& g);
    // After a state was read: the objects re-enter the lists and the collision manager, and what
    // follows from them is refreshed.
    void RebuildAfterRead();

    // The objects' updates of the physics step, idle objects asleep.
    AwakeObjects awakeObjects;
    std::vector<std::pair<float, PhysObj*>> drawSorted;
    // The order the last sort gave those (indices into drawSorted).
    std::vector<uint32_t> drawSortOrder;
    int lastButtonClicks = 1;
};

// The top shadow frame (or only its lower band) of the image at (x, y).
void DrawBackShadow(Graphics& g, Image* image, int x, int y, bool lowerBandOnly);

}  // namespace Tovi
