// Drop handles: the names and the point of one drop, from the drop until DragFinish.
//
// A drop is a handle of the layer's shared handle space rather than a global memory block
// as on Windows 3.1: the program reads it only through these calls, and its bytes never
// count against the program's GlobalAlloc blocks. A drop the receiver never finishes lives
// until the program ends, as it does on Windows.
#include "shell/file_drops.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "base/handles.h"

namespace {

constexpr UINT CountQuery = 0xFFFF;

std::map<HDROP, FileDrop>& Drops() {
    static std::map<HDROP, FileDrop> drops;
    return drops;
}

const FileDrop* FindDrop(HDROP drop) {
    const auto found = Drops().find(drop);
    return found != Drops().end() ? &found->second : nullptr;
}

} // namespace

HDROP CreateFileDrop(FileDrop drop) {
    const HDROP handle = AllocateHandle(HandleKind::Drop);
    if (handle != 0) {
        Drops()[handle] = std::move(drop);
    }
    return handle;
}

// DragQueryFile (SHELL)
// The count for index 0xFFFF, the length for a NULL buffer, else the name cut to the
// buffer (always ended by a zero). The caller tells a cut name by asking the length first.
UINT WINAPI DragQueryFile(HDROP drop, UINT index, LPSTR buffer, UINT size) {
    const FileDrop* record = FindDrop(drop);
    if (record == nullptr) {
        return 0;
    }
    if (index == CountQuery) {
        return static_cast<UINT>(std::min<size_t>(record->names.size(), CountQuery - 1));
    }
    if (index >= record->names.size()) {
        return 0;
    }
    const std::string& name = record->names[index];
    if (buffer == nullptr) {
        return static_cast<UINT>(name.size());
    }
    if (size == 0) {
        return 0;
    }
    const size_t copied = std::min<size_t>(name.size(), size - 1U);
    std::memcpy(buffer, name.data(), copied);
    buffer[copied] = '\0';
    return static_cast<UINT>(copied);
}

// DragQueryPoint (SHELL)
// The point in the receiving window's client coordinates, as the mouse messages give them;
// FALSE when it lay on the window's frame.
BOOL WINAPI DragQueryPoint(HDROP drop, POINT* point) {
    const FileDrop* record = FindDrop(drop);
    if (point != nullptr) {
        *point = record != nullptr ? record->point : POINT{};
    }
    return record != nullptr && record->inClientArea ? TRUE : FALSE;
}

// DragFinish (SHELL)
// Frees the drop; a handle that is no drop is ignored.
void WINAPI DragFinish(HDROP drop) {
    if (Drops().erase(drop) != 0) {
        ReleaseHandle(drop);
    }
}
