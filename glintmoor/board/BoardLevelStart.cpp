// The board's level start: choosing the level of the game mode, the players, loading the level
// file over the base level, the level's backdrop and its thumbnail.
#include <algorithm>
#include <cmath>
#include <vector>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/LevelFile.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/Image.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

// The character last drawn at random for each player slot, which SetupPlayers tries not to draw
// again. Draws give 0 to 9, so the starting -1 matches none of them and the first draw is always
// accepted.
int Board::lastRandomCharacter[2] = {-1, -1};
int Board::songCounter = 0;

namespace {

// Player 2's name until the player gives one, and the computer opponent's.
constexpr const char* kDefaultPlayer2Name = "Player 2";
constexpr const char* kComputerName = "Computer";

// Only the text is lowered, so the prefix must be passed in lower case: "RAND2" matches "rand",
// but no text can match "Rand".
bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::string lower = ToLowerCase(text);
    return lower.rfind(prefix, 0) == 0;
}

// Turns a skill choice into the skill value the rules take: 1 gives 1, 2 gives 10, and any other
// number, 0 and negatives included, gives 0.
int ComputerSkillFor(int skill) {
    return skill == 1 ? 1 : (skill == 2 ? 10 : 0);
}

}  // namespace

// An empty result means the name was refused. StartLevel then finds levelPath empty and plays the
// empty level, and the reading of a board state uses the same result to reject a name.
std::string Board::LevelPathFor(const std::string& levelName) {
    // Level names come from tables, saved games and replay files: a name may only name a file
    // inside the levels folder.
    if (!IsSafeContentName(levelName)) return std::string();
    return "levels/" + levelName + ".dat";
}

// Makes no check of the name, unlike LevelPathFor: a caller that writes to the path must check the
// name first, as CacheThumbnail does.
std::string Board::ThumbnailPathFor(const std::string& levelName) {
    return "levels/cached_thumbnails/" + levelName + ".png";
}

// Closes the previous level, resets what belongs to one try, lets ChooseLevel set levelPath and
// the players, and then loads. LoadLevel reaches BeginLevel by itself; on the empty board
// BeginLevel has to be called here.
void Board::StartLevel() {
    // These two come first, while gameMode and the counters still belong to the level that is
    // ending. Further down, levelStatsCommitted is cleared for the new one.
    CommitLevelStats();
    FlushLevelOutcome();
    gameMode = host->GameMode();
    // BeginLevel takes the number 1 as the first level of a challenge, so the count has to stand
    // at 0 before a challenge's first StartLevel.
    ++challengeLevelNumber;
    ++levelAttempts;
    closeUpAmount = 0;
    closeUpHold = closeUpFrameSteps = 0;
    closeUpRequest = false;
    // Set before the load, because LoadLevel takes it back when the level or its base cannot be
    // read.
    saveAllowed = true;
    aimAreaHover = false;
    PlayerInfo* profile = host->CurrentPlayer();
    if (gameMode == kAdventureMode && profile) {
        // The first try is no retry: attempts going from 0 to 1 leave mRetries alone, and from 1
        // to 2 add one to it.
        profile->mLevelAttempts = WrapAdd(profile->mLevelAttempts, 1);
        if (profile->mLevelAttempts > 1) profile->mRetries = WrapAdd(profile->mRetries, 1);
        profile->mChanged = true;
    }
    blockingDialog = clearedRibbon = levelStatsCommitted = false;
    host->KillDialog(BoardHost::kCharacterDialogId);
    if (replayDialog->mParent) replayDialog->mParent->DetachChild(replayDialog);
    DismissEndLevelDialog();
    ChooseLevel();
    host->HaltSong(0);
    PlayNextSong();
    if (!levelPath.empty()) {
        // A level that could not be loaded was not started: the adventure does not count the try.
        if (!LoadLevel(levelPath) && gameMode == kAdventureMode && profile) {
            // Undoes the count made above in reverse order. The test needs the attempts before
            // they are lowered: at 2 the retry is taken back and the attempts return to 1, while
            // at 1 no retry had been added.
            if (profile->mLevelAttempts > 1) profile->mRetries = WrapAdd(profile->mRetries, -1);
            profile->mLevelAttempts = WrapAdd(profile->mLevelAttempts, -1);
        }
    } else {
        LoadEmptyLevel();
        BeginLevel();
    }
}

