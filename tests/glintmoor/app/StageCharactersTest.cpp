// Each stage of the adventure is played with its own character and that character's power: the
// game, on its built content, taken from stage to stage as the board takes it when a stage's last
// level is won, and the next stage's first level started.
#include <gtest/gtest.h>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/screens/CharacterDialog.h"

using namespace Tovi;
using ZuboTest::FlowApp;

namespace {

class StageCharacters : public ZuboTest::BuiltGameFixture {};

// The characters' powers in the order of the character choice: the character of stage k has power k.
constexpr int kPowers[] = {
    LogicMgr::kPowerGuide,       LogicMgr::kPowerMultiball, LogicMgr::kPowerPyramid,
    LogicMgr::kPowerSpaceBlast,  LogicMgr::kPowerFlippers,  LogicMgr::kPowerSpookyBall,
    LogicMgr::kPowerFlowerPower, LogicMgr::kPowerLuckySpin, LogicMgr::kPowerFireball,
    LogicMgr::kPowerZenShot,
};

// Stage k plays character k; the last stage, past the ten characters, lets the player choose and
// offers the random one, which plays one of the ten. A stage reached stays the player's character in
// the other modes.
TEST_F(StageCharacters, EachStagePlaysItsOwnCharacterWithItsPower) {
    FlowApp app;
    app.Start();
    PlayerInfo& wren = *app.mCurrentPlayer;
    app.mGameMode = 1;
    const int stages = app.mStageMgr.GetStageCount();
    ASSERT_EQ(stages, 11);
    app.SetCurrentLevel(0, 0);
    for (int stage = 0; stage < stages; ++stage) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        if (stage > 0) {
            // The last level of the stage before, won.
            app.SetCurrentLevel(stage - 1, app.mStageMgr.GetStage(stage - 1)->GetLevelCount() - 1);
            app.StepAdventureLevel(1);
        }
        ASSERT_EQ(app.mCurrentStage, stage);
        ASSERT_EQ(app.mCurrentLevel, 0);
        const int character = stage < 10 ? stage : CharacterDialog::kRandom;
        EXPECT_EQ(wren.mCharacter, character);
        app.ShowBoard(true);
        LogicMgr& rules = *app.mBoard->logicMgr;
        if (character == CharacterDialog::kRandom) {
            // The choice opens on the random character.
            ASSERT_TRUE(
                app.RunUntil([&] { return app.GetDialog(GlintmoorApp::kCharacterDialogId) != nullptr; }));
            auto* choice = dynamic_cast<CharacterDialog*>(app.GetDialog(GlintmoorApp::kCharacterDialogId));
            ASSERT_NE(choice, nullptr);
            EXPECT_EQ(choice->Selected(0), CharacterDialog::kRandom);
        }
        // The stage's dialogs answered as they come, up to the first aim.
        ASSERT_TRUE(ZuboTest::RunUntil(app, [&] { return rules.state == LogicMgr::kStateAiming; }));
        const int played = rules.character[0];
        if (character == CharacterDialog::kRandom) {
            EXPECT_GE(played, 0);
            EXPECT_LT(played, 10);
        } else {
            EXPECT_EQ(played, character);
        }
        if (played >= 0 && played < 10) {
            EXPECT_EQ(rules.powerKind[0], kPowers[played]);
        }
    }
}

}  // namespace
