#include "core/tasks/FixedSlotPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

std::size_t SlotsPerBlock(const FixedSlotPool& pool) {
    // A block keeps a little room at its start for the link to the block before.
    return (FixedSlotPool::BlockBytes - 16) / pool.SlotSize();
}

} // namespace

// The pools are static: their blocks are kept for the program's life, as the attempts' pool keeps
// them, and so are not reported as leaks.
TEST(FixedSlotPool, SlotsAreDistinctAlignedAndReusedAfterFree) {
    static FixedSlotPool pool(20);
    EXPECT_EQ(pool.SlotSize(), 24u) << "rounded up to whole pointers";

    FixedSlotPool::ThreadSlots mine;
    const std::size_t count = SlotsPerBlock(pool) + 10; // more than one block
    std::vector<void*> allocated;
    for (std::size_t i = 0; i < count; ++i) {
        void* slot = pool.Allocate(mine);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(void*), 0u);
        std::fill_n(static_cast<unsigned char*>(slot), pool.SlotSize(), static_cast<unsigned char>(i));
        allocated.push_back(slot);
    }
    EXPECT_EQ(pool.BlockCount(), 2u);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(static_cast<unsigned char*>(allocated[i])[pool.SlotSize() - 1],
                  static_cast<unsigned char>(i))
            << i;
    std::vector<void*> sorted = allocated;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    for (void* slot : allocated)
        pool.Free(slot);
    pool.ReturnThreadSlots(mine);
    EXPECT_EQ(pool.PooledFreeCount(), 2 * SlotsPerBlock(pool)) << "every slot back, none twice";
    for (std::size_t i = 0; i < count; ++i)
        allocated[i] = pool.Allocate(mine);
    EXPECT_EQ(pool.BlockCount(), 2u) << "freed allocated are used before a new block is taken";
    for (void* slot : allocated)
        pool.Free(slot);
    pool.ReturnThreadSlots(mine);
}

// Threads carve their own blocks and swap freed allocated through the pool; when they end and hand
// their allocated back, every slot of every block is free exactly once.
TEST(FixedSlotPool, ThreadsShareThePoolWithoutLosingSlots) {
    static FixedSlotPool pool(24);
    constexpr int Threads = 4;
    constexpr int PerThread = 30000;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t)
        threads.emplace_back([t] {
            FixedSlotPool::ThreadSlots mine;
            std::vector<std::uint64_t*> held;
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < PerThread; ++i) {
                    auto* slot = static_cast<std::uint64_t*>(pool.Allocate(mine));
                    slot[0] = static_cast<std::uint64_t>(t) << 32 | static_cast<std::uint64_t>(i);
                    held.push_back(slot);
                }
                for (std::size_t i = 0; i < held.size(); ++i)
                    ASSERT_EQ(held[i][0], static_cast<std::uint64_t>(t) << 32 | (i % PerThread));
                for (std::uint64_t* slot : held)
                    pool.Free(slot);
                held.clear();
            }
            pool.ReturnThreadSlots(mine);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(pool.PooledFreeCount(), pool.BlockCount() * SlotsPerBlock(pool));
    EXPECT_LE(pool.BlockCount(), static_cast<std::size_t>(Threads) * (PerThread / SlotsPerBlock(pool) + 3))
        << "freed allocated are reused";
}
