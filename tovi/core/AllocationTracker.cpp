/*
 * Keeps a table of the blocks allocated with a TrackTag and reports those still held when the
 * tracker is destroyed. The tagged operator new forms at the end allocate through the ordinary
 * global forms, then RecordBlock passes the block to Add; a release reaches Remove. mLock guards
 * the table, while mRecordedCount lets Remove skip the lock for blocks that surely have no record.
 * Remove must run before the memory is freed, while the address still belongs to the block.
 */
#include "tovi/core/AllocationTracker.h"

#include <cstring>
#include <ctime>

#include "tovi/core/TextUtil.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"

namespace Tovi {

namespace {
// Constant-initialized, so a release that runs before the dynamic initialization of this file
// already reads null.
std::atomic<AllocationTracker*> gProcessTracker{nullptr};

// The current local time in the asctime form, ending in a line feed.
std::string LocalTimeText() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[64];
    // The fallback keeps the closing line feed that the report heading counts on.
    if (!localtime_r(&now, &local) || !asctime_r(&local, text)) return "\n";
    return text;
}
}  // namespace

AllocationTracker::AllocationTracker() : mAlive(true), mTimeText(&LocalTimeText) {}

// Delegating first means the tracker is fully built before its address is published; the release
// store pairs with the acquire load in Current.
AllocationTracker::AllocationTracker(ProcessWide) : AllocationTracker() {
    mProcessWide = true;
    gProcessTracker.store(this, std::memory_order_release);
}

AllocationTracker::~AllocationTracker() {
    // The report comes first, because Report does nothing once mAlive is false.
    if (mTracked.load() && !mSkipReport.load()) Report();
    {
        // Taking the lock waits for an Add or Remove that is already inside it; later ones see
        // mAlive false and leave.
        CriticalSectionGuard guard(mLock);
        mAlive.store(false);
    }
    if (mProcessWide) gProcessTracker.store(nullptr, std::memory_order_release);
}

void AllocationTracker::Add(void* block, size_t size, const char* file, int line) {
    if (!block || !mAlive.load(std::memory_order_relaxed)) return;
    CriticalSectionGuard guard(mLock);
    // Checked again under the lock, since the tracker may have ended between the first check and
    // here.
    if (!mAlive.load()) return;
    mTracked.store(true);
    try {
        // A block that already has a record gets it overwritten, and its bucket is not counted a
        // second time.
        auto [entry, added] = mTable.try_emplace(block);
        if (added) {
            std::atomic<uint8_t>& count = mRecordedCount[FilterBucket(block)];
            const uint8_t n = count.load(std::memory_order_relaxed);
            if (n != UINT8_MAX) count.store(uint8_t(n + 1), std::memory_order_release);
        }
        Record& record = entry->second;
        record.size = size;
        record.line = line;
        // Longer names are cut to their first kMaxFileLength characters, which leaves room for the
        // terminator; a null name is stored as empty text.
        size_t length = file ? strnlen(file, kMaxFileLength) : 0;
        if (length) std::memcpy(record.file, file, length);
        record.file[length] = '\0';
    } catch (const std::bad_alloc&) {
        // Out of memory for the table: the block goes unrecorded.
    }
}

void AllocationTracker::Remove(void* block) {
    if (!block || !mAlive.load(std::memory_order_relaxed)) return;
    std::atomic<uint8_t>& count = mRecordedCount[FilterBucket(block)];
    // A count of 0 proves that no recorded block falls in this bucket. A higher count may come
    // from another block with the same hash, so the table decides.
    if (count.load(std::memory_order_acquire) == 0) return;
    CriticalSectionGuard guard(mLock);
    // When nothing was erased, the count belongs to other blocks and must stay.
    if (!mAlive.load() || mTable.erase(block) == 0) return;
    const uint8_t n = count.load(std::memory_order_relaxed);
    // A full count is no longer exact. With 300 records in one bucket it stops at 255; counting
    // down would reach 0 with 45 records left, and Remove would then pass over them.
    if (n != 0 && n != UINT8_MAX) count.store(uint8_t(n - 1), std::memory_order_release);
}

size_t AllocationTracker::Count() {
    CriticalSectionGuard guard(mLock);
    return mTable.size();
}

