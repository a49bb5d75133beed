/*
 * Keeps score lists by key, creates them on demand and moves them to and from one file. GetScores
 * and SubmitScore both fill an empty list with computer entries before using it, so a new key
 * already has scores to beat. Load and Save wrap the same Sync, whose direction comes from the
 * stream. An accepted insert goes on to Save, which writes all the lists.
 */
#include "glintmoor/playfield/HighScoreMgr.h"

#include "tovi/core/DataReader.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/DataWriter.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/SyncStream.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "tovi/platform/SaveFailures.h"

namespace Tovi {

namespace {

const char* const kNames[HighScoreMgr::kComputerNames] = {
    "Pip",     "Marlo",   "Quenby", "Tamsin", "Oswin",  "Brisa",   "Calder",  "Dovie",
    "Elska",   "Fenwick", "Gilda",  "Hollis", "Ione",   "Jory",    "Kestrel", "Lumen",
    "Mirabel", "Nettle",  "Orrin",  "Posy",   "Quill",  "Rook",    "Saffi",   "Thorne",
    "Ulla",    "Vesper",  "Wren",   "Yarrow", "Zinnia", "Bramble", "Cobble",  "Dapple",
};

}  // namespace

HighScoreMgr::HighScoreMgr() = default;

HighScoreMgr::~HighScoreMgr() = default;

const char* HighScoreMgr::ComputerName(int index) {
    // The cast brings negative indexes into the table too: -1 becomes 4294967295, which modulo 32
    // is 31, "Dapple".
    return kNames[unsigned(index) % unsigned(kComputerNames)];
}

void HighScoreMgr::Sync(SyncStream& stream) {
    int32_t version = kVersion;
    stream.SyncInt32(version);
    if (!stream.IsReading()) {
        stream.SyncCount(mLists.size());
        for (auto& [key, list] : mLists) {
            std::string name = key;
            stream.SyncString(name);
            stream.SyncCount(list.size());
            for (HighScoreEntry& entry : list) entry.Sync(stream);
        }
        return;
    }
    // A file below version 2 counts as read without error but gives no lists.
    if (version < 2) return;
    for (int32_t i = 0, keys = stream.SyncCount(0); i < keys; ++i) {
        std::string key;
        stream.SyncString(key);
        List& list = mLists[key];
        // Keys that differ only in case share one list, so a later one in the file replaces the
        // entries of an earlier one.
        list.clear();
        for (int32_t j = 0, entries = stream.SyncCount(0); j < entries; ++j) {
            HighScoreEntry entry;
            entry.Sync(stream);
            // Entries past the tenth are still read, then dropped, to leave the stream at the next
            // key.
            if (list.size() < kListSize) list.push_back(std::move(entry));
        }
    }
}

bool HighScoreMgr::Load() {
    mLists.clear();
    DataReader reader;
    std::string error;
    if (!reader.OpenFile(kFileName, kProgressFileLimit, &error)) {
        // Something there that cannot be a list of scores is kept from the next save.
        std::string notPending;
        // When no file exists, the result is false too, but nothing is set aside.
        if (GetProgressFiles().Exists(kFileName))
            SetFileAside(kFileName, kUnreadableSuffix, "The high scores", "", notPending, error);
        return false;
    }
    SyncStream stream(reader);
    try {
        Sync(stream);
    } catch (const DataReaderException&) {
        // What was read stays; the file is kept from the next save.
        std::string notPending;
        SetFileAside(kFileName, kUnreadableSuffix, "The high scores", "The scores read before the damage are kept.",
                     notPending);
        return false;
    }
    return true;
}

bool HighScoreMgr::Save() {
    MakeDirectories("userdata");
    DataWriter writer;
    std::string error = "cannot create the file";
    bool saved = writer.OpenFile(kFileName);
    if (saved) {
        SyncStream stream(writer);
        Sync(stream);
        stream.Detach();
        saved = writer.Close(&error);
    }
    if (!saved) {
        Platform::SaveFailures::Failed(kFileName, error);
        return false;
    }
    Platform::SaveFailures::Succeeded(kFileName);
    return true;
}

HighScoreMgr::List* HighScoreMgr::GetScores(const std::string& key, bool onlyWithPlayer) {
    if (key.empty()) return nullptr;
    List& list = mLists[key];
    if (list.empty()) FillDefaults(list, key);
    if (!onlyWithPlayer) return &list;
    for (const HighScoreEntry& entry : list) {
        if (entry.mIsPlayer) return &list;
    }
    return nullptr;
}

bool HighScoreMgr::SubmitScore(const std::string& key, const std::string& name, int32_t score, bool insert,
                               bool reloadFirst, int* position) {
    if (position) *position = -1;
    if (score <= 0) return false;
    List& list = mLists[key];
    if (list.empty()) FillDefaults(list, key);
    // With untouched defaults of 150000, 140000, 135000 and so on down to 100000, a score of
    // 140000 passes its equal and lands at index 2, while 100000 reaches the end of a full list
    // and is refused.
    size_t at = 0;
    while (at < list.size() && list[at].mScore >= score) ++at;
    if (at == list.size() && list.size() >= kListSize) return false;
    if (!insert) return true;
    if (reloadFirst) {
        // Load clears mLists, so list and at no longer hold; the second call looks the key up
        // afresh, and its false reloadFirst keeps it from reloading again.
        Load();
        return SubmitScore(key, name, score, true, false, position);
    }
    list.insert(list.begin() + std::ptrdiff_t(at), HighScoreEntry(name, score, true));
    if (list.size() > kListSize) list.resize(kListSize);
    if (position) *position = int(at);
    // A failed write does not undo the entry: Save records the failure and the result stays true.
    Save();
    return true;
}

void HighScoreMgr::FillDefaults(List& list, const std::string& key) {
    list.clear();
    bool adventure = key == kAdventureKey;
    int32_t score = adventure ? 20000000 : 150000;
    int32_t step = adventure ? 1000000 : 5000;
    // The names are drawn from a seed of the key alone (its letters in either case), so a list
    // filled again (after a reload, or in another run) shows the same names.
    uint32_t seed = 2166136261u;
    for (char c : key) seed = (seed ^ CaseFoldLess::Fold(c)) * 16777619u;
    for (size_t i = 0; i < kListSize; ++i) {
        // The name is drawn from bit 16 upwards, since the low bits of such a generator repeat in
        // short cycles. One list can hold the same name twice.
        seed = seed * 1103515245u + 12345u;
        list.emplace_back(ComputerName(int((seed >> 16) % unsigned(kComputerNames))), score);
        // The second entry stands two steps below the first.
        score -= i == 0 ? 2 * step : step;
    }
}

}  // namespace Tovi
