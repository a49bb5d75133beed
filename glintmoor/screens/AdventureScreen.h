#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class GlintButton;
class Graphics;
class MemoryImage;
class PlayerInfo;
class ScreenHost;

// The screen before an adventure once the player has finished one: everyone's adventure high
// scores, the profile's ten best totals, its statistics of this adventure and of all time, and
// buttons to continue (or start), restart, or go back to the main menu.
class AdventureScreen : public Widget, public ButtonListener {
public:
    enum ButtonId { kContinue = 0, kRestart = 1, kMainMenu = 2 };
    static constexpr int kRows = 10;

    // One row of a score panel: its rank, and a name and score when filled.
    struct ScoreRow {
        int rank = 0;
        bool filled = false;
        std::string name;
        int score = 0;
    };
    // One line of a statistics panel; a maximum above 0 is shown after the value.
    struct StatLine {
        std::string label;
        int value = 0;
        int maximum = 0;
    };

    explicit AdventureScreen(ScreenHost& host);
    ~AdventureScreen() override;

    // Resumes a saved adventure game of the current place at once, or starts the adventure.
    void PlayOrContinue();

    std::vector<ScoreRow> HighScoreRows() const;
    std::vector<ScoreRow> BestTotalRows() const;
    std::vector<StatLine> StatLines(bool current) const;

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnButtonRelease(int id) override;

    GlintButton* mContinueButton = nullptr;
    GlintButton* mRestartButton = nullptr;
    GlintButton* mMainMenuButton = nullptr;
    std::unique_ptr<MemoryImage> mBackdrop;

private:
    void BuildBackdrop();
    void DrawPanel(Graphics* g, int x, int y, int width, int height, const std::string& title);
    void DrawScoreRows(Graphics* g, int x, int y, const std::vector<ScoreRow>& rows, bool emptyInWhite);
    void DrawStats(Graphics* g, int x, int y, bool current);

    ScreenHost& mHost;
    PlayerInfo* mPlayer;
};

}  // namespace Tovi