// The counter is shared by all boards and moves on before it is used, so the songs run through 4
// to 10 in turn: the first call gives 1 % 7 + 4 = 5, the sixth gives 10 and the seventh goes round
// to 4.
void Board::PlayNextSong() {
    ++songCounter;
    host->PlayMusic(songCounter % 7 + 4, true);
}

// Leaves its choice in levelPath, the duel and computer flags and the players' setup, which
// StartLevel and BeginLevel then use. It may also change gameMode, so StartLevel tests the mode
// again only after this call.
void Board::ChooseLevel() {
    switch (gameMode) {
        case kReplayMode:
            replayFileView = true;
            logicMgr->replaying = true;
            replayDialog->SetBrowseMode(true, false, true);
            return;
        case kScreenSaverMode: {
            StageMgr* stages = &host->Stages();
            int highStage = host->ScreenSaverStage(), highLevel = host->ScreenSaverLevel();
            PlayerInfo* profile = host->CurrentPlayer();
            // A real screen saver run has its limits from the host. The same mode started
            // otherwise is limited to the stage and level the current player has reached, or to
            // the host's values if there is no player.
            if (!host->IsScreenSaverRun() && profile) {
                highStage = profile->mFurthestStage;
                highLevel = profile->mFurthestLevel;
            }
            int stage = 0, level = 0;
            stages->PickRandomLevel(highStage, highLevel, stage, level, false, 10, true);
            StageInfo* stageInfo = stages->GetStage(stage);
            LevelInfo* info = stageInfo ? stageInfo->GetLevel(level) : nullptr;
            // A stage or level that is not found gives an empty path, and with it the empty level,
            // rather than a null access.
            levelPath = info ? LevelPathFor(info->mName) : std::string();
            SetupPlayers(true);
            return;
        }
        case kChallengeMode: {
            TrophyMgr* trophies = host->Trophies();
            challenge = trophies ? trophies->FindTrophy(host->CurrentChallengeId()) : nullptr;
            // The index is tested for being negative before the cast, since a negative number
            // turned into size_t would be huge. Without a usable challenge both the host and the
            // board go to level mode, so that the two agree on the mode.
            if (!challenge || challengeLevelIndex < 0 ||
                size_t(challengeLevelIndex) >= challenge->mLevels.size()) {
                challenge = nullptr;
                host->SetGameMode(kLevelMode);
                gameMode = kLevelMode;
                return;
            }
            // A challenge level starts as a game for one player; SetupPlayers, called at the end
            // of this case, turns the duel on again if this level has an opponent.
            logicMgr->duel = false;
            logicMgr->computerPlayer[0] = logicMgr->computerPlayer[1] = false;
            const std::string& entry = challenge->mLevels[size_t(challengeLevelIndex)];
            std::string name;
            StageMgr* stages = &host->Stages();
            PlayerInfo* profile = host->CurrentPlayer();
            if (StartsWithNoCase(entry, "rand")) {
                // The picks are reset at the challenge's first level only, so what the stages
                // remember of earlier picks lasts through its later levels.
                if (stages && challengeLevelIndex == 0) stages->ResetLevelPicks();
                const bool rand2 = ToLowerCase(entry) == "rand2";
                LevelInfo* info =
                    stages && profile ? stages->PickRandomLevelInfo(*profile, rand2, 10) : nullptr;
                if (info) name = info->mName;
            } else if (ToLowerCase(entry) == "pick") {
                LevelInfo* info = host->CurrentLevelInfo();
                if (!info) return;
                name = info->mName;
            } else {
                name = entry;
            }
            levelPath = name.empty() ? std::string() : LevelPathFor(name);
            SetupPlayers(true);
            return;
        }
        case 1:
        case 2:
        case 3: {
            LevelInfo* info = host->CurrentLevelInfo();
            if (!info) return;
            // A hidden level has its path set before this point, and the current level's name must
            // not replace it.
            if (!hiddenLevel) levelPath = LevelPathFor(info->mName);
            logicMgr->computerPlayer[0] = logicMgr->computerPlayer[1] = false;
            logicMgr->duel = gameMode == kDuelMode;
            SetupPlayers(true);
            return;
        }
        default:
            return;
    }
}

