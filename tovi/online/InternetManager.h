#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tovi/online/AdRecord.h"
#include "tovi/online/AdRefusals.h"
#include "tovi/online/HTTPTransfer.h"

namespace Tovi {

// The application's online service: the advertisement list "adlist.txt",
// the server's answer (update flag, update address, advertisement lines) and
// the downloads of the advertisements' files.
//
// Everything from the server is outside input. A file name must be a simple
// name (letters, digits, '_', '-', '.', not starting with '.'); an
// advertisement naming anything else is refused. Downloads are written whole
// into the player's "ads" folder, with a size limit for each file and for the
// folder; once an answer is read, the folder keeps only the files its
// advertisements name. A download may take only the room the folder has left:
// a file whose stated length does not fit is refused before its body, one
// whose body runs past the room is cut off, none is asked for once the room is
// spent, and a file refused is remembered (AdRefusals) and not asked for again
// while it still cannot fit. Every download that ends without its file kept (refused, cut short,
// answered with an error, dropped, or not written) spends what its connection took in of a budget
// per run (kMaxUnkeptBytes), and, while no file of the run has been kept, too many failures
// (kMaxFailuresWithNothingKept) end the run's downloads as a spent budget does: nothing more is
// asked for until the next run. A file that failed is remembered too, and asked for after the
// others at the next answer, until it is kept. Pages are never opened
// from downloaded files: a popup is opened at its web address, and only
// http(s) addresses are opened at all. Nothing is requested unless the
// application asks (RequestAnswer), which it does only with a server host set.
class InternetManager {
public:
    static constexpr const char* kAdListFile = "adlist.txt";
    static constexpr const char* kAdFolder = "ads/";
    static constexpr size_t kMaxAnswerBytes = 64 * 1024;
    static constexpr size_t kMaxAdFileBytes = 2u << 20;
    static constexpr size_t kMaxAds = 256;
    static constexpr size_t kMaxFilesPerAd = 16;
    // What the advertisement folder may hold in all: a download that would pass it is refused.
    static constexpr uint64_t kMaxAdFolderBytes = uint64_t(32) << 20;
    // What the downloads whose files were not kept may cost a run: once it is spent, nothing more
    // is asked for until the next run.
    static constexpr uint64_t kMaxUnkeptBytes = uint64_t(8) << 20;
    // The receive buffer of a download's connection. It bounds what the system takes in unread of
    // an answer that the download stops reading (an error answer's body past its allowance, a body
    // past its limit): the system's own buffer grows with a fast answer, to megabytes.
    static constexpr int kDownloadReceiveBuffer = 64 << 10;
    // What a download not kept spends beyond what its connection took in, when the connection was
    // closed with bytes still coming (or the system did not count them): what the system may have
    // taken in as it closed, at most twice its receive buffer.
    static constexpr uint64_t kUnreadBytesPerDownload = 2 * uint64_t(kDownloadReceiveBuffer);
    // How much of an error answer's body a download reads (and drops) to see it end, so that the
    // connection closes with nothing coming and costs only what it took in. Reading this much
    // costs no more than the bound a download stopped unread is charged.
    static constexpr size_t kMaxErrorBodyBytes = size_t(kUnreadBytesPerDownload);
    // Failures that end the run's downloads while none of its files has been kept: a server that
    // fails whatever is asked, each failure a connection even when it takes in nothing (refused,
    // dropped), which the byte budget alone would not stop. Once a file is kept the server
    // delivers, and failures no longer end the run. The files of one advertisement (at most
    // kMaxFilesPerAd) are asked for one after the other, so a server missing the files of the
    // first sixteen advertisements of its answer still delivers the others in the same run.
    static constexpr int kMaxFailuresWithNothingKept = 16 * int(kMaxFilesPerAd);

    InternetManager();
    virtual ~InternetManager();
    InternetManager(const InternetManager&) = delete;
    InternetManager& operator=(const InternetManager&) = delete;

