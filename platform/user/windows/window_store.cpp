// Window and class tables, retirement of destroyed windows, tree queries and owners.
#include "user/windows/window_store.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>
#include <strings.h>

#include "base/handles.h"
#include "user/windows/window_registry.h"
#include "user/windows/window_widgets.h"

namespace {

// A handle is in live exactly as long as it is in creationOrder, so code walking creationOrder may
// look each one up without a null check. The two counters hold the nesting depth of the scopes
// below, and retired records wait until both are zero.
struct WindowTable {
    std::map<HWND, std::unique_ptr<WindowRecord>> live;
    std::vector<HWND> creationOrder;
    std::vector<std::unique_ptr<WindowRecord>> retired;
    int qtCallbacks = 0;
    int procedures = 0;
};

WindowTable& Table() {
    static WindowTable table;
    return table;
}

} // namespace

WindowRecord* FindWindowRecord(HWND window) {
    if (window == 0) {
        return nullptr;
    }
    auto& live = Table().live;
    auto found = live.find(window);
    return found == live.end() ? nullptr : found->second.get();
}

// The handle must not be live yet: emplace would keep the old entry, and the returned reference
// would not be to a stored record.
WindowRecord& AddWindowRecord(std::unique_ptr<WindowRecord> record) {
    WindowTable& table = Table();
    const HWND handle = record->handle;
    table.creationOrder.push_back(handle);
    WindowRecord& added = *record;
    table.live.emplace(handle, std::move(record));
    if (added.parent == 0) {
        NoteTopLevelWindowsChanged();
    }
    return added;
}

void RetireWindowRecord(HWND window) {
    WindowTable& table = Table();
    auto found = table.live.find(window);
    if (found == table.live.end()) {
        return;
    }
    found->second->destroyed = true;
    const bool topLevel = found->second->parent == 0;
    // Only the pointer moves, so the record keeps its address and a WindowRecord* held up the
    // stack stays valid. Its parent was read above because found->second is empty from here on.
    table.retired.push_back(std::move(found->second));
    table.live.erase(found);
    table.creationOrder.erase(std::remove(table.creationOrder.begin(), table.creationOrder.end(), window),
                              table.creationOrder.end());
    ReleaseHandle(window);
    if (topLevel) {
        NoteTopLevelWindowsChanged();
    }
}

std::vector<HWND> AllWindows() {
    return Table().creationOrder;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> result;
    for (HWND window : Table().creationOrder) {
        if (FindWindowRecord(window)->parent == 0) {
            result.push_back(window);
        }
    }
    return result;
}

void CollectRetiredWindows() {
    WindowTable& table = Table();
    if (table.qtCallbacks > 0 || table.procedures > 0 || table.retired.empty()) {
        return;
    }
    // Children were retired before their parents, so their widgets go first.
    std::vector<std::unique_ptr<WindowRecord>> retired;
    // Deleting a widget can run further code; a record retired meanwhile lands in the emptied
    // table list and waits for the next call instead of disturbing this loop.
    retired.swap(table.retired);
    for (auto& record : retired) {
        // The QPointer is null when Qt has already deleted the frame along with its parent widget,
        // and deleting null does nothing.
        delete record->frame.data();
    }
}

QtCallbackScope::QtCallbackScope() {
    ++Table().qtCallbacks;
}

QtCallbackScope::~QtCallbackScope() {
    --Table().qtCallbacks;
}

ProcedureScope::ProcedureScope() {
    ++Table().procedures;
}

ProcedureScope::~ProcedureScope() {
    --Table().procedures;
}

void KeepAboveOwner(QWidget* topLevel, HWND owner) {
    const WindowRecord* ownerRecord = FindWindowRecord(TopLevelOf(owner));
    if (topLevel == nullptr || ownerRecord == nullptr || !ownerRecord->frame) {
        return;
    }
    // winId makes Qt create the native window, without which windowHandle may still be null.
    topLevel->winId();
    ownerRecord->frame->winId();
    if (QWindow* handle = topLevel->windowHandle()) {
        handle->setTransientParent(ownerRecord->frame->windowHandle());
    }
}

HWND TopLevelOf(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    while (record != nullptr && record->parent != 0) {
        window = record->parent;
        record = FindWindowRecord(window);
    }
    // Gives 0 when the window, or a parent on the way up, is no longer live.
    return record ? window : 0;
}

bool IsShownOnScreen(const WindowRecord& record) {
    const WindowRecord* at = &record;
    while (at != nullptr) {
        if ((at->style & WS_VISIBLE) == 0) {
            return false;
        }
        // Looking up parent 0 gives null, which ends the walk at the top-level window.
        at = FindWindowRecord(at->parent);
    }
    return true;
}

// A window is not its own descendant. With A holding B and B holding C, asking for C under A
// compares B, then A, and succeeds.
bool IsDescendantOf(HWND window, HWND ancestor) {
    const WindowRecord* record = FindWindowRecord(window);
    while (record != nullptr && record->parent != 0) {
        if (record->parent == ancestor) {
            return true;
        }
        record = FindWindowRecord(record->parent);
    }
    return false;
}
