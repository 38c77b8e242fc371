// The table GlobalHandle finds a block's handle in by the block's address: open
// addressing with linear probing in one array, so adding and removing an address, done
// for every GlobalAlloc and GlobalFree, allocates nothing (a node-based map allocated and
// freed a node for each, which a line cache that replaces 256 blocks per move paid for
// on every window).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class AddressTable {
public:
    // Adds an address that is not in the table.
    void Insert(const void* address, uint16_t handle);
    // The handle stored for the address; 0 when it is not in the table.
    uint16_t Find(const void* address) const;
    // Removes the address; nothing happens when it is not in the table.
    void Erase(const void* address);

private:
    struct Slot {
        const void* address = nullptr; // nullptr: empty
        uint16_t handle = 0;
    };

    size_t HomeOf(const void* address) const;
    size_t SlotOf(const void* address) const; // its slot, or the empty slot that ends its probe
    void Grow();

    std::vector<Slot> slots_; // a power of two in size, at most half full
    size_t used_ = 0;
};
