// Keyboard accelerators: LoadAccelerators and TranslateAccelerator on registered tables.
#include <map>

#include "user/resources/resource_handles.h"
#include "win/user.h"

namespace {

// Accelerator table handles come from their own range (see resource_handles.h).
constexpr HACCEL FirstAcceleratorHandle = 0x5000;
constexpr HACCEL LastAcceleratorHandle = 0x53FF;

// Bit 29 of a key message's lParam, the context code: the Alt key was down.
constexpr LPARAM AltDownBit = LPARAM{1} << 29;

struct AcceleratorState {
    HandleTable<const AcceleratorResource*> tables{FirstAcceleratorHandle, LastAcceleratorHandle};
    std::map<const AcceleratorResource*, HACCEL> loaded;
};

AcceleratorState& Accelerators() {
    static AcceleratorState state;
    return state;
}

bool KeyIsDown(int virtualKey) {
    return GetKeyState(virtualKey) < 0;
}

// Whether the entry stands for this key message with the modifiers now down.
bool EntryMatches(const ACCEL& entry, const MSG& msg) {
    const bool alt = (msg.lParam & AltDownBit) != 0 || KeyIsDown(VK_MENU);
    if ((entry.fVirt & FALT) != 0 && !alt) {
        return false;
    }
    if ((entry.fVirt & FVIRTKEY) != 0) {
        if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) {
            return false;
        }
        const bool shift = KeyIsDown(VK_SHIFT);
        const bool control = KeyIsDown(VK_CONTROL);
        return entry.key == msg.wParam && ((entry.fVirt & FSHIFT) != 0) == shift &&
               ((entry.fVirt & FCONTROL) != 0) == control && ((entry.fVirt & FALT) != 0) == alt;
    }
    // A character entry: the character code already says Shift and Ctrl.
    if (msg.message != WM_CHAR && msg.message != WM_SYSCHAR) {
        return false;
    }
    return entry.key == msg.wParam && ((entry.fVirt & FALT) != 0) == alt;
}

// The popup of the bar menu that holds the command, and its position; 0 when the command
// is not in one of the bar's popups.
HMENU PopupHolding(HMENU menu, UINT command, int* position) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const HMENU popup = GetSubMenu(menu, i);
        if (popup != 0 && GetMenuState(popup, command, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            *position = i;
            return popup;
        }
    }
    return 0;
}

} // namespace

// LoadAccelerators (USER)
// A handle for the module's accelerator table; the table is shared, so loading it again
// gives the same handle. 0 when the module has no such table.
HACCEL WINAPI LoadAccelerators(HINSTANCE instance, LPCSTR name) {
    const AcceleratorResource* resource = FindAcceleratorResource(instance, name);
    if (resource == nullptr) {
        return 0;
    }
    AcceleratorState& state = Accelerators();
    const auto found = state.loaded.find(resource);
    if (found != state.loaded.end()) {
        return found->second;
    }
    const HACCEL table = state.tables.Add(resource);
    if (table != 0) {
        state.loaded.emplace(resource, table);
    }
    return table;
}

// TranslateAccelerator (USER)
// The first entry matching a WM_KEYDOWN/WM_SYSKEYDOWN (virtual-key entries, with exactly
// the Shift, Ctrl and Alt states they name) or a WM_CHAR/WM_SYSCHAR (character entries)
// becomes WM_COMMAND(cmd, MAKELPARAM(0, 1)), sent to the window. When the command is an
// item of the window's menu, WM_INITMENU and WM_INITMENUPOPUP come first (unless the window
// is disabled or the mouse is captured), and a grayed or disabled item sends nothing but
// still counts as translated. Known limitation: commands of the system menu are not turned
// into WM_SYSCOMMAND.
int WINAPI TranslateAccelerator(HWND window, HACCEL table, MSG* msg) {
    if (msg == nullptr || window == 0) {
        return 0;
    }
    const AcceleratorResource* const* resource = Accelerators().tables.Find(table);
    if (resource == nullptr) {
        return 0;
    }
    for (const ACCEL& entry : (*resource)->entries) {
        if (!EntryMatches(entry, *msg)) {
            continue;
        }
        const HMENU menu = GetMenu(window);
        const UINT state =
            menu == 0 ? static_cast<UINT>(-1) : GetMenuState(menu, entry.cmd, MF_BYCOMMAND);
        if (state != static_cast<UINT>(-1)) {
            if (IsWindowEnabled(window) && GetCapture() == 0) {
                SendMessage(window, WM_INITMENU, menu, 0);
                int position = 0;
                if (const HMENU popup = PopupHolding(menu, entry.cmd, &position)) {
                    SendMessage(window, WM_INITMENUPOPUP, popup, MAKELPARAM(position, 0));
                }
            }
            // WM_INITMENU may have grayed the item just now.
            const UINT now = GetMenuState(menu, entry.cmd, MF_BYCOMMAND);
            if (now != static_cast<UINT>(-1) && (now & (MF_GRAYED | MF_DISABLED)) != 0) {
                return 1;
            }
        }
        SendMessage(window, WM_COMMAND, entry.cmd, MAKELPARAM(0, 1));
        return 1;
    }
    return 0;
}
