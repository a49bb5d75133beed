#pragma once

#include <memory>
#include <string>

namespace Tovi {

class CharacterMgr;
class Dialog;
class Image;
class MemoryImage;
class PlayerInfo;

// What the character dialog needs from the application and the board it was opened for: the
// current profile, the characters, the game being set up (a duel, a challenge's opponent, the
// rules' random picks), and the hand-overs when the choice is made.
class CharacterDialogHost {
public:
    virtual ~CharacterDialogHost() = default;

    // The current profile; none while no player is named.
    virtual PlayerInfo* CurrentPlayer() = 0;
    virtual CharacterMgr* Characters() = 0;
    // The rules play a duel.
    virtual bool IsDuel() = 0;
    // In a challenge duel, the challenge's opponent (skill 0-2 and character); false otherwise.
    virtual bool ChallengeOpponent(int& skill, int& character) = 0;
    // The rules still wait for the players' characters.
    virtual bool AwaitingCharacters() = 0;
    // The character the rules picked for a player who chose "Random".
    virtual int PickedCharacter(int player) = 0;
    // The board sets its players up from the profile's choice.
    virtual void SetupPlayers(bool selectionChanged) = 0;
    // The choice is made: the board stops waiting and takes the keyboard.
    virtual void CharacterChoiceDone() = 0;
    // Plays a voice of the given sound resource id once.
    virtual void PlayVoice(int soundResourceId) = 0;
    // Shows the name dialog over the character dialog (the application owns it from now on).
    virtual void ShowNameDialog(Dialog* dialog) = 0;
    // Slides the dialog of that id out; null when there is none.
    virtual Dialog* CloseDialog(int id) = 0;
    // The picture darkened (and greyed, with desaturate) as the entries not chosen are shown
    // (MakeDimmedCopy); the host may keep it for the next dialog. Null for no picture.
    virtual std::shared_ptr<MemoryImage> DimmedCopy(Image* picture, bool desaturate) = 0;
};

}  // namespace Tovi