// Settles each slot's character in steps, where a later step overrides an earlier one: the
// profile's choice, the adventure stage, the challenge opponent, the screen saver, and last the
// random draw that replaces the value 10. Names, skills and powers follow once both characters are
// known. Without a current player nothing is changed.
void Board::SetupPlayers(bool reroll) {
    PlayerInfo* profile = host->CurrentPlayer();
    if (!profile) return;
    LogicMgr& rules = *logicMgr;
    std::string name2 = profile->mDuelPlayer2Name.empty() ? kDefaultPlayer2Name : profile->mDuelPlayer2Name;
    int range = profile->mFurthestStage;
    int characters[2] = {};
    for (int i = 0; i < 2; ++i) {
        int character = i == 0 ? profile->mCharacter : profile->mDuelOpponentCharacter;
        // Before the last stage the adventure plays with the stage's own character.
        if (gameMode == kAdventureMode && profile->mFurthestStage < 10) character = host->CurrentStage();
        // Only slot 1 can be the opponent. An opponent with a negative character means there is
        // none, and the level is played alone; one with character 10 still goes through the random
        // draw below.
        if (gameMode == kChallengeMode && i == 1 && challenge) {
            const TrophyInfo::Opponent* opponent = challenge->GetOpponent(challengeLevelIndex);
            if (opponent && opponent->character >= 0) {
                rules.duel = true;
                rules.computerPlayer[1] = true;
                name2 = kComputerName;
                character = opponent->character;
                rules.computerSkill[1] = ComputerSkillFor(opponent->skill);
            } else {
                rules.duel = false;
            }
        }
        if (gameMode == kScreenSaverMode) {
            // The draw's upper limit follows the same rule as the choice of the level: the host's
            // stage in a real screen saver run, otherwise the player's furthest stage.
            if (host->IsScreenSaverRun()) range = host->ScreenSaverStage();
            rules.duel = false;
            rules.computerPlayer[0] = true;
            rules.computerSkill[0] = 10;
            character = 10;
        }
        if (character == 10) {
            const int held = randomCharacter[i];
            // Despite its name, reroll set to true keeps a character already held for the slot, if
            // it is from 0 to 9. A new one is drawn when none is held, or whenever reroll is
            // false.
            if (reroll && held >= 0 && held <= 9) {
                character = held;
            } else {
                // Only characters up to the furthest stage can be drawn: a range of 3 gives n = 4
                // and picks from 0 to 3, and a range of 9 or more gives all ten.
                const int n = ClampInt(range + 1, 1, 10);
                int pick = 0;
                // Draws again while the pick equals the slot's last one. The limit of 50 keeps the
                // loop finite, after which a repeat is accepted; with n = 1 only 0 can come up, so
                // one draw is enough. The unsigned cast keeps the remainder from being negative.
                for (int draw = 0; draw < (n == 1 ? 1 : 50); ++draw) {
                    pick = int(uint32_t(RandomInt()) % uint32_t(n));
                    if (pick != lastRandomCharacter[i]) break;
                }
                lastRandomCharacter[i] = randomCharacter[i] = pick;
                character = pick;
            }
        }
        characters[i] = character;
    }
    rules.SetCharacters(characters[0], characters[1]);
    rules.playerName[0] = profile->mName;
    rules.playerName[1] = name2;
    if (gameMode == kDuelMode) {
        // The duel has names of its own, so this must come after the profile's name was set above;
        // an empty duel name leaves that one standing.
        if (!profile->mDuelPlayer1Name.empty()) rules.playerName[0] = profile->mDuelPlayer1Name;
        rules.computerPlayer[1] = profile->mDuelVsComputer;
        rules.computerSkill[1] = profile->mDuelVsComputer ? ComputerSkillFor(profile->mComputerSkill) : 0;
        // The computer goes by its own name, as in a challenge, unless the player named player 2.
        if (profile->mDuelVsComputer && name2 == kDefaultPlayer2Name) rules.playerName[1] = kComputerName;
    }
    // Each player's power is its character's.
    if (CharacterMgr* table = host->Characters()) {
        for (int i = 0; i < 2; ++i)
            if (const CharacterRecord* record = table->GetRecordWrapped(characters[i]))
                rules.powerKind[i] = record->power;
    }
}

