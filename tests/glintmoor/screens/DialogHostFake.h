/*
 * Stands in for the application behind the game's dialogs by turning their requests into short
 * entries in one comma-separated string, so a test can compare a whole sequence at once. Reads of
 * the player, profiles and mode come from public fields that a test fills in beforehand. A mode
 * change is both logged and stored, so later reads see it.
 */
#pragma once

#include <string>

#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/screens/AppDialogHost.h"

namespace ZuboTest {

// The application as the game's own dialogs see it: a profile list and a log of what they ask for.
class DialogHostFake : public Tovi::AppDialogHost {
public:
    Tovi::PlayerInfo* CurrentPlayer() override { return current; }
    Tovi::ProfileMgr& GetProfileMgr() override { return profiles; }
    int GameMode() override { return mode; }
    void SetGameMode(int newMode) override {
        mode = newMode;
        Note("mode " + std::to_string(newMode));
    }
    // Only the request is noted. The null result means the caller gets no closed dialog to work
    // with.
    Tovi::Dialog* CloseDialog(int id) override {
        Note("close " + std::to_string(id));
        return nullptr;
    }
    // The id and header reach the log and the other arguments are dropped, so id 5 with the header
    // "Quit" reads "popup 5 Quit".
    Tovi::GlintDialog* PopUpDialog(int id, bool, const std::string& header, const std::string&,
                                   const std::string&, int) override {
        Note("popup " + std::to_string(id) + " " + header);
        return nullptr;
    }
    void ShowNewUserDialog() override { Note("new-user"); }
    void ShowRenameUserDialog(const std::string& name) override { Note("rename " + name); }
    void ConfirmDeleteUser(const std::string& name) override { Note("delete " + name); }
    void UserDialogClosed(bool yes) override { Note(yes ? "roster yes" : "roster no"); }
    // The two flags become adjacent digits, apply first: applying without sliding reads "apply
    // 10".
    void ApplyOptions(bool apply, bool slide) override {
        Note(std::string("apply ") + (apply ? "1" : "0") + (slide ? "1" : "0"));
    }
    void ShowHelpScreen(bool startsGame, bool fromGame) override {
        Note("help " + std::to_string(int(startsGame)) + std::to_string(int(fromGame)));
    }
    void AskLeaveGame() override { Note("leave?"); }
    void ConfirmRestart(int y) override { Note("restart? " + std::to_string(y)); }
    void SetLoadingStartCountdown(int ticks) override { Note("countdown " + std::to_string(ticks)); }

    // The separator goes in only when the log already has text, so two notes read "new-user,
    // leave?" without a leading comma.
    void Note(const std::string& what) { log += (log.empty() ? "" : ", ") + what; }

    Tovi::ProfileMgr profiles;
    // The fake never deletes this pointer, and it stays null until a test sets it.
    Tovi::PlayerInfo* current = nullptr;
    int mode = 1;
    std::string log;
};

}  // namespace ZuboTest
