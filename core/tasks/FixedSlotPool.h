#pragma once

#include <cstddef>
#include <mutex>

// Memory for objects made by the hundred thousand, all of one size (the attempts of a loaded
// database): slots carved from 64 KB blocks, so an object costs its own bytes, without a heap
// chunk's header, and most allocations take no lock and no trip to the heap.
//
// Several threads may allocate and free at once. Each thread carves from its own block and keeps a
// few freed slots at hand (its `ThreadSlots`, which the caller keeps thread-local and hands back
// through ReturnThreadSlots when the thread ends); taking a new block and freeing a slot go
// through the pool's mutex. Blocks stay for the life of the program; freed slots are reused.
//
// The pool has no destructor, so that objects freed while the program ends still find it.
class FixedSlotPool {
public:
    static constexpr std::size_t BlockBytes = 64 * 1024;

    struct FreeSlot {
        FreeSlot* next;
    };
    // One thread's share: the uncarved rest of its block and the freed slots it took over.
    struct ThreadSlots {
        std::byte* next = nullptr;
        std::byte* end = nullptr;
        FreeSlot* free = nullptr;
    };

    // `slotSize` is rounded up to whole pointers.
    explicit constexpr FixedSlotPool(std::size_t slotSize)
        : slotSize_((slotSize + alignof(FreeSlot*) - 1) / alignof(FreeSlot*) * alignof(FreeSlot*)) {}
    FixedSlotPool(const FixedSlotPool&) = delete;
    FixedSlotPool& operator=(const FixedSlotPool&) = delete;

    std::size_t SlotSize() const { return slotSize_; }

    // A slot of SlotSize() bytes, aligned for any pointer. Throws std::bad_alloc as `new` does.
    void* Allocate(ThreadSlots& mine) {
        if (mine.free != nullptr) {
            FreeSlot* slot = mine.free;
            mine.free = slot->next;
            return slot;
        }
        if (mine.next != mine.end) {
            void* slot = mine.next;
            mine.next += slotSize_;
            return slot;
        }
        return Refill(mine);
    }
    void Free(void* slot) noexcept;
    // Hands a thread's slots back to the pool, for other threads to use.
    void ReturnThreadSlots(ThreadSlots& mine) noexcept;

    // Blocks taken so far, and slots on the pool's free list (for tests).
    std::size_t BlockCount() const;
    std::size_t PooledFreeCount() const;

private:
    // Freed slots a thread takes over at once, so that reuse does not lock for every object.
    static constexpr int Batch = 256;

    void* Refill(ThreadSlots& mine);

    const std::size_t slotSize_;
    mutable std::mutex mutex_;
    FreeSlot* free_ = nullptr;   // under mutex_
    void* lastBlock_ = nullptr;  // under mutex_: each block begins with the address of the one before
    std::size_t blockCount_ = 0; // under mutex_
};