// Reads the level's objects into a list first, puts the base level on the board, and adds the
// level's own objects after it, so base objects come first in the object list. An empty path asks
// the player for a file, and a cancelled choice returns before anything on the board has changed.
// On a failed read the board is left reset, with levelPath empty and saving off.
bool Board::LoadLevel(const std::string& levelFile) {
    // A copy: the caller may pass levelPath, which the reset empties.
    std::string path = levelFile;
    const bool chosen = path.empty();
    if (chosen) {
        // The game stands still while the player chooses.
        SetPaused(true);
        path = host->ChooseLevelFile();
        SetPaused(false);
        if (path.empty()) return false;
    }
    // An open editor keeps what it changed before the level goes.
    if (GetPlayFieldState().editorOpen && levelEditor) levelEditor->AutoSave(false);
    Reset(false);
    levelPath.clear();
    std::vector<CountedRef<PhysObj>> levelObjects;
    // An empty board left by a level that could not be loaded holds no game to save.
    if (!ReadLevelFile(path, levelObjects, false)) {
        Reset(true);
        saveAllowed = false;
        return false;
    }
    if (!AddBaseLevel(PathFileName(path, true))) {
        saveAllowed = false;
        return false;
    }
    for (auto& object : levelObjects) {
        // Marks the object as the level's own. CacheThumbnail relies on this flag to tell the
        // level's objects from those of the base.
        object->baseObj = false;
        AddObject(object.Get());
    }
    levelPath = path;
    host->LogForTests("Level loaded: " + LevelName());
    UpdateWindowTitle(gameMode == kLevelMode ? PathFileName(path, false) : std::string());
    // A level loaded in the level editor is begun once, as the editor leaves it, when it closes.
    if (!IsEditorActive()) BeginLevel();
    // The time the load took makes no catch-up updates.
    host->ClearUpdateBacklog();
    if (chosen) {
        host->SetGameMode(kLevelMode);
        gameMode = kLevelMode;
    }
    PrepareBigImages();
    // The level's pictures first drawn at the end of the pegs' intro: made ready for drawing
    // with the load, not in that frame.
    for (const auto& object : objects)
        if (auto* picture = dynamic_cast<MemoryImage*>(object->image)) picture->PrepareSoftwareBlits();
    return true;
}

// Gives the plain path until the player's own base level has been refused, and from then on the
// full path in the content folder, which goes past the player's copy.
std::string Board::BaseLevelPath() {
    if (!GetPlayFieldState().ownBaseLevelRefused) return kBaseLevelPath;
    return (Platform::Paths::ContentDir() / kBaseLevelPath).string();
}

// Puts the objects under the level on the board: those of the base level, then the picture that
// bears the level's name. A name starting with an underscore gets neither, and an empty name gets
// the base alone. A level without a picture is still a success; only an unreadable base returns
// false.
bool Board::AddBaseLevel(const std::string& name) {
    underscoreLevel = !name.empty() && name[0] == '_';
    std::vector<CountedRef<PhysObj>> baseObjects;
    if (!underscoreLevel) {
        const std::string base = BaseLevelPath();
        if (!ReadLevelFile(base, baseObjects, true)) {
            // A base level of the player's own that cannot be read was said once: the levels
            // from now on stand on the game's own.
            if (base == kBaseLevelPath && Platform::Paths::ForRead(base) == Platform::Paths::ForWrite(base))
                GetPlayFieldState().ownBaseLevelRefused = true;
            Reset(true);
            return false;
        }
    }
    for (auto& object : baseObjects) {
        object->baseObj = true;
        AddObject(object.Get());
    }
    if (underscoreLevel || name.empty()) return true;
    ImageMgr* cache = GetImageMgr();
    const std::string pictureName = "levels/" + name;
    bool cached = false;
    MemoryImage* picture = cache ? cache->GetImage(pictureName, &cached, true) : nullptr;
    if (!picture && hiddenLevel && cache) {
        // The picture is put in the cache under the level's name, so a later GetImage for the same
        // hidden level can find it instead of having it made again.
        picture = MakeHiddenLevelBackground(hiddenLevelIndex);
        cache->SetImage(pictureName, picture, true);
    }
    if (picture) {
        const int w = picture->GetWidth(), h = picture->GetHeight();
        // A picture of exactly the field's size is centred on its own tuned point; any other size
        // is centred on 325, 260. An 800 by 600 picture thus gets its corner at 325 - 399.5 =
        // -74.5 and 260 - 299.5 = -39.5.
        const bool fieldSized = w == 646 && h == 543;
        const float cx = fieldSized ? float(M(325)) : float(400 - 75);
        const float cy = fieldSized ? float(M(284)) : float(300 - 40);
        CountedRef<Poly> backdrop(
            Poly::PolyFromRect(cx - float(w - 1) / 2, cy - float(h - 1) / 2, float(w), float(h)));
        backdrop->imageName = pictureName;
        backdrop->image = picture;
        backdrop->imageFromCache = cached;
        backdrop->collidable = false;
        backdrop->background = true;
        backdrop->baseObj = true;
        AddObject(backdrop.Get());
    }
    return true;
}

