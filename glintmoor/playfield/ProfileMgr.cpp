#include "glintmoor/playfield/ProfileMgr.h"

#include <algorithm>
#include <climits>
#include <map>
#include <utility>
#include <cstdint>
#include <string>
#include <vector>

#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/SavedGameHeader.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"

namespace Tovi {

ProfileMgr::ProfileMgr() {
    Reset();
}

ProfileMgr::~ProfileMgr() = default;

void ProfileMgr::Reset() {
    mInMemory.clear();
    mProfiles.clear();
    mNextFileNumber = 1;
    mNextStamp = 1;
}

void ProfileMgr::Sync(SyncStream& stream) {
    int32_t version = kVersion;
    stream.SyncInt32(version);
    stream.SetVersion(version);
    if (!stream.IsReading()) {
        int32_t count = int32_t(mProfiles.size());
        stream.SyncUInt16(count);
        for (auto& [name, profile] : mProfiles) profile->SyncListEntry(stream);
        return;
    }
    if (version > kVersion) return;
    mInMemory.clear();
    mProfiles.clear();
    int32_t count = 0;
    stream.SyncUInt16(count);
    uint32_t highestNumber = 0;
    uint32_t highestStamp = 0;
    for (int32_t i = 0; i < count; ++i) {
        auto profile = std::make_unique<PlayerInfo>();
        profile->SyncListEntry(stream);
        highestNumber = std::max(highestNumber, uint32_t(profile->mFileNumber));
        highestStamp = std::max(highestStamp, profile->mLastUseStamp);
        // A name that comes again replaces the earlier profile.
        std::string name = profile->mName;
        auto earlier = mProfiles.find(name);
        if (earlier != mProfiles.end()) mProfiles.erase(earlier);
        mProfiles.emplace(std::move(name), std::move(profile));
    }
    mNextFileNumber = int32_t(highestNumber + 1);
    mNextStamp = highestStamp + 1;
}

bool ProfileMgr::Load() {
    std::string bytes, error;
    const char* const what = "The list of players";
    const char* const outcome = "The players' own files stay where they are; players are added anew.";
    if (!GetProgressFiles().Read(kFileName, bytes, kProgressFileLimit, &error)) {
        // Not there: an empty list takes the players of the files there are (none on a first
        // start), so a list lost or never written (a full disk, a kill before it was) leaves no
        // player out, and the player hears of it. There but not a list's file: kept aside, and the
        // players listed again from their files.
        if (error.empty()) {
            if (!mProfiles.empty() || !ListFromProfileFiles()) return false;
            GetProgressFiles().Tell("File Missing", std::string(what) + " was not found. " + ListedAgainText());
            return true;
        }
        Reset();
        const bool listed = ListFromProfileFiles();
        SetFileAside(kFileName, kUnreadableSuffix, what, listed ? ListedAgainText() : outcome, mFileToSetAside,
                     error);
        return listed;
    }
    // The version first: a later version's list is kept as it is, unread; only a number a later
    // version could write makes it one.
    const int32_t version = LeadingVersion(bytes);
    if (bytes.size() >= 4 && IsNewerVersion(version, kVersion)) {
        SetFileAside(kFileName, kNewerSuffix, what, outcome, mFileToSetAside);
        return false;
    }
    if ((bytes.size() >= 4 && version > kVersion) || !SyncFromBytes(*this, bytes)) {
        Reset();
        const bool listed = ListFromProfileFiles();
        SetFileAside(kFileName, kUnreadableSuffix, what, listed ? ListedAgainText() : outcome, mFileToSetAside);
        return listed;
    }
    KeepMostRecent();
    return false;
}

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file number of "<prefix><N><suffix>", N written as a player's file names it (1 and up, no
// leading zeros); 0 when the name is not of that shape.
int32_t FileNumberIn(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || name.size() > prefix.size() + suffix.size() + 10 ||
        name.rfind(prefix, 0) != 0 || !EndsWith(name, suffix))
        return 0;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos) return 0;
    const long long number = std::stoll(digits);
    if (number < 1 || number > INT32_MAX || std::to_string(number) != digits) return 0;
    return int32_t(number);
}

}  // namespace

