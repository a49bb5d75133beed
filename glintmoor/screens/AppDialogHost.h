#pragma once

#include <string>

namespace Tovi {

class Dialog;
class GlintDialog;
class PlayerInfo;
class ProfileMgr;

// What the application's own dialogs (the player roster, the name dialogs and the options) need
// from the game's application: the profiles, the other dialogs they lead to and the results they
// hand back. The framework's side (the dialog table, volumes, screen modes) they reach through the
// framework's application.
class AppDialogHost {
public:
    virtual ~AppDialogHost() = default;

    // The current profile; none while no player is named.
    virtual PlayerInfo* CurrentPlayer() = 0;
    // Every profile, by name.
    virtual ProfileMgr& GetProfileMgr() = 0;
    virtual int GameMode() = 0;
    virtual void SetGameMode(int mode) = 0;

    // Slides the dialog of that id out; null when there is none.
    virtual Dialog* CloseDialog(int id) = 0;
    // A message dialog of the game's look under id, sliding in.
    virtual GlintDialog* PopUpDialog(int id, bool modal, const std::string& header, const std::string& lines,
                                     const std::string& footer, int buttonMode) = 0;

    // The roster's hand-overs.
    virtual void ShowNewUserDialog() = 0;
    virtual void ShowRenameUserDialog(const std::string& name) = 0;
    virtual void ConfirmDeleteUser(const std::string& name) = 0;
    // The roster accepted (yes) or turned down; the roster closes either way.
    virtual void UserDialogClosed(bool yes) = 0;

    // The options dialog's hand-overs.
    virtual void ApplyOptions(bool apply, bool slide) = 0;
    virtual void ShowHelpScreen(bool startsGame, bool fromGame) = 0;
    virtual void AskLeaveGame() = 0;
    virtual void ConfirmRestart(int y) = 0;

    // A new profile's certificate has been stamped: the loading screen, while it is still shown,
    // starts the game after that many ticks.
    virtual void SetLoadingStartCountdown(int ticks) = 0;
};

}  // namespace Tovi
