#pragma once

#include "glintmoor/screens/GameOptionsTarget.h"
#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/EditListener.h"

namespace Tovi {

class AppDialogHost;
class Combobox;

// The developer's "Game Options" over a running game: who plays the level (one player, two,
// against the computer, the computer alone, the screen saver) and the computer's skill.
class NameDialog : public GlintDialog, public EditListener {
public:
    static constexpr int kId = 15;
    static constexpr int kModeLines = 7;
    static constexpr int kScreenSaverLine = 6;
    static const char* const kModeNames[kModeLines];
    static const char* const kSkillNames[3];

    NameDialog(GameOptionsTarget& board, AppDialogHost& host);
    ~NameDialog() override;

    // The mode line that shows the players (never the master line or the screen saver).
    static int ModeLineOf(const GameOptionsTarget::PlayerSetup& setup);
    // The players of a mode line from 0 to 5; what the line does not name stays.
    static void ApplyModeLine(int line, GameOptionsTarget::PlayerSetup& setup);

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void Paint(Graphics* g) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;
    void OnButtonRelease(int id) override;

    Combobox* mModeBox = nullptr;
    Combobox* mSkillBox = nullptr;
    int mInitialMode = 0;

private:
    GameOptionsTarget& mBoard;
    AppDialogHost& mHost;
};

}  // namespace Tovi
