#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "glintmoor/playfield/PlayerInfo.h"
#include "tovi/core/CaseFoldLess.h"

namespace Tovi {

class SyncStream;

// The user list: every profile by name (letter case ignored), with its file number and last-use
// stamp, kept in "userdata/users.dat". It owns the profiles; a profile keeps its address for as
// long as it is in the list, renames included. Nothing here writes the list file by itself.
class ProfileMgr {
public:
    static constexpr int32_t kVersion = 1;
    static constexpr size_t kMaxProfiles = 200;
    static constexpr const char* kFileName = "userdata/users.dat";

    using ProfileMap = std::map<std::string, std::unique_ptr<PlayerInfo>, CaseFoldLess>;

    ProfileMgr();
    ProfileMgr(const ProfileMgr&) = delete;
    ProfileMgr& operator=(const ProfileMgr&) = delete;
    virtual ~ProfileMgr();

    // No profiles; the next file number and stamp are 1.
    void Reset();
    // Reads the list; a missing file leaves it as it is, but an empty list then takes the players
    // of the profile and saved-game files there are. One that cannot be read or is damaged is
    // moved aside (".unreadable") and the players are listed again from their profile files; one
    // of a later version is moved aside (".newer") and left unread; the player is told, of a
    // missing list too when players were listed again. Of a list naming more than 200 players, the
    // 200 used most recently are kept (their files stay). True when the players were listed
    // again: that list is in memory only until it is saved.
    bool Load();
    // Player 1's name in a saved game's bytes; empty when they give none. A player listed again
    // takes back the name of their adventure, quick-play or challenge game this way (a duel's may
    // be a name of the duel's own); without a reader, or without a name, they are numbered.
    using SavedGameNameReader = std::function<std::string(const std::string& bytes)>;
    void SetSavedGameNameReader(SavedGameNameReader reader) { mNameReader = std::move(reader); }
    // Writes the list whole; false when that failed. A list file that Load could not move aside
    // is never written over.
    bool Save();
    // The list file's contents. A version above 1 is left unread with the list unchanged.
    void Sync(SyncStream& stream);

    // The first profile in name order, stamped; null when there is none. A profile is read from
    // its file when it is first selected; after that, and for a profile made in this run, what is
    // in memory is at least as new as the file (unsaved progress, a save that failed), so it is
    // not read again.
    PlayerInfo* SelectFirst();
    // The profile of that name, read and stamped as above; null when there is none.
    PlayerInfo* SelectByName(const std::string& name);
    // A new profile with the start values under name; null when the name is taken. Its file
    // number is the next one whose profile and saved-game files do not exist. The least recently
    // used profiles (and their files) go while more than 200 remain.
    PlayerInfo* CreateProfile(const std::string& name);
    // True when the profile now bears newName. The same profile object moves to the new name, so
    // a pointer to it stays valid; false (and nothing changes) when oldName is unknown or newName
    // is another profile's.
    bool RenameProfile(const std::string& oldName, const std::string& newName);
    // Erases the profile's files and removes it; false when no profile has that name.
    bool DeleteProfile(const std::string& name);
    // Removes the profile with the smallest stamp (the first in name order among equals), with its
    // files.
    void DeleteLeastRecent();
    void TrimToLimit();

    // Null when no profile has that name.
    PlayerInfo* Find(const std::string& name) const;
    const ProfileMap& Profiles() const { return mProfiles; }
    int32_t NextFileNumber() const { return mNextFileNumber; }
    uint32_t NextStamp() const { return mNextStamp; }

private:
    PlayerInfo* Select(PlayerInfo* profile);

    void Forget(const PlayerInfo* profile) { mInMemory.erase(profile); }
    // Drops all but the 200 most recently used profiles from the list (not their files).
    void KeepMostRecent();
    // Lists a player for each file number of a profile or saved-game file on disk
    // ("userdata/user<N>.dat", "stage<N>.sav", ...), named as their saved game names them, else
    // "Player N", the most recently written as the most recently used; true when any was found.
    bool ListFromProfileFiles();
    // The name the saved games of that file number give, when it is a player's name and free.
    std::string NameFromSavedGames(int32_t number) const;
    // What the player is told of the players listed again.
    std::string ListedAgainText() const;
    // Whether a profile file or saved game of that number exists.
    static bool FileNumberInUse(int32_t number);

    ProfileMap mProfiles;
    // The profiles read or made in this run.
    std::set<const PlayerInfo*> mInMemory;
    int32_t mNextFileNumber = 1;
    uint32_t mNextStamp = 1;
    // The suffix the list file still has to be moved aside under before it is written.
    std::string mFileToSetAside;
    SavedGameNameReader mNameReader;
    // Of the players last listed again: how many took their name back, how many are numbered.
    int mNamedAgain = 0, mNumberedAgain = 0;
};

}  // namespace Tovi