// An empty name makes AddBaseLevel add the base objects and no level picture. Neither BeginLevel
// nor levelPath is touched here; StartLevel sees to the first.
bool Board::LoadEmptyLevel() {
    Reset(false);
    return AddBaseLevel(std::string());
}

// Fills the list without adding anything to the board. True with an empty list is possible, for a
// base level that does not exist; a missing ordinary level returns false without a message.
bool Board::ReadLevelFile(const std::string& path, std::vector<CountedRef<PhysObj>>& into, bool isBase) {
    std::string bytes, error;
    try {
        // A missing file gives no level (a missing base level is allowed); one that is there but
        // cannot be read says why.
        if (!Platform::Files::ReadFile(path, bytes, false, LevelFile::kMaxFileSize, &error)) {
            if (!Platform::Files::Exists(path)) return isBase;
            // Thrown inside the try on purpose of one path: an unreadable file ends in the same
            // handler as a damaged one, with the list emptied, the board reset and the message
            // shown.
            throw DataReaderException(error);
        }
        LevelFile::Read(bytes, into);
        return true;
    } catch (const DataReaderException& e) {
        into.clear();
        Reset(true);
        std::string text = e.Message();
        // The base level is part of every level: the player hears of it as of the level.
        if (text.empty()) text = "The level is damaged and cannot be played.";
        host->ShowLoadError(text);
        Reset(true);
        return false;
    }
}

// Starts play on the objects already on the board. The challenge's terms and the autoplay settings
// go into the rules before rules.StartLevel runs, and the frame and thumbnail are drawn once the
// rules have set up the level.
void Board::BeginLevel() {
    stepCount = 0;
    LogicMgr& rules = *logicMgr;
    if (challenge) {
        const bool first = challengeLevelNumber == 1;
        if (first) {
            rules.orangeTarget = challenge->mNumOrange > 0 ? challenge->mNumOrange : 25;
            challengeLives = challenge->mLives > 0 ? challenge->mLives : 1;
        }
        // With no ball count of its own, a challenge gives 10 balls at every level, or 5 each in a
        // duel. With a count, the balls are handed out at the first level and what is left carries
        // over: player 1 finishing with 4 goes on with 4, and with 0 goes on with 1.
        if (challenge->mBalls == 0) {
            rules.balls[0] = rules.balls[1] = rules.duel ? 5 : 10;
        } else if (first) {
            rules.balls[0] = rules.balls[1] = challenge->mBalls;
        } else {
            rules.balls[0] = std::max(rules.balls[0], 1);
        }
        if (first || challenge->mScoreReset) rules.score[0] = rules.score[1] = 0;
        rules.clearAllGoal = challenge->mClearLevel;
    }
    // The computer's games are not the player's: they count in the developer statistics only.
    if (autoplayCount > 0) {
        debugMgr->SetCheated();
        rules.computerPlayer[0] = true;
        rules.computerSkill[0] = 0;
    }
    rules.StartLevel(challenge == nullptr, rules.duel, false);
    interfaceMgr->PrepareLevel();
    debugMgr->ReapplyToggles();
    // Brings the gun to its target angle at once, so the level does not open with the gun still
    // turning.
    if (gun && gun->targetAim != gun->aim) gun->SetAimAngle(gun->targetAim, true);
    PlayerInfo* profile = host->CurrentPlayer();
    if (profile && !rules.duel) {
        const std::string name = PathFileName(levelPath, true);
        clearedRibbon = !name.empty() && profile->mLevelsCleared.count(name) != 0;
    }
    interfaceMgr->BuildFrame();
    CacheThumbnail();
    host->LogForTests("Level started: " + LevelName());
    if (rules.duel) host->LogForTests("Duel: " + rules.playerName[0] + " against " + rules.playerName[1]);
}

