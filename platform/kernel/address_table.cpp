// AddressTable: linear probing with backward-shift removal, so no slot is ever marked as
// deleted and a probe ends at the first empty slot.
#include "kernel/address_table.h"

namespace {

constexpr size_t FirstCapacity = 512;

} // namespace

size_t AddressTable::HomeOf(const void* address) const {
    // Blocks from malloc are 16-byte aligned: the low bits say nothing. Fibonacci hashing
    // spreads the rest over the table.
    const uint64_t key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(address)) >> 4;
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

size_t AddressTable::SlotOf(const void* address) const {
    const size_t mask = slots_.size() - 1;
    size_t i = HomeOf(address);
    while (slots_[i].address != nullptr && slots_[i].address != address) {
        i = (i + 1) & mask;
    }
    return i;
}

void AddressTable::Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? FirstCapacity : old.size() * 2, Slot{});
    for (const Slot& slot : old) {
        if (slot.address != nullptr) {
            slots_[SlotOf(slot.address)] = slot;
        }
    }
}

void AddressTable::Insert(const void* address, uint16_t handle) {
    if ((used_ + 1) * 2 > slots_.size()) {
        Grow();
    }
    slots_[SlotOf(address)] = Slot{address, handle};
    ++used_;
}

uint16_t AddressTable::Find(const void* address) const {
    if (slots_.empty() || address == nullptr) {
        return 0;
    }
    return slots_[SlotOf(address)].handle;
}

void AddressTable::Erase(const void* address) {
    if (slots_.empty() || address == nullptr) {
        return;
    }
    const size_t mask = slots_.size() - 1;
    size_t hole = SlotOf(address);
    if (slots_[hole].address == nullptr) {
        return;
    }
    --used_;
    // Each later entry of the run moves into the hole when its home does not lie between
    // the hole and itself (cyclically); else a probe from its home would stop at the hole.
    for (size_t next = (hole + 1) & mask; slots_[next].address != nullptr; next = (next + 1) & mask) {
        const size_t home = HomeOf(slots_[next].address);
        const bool homeAfterHole = ((next - home) & mask) < ((next - hole) & mask);
        if (!homeAfterHole) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = Slot{};
}
