// Global memory: handles, locks, sizes, and the hook that makes a chosen allocation fail.
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <win/testing.h>

namespace {

TEST(GlobalMemory, BlockLivesBehindAHandleUntilFreed) {
    const unsigned long live = TestLiveAllocations();
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
    ASSERT_NE(block, 0);
    EXPECT_EQ(GlobalSize(block), 100u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[99], 0);
    EXPECT_EQ(GlobalLock(block), bytes) << "blocks never move";
    EXPECT_EQ(LOWORD(GlobalHandle(bytes)), block);
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(TestLiveAllocations(), live + 1);
    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(TestLiveAllocations(), live);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), block) << "a freed handle names no block";
}

TEST(GlobalMemory, FailsTheChosenAllocationOnly) {
    TestFailAllocation(3);
    const HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 8);
    const HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 8);
    const HGLOBAL third = GlobalAlloc(GMEM_MOVEABLE, 8);
    const HGLOBAL fourth = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_EQ(third, 0);
    EXPECT_NE(fourth, 0);
    for (HGLOBAL h : {first, second, fourth}) {
        GlobalFree(h);
    }
}

TEST(GlobalMemory, AllocPtrPairsAllocateAndFreeInOneStep) {
    const unsigned long live = TestLiveAllocations();
    void* p = GlobalAllocPtr(GMEM_MOVEABLE, 65200);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0xFF, 65200);
    // The block is had locked once, under a handle its address gives back.
    const HGLOBAL handle = LOWORD(GlobalHandle(p));
    ASSERT_NE(handle, 0);
    EXPECT_EQ(GlobalSize(handle), 65200u);
    EXPECT_EQ(GlobalLock(handle), p);
    EXPECT_TRUE(GlobalUnlock(handle)) << "still locked by GlobalAllocPtr";
    EXPECT_TRUE(GlobalFreePtr(p));
    EXPECT_EQ(TestLiveAllocations(), live);
    EXPECT_EQ(GlobalSize(handle), 0u) << "the handle names no block any more";
    EXPECT_FALSE(GlobalFreePtr(p)) << "freed already";
    int local = 0;
    EXPECT_FALSE(GlobalFreePtr(&local)) << "not the start of a block";
    TestFailAllocation(1);
    EXPECT_EQ(GlobalAllocPtr(GMEM_MOVEABLE, 10), nullptr);
}

TEST(GlobalMemory, FreedHandlesAreReused) {
    const HGLOBAL a = GlobalAlloc(GMEM_FIXED, 4);
    GlobalFree(a);
    const HGLOBAL b = GlobalAlloc(GMEM_FIXED, 4);
    EXPECT_EQ(a, b);
    GlobalFree(b);
}

// Thousands of blocks made and freed in random order, so the address lookup grows and
// removes entries from the middle of long probe runs: every live block's address must
// still give its own handle, and a block just freed none.
TEST(GlobalMemory, EveryLiveBlockIsFoundByItsAddressThroughRandomChurn) {
    const unsigned long live = TestLiveAllocations();
    std::mt19937 random(12);
    std::vector<std::pair<HGLOBAL, void*>> blocks;
    for (int round = 0; round < 20000; ++round) {
        const bool make = blocks.size() < 50 || (blocks.size() < 6000 && random() % 3 != 0);
        if (make) {
            const HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 1 + random() % 300);
            ASSERT_NE(handle, 0);
            blocks.emplace_back(handle, GlobalLock(handle));
            GlobalUnlock(handle);
        } else {
            const size_t victim = random() % blocks.size();
            const auto [handle, address] = blocks[victim];
            ASSERT_EQ(GlobalFree(handle), 0);
            blocks[victim] = blocks.back();
            blocks.pop_back();
            EXPECT_EQ(GlobalHandle(address), 0u) << "freed at round " << round;
        }
        if (round % 997 == 0) {
            for (const auto& [handle, address] : blocks) {
                ASSERT_EQ(LOWORD(GlobalHandle(address)), handle) << "round " << round;
            }
        }
    }
    for (const auto& [handle, address] : blocks) {
        ASSERT_EQ(LOWORD(GlobalHandle(address)), handle);
        EXPECT_TRUE(GlobalFreePtr(address));
    }
    EXPECT_EQ(TestLiveAllocations(), live);
}

// A block freed and made again may be the same memory: GMEM_ZEROINIT clears it all the
// same, at every size of a size class, and without it the block is as large as asked.
TEST(GlobalMemory, AZeroedBlockIsClearEvenWhenItsMemoryWasFreedBefore) {
    for (DWORD size : {1u, 15u, 16u, 17u, 255u, 256u, 766u, 1024u, 1025u}) {
        std::vector<HGLOBAL> dirty;
        for (int i = 0; i < 8; ++i) {
            const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
            ASSERT_NE(block, 0);
            std::memset(GlobalLock(block), 0xA5, size);
            GlobalUnlock(block);
            dirty.push_back(block);
        }
        for (HGLOBAL block : dirty) {
            GlobalFree(block);
        }
        for (int i = 0; i < 8; ++i) {
            const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
            ASSERT_NE(block, 0);
            EXPECT_EQ(GlobalSize(block), size);
            const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
            for (DWORD k = 0; k < size; ++k) {
                ASSERT_EQ(bytes[k], 0) << "size " << size << ", byte " << k;
            }
            GlobalUnlock(block);
            dirty[size_t(i)] = block;
        }
        for (HGLOBAL block : dirty) {
            GlobalFree(block);
        }
    }
}

} // namespace