// Hides or shows the large backgrounds as bigImagesShown says, and notes in bigBackgroundImage
// whether one is on view. Large means over 400 on both sides, so 646 by 543 counts and 800 by 400
// does not.
void Board::PrepareBigImages() {
    bigBackgroundImage = false;
    interfaceMgr->BuildFrame();
    for (const auto& object : objects) {
        if (!object->background || !object->image) continue;
        Image* image = object->image;
        if (image->GetWidth() <= 400 || image->GetHeight() <= 400) continue;
        bigBackgroundImage = bigImagesShown;
        object->visible = bigImagesShown;
        // A level's picture gets the lower band of the top shadow frame once, when it was loaded.
        auto* memory = dynamic_cast<MemoryImage*>(image);
        if (memory && !object->imageFromCache && object->imageName.find("levels/") != std::string::npos) {
            DrawBackShadowInto(*memory, int(object->X()), int(object->Y()));
            memory->PixelsChanged();
        }
    }
}

// The cache is emptied before any object reloads, so that a reload through it cannot be handed the
// old picture. With releaseImages each object first lets go of the image it holds.
void Board::RefreshObjects(bool releaseImages) {
    if (ImageMgr* cache = GetImageMgr()) cache->Clear();
    for (const auto& object : objects) {
        if (releaseImages) object->ReleaseImage();
        object->ReloadImage();
    }
}

void Board::RebuildBrickImages() {
    // Type code 6 has to remain the code of Brick: the static_cast makes no check of its own.
    for (const auto& object : objects)
        if (object->TypeCode() == 6 && object->pegInfo) static_cast<Brick*>(object.Get())->RefreshImage();
}

// Paints a vertical gradient of the field's size, one colour per row, from a start value and a
// change per row for each channel. The default goes from blue 120 in the top row to 120 - 0.2 *
// 542 = 11.6, cut to 11, in the last. The caller receives a new image as a plain pointer.
MemoryImage* Board::MakeHiddenLevelBackground(int index) {
    struct Ramp {
        float r0, dr, g0, dg, b0, db;
    };
    Ramp ramp;
    switch (index) {
        case 1:
            ramp = {M(30.0f), M(0.2f), M(0.0f), M(0.0f), M(0.0f), M(-0.1f)};
            break;
        case 2:
            ramp = {M(0.0f), M(0.0f), M(160.0f), M(-0.1f), M(160.0f), M(-0.2f)};
            break;
        case 3:
            ramp = {M(90.0f), M(-0.1f), M(120.0f), M(-0.1f), M(120.0f), M(-0.2f)};
            break;
        default:
            ramp = {M(0.0f), M(0.0f), M(0.0f), M(0.0f), M(120.0f), M(-0.2f)};
            break;
    }
    constexpr int kWidth = 646, kHeight = 543;
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    // The clamp is needed where a ramp leaves the range of a byte: in case 1 blue starts at 0 and
    // falls, and a negative value would spill into the other channels.
    const auto part = [](float v) { return uint32_t(ClampInt(int(v), 0, 255)); };
    for (int y = 0; y < kHeight; ++y) {
        const float fy = float(y);
        const uint32_t colour = 0xFF000000u | part(ramp.r0 + fy * ramp.dr) << 16 |
                                part(ramp.g0 + fy * ramp.dg) << 8 | part(ramp.b0 + fy * ramp.db);
        std::fill_n(pixels.begin() + ptrdiff_t(y) * kWidth, kWidth, colour);
    }
    auto* image = TOVI_NEW MemoryImage();
    image->SetPixels(pixels.data(), kWidth, kHeight, false);
    return image;
}

