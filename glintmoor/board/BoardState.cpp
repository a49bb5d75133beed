// The board state: the whole game in progress in one stream (saved games, instant-replay
// snapshots, replay files), and the saved game of each game mode.
#include <algorithm>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/board/SyncContainers.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/platform/Log.h"

namespace Tovi {

namespace {

// A level name read from a state names a file directly inside the levels folder.
bool IsPlainLevelName(const std::string& name) {
    return name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos &&
           !Board::LevelPathFor(name).empty();
}

}  // namespace

void Board::Sync(SyncStream& stream, int32_t writeVersion) {
    const bool reading = stream.IsReading();
    int32_t version = writeVersion;
    stream.SyncInt32(version);
    if (reading && (version < kOldestStateVersion || version > kStateVersion)) throw DataReaderException();
    stream.SetVersion(version);
    const int32_t v = version;

    // The header, read by the offer to continue a saved game; the board takes only the level name.
    bool headerFlag = true;
    stream.SyncBoolByte(headerFlag);
    const int p1 = 0, p2 = 1;
    if (v >= 21) {
        int32_t index = challengeLevelIndex, shots = logicMgr->shotStats[p1].mShots;
        int32_t score = logicMgr->score[p1], ballsLeft = logicMgr->balls[p1];
        int32_t challengeId = challenge ? challenge->mId : 0;
        for (int32_t* value : {&index, &shots, &score, &ballsLeft, &challengeId}) stream.SyncInt32(*value);
        std::string levelName = PathFileName(levelPath, true);
        stream.SyncString(levelName);
        if (reading) {
            if (levelName.empty()) {
                levelPath.clear();
            } else {
                if (!IsPlainLevelName(levelName)) throw DataReaderException();
                levelPath = LevelPathFor(levelName);
            }
        }
    }
    if (v >= 52) {
        bool duel = logicMgr->duel;
        stream.SyncBit(duel);
        stream.SyncEndBits();
        if (duel) {
            int32_t score2 = logicMgr->score[p2];
            std::string name1 = logicMgr->playerName[p1], name2 = logicMgr->playerName[p2];
            stream.SyncInt32(score2);
            stream.SyncString(name1);
            stream.SyncString(name2);
        }
    }

    RegisterPlayFieldObjects();
    PhysObj::SetSyncMode(PhysObj::kSyncState);
    if (reading) {
        ObjectList read;
        SyncObjectMembers(stream, read);
        // The objects replaced may hold each other; their links go before they do.
        for (auto& object : objects) object->ReleaseLinks();
        objects.swap(read);
    } else {
        SyncObjectList(stream, objects);
    }
    if (v >= 4) {
        gun->Sync(stream);
        stream.SyncBoolByte(slowMotionOn);
        stream.SyncInt32(slowMotionAccumulator);
        stream.SyncInt32(slowMotionRate);
    }
    if (v >= 14) {
        stream.SyncBoolByte(partialStep);
        stream.SyncBoolByte(slowMotionRampOut);
        stream.SyncEndBits();
        stream.SyncInt32(slowMotionCountdown);
    }
    if (v >= 18) {
        stream.SyncInt32(slowMotionTarget);
        stream.SyncInt32(slowMotionRampStep);
    }

    // The managers' blocks, in this fixed order.
    if (characterMgr) {
        characterMgr->Sync(stream);
    } else {
        CharacterMgr none;
        none.Sync(stream);
    }
    effectMgr->Sync(stream);
    floatingTextMgr->Sync(stream);
    logicMgr->Sync(stream);
    soundMgr->Sync(stream);
    interfaceMgr->Sync(stream);

    if (reading) {
        if (v < 14) {
            partialStep = slowMotionRampOut = false;
            slowMotionCountdown = slowMotionAccumulator = 0;
            slowMotionRate = 250;
        }
        RebuildAfterRead();
    }

    if (v >= 5) stream.SyncInt32(stepCount);
    if (v >= 8) {
        stream.SyncInt32(challengeLives);
        stream.SyncInt32(reserved);
    }
    if (v >= 19) {
        int32_t challengeId = challenge ? challenge->mId : 0;
        stream.SyncInt32(challengeLevelNumber);
        stream.SyncInt32(challengeLevelIndex);
        stream.SyncInt32(gameMode);
        stream.SyncInt32(challengeId);
        if (reading) {
            if (gameMode < kLevelMode || gameMode > kScreenSaverMode) throw DataReaderException();
            challenge = nullptr;
            if (challengeId != 0) {
                TrophyMgr* trophies = host->Trophies();
                challenge = trophies ? trophies->FindTrophy(challengeId) : nullptr;
                if (!challenge) throw DataReaderException(FormatString("Trophy not found: %d", challengeId));
            }
        }
    } else if (reading) {
        gameMode = host->GameMode();
    }
    if (v >= 25) {
        bool spare = false;
        stream.SyncBit(spare);
        stream.SyncBit(spare);
        stream.SyncBit(clearedRibbon);
        stream.SyncEndBits();
    }
    if (v >= 45) {
        bool present = closeUpAmount != 0;
        stream.SyncBit(closeUpRequest);
        stream.SyncBit(present);
        stream.SyncEndBits();
        if (present) {
            SyncFiniteFloat(stream, closeUpAmount);
            SyncFiniteFloat(stream, closeUpCentreX);
            SyncFiniteFloat(stream, closeUpCentreY);
            stream.SyncInt32(closeUpFrameSteps);
        }
    }
    const bool levelOver = logicMgr->state == LogicMgr::kStateLevelOver;
    if (v >= 21 && levelOver) {
        int32_t outcome = endLevelDialog->ResultKind();
        stream.SyncInt32(outcome);
        if (reading) {
            // The outcome picks one of the level-end texts.
            if (outcome < 0 || outcome > 6) throw DataReaderException();
            endLevelDialog->resultKind = outcome;
            ShowEndLevelDialog(outcome, true);
        }
        if (gameMode != kScreenSaverMode) {
            bool shown = v < 53 || endLevelDialog->IsShown();
            if (v >= 53) {
                stream.SyncBit(shown);
                stream.SyncEndBits();
            }
            if (reading && shown) AttachEndLevelDialog();
        }
    }
    if (reading) {
        PrepareBigImages();
        if (replayDialog->IsShown()) PlaceReplayDialog();
    }
    host->ClearUpdateBacklog();
}

void Board::RebuildAfterRead() {
    collisionMgr->Clear();
    ObjectList read;
    read.swap(objects);
    balls.clear();
    // Each object re-enters the lists and the collision manager as it was read: a ball keeps its
    // index and its last positions, so that the next step runs as it would have in the saved game.
    for (auto& object : read) {
        objects.push_back(object);
        collisionMgr->AddObject(object.Get());
        if (object->shapeKind == PhysObj::kShapeBall && !static_cast<Ball*>(object.Get())->isFollower)
            balls.push_back(static_cast<Ball*>(object.Get()));
    }
    read.clear();
    if (gun) collisionMgr->AddObject(gun.Get());
    if (characterMgr) characterMgr->Update(this, true);
    if (gun && logicMgr->state == LogicMgr::kStateAiming) gun->SimulateGuide();
    closeUpAmount = 0;
    closeUpFrameSteps = 0;
    closeUpRequest = false;
}

std::vector<uint8_t> Board::WriteState() {
    SyncStream stream;
    DataWriter& writer = stream.WriteToMemory(32);
    Sync(stream);
    return std::vector<uint8_t>(writer.Data(), writer.Data() + writer.Size());
}

bool Board::ReadState(const uint8_t* bytes, size_t size, std::string* error) {
    SyncStream stream;
    stream.ReadFromMemory(bytes, size);
    try {
        Sync(stream);
    } catch (const DataReaderException& e) {
        if (error) *error = e.Message();
        return false;
    }
    return true;
}

bool Board::SaveGame() {
    EndReplay();
    outcomePending = false;
    PlayerInfo* profile = host->CurrentPlayer();
    if (!profile) return false;
    const std::string path = profile->GetSaveGamePath(gameMode);
    if (path.empty()) return false;
    const std::vector<uint8_t> state = WriteState();
    if (GetProgressFiles().Write(path, std::string(state.begin(), state.end()))) return true;
    Platform::Log::Write("The game could not be saved to " + path + "\n");
    return false;
}

bool Board::LoadSavedGame(const uint8_t* bytes, size_t size) {
    std::string error;
    if (!ReadState(bytes, size, &error)) {
        if (!error.empty()) Platform::Log::Write("Saved game: " + error + "\n");
        return false;
    }
    interfaceMgr->SyncScores();
    // The level's tries go on from the saved game's: the adventure's count is the rules' (the
    // profile's when the try began); another mode's game was begun once.
    levelAttempts = gameMode == kAdventureMode ? std::max(int(logicMgr->levelAttempt), 1) : 1;
    if (gameMode == kAdventureMode && logicMgr->shotStats[0].mShots == 0) {
        gun->Reset();
        effectMgr->Clear();
        floatingTextMgr->Reset();
        interfaceMgr->Reset();
        soundMgr->Reset();
        logicMgr->BeginAim();
    } else if (logicMgr->state == LogicMgr::kStateLevelGoal) {
        ShowCharacterDialog(false);
    }
    // The level's best score and the adventure's total are not part of the state.
    interfaceMgr->LoadTopScore();
    PlayNextSong();
    return true;
}

bool Board::HasGameToSave() {
    EndReplay();
    // A replay file's game is someone's recorded game, never the player's to keep.
    if (!saveAllowed || replayFileView) return false;
    const LogicMgr& rules = *logicMgr;
    if (rules.state == LogicMgr::kStateLevelOver) {
        const int outcome = endLevelDialog->ResultKind();
        return gameMode == kChallengeMode && challenge && (outcome == 0 || outcome == 3 || outcome == 4 || outcome == 5);
    }
    PlayerInfo* profile = host->CurrentPlayer();
    if (!profile) return false;
    // A shot fired is a game begun, whether or not its points are banked yet (a shot that is still
    // ending, or one that lit nothing).
    const bool fired = rules.shotStats[0].mShots > 0 || rules.shotStats[1].mShots > 0;
    switch (gameMode) {
        case kAdventureMode:
            return profile->mFurthestStage > 0 || profile->mFurthestLevel > 0 || rules.score[0] > 0 || fired;
        case kQuickPlayMode:
            return rules.score[0] > 0 || fired;
        case kDuelMode:
            return rules.score[0] > 0 || rules.score[1] > 0 || fired;
        case kChallengeMode:
            return challengeLevelIndex > 0 || rules.score[0] > 0 || fired;
        default:
            return false;
    }
}

// ---- The instant replay's part that the board state calls ----

}  // namespace Tovi
