// Handle allocation for USER and GDI objects.
#include "base/handles.h"

#include <array>

namespace {

// Numbers below this stay free: a class brush may be a system colour index + 1.
constexpr unsigned FirstHandle = 0x0100;
// 0xFFFF stays free too: it is HWND_BROADCAST.
constexpr unsigned HandleCount = 0xFFFF;

struct HandleSpace {
    std::array<HandleKind, HandleCount> kinds{};
    unsigned next = FirstHandle;
};

HandleSpace& Space() {
    static HandleSpace space;
    return space;
}

} // namespace

HANDLE AllocateHandle(HandleKind kind) {
    HandleSpace& space = Space();
    for (unsigned tried = 0; tried < HandleCount - FirstHandle; ++tried) {
        const unsigned candidate = space.next;
        space.next = candidate + 1 < HandleCount ? candidate + 1 : FirstHandle;
        if (space.kinds[candidate] == HandleKind::None) {
            space.kinds[candidate] = kind;
            return static_cast<HANDLE>(candidate);
        }
    }
    return 0;
}

void ReleaseHandle(HANDLE handle) {
    if (handle >= FirstHandle) {
        Space().kinds[handle] = HandleKind::None;
    }
}

HandleKind KindOfHandle(HANDLE handle) {
    return Space().kinds[handle];
}
