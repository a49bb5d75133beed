// The instant replay: snapshots of the board at the start of every shot, kept in a ring, played
// again with their shot records while the live game waits in a snapshot of its own.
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
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "tovi/core/DataReader.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

std::vector<uint8_t> Board::SnapshotState() {
    return WriteState();
}

bool Board::RestoreState(const std::vector<uint8_t>* snapshot, bool withShotRecord) {
    if (!snapshot) return false;
    // A replayed shot keeps the level's song; only the fever's theme stops.
    host->HaltSong(0);
    SyncStream stream;
    DataReader& in = stream.ReadFromMemory(snapshot->data(), snapshot->size());
    try {
        Sync(stream);
        if (withShotRecord && stream.Version() >= 6 && in.HasBytes(1)) logicMgr->SyncShotRecord(stream);
        stream.ResolvePendingRefs();
    } catch (const DataReaderException&) {
        return false;
    }
    if (stream.Version() < 29 && !balls.empty()) balls[0]->ballIndex = 0;
    host->ClearUpdateBacklog();
    return true;
}

void Board::PushReplaySnapshot() {
    replayRing.push_back(SnapshotState());
    while (replayRing.size() > kReplayRingLimit) replayRing.pop_front();
}

void Board::PlayReplay(int index, bool resume) {
    const int count = int(replayRing.size());
    if (index < 0) index = count - 1;
    if (index < 0 || index >= count) return;
    LogicMgr& rules = *logicMgr;
    if (!liveState) {
        liveState = std::make_unique<std::vector<uint8_t>>(SnapshotState());
        // The shot in flight becomes replayable too. A replayed shot in flight is not appended
        // again: its record is already in the ring.
        if (rules.state == LogicMgr::kStateBallInPlay && !rules.replaying) rules.AppendShotRecord();
    }
    const std::vector<uint8_t> snapshot = replayRing[size_t(index)];
    if (!RestoreState(&snapshot, true)) {
        // The board may be partly read: the live game comes back before the message.
        ClearReplayRing(true);
        if (liveState) {
            std::unique_ptr<std::vector<uint8_t>> live = std::move(liveState);
            RestoreState(live.get(), false);
        }
        SetPaused(true);
        host->ShowReplayLoadError();
        if (replayFileView) EndReplay();
        return;
    }
    if (!resume) {
        replayWaitSteps = 50;
        endLevelDialog->SetShown(false);
        ShowReplayDialog();
        return;
    }
    liveState.reset();
    if (!replayFileView) rules.replaying = false;
    if (endLevelDialog->mParent) endLevelDialog->mParent->DetachChild(endLevelDialog);
    RemoveFiredBalls();
    rules.AddBalls(1, 0, false);
    rules.BeginAim();
    ShotStats& stats = rules.shotStats[rules.currentPlayer];
    stats.mShots = stats.mShots > 0 ? stats.mShots - 1 : 0;
    if (rules.PowerCounter(LogicMgr::kPowerZenShot) > 0) {
        if (gun) {
            gun->extendedGuide = false;
            if (rules.PowerCounter(LogicMgr::kPowerGuide) > 0) gun->SetLongGuide(true);
        }
        if (characterMgr) characterMgr->SetPowerGlow(true);
    }
    floatingTextMgr->Reset();
    effectMgr->Clear();
    soundMgr->Reset();
}

void Board::EndReplay() {
    LogicMgr& rules = *logicMgr;
    if (liveState) {
        std::unique_ptr<std::vector<uint8_t>> live = std::move(liveState);
        RestoreState(live.get(), false);
        if (replayFileView) return;
        rules.replaying = false;
    } else if (rules.replaying) {
        rules.replaying = false;
        if (rules.state == LogicMgr::kStateIdle) rules.NextTurn(false);
    }
    if (replayFileView) return;
    if (replayDialog->mParent && !replayDialog->slidingOut) {
        replayDialog->SlideOut();
        interfaceMgr->replayCover = 0;
    }
    if (endLevelDialog->mParent) endLevelDialog->SetShown(true);
}

void Board::ShowReplayDialog() {
    logicMgr->replaying = true;
    replayDialog->StopFlashingDone();
    // A panel on its way out goes at once and comes up again.
    if (replayDialog->slidingOut) replayDialog->StopSlide();
    if (replayDialog->mParent) return;
    replayDialog->StopSlide();
    PlaceReplayDialog();
    if (!replayFileView) replayDialog->SlideIn();
    AttachChild(replayDialog);
}

void Board::PlaceReplayDialog() {
    const int w = M(72);
    const int h = replayDialog->HeightForWidth(w);
    int x = M(798) - w;
    int y = M(600) - h;
    const int from = M(10);
    if (closeUpFrameSteps > from && host->Accelerated3D()) {
        x -= M(16) * (closeUpFrameSteps - from) / (20 - from);
        y -= M(16) * (closeUpFrameSteps - from) / (20 - from);
    }
    if (replayDialog->IsSliding())
        replayDialog->Retarget(x, y, w, h);
    else
        replayDialog->SetBounds(x, y, w, h);
}

void Board::ClearReplayRing(bool keepLive) {
    replayRing.clear();
    if (!keepLive) liveState.reset();
}

bool Board::LoadReplayFile(const std::string& path, std::string* error) {
    std::string bytes;
    if (path.empty() || !GetProgressFiles().Read(path, bytes, ReplayFile::kMaxFileSize, error)) return false;
    ClearReplayRing(true);
    return ReplayFile::Read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), replayRing);
}

void Board::OpenReplayFileDialog(bool saveMode, int selection, bool askSaveAll) {
    SetPaused(true);
    // The panel's instructions at the replay's end ("Instant Replay Finished!") have been
    // followed: they go, rather than show around the file dialog.
    if (logicMgr->replaying) logicMgr->RemoveHintText();
    host->OpenReplayFileDialog(this, saveMode, selection, askSaveAll);
}

}  // namespace Tovi