bool ProfileMgr::ListFromProfileFiles() {
    struct Found {
        int32_t number;
        int64_t written;
    };
    // A player's own files: the profile and the saved games, each with the file number.
    static constexpr std::pair<const char*, const char*> kShapes[] = {
        {"user", ".dat"}, {"stage", ".sav"}, {"arcade", ".sav"}, {"duel", ".sav"}, {"trophy", ".sav"}};
    std::map<int32_t, int64_t> newest;
    for (const Platform::Files::Entry& entry : Platform::Files::PlayerFiles("userdata")) {
        std::string name = entry.name;
        if (EndsWith(name, kResumedSuffix)) name.resize(name.size() - std::string(kResumedSuffix).size());
        for (const auto& [prefix, suffix] : kShapes) {
            const int32_t number = FileNumberIn(name, prefix, suffix);
            if (number == 0) continue;
            int64_t written = 0;
            Platform::Files::ModificationTime("userdata/" + entry.name, written);
            auto [it, added] = newest.emplace(number, written);
            if (!added) it->second = std::max(it->second, written);
        }
    }
    std::vector<Found> found;
    for (const auto& [number, written] : newest) found.push_back({number, written});
    // The least recently written first: the stamps follow.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.written != b.written ? a.written < b.written : a.number < b.number;
    });
    mNamedAgain = mNumberedAgain = 0;
    // The names the saved games give, each to one player.
    std::map<int32_t, std::string> names;
    for (const Found& f : found) {
        std::string name = NameFromSavedGames(f.number);
        const bool taken = std::any_of(names.begin(), names.end(), [&](const auto& given) {
            return !CaseFoldLess()(given.second, name) && !CaseFoldLess()(name, given.second);
        });
        if (!name.empty() && !taken) names.emplace(f.number, std::move(name));
    }
    for (const Found& f : found) {
        auto profile = std::make_unique<PlayerInfo>();
        auto given = names.find(f.number);
        if (given != names.end()) {
            profile->mName = given->second;
            ++mNamedAgain;
        } else {
            profile->mName = FormatString("Player %d", f.number);
            ++mNumberedAgain;
        }
        // A player name holds at most 12 bytes; a name another player has taken gives way to the
        // bare number.
        if (profile->mName.size() > 12 || mProfiles.count(profile->mName)) profile->mName = std::to_string(f.number);
        profile->mFileNumber = f.number;
        profile->mLastUseStamp = mNextStamp++;
        // The highest number has no next; new players then take the first number free.
        if (f.number < INT32_MAX) mNextFileNumber = std::max(mNextFileNumber, f.number + 1);
        mProfiles.emplace(profile->mName, std::move(profile));
    }
    if (found.empty()) return false;
    Platform::Log::Write(std::string(kFileName) + " could not be used; " +
                         (found.size() == 1 ? std::string("1 player is")
                                            : std::to_string(found.size()) + " players are") +
                         " listed again from their files\n");
    KeepMostRecent();
    return true;
}

std::string ProfileMgr::NameFromSavedGames(int32_t number) const {
    if (!mNameReader) return std::string();
    PlayerInfo probe;
    probe.mFileNumber = number;
    ProgressFiles& files = GetProgressFiles();
    for (int mode : {kAdventureMode, kQuickPlayMode, kChallengeMode}) {
        const std::string path = probe.GetSaveGamePath(mode);
        for (const std::string& file : {path, path + kResumedSuffix}) {
            std::string bytes;
            if (!files.Read(file, bytes, SavedGameHeader::kMaxFileSize, nullptr)) continue;
            std::string name = mNameReader(bytes);
            if (IsPlayerName(name) && !mProfiles.count(name)) return name;
        }
    }
    return std::string();
}

std::string ProfileMgr::ListedAgainText() const {
    const char* const listed = "The players are listed again from their own files";
    if (mNumberedAgain == 0) return std::string(listed) + ", each by the name their saved game holds.";
    if (mNamedAgain == 0)
        return std::string(listed) + ", each as \"Player\" and a number, and can be renamed in the list of players.";
    return std::string(listed) +
           ", each by the name their saved game holds or else as \"Player\" and a number, and can be renamed in "
           "the list of players.";
}

