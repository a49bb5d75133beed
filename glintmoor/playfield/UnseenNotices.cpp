/*
 * Keeps a short list of notices in memory and writes the whole of it back to its file after each
 * change. Load reads the file once; Add calls it first, so a new notice joins the old ones rather
 * than replacing them, while Seen works on the list already in memory. Sync is the one description
 * of the file's layout for both directions, and Save does the writing once ClearToWrite allows it.
 */
#include "glintmoor/playfield/UnseenNotices.h"

#include <algorithm>
#include <utility>

#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/playfield/SyncBytes.h"
#include "tovi/core/SyncStream.h"

namespace Tovi {

void UnseenNotices::Sync(SyncStream& stream) {
    int32_t version = kVersion;
    stream.SyncInt32(version);
    int32_t count = int32_t(mNotices.size());
    if (!stream.IsReading()) {
        stream.SyncUInt16(count);
        for (Notice& notice : mNotices) {
            stream.SyncString(notice.header);
            stream.SyncString(notice.text);
        }
        return;
    }
    if (version != kVersion) return;
    // Read into a list of its own, so mNotices is replaced only after the loop has gone through
    // the whole count.
    std::vector<Notice> read;
    stream.SyncUInt16(count);
    for (int32_t i = 0; i < count; ++i) {
        Notice notice;
        stream.SyncString(notice.header);
        stream.SyncString(notice.text);
        read.push_back(std::move(notice));
    }
    // The newest are kept.
    if (read.size() > kMaxNotices) read.erase(read.begin(), read.end() - kMaxNotices);
    mNotices = std::move(read);
}

const std::vector<UnseenNotices::Notice>& UnseenNotices::Load() {
    if (mLoaded) return mNotices;
    // Before the file is set aside: what that tells is kept here.
    mLoaded = true;
    const char* const what = "The notices not yet shown";
    std::string bytes, error;
    if (!GetProgressFiles().Read(kFileName, bytes, kProgressFileLimit, &error)) {
        // None: nothing was left unseen.
        if (!error.empty()) SetFileAside(kFileName, kUnreadableSuffix, what, "", mFileToSetAside, error);
        return mNotices;
    }
    const int32_t version = LeadingVersion(bytes);
    // Fewer than 4 bytes hold no whole version, so such a file is never taken for a newer one.
    const bool newer = bytes.size() >= 4 && IsNewerVersion(version, kVersion);
    if (newer || version != kVersion || !SyncFromBytes(*this, bytes)) {
        mNotices.clear();
        SetFileAside(kFileName, newer ? kNewerSuffix : kUnreadableSuffix, what, "", mFileToSetAside);
    }
    return mNotices;
}

bool UnseenNotices::Add(const Notice& notice) {
    Load();
    if (std::find(mNotices.begin(), mNotices.end(), notice) != mNotices.end()) return false;
    mNotices.push_back(notice);
    if (mNotices.size() > kMaxNotices) mNotices.erase(mNotices.begin());
    Save();
    return true;
}

void UnseenNotices::Seen(const Notice& notice) {
    auto it = std::find(mNotices.begin(), mNotices.end(), notice);
    if (it == mNotices.end()) return;
    mNotices.erase(it);
    Save();
}

void UnseenNotices::Save() {
    // When this answers false the change stays in memory alone and the file is not written.
    if (!ClearToWrite(kFileName, mFileToSetAside)) return;
    ProgressFiles& files = GetProgressFiles();
    if (mNotices.empty())
        files.Erase(kFileName);
    else
        files.Write(kFileName, SyncToBytes(*this));
}

}  // namespace Tovi
