/*
 * Lets the running game's players and computer skill be chosen from two drop-down lists. The
 * constructor turns the board's player setup into a mode line and remembers it; the Yes button
 * turns the selected line back into a setup. Comparing the two lines decides whether the level
 * starts again or goes on. The lists are positioned in the same coordinates as the dialog itself,
 * so the dialog must attach, detach, raise and delete them along with itself.
 */
#include "glintmoor/screens/NameDialog.h"

#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/AppDialogHost.h"
#include "glintmoor/screens/Combobox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/DrawShadowedText.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// The computer's skill of the "Computer Single" lines.
constexpr int kNormalSkill = 0;
constexpr int kMasterSkill = 10;

// The caller owns the returned box; here the dialog's destructor deletes both of them.
Combobox* MakeReadOnlyCombo(const char* const* lines, int count) {
    auto* combo = TOVI_NEW Combobox(nullptr, nullptr, 0);
    combo->SetEditable(false);
    for (int i = 0; i < count; ++i) combo->mPopup->AddItem(lines[i], "");
    return combo;
}

}  // namespace

const char* const NameDialog::kModeNames[kModeLines] = {
    "Single Player",         "Two Player", "Versus Computer", "Computer Single", "Computer Signgle Master",
    "Computer Vs. Computer", "ScreenSaver"};
const char* const NameDialog::kSkillNames[3] = {"Normal", "Hard", "Master"};

NameDialog::NameDialog(GameOptionsTarget& board, AppDialogHost& host)
    : GlintDialog(kId, true, "Game Options", "", "", 2), mBoard(board), mHost(host) {
    mModeBox = MakeReadOnlyCombo(kModeNames, kModeLines);
    mSkillBox = MakeReadOnlyCombo(kSkillNames, 3);
    // Without a profile no skill is selected here, and OnButtonRelease skips a negative selection.
    if (PlayerInfo* player = host.CurrentPlayer()) mSkillBox->SelectIndex(player->mComputerSkill);
    mModeBox->SelectIndex(ModeLineOf(board.GetPlayerSetup()));
    mInitialMode = mModeBox->mSelected;
}

NameDialog::~NameDialog() {
    DeleteDialogControls({mModeBox, mSkillBox});
}

int NameDialog::ModeLineOf(const GameOptionsTarget::PlayerSetup& setup) {
    if (setup.mDuel) {
        if (!setup.mPlayer2Computer) return 1;
        return setup.mPlayer1Computer ? 5 : 2;
    }
    return setup.mPlayer1Computer ? 3 : 0;
}

void NameDialog::ApplyModeLine(int line, GameOptionsTarget::PlayerSetup& setup) {
    switch (line) {
        case 0:
            setup.mDuel = false;
            setup.mPlayer1Computer = false;
            break;
        case 1:
            setup.mDuel = true;
            setup.mPlayer1Computer = false;
            setup.mPlayer2Computer = false;
            break;
        case 2:
            setup.mDuel = true;
            setup.mPlayer1Computer = false;
            setup.mPlayer2Computer = true;
            break;
        case 3:
        case 4:
            setup.mDuel = false;
            setup.mPlayer1Computer = true;
            setup.mPlayer1Skill = line == 3 ? kNormalSkill : kMasterSkill;
            break;
        case 5:
            setup.mDuel = true;
            setup.mPlayer1Computer = true;
            setup.mPlayer2Computer = true;
            break;
        default:
            break;
    }
}

void NameDialog::SetBounds(int x, int y, int width, int height) {
    GlintDialog::SetBounds(x, y, width, height);
    const int comboWidth = M(150), comboHeight = M(24);
    mModeBox->SetBounds(ContentLeft() + M(120) + 10, ContentTop() + M(-15) + 20, comboWidth, comboHeight);
    mSkillBox->SetBounds(mModeBox->mX, mModeBox->mY + comboHeight + M(5), comboWidth, comboHeight);
}

int NameDialog::HeightForWidth(int width) {
    // The two rows end 58 below the content top (-15 + 20 + 24 + 5 + 24), within the 80 added
    // here.
    return GlintDialog::HeightForWidth(width) + M(80);
}

void NameDialog::Paint(Graphics* g) {
    GlintDialog::Paint(g);
    Font* font = SkinFont("FONT_SMALL");
    if (!font) return;
    g->SetFont(font);
    g->SetColor(Color::ColorRGBA(255, 255, 255, 255));
    const std::pair<Combobox*, const char*> labels[] = {{mModeBox, "Game Mode"},
                                                        {mSkillBox, "Computer Skill"}};
    for (const auto& [combo, label] : labels)
        DrawShadowedText(g, label, combo->mX - mX - 100, combo->mY - mY + combo->mHeight - 5, 0xFF000000u, 2);
}

void NameDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    AttachDialogControls(this, manager, {mModeBox, mSkillBox}, false);
}

void NameDialog::OnDetachedFromManager(WidgetManager* manager) {
    GlintDialog::OnDetachedFromManager(manager);
    DetachDialogControls(manager, {mModeBox, mSkillBox});
}

void NameDialog::OnZOrderChanged() {
    GlintDialog::OnZOrderChanged();
    RaiseDialogControls(this, {mModeBox, mSkillBox});
}

void NameDialog::OnButtonRelease(int id) {
    if (id != kYesButton && id != kNoButton) return;
    // The code below still reads mModeBox, mSkillBox and mBoard, so it depends on KillDialog
    // leaving this object alive until the handler returns.
    if (gToviApp) gToviApp->KillDialog(this);
    // Both answers resume the board; a No then leaves without touching the mode, players or skill.
    mBoard.Resume();
    if (id != kYesButton) return;
    mBoard.SetBoardGameMode(kLevelMode);
    const int line = mModeBox->mSelected;
    // The screen saver has no player setup, so this branch returns before the players and the
    // skill are stored.
    if (line == kScreenSaverLine) {
        mBoard.SetBoardGameMode(kScreenSaverMode);
        mHost.SetGameMode(kScreenSaverMode);
        mBoard.StartLevel();
        return;
    }
    GameOptionsTarget::PlayerSetup setup = mBoard.GetPlayerSetup();
    ApplyModeLine(line, setup);
    mBoard.SetPlayerSetup(setup);
    PlayerInfo* player = mHost.CurrentPlayer();
    if (player && mSkillBox->mSelected >= 0) player->SetDuelSkill(mSkillBox->mSelected);
    // A new skill alone doesn't restart the level. The master line does restart it, because
    // ModeLineOf doesn't return 4 and so mInitialMode differs from it.
    if (line != mInitialMode)
        mBoard.StartLevel();
    else if (mBoard.IsAiming())
        mBoard.RestartAimingTime();
}

}  // namespace Tovi
