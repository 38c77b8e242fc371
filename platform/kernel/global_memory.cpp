// Global memory: GlobalAlloc and friends, with the fault-injection hook of the tests.
//
// A block is a host allocation behind a 16-bit handle. Blocks never move, so GlobalLock
// only counts locks and returns the same address every time; GMEM_MOVEABLE and
// GMEM_FIXED behave alike. Handles are reused after GlobalFree.
#include <vector>

#include "kernel/address_table.h"
#include "kernel/global_memory.h"
#include "kernel/small_blocks.h"
#include "win/kernel.h"
#include "win/testing.h"

namespace {

struct Block {
    void* address = nullptr;
    DWORD size = 0;
    UINT locks = 0;
};

struct GlobalHeap {
    std::vector<Block> blocks{Block{}}; // index = handle; handle 0 is never used
    std::vector<HGLOBAL> freeHandles;
    AddressTable byAddress;
    unsigned long allocations = 0;
    unsigned long live = 0;
    unsigned failCountdown = 0; // the allocation that fails when this reaches 1
};

GlobalHeap& Heap() {
    static GlobalHeap heap;
    return heap;
}

Block* Find(HGLOBAL handle) {
    GlobalHeap& heap = Heap();
    if (handle == 0 || handle >= heap.blocks.size() || heap.blocks[handle].address == nullptr) {
        return nullptr;
    }
    return &heap.blocks[handle];
}

bool InjectedFailure() {
    GlobalHeap& heap = Heap();
    if (heap.failCountdown == 0) {
        return false;
    }
    return --heap.failCountdown == 0;
}

// GlobalAlloc's work, done once for the heap at hand; GlobalAllocPtr and GlobalFreePtr
// call these directly rather than through the exported calls, one handle lookup each.
HGLOBAL Allocate(GlobalHeap& heap, UINT flags, DWORD bytes) {
    ++heap.allocations;
    if (InjectedFailure()) {
        return 0;
    }
    HGLOBAL handle = 0;
    if (!heap.freeHandles.empty()) {
        handle = heap.freeHandles.back();
    } else if (heap.blocks.size() <= 0xFFFF) {
        handle = static_cast<HGLOBAL>(heap.blocks.size());
    } else {
        return 0;
    }
    void* address = TakeHostBlock(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (address == nullptr) {
        return 0;
    }
    if (handle == heap.blocks.size()) {
        heap.blocks.push_back(Block{});
    } else {
        heap.freeHandles.pop_back();
    }
    heap.blocks[handle] = Block{address, bytes, 0};
    heap.byAddress.Insert(address, handle);
    ++heap.live;
    return handle;
}

// Frees the block of a handle that names one.
void Release(GlobalHeap& heap, HGLOBAL handle) {
    Block& block = heap.blocks[handle];
    heap.byAddress.Erase(block.address);
    GiveBackHostBlock(block.address, block.size);
    block = Block{};
    heap.freeHandles.push_back(handle);
    --heap.live;
}

} // namespace

void EnsureGlobalHeap() {
    Heap();
}

void TestFailAllocation(unsigned nth) {
    Heap().failCountdown = nth;
}

unsigned long TestAllocationCount() {
    return Heap().allocations;
}

unsigned long TestLiveAllocations() {
    return Heap().live;
}

// GlobalAlloc (KERNEL)
// Allocates a block of at least one byte and returns its handle, or 0 when memory or
// handles run out (or a test made this allocation fail). GMEM_ZEROINIT clears it.
HGLOBAL WINAPI GlobalAlloc(UINT flags, DWORD bytes) {
    return Allocate(Heap(), flags, bytes);
}

// GlobalFree (KERNEL)
// Frees the block; returns 0 on success and the handle itself when it names no block.
HGLOBAL WINAPI GlobalFree(HGLOBAL handle) {
    if (Find(handle) == nullptr) {
        return handle;
    }
    Release(Heap(), handle);
    return 0;
}

// GlobalLock (KERNEL)
// Returns the block's address and counts the lock; nullptr for a handle that names no block.
void* WINAPI GlobalLock(HGLOBAL handle) {
    Block* block = Find(handle);
    if (block == nullptr) {
        return nullptr;
    }
    ++block->locks;
    return block->address;
}

// GlobalUnlock (KERNEL)
// Undoes one lock; TRUE while the block is still locked, FALSE when it is unlocked now.
BOOL WINAPI GlobalUnlock(HGLOBAL handle) {
    Block* block = Find(handle);
    if (block == nullptr || block->locks == 0) {
        return FALSE;
    }
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

// GlobalSize (KERNEL)
// The size asked for at allocation; 0 for a handle that names no block.
DWORD WINAPI GlobalSize(HGLOBAL handle) {
    Block* block = Find(handle);
    return block ? block->size : 0;
}

// GlobalHandle (KERNEL)
// The handle in the low word for a block's address (Win16 puts the selector in the high
// word, which has no meaning here and is 0); 0 for an address that starts no block.
DWORD WINAPI GlobalHandle(const void* address) {
    return Heap().byAddress.Find(address);
}

// GlobalAllocPtr (windowsx.h)
// Allocates and locks a block in one step; nullptr when the allocation fails.
void* GlobalAllocPtr(UINT flags, DWORD bytes) {
    GlobalHeap& heap = Heap();
    const HGLOBAL handle = Allocate(heap, flags, bytes);
    if (handle == 0) {
        return nullptr;
    }
    Block& block = heap.blocks[handle];
    ++block.locks;
    return block.address;
}

// GlobalFreePtr (windowsx.h)
// Unlocks and frees the block that starts at address; TRUE when it was freed.
BOOL GlobalFreePtr(const void* address) {
    GlobalHeap& heap = Heap();
    const HGLOBAL handle = heap.byAddress.Find(address);
    if (handle == 0) {
        return FALSE;
    }
    Release(heap, handle); // its lock goes with the block
    return TRUE;
}