    // Adds the advertisement of one line (see FormatAdLine), if it is one.
    virtual void ParseAdLine(const std::string& line, bool fromServer);
    // Reads "adlist.txt"; false when it is missing.
    virtual bool LoadAdList();
    // Writes "adlist.txt" (nothing while the list is empty).
    virtual bool SaveAdList();
    // Chooses the active "more" entries anew.
    void ApplyAdList();
    // One download step; call once per update.
    virtual void PumpDownloads();
    // Reads the server's answer once it has arrived.
    bool ParseServerAnswer();
    // Reads an answer's body: the update flag, the update address and the
    // advertisement lines, which replace the list (the one before is kept
    // for their flags); the downloads start.
    void ReadServerAnswer(const std::string& body);
    // The answer asked for has not come yet (false once it has come, failed
    // or was never asked for).
    bool AnswerPending() { return mMainTransfer.GetResult() == HTTPTransfer::kPending; }
    // The answer's update address (http or https only); empty before one.
    virtual std::string UpdateUrl();
    // A ready, new advertisement of the kind (fresh ones only with includeFresh).
    virtual bool HasPopupAd(int kind, bool includeFresh);
    // Opens one popup advertisement at its web address.
    virtual void ShowPopupAd();
    // Asks the server at url for its answer.
    void RequestAnswer(const std::string& url);

    static std::string FormatAdLine(const AdRecord& ad);
    static bool IsSafeFileName(const std::string& name);
    // Where an advertisement's file lives in the player's folder.
    static std::string AdFilePath(const std::string& name) { return kAdFolder + name; }

    void CheckAdFiles(AdRecord& ad);
    void CheckAllAdFiles();
    static const AdRecord* FindAdByFirstFile(const std::vector<AdRecord>& list, const AdRecord& ad);

    const std::vector<AdRecord>& Ads() const { return mAds; }
    const std::vector<std::string>& DownloadQueue() const { return mDownloadQueue; }
    bool AnswerParsed() const { return mAnswerParsed; }
    bool UpdateAvailable() const { return mUpdateAvailable; }

    int mMaxActiveMore = 4;

protected:
    HTTPTransfer mMainTransfer;
    std::array<HTTPTransfer, 4> mDownloadTransfers;
    bool mAnswerParsed = false;
    bool mUpdateAvailable = true;
    bool mDownloadsActive = false;
    std::string mUpdateUrl;
    std::vector<AdRecord> mAds, mPreviousAds;
    std::vector<std::string> mDownloadQueue;
    std::string mAnswerUrl;  // the web address the answer came from, base of the files
    // The advertisement folder as listed when the answer was read and written since: the size of
    // each file, and their sum.
    std::map<std::string, uint64_t> mAdFolder;
    uint64_t mAdFolderBytes = 0;
    // The most each download transfer may bring: what the folder had room for when it began.
    std::array<uint64_t, 4> mDownloadLimits{};
    AdRefusals mRefusals;
    bool mRefusalsRead = false;
    // What the downloads not kept in this run have spent, how many failed, and whether one was kept.
    uint64_t mUnkeptBytes = 0;
    int mFailures = 0;
    bool mAnyKept = false;

private:
    bool ReadFile(const std::string& name, std::string& bytes);
    bool WriteFile(const std::string& name, const std::string& bytes);
    bool FileExists(const std::string& name);
    std::vector<std::pair<std::string, uint64_t>> AdFolderFiles();
    bool EraseFile(const std::string& name);
    // Removes the files of the advertisement folder not in named, and notes what stays.
    void PruneAdFolder(const std::set<std::string>& named);
    // Writes a downloaded file unless the folder would pass its limit; true when it was written.
    bool StoreAdFile(const std::string& name, const std::string& bytes);
    // Download i ended without its file kept: what its connection took in is spent (at least the
    // body bytes it read, all a demo's playback knows), and the file is remembered as failed.
    void SpendUnkept(size_t i, uint64_t bodyBytes);
    // Why no more downloads start in this run; empty while they may.
    std::string DownloadsOver() const;
    // Every file the advertisements name.
    std::set<std::string> NamedFiles() const;
    // The most the folder can take of the file (in place of its copy there, if any), less what
    // the downloads under way or not yet stored may bring when withRunning is set.
    uint64_t RoomFor(const std::string& name, bool withRunning);
    // Starts transfer i on the next file of the queue that may come; files that cannot fit are
    // taken off the queue unasked. Nothing starts while a file would have less room than it would
    // have once the downloads under way are over.
    void StartNextDownload(size_t i);
    // The files refused in earlier runs, read once; written when they changed.
    void ReadRefusals();
    void KeepRefusals();
};

}  // namespace Tovi
