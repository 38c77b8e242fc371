// Small blocks by size class: requests are rounded up to 16 bytes, classes go up to
// 1 KiB, and at most 256 KiB are kept in all; beyond that a freed block goes back to the
// host at once.
#include "kernel/small_blocks.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool KeepFreedBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool KeepFreedBlocks = false;
#else
constexpr bool KeepFreedBlocks = true;
#endif
#else
constexpr bool KeepFreedBlocks = true;
#endif

constexpr DWORD Granule = 16;
constexpr DWORD LargestKept = 1024;
constexpr size_t MostBytesKept = 256 * 1024;

struct KeptBlocks {
    std::vector<void*> byClass[LargestKept / Granule + 1]; // index: class size / Granule
    size_t bytes = 0;
};

KeptBlocks& Kept() {
    static KeptBlocks kept;
    return kept;
}

DWORD ClassSize(DWORD bytes) {
    return (bytes + Granule - 1) / Granule * Granule;
}

} // namespace

void* TakeHostBlock(DWORD bytes, bool zero) {
    bytes = bytes != 0 ? bytes : 1;
    const DWORD size = ClassSize(bytes);
    if (!KeepFreedBlocks || size > LargestKept) {
        return zero ? std::calloc(bytes, 1) : std::malloc(bytes);
    }
    KeptBlocks& kept = Kept();
    std::vector<void*>& free = kept.byClass[size / Granule];
    if (free.empty()) {
        return zero ? std::calloc(size, 1) : std::malloc(size);
    }
    void* address = free.back();
    free.pop_back();
    kept.bytes -= size;
    if (zero) {
        std::memset(address, 0, size);
    }
    return address;
}

void GiveBackHostBlock(void* address, DWORD bytes) {
    const DWORD size = ClassSize(bytes != 0 ? bytes : 1);
    KeptBlocks& kept = Kept();
    if (KeepFreedBlocks && size <= LargestKept && kept.bytes + size <= MostBytesKept) {
        try {
            kept.byClass[size / Granule].push_back(address);
            kept.bytes += size;
            return;
        } catch (const std::bad_alloc&) {
            // No room to remember it: the block goes back to the host instead.
        }
    }
    std::free(address);
}