void ProfileMgr::KeepMostRecent() {
    if (mProfiles.size() <= kMaxProfiles) return;
    const size_t listed = mProfiles.size();
    std::vector<ProfileMap::iterator> order;
    for (auto it = mProfiles.begin(); it != mProfiles.end(); ++it) order.push_back(it);
    // The most recently used first; among equal stamps, name order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a->second->mLastUseStamp > b->second->mLastUseStamp;
    });
    for (size_t i = kMaxProfiles; i < order.size(); ++i) mProfiles.erase(order[i]);
    Platform::Log::Write(std::string(kFileName) + " names " + std::to_string(listed) + " players; the " +
                         std::to_string(kMaxProfiles) +
                         " used most recently are kept, and the files of the others stay in userdata\n");
}

bool ProfileMgr::Save() {
    if (!ClearToWrite(kFileName, mFileToSetAside)) return false;
    return GetProgressFiles().Write(kFileName, SyncToBytes(*this));
}

bool ProfileMgr::FileNumberInUse(int32_t number) {
    PlayerInfo probe;
    probe.mFileNumber = number;
    ProgressFiles& files = GetProgressFiles();
    if (files.Exists(probe.GetFilePath())) return true;
    for (int mode = kAdventureMode; mode <= kChallengeMode; ++mode)
        if (files.Exists(probe.GetSaveGamePath(mode)) ||
            files.Exists(probe.GetSaveGamePath(mode) + kResumedSuffix))
            return true;
    return false;
}

PlayerInfo* ProfileMgr::Select(PlayerInfo* profile) {
    if (!profile) return nullptr;
    if (mInMemory.insert(profile).second) profile->Load();
    profile->mLastUseStamp = mNextStamp++;
    return profile;
}

PlayerInfo* ProfileMgr::SelectFirst() {
    return mProfiles.empty() ? nullptr : Select(mProfiles.begin()->second.get());
}

PlayerInfo* ProfileMgr::SelectByName(const std::string& name) {
    return Select(Find(name));
}

PlayerInfo* ProfileMgr::Find(const std::string& name) const {
    auto it = mProfiles.find(name);
    return it == mProfiles.end() ? nullptr : it->second.get();
}

PlayerInfo* ProfileMgr::CreateProfile(const std::string& name) {
    if (mProfiles.count(name)) return nullptr;
    auto owned = std::make_unique<PlayerInfo>();
    PlayerInfo* profile = owned.get();
    profile->mName = name;
    // A file left by a profile the list no longer names (a list that was damaged or trimmed) is
    // never taken over.
    while (mNextFileNumber > 0 && FileNumberInUse(mNextFileNumber)) ++mNextFileNumber;
    profile->mFileNumber = mNextFileNumber++;
    profile->mLastUseStamp = mNextStamp++;
    mProfiles.emplace(name, std::move(owned));
    mInMemory.insert(profile);
    TrimToLimit();
    return profile;
}

bool ProfileMgr::RenameProfile(const std::string& oldName, const std::string& newName) {
    auto it = mProfiles.find(oldName);
    if (it == mProfiles.end()) return false;
    bool sameName = !CaseFoldLess()(oldName, newName) && !CaseFoldLess()(newName, oldName);
    if (!sameName && mProfiles.count(newName)) return false;
    // The same object moves to its new key, so nothing that points at it dangles and nothing
    // unsaved is lost; its files are named by its file number and stay.
    auto node = mProfiles.extract(it);
    node.key() = newName;
    it = mProfiles.insert(std::move(node)).position;
    it->second->mName = newName;
    return true;
}

bool ProfileMgr::DeleteProfile(const std::string& name) {
    auto it = mProfiles.find(name);
    if (it == mProfiles.end()) return false;
    it->second->DeleteFiles();
    Forget(it->second.get());
    mProfiles.erase(it);
    return true;
}

void ProfileMgr::DeleteLeastRecent() {
    if (mProfiles.empty()) return;
    auto oldest = mProfiles.begin();
    for (auto it = mProfiles.begin(); it != mProfiles.end(); ++it) {
        if (it->second->mLastUseStamp < oldest->second->mLastUseStamp) oldest = it;
    }
    oldest->second->DeleteFiles();
    Forget(oldest->second.get());
    mProfiles.erase(oldest);
}

void ProfileMgr::TrimToLimit() {
    while (mProfiles.size() > kMaxProfiles) DeleteLeastRecent();
}

}  // namespace Tovi