// Draws the level from its live objects into a full-size picture, shrinks it and saves it as a
// PNG. Whatever it changes for the drawing, the gun's aim and the peg types, has to be put back,
// since the game goes on with the same objects. An existing file is kept unless redrawThumbnail is
// set, and the empty level has no name and so no thumbnail.
void Board::CacheThumbnail() {
    const std::string name = PathFileName(levelPath, true);
    if (name.empty() || !IsSafeContentName(name)) return;
    const std::string path = ThumbnailPathFor(name);
    if (!redrawThumbnail && Platform::Files::Exists(path)) return;
    float savedAim = 0;
    if (gun) {
        savedAim = gun->aim;
        // Points the gun straight up, so the picture does not depend on where it was aimed.
        gun->SetAimAngle(-3.14159265f / 2, true);
    }
    const int w = field.mWidth - M(40), h = field.mHeight - M(20);
    std::vector<uint32_t> black(size_t(w) * size_t(h), 0xFF000000u);
    MemoryImage full;
    full.SetPixels(black.data(), w, h, false);
    {
        Graphics g(&full);
        g.Translate(-20, -M(15));
        g.SetColor(Color::ColorRGB(255, 255, 255));
        for (const auto& object : objects) {
            if (!object->background) continue;
            const bool large =
                object->image && object->image->GetWidth() > 400 && object->image->GetHeight() > 400;
            // Of the base level's backgrounds only large ones are drawn, which lets the level's
            // picture in; it too is marked as a base object.
            if (!object->baseObj || large) object->Draw(g);
        }
        // Pegs are drawn even while invisible, whereas other objects must be visible.
        const auto shown = [](const PhysObj& object) { return object.visible || object.pegInfo; };
        for (const auto& object : objects)
            if (!object->background && !object->baseObj && shown(*object)) object->DrawShadow(g);
        for (const auto& object : objects) {
            if (object->background || object->foreground || object->baseObj || !shown(*object)) continue;
            // Every peg shows blue: the thumbnail does not give the orange pegs away.
            PegInfo* peg = object->pegInfo.Get();
            const int32_t type = peg ? peg->pegType : 0;
            if (peg) peg->pegType = PegInfo::kNormal;
            object->Draw(g);
            if (peg) peg->pegType = type;
        }
        for (const auto& object : objects) {
            if (object->foreground && object->visible && !object->baseObj) object->Draw(g);
            if (!object->background && !object->baseObj) object->DrawPegEffects(g);
        }
    }
    // The height keeps the proportions in whole numbers, multiplying before dividing: w = 600 and
    // h = 540 give 540 * 200 / 600 = 180.
    const int tw = M(200), th = h * tw / w;
    std::vector<uint32_t> blank(size_t(tw) * size_t(th), 0xFF000000u);
    MemoryImage small;
    small.SetPixels(blank.data(), tw, th, false);
    {
        Graphics g(&small);
        g.SetQuickStretch(false);
        g.DrawImageStretched(&full, 0, 0, tw, th);
    }
    // Restored before the early return below, so a failed picture cannot leave the gun pointing
    // up.
    if (gun) gun->SetAimAngle(savedAim, true);
    auto picture = ImageLib::Image::Create(tw, th);
    const uint32_t* pixels = small.GetPixels();
    if (!picture || !pixels) return;
    uint32_t* out = picture->GetBits();
    for (size_t i = 0; i < size_t(tw) * size_t(th); ++i) out[i] = pixels[i] | 0xFF000000u;
    // The outer folder is made first, because the inner one needs it. A thumbnail that cannot be
    // written is only logged, and the level starts all the same.
    Platform::Files::MakeDirectory("levels");
    Platform::Files::MakeDirectory("levels/cached_thumbnails");
    if (!ImageLib::SavePNGFile(path, *picture)) Platform::Log::Write("Could not write " + path + "\n");
}

}  // namespace Tovi
