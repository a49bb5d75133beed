#pragma once

#include <string>

namespace Tovi {

class Dialog;
class GlintDialog;
class PlayerInfo;

// What the replay file dialog needs from the game's application: the profile that keeps the last
// replay name and the sort order, its prompts, and the screens a chosen replay or Cancel lead to.
// The framework's side (the dialog table, files, sounds) it reaches through the framework's
// application.
class ReplayFileDialogHost {
public:
    virtual ~ReplayFileDialogHost() = default;

    // The current profile; none while no player is named.
    virtual PlayerInfo* CurrentPlayer() = 0;
    // A message dialog of the game's look under id, sliding in; null when none was made.
    virtual GlintDialog* PopUpDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                     const std::string& footer, int buttonMode) = 0;
    // Slides the dialog of that id out; null when there is none.
    virtual Dialog* CloseDialog(int id) = 0;
    virtual void ShowMainMenu() = 0;
    // The replay browser's board, hidden behind the main menu, comes forward: the main menu slides
    // out, the other screens close and the board slides in, shown.
    virtual void ShowReplayBoard() = 0;
};

}  // namespace Tovi