std::string AllocationTracker::ReportText(const std::string& timeText) {
    // Composing the text allocates and releases, which re-enters Remove on
    // this thread; the lock lets it in and the table is only searched.
    CriticalSectionGuard guard(mLock);
    std::string text = FormatString("Memory Leak Report for %s\n", timeText.c_str());
    size_t total = 0;
    for (const auto& [block, record] : mTable) {
        text += FormatString("%s(%d) : Leak %zu byte%s\n", record.file, record.line, record.size,
                             record.size > 1 ? "s" : "");
        total += record.size;
    }
    text += "-----------------------------------------------------------\n";
    // The division rounds down: 1536 bytes are shown as 1KB.
    text += FormatString("Total Unfreed: %zu bytes (%zuKB)\n\n", total, total / 1024);
    return text;
}

bool AllocationTracker::Report() {
    if (!mAlive.load()) return true;
    std::string text = ReportText(mTimeText());
    // Written outside the lock: the file and log layers take locks of their own.
    std::string error;
    const std::string path = (Platform::Paths::StateDir() / "mem_leaks.txt").string();
    // Logged before the file is tried, so the log holds the report even when the file fails.
    Platform::Log::Write("\n" + text);
    if (Platform::Files::WriteFile(path, text, &error)) return true;
    Platform::Log::Write("The leak report could not be written: " + error + "\n");
    return false;
}

AllocationTracker& AllocationTracker::Instance() {
    // Made on the first call, which C++ guarantees to happen once even with several threads, and
    // destroyed at exit, which writes the report.
    static AllocationTracker tracker{ProcessWide{}};
    return tracker;
}

AllocationTracker* AllocationTracker::Current() {
    return gProcessTracker.load(std::memory_order_acquire);
}

// Replaced by the allocation hooks where a program links them.
__attribute__((weak)) bool AllocationTracker::HooksInstalled() {
    return false;
}

namespace {
// Without the hooks, an ordinary delete would leave its record behind, so nothing is recorded and
// the tracker is not even made.
void* RecordBlock(void* block, size_t size, const char* file, int line) {
    if (AllocationTracker::HooksInstalled()) AllocationTracker::Instance().Add(block, size, file, line);
    return block;
}

// With the hooks linked, the operator delete that follows calls Remove again, which then finds no
// record.
void ForgetBlock(void* block) {
    if (AllocationTracker* tracker = AllocationTracker::Current()) tracker->Remove(block);
}
}  // namespace

void* TrackedAlloc(size_t size, const char* file, int line) {
    return RecordBlock(::operator new(size), size, file, line);
}

void TrackedFree(void* block, const char*, int) {
    ForgetBlock(block);
    ::operator delete(block);
}

}  // namespace Tovi

void* operator new(size_t size, Tovi::TrackTag tag) {
    return Tovi::TrackedAlloc(size, tag.file, tag.line);
}

// Uses the array form underneath, so that the block matches a later delete[].
void* operator new[](size_t size, Tovi::TrackTag tag) {
    return Tovi::RecordBlock(::operator new[](size), size, tag.file, tag.line);
}

void* operator new(size_t size, std::align_val_t alignment, Tovi::TrackTag tag) {
    return Tovi::RecordBlock(::operator new(size, alignment), size, tag.file, tag.line);
}

void* operator new[](size_t size, std::align_val_t alignment, Tovi::TrackTag tag) {
    return Tovi::RecordBlock(::operator new[](size, alignment), size, tag.file, tag.line);
}

// The tagged deletes run when a constructor throws inside a tagged new expression; ordinary
// deletes do not come here.
void operator delete(void* block, Tovi::TrackTag tag) noexcept {
    Tovi::TrackedFree(block, tag.file, tag.line);
}

void operator delete[](void* block, Tovi::TrackTag) noexcept {
    Tovi::ForgetBlock(block);
    ::operator delete[](block);
}

void operator delete(void* block, std::align_val_t alignment, Tovi::TrackTag) noexcept {
    Tovi::ForgetBlock(block);
    ::operator delete(block, alignment);
}

void operator delete[](void* block, std::align_val_t alignment, Tovi::TrackTag) noexcept {
    Tovi::ForgetBlock(block);
    ::operator delete[](block, alignment);
}
