#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovi {

class SyncStream;

// What the player has been told about their files (a file set aside, a list made again) and has
// not yet seen, kept in "userdata/notices.dat" from the moment it is told until the player has
// answered it: a run that ends before the notice is shown (closed during the loading, killed)
// leaves it for the next start. The file goes through the progress files.
class UnseenNotices {
public:
    static constexpr int32_t kVersion = 1;
    static constexpr const char* kFileName = "userdata/notices.dat";
    // The most kept: a new notice beyond them takes the place of the oldest.
    static constexpr size_t kMaxNotices = 16;

    struct Notice {
        std::string header, text;
        bool operator==(const Notice&) const = default;
    };

    // The notices the runs before left unseen, the oldest first; the file is read at the first
    // call. One that cannot be read is set aside (".unreadable", ".newer") and that is told.
    const std::vector<Notice>& Load();
    // Keeps the notice until it is seen, written at once; one already kept is not kept twice.
    // False when it was already kept.
    bool Add(const Notice& notice);
    // The player has seen the notice: it is kept no more (the file goes with the last one).
    void Seen(const Notice& notice);
    const std::vector<Notice>& Notices() const { return mNotices; }

    // The file's contents: the version, then the notices. A file of a later version is left
    // unread.
    void Sync(SyncStream& stream);

private:
    void Save();

    std::vector<Notice> mNotices;
    bool mLoaded = false;
    // The suffix the file still has to be moved aside under before it is written.
    std::string mFileToSetAside;
};

}  // namespace Tovi
