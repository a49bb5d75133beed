// The program's global allocation functions. Allocation is plain malloc and
// records nothing; every release first removes the block's record from the
// allocation tracker, since any block may have been allocated with TOVI_NEW.
// Linked into programs only, and never into sanitizer builds, whose
// allocators must see every allocation.

#include <cstdlib>
#include <new>

#include "tovi/core/AllocationTracker.h"

namespace {

// Follows the standard's protocol for operator new: try, call the new-handler, try again. It
// returns a block or throws, never null.
void* Allocate(size_t size) {
    // malloc(0) may return null, which the loop would take for a failure, while operator new must
    // return a real pointer even for size 0.
    if (size == 0) size = 1;
    for (;;) {
        if (void* block = std::malloc(size)) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        // The handler may free memory for the next try. A handler that cannot help has to throw,
        // end the program or install another one, or the loop goes on.
        handler();
    }
}

// The same loop for over-aligned types. Blocks of posix_memalign are released with free, so
// Release serves both kinds.
void* AllocateAligned(size_t size, std::align_val_t alignment) {
    size_t align = static_cast<size_t>(alignment);
    // posix_memalign demands a multiple of the pointer size: with 8-byte pointers, an alignment of
    // 4 is raised to 8.
    if (align < sizeof(void*)) align = sizeof(void*);
    if (size == 0) size = 1;
    for (;;) {
        void* block = nullptr;
        if (posix_memalign(&block, align, size) == 0) return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

// The common end of the delete forms below. The record goes before the block is freed: once freed,
// the address can be handed to another thread, and a late Remove would erase the record of that
// new block.
void Release(void* block) noexcept {
    if (!block) return;
    // Current never makes the tracker, so a release before the first tracked allocation, or after
    // the tracker has ended, just frees the block.
    if (Tovi::AllocationTracker* tracker = Tovi::AllocationTracker::Current()) tracker->Remove(block);
    std::free(block);
}

}  // namespace

// This strong definition takes the place of the weak one in AllocationTracker.cpp, which turns on
// the recording in RecordBlock.
bool Tovi::AllocationTracker::HooksInstalled() {
    return true;
}

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}

// The nothrow forms turn bad_alloc into null, whether Allocate or the new-handler threw it.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
// The sized and aligned forms ignore their extra arguments, since free needs only the pointer.
void operator delete(void* block, size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, size_t) noexcept {
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete(void* block, size_t, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, size_t, std::align_val_t) noexcept {
    Release(block);
}
// The language calls the nothrow deletes when a constructor throws inside a new (std::nothrow)
// expression.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept {
    Release(block);
}
