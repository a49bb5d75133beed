#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "tovi/core/CriticalSectionLock.h"

namespace Tovi {

// Source file and line of a tracked allocation (see TOVI_NEW).
struct TrackTag {
    const char* file;
    int line;
};

// Records the framework's blocks with the source file and line that
// allocated them, and at exit lists those still held in "mem_leaks.txt" (in
// the developers' state folder, Paths::StateDir, never the player's) and in
// the log. The report is a developer's: a report that cannot be written is
// said in the log and changes nothing else, the exit code included.
//
// The process-wide tracker records only in programs that link the
// replacement of the global allocation functions, since only that
// replacement removes the records again when blocks are released.
class AllocationTracker {
public:
    static constexpr size_t kMaxFileLength = 260;

    AllocationTracker();
    // Writes the report when anything was ever recorded.
    ~AllocationTracker();
    AllocationTracker(const AllocationTracker&) = delete;
    AllocationTracker& operator=(const AllocationTracker&) = delete;

    // Creates or replaces the record of a block.
    void Add(void* block, size_t size, const char* file, int line);
    // Erases the block's record when there is one.
    void Remove(void* block);
    // Writes the report of the recorded blocks to "mem_leaks.txt" and the log.
    // False when the file could not be written, which the log then says.
    bool Report();
    // No report at exit: a copy that gives way to a running one ends with
    // every block still held, and its report would take the place of the
    // running copy's in the state folder they share.
    void SkipReport() { mSkipReport.store(true); }
    // The report text, with the local time text (which ends in a line feed).
    std::string ReportText(const std::string& timeText);

    // True once anything was recorded.
    bool Tracked() const { return mTracked.load(); }
    size_t Count();

    // Replaces the source of the time text in the report (tests).
    void SetTimeText(std::string (*timeText)()) { mTimeText = timeText; }

    // The process-wide tracker, made at the first tracked allocation. It
    // reports when it is destroyed at exit, before the static objects made
    // earlier (the path resolver's among them) are gone.
    static AllocationTracker& Instance();
    // The process-wide tracker while it exists, else null. Never makes it.
    static AllocationTracker* Current();
    // True in programs linked with the replaced global allocation functions.
    static bool HooksInstalled();

private:
    struct Record {
        size_t size;
        int line;
        char file[kMaxFileLength + 1];
    };

    // Allocates the table's nodes with malloc, so that the table never
    // re-enters the tracker through the global allocation functions.
    template <class T>
    struct MallocAllocator {
        using value_type = T;
        MallocAllocator() = default;
        template <class U>
        MallocAllocator(const MallocAllocator<U>&) {}
        T* allocate(size_t n) {
            if (void* p = std::malloc(n * sizeof(T))) return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        void deallocate(T* p, size_t) { std::free(p); }
        template <class U>
        bool operator==(const MallocAllocator<U>&) const {
            return true;
        }
    };
    using Table = std::map<void*, Record, std::less<void*>, MallocAllocator<std::pair<void* const, Record>>>;

    struct ProcessWide {};
    explicit AllocationTracker(ProcessWide);

    // How many recorded blocks have each hash: a release whose count is 0
    // has no record to erase and takes no lock. The count goes down again
    // when a record is erased, so that the many blocks a running program
    // keeps recorded (pictures, widgets) leave most counts at 0 for the
    // unrecorded blocks released every frame. A full count stays full.
    static constexpr int kFilterBits = 16;
    static size_t FilterBucket(const void* block) {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(block) >> 4) * 0x9E3779B97F4A7C15ull >>
                                   (64 - kFilterBits));
    }

    CriticalSectionLock mLock;
    std::atomic<uint8_t> mRecordedCount[size_t(1) << kFilterBits] = {};
    Table mTable;
    std::atomic<bool> mAlive{false};
    std::atomic<bool> mTracked{false};
    std::atomic<bool> mSkipReport{false};
    std::string (*mTimeText)();
    bool mProcessWide = false;
};

// Allocates size bytes and records the block. Release it with delete, or
// with TrackedFree.
void* TrackedAlloc(size_t size, const char* file, int line);
// Releases a block of TrackedAlloc (used when a constructor throws).
void TrackedFree(void* block, const char* file, int line);

}  // namespace Tovi

// The allocation forms behind TOVI_NEW.
void* operator new(size_t size, Tovi::TrackTag tag);
void* operator new[](size_t size, Tovi::TrackTag tag);
void* operator new(size_t size, std::align_val_t alignment, Tovi::TrackTag tag);
void* operator new[](size_t size, std::align_val_t alignment, Tovi::TrackTag tag);
void operator delete(void* block, Tovi::TrackTag tag) noexcept;
void operator delete[](void* block, Tovi::TrackTag tag) noexcept;
void operator delete(void* block, std::align_val_t alignment, Tovi::TrackTag tag) noexcept;
void operator delete[](void* block, std::align_val_t alignment, Tovi::TrackTag tag) noexcept;

// The framework allocates its objects with TOVI_NEW Type(args); with tracking
// on, the block is recorded with the bare name of this file and the line.
#ifdef __FILE_NAME__
#define TOVI_SOURCE_FILE __FILE_NAME__
#else
#define TOVI_SOURCE_FILE __FILE__
#endif
#ifdef TOVI_TRACK_ALLOCATIONS
#define TOVI_NEW new (::Tovi::TrackTag{TOVI_SOURCE_FILE, __LINE__})
#else
#define TOVI_NEW new
#endif
