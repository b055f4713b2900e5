/*
 * Slow paths of the slot pool, each run under its mutex: refilling a thread's share, freeing onto
 * the shared list, handing a thread's share back, and the counts used by tests.
 */
#include "core/tasks/FixedSlotPool.h"

#include <cstdlib>
#include <new>

namespace {

// Room at the start of a block for the link to the block before, kept at the heap's alignment.
constexpr std::size_t BlockHeader = 16;

} // namespace

void* FixedSlotPool::Refill(ThreadSlots& mine) {
    const std::lock_guard lock(mutex_);
    // Freed slots are reused first: up to Batch of them are cut off the shared list. The first is
    // returned and the rest become the thread's own free list.
    if (free_ != nullptr) {
        FreeSlot* first = free_;
        FreeSlot* last = first;
        for (int taken = 1; taken < Batch && last->next != nullptr; ++taken)
            last = last->next;
        free_ = last->next;
        last->next = nullptr;
        mine.free = first->next;
        return first;
    }
    auto* block = static_cast<std::byte*>(std::malloc(BlockBytes));
    if (block == nullptr)
        throw std::bad_alloc();
    *reinterpret_cast<void**>(block) = lastBlock_;
    lastBlock_ = block;
    ++blockCount_;
    // The block's first 16 bytes link to the block before. With 48-byte slots, (65536 - 16) / 48 =
    // 1365 slots.
    const std::size_t slots = (BlockBytes - BlockHeader) / slotSize_;
    std::byte* first = block + BlockHeader;
    mine.next = first + slotSize_;
    mine.end = first + slots * slotSize_;
    return first;
}

void FixedSlotPool::Free(void* slot) noexcept {
    if (slot == nullptr)
        return;
    auto* freed = static_cast<FreeSlot*>(slot);
    const std::lock_guard lock(mutex_);
    // Freed slots go onto the shared list, not onto the freeing thread's share.
    freed->next = free_;
    free_ = freed;
}

void FixedSlotPool::ReturnThreadSlots(ThreadSlots& mine) noexcept {
    const std::lock_guard lock(mutex_);
    while (mine.free != nullptr) {
        FreeSlot* slot = mine.free;
        mine.free = slot->next;
        slot->next = free_;
        free_ = slot;
    }
    // The uncarved slots are linked onto the shared list one by one, so another thread can reuse
    // them.
    for (; mine.next != mine.end; mine.next += slotSize_) {
        auto* slot = reinterpret_cast<FreeSlot*>(mine.next);
        slot->next = free_;
        free_ = slot;
    }
    mine = ThreadSlots();
}

std::size_t FixedSlotPool::BlockCount() const {
    const std::lock_guard lock(mutex_);
    return blockCount_;
}

std::size_t FixedSlotPool::PooledFreeCount() const {
    const std::lock_guard lock(mutex_);
    std::size_t count = 0;
    for (const FreeSlot* slot = free_; slot != nullptr; slot = slot->next)
        ++count;
    return count;
}
