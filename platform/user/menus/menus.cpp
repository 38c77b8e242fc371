// Menu functions: the menu handle table, building menus, templates and item state.
//
// Owns every menu (a bar or a popup, each a list of items) and the association of a window
// with its bar menu. The menu bar widget (menu_bar.cpp) shows these menus and follows their
// changes through the change listener.
#include "user/menus/menus.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "user/resources/resource_handles.h"

namespace {

// Menu handles come from their own range (see resource_handles.h).
constexpr HMENU FirstMenuHandle = 0x3000;
constexpr HMENU LastMenuHandle = 0x3FFF;

// The item bits a menu keeps; the rest of a flags argument says how to find the item.
constexpr UINT KeptItemFlags = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                               MF_MENUBREAK | MF_HILITE | MF_USECHECKBITMAPS | MF_SEPARATOR |
                               MF_HELP;
constexpr UINT EnableFlags = MF_GRAYED | MF_DISABLED;

struct MenuState {
    HandleTable<MenuRecord> menus{FirstMenuHandle, LastMenuHandle};
    std::map<HWND, HMENU> windowMenus;
    std::function<void()> changeListener;
};

MenuState& Menus() {
    static MenuState state;
    return state;
}

MenuRecord* LiveMenu(HMENU menu) {
    return Menus().menus.Find(menu);
}

void Changed() {
    if (Menus().changeListener) {
        Menus().changeListener();
    }
}

// Where an item lives: its menu and its index there.
struct ItemPlace {
    MenuRecord* menu = nullptr;
    size_t index = 0;
    MenuItem& Item() const { return menu->items[index]; }
};

// Depth-first search for a command item, popups searched where they stand, as Windows
// searches MF_BYCOMMAND.
bool FindCommand(MenuRecord& menu, UINT id, ItemPlace* place) {
    for (size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& item = menu.items[i];
        if ((item.flags & MF_POPUP) != 0) {
            MenuRecord* popup = LiveMenu(static_cast<HMENU>(item.id));
            if (popup != nullptr && FindCommand(*popup, id, place)) {
                return true;
            }
        } else if (item.id == id) {
            *place = ItemPlace{&menu, i};
            return true;
        }
    }
    return false;
}

// The item named by position or command, as the flags say; false when there is none.
bool FindItem(HMENU menuHandle, UINT position, UINT flags, ItemPlace* place) {
    MenuRecord* menu = LiveMenu(menuHandle);
    if (menu == nullptr) {
        return false;
    }
    if ((flags & MF_BYPOSITION) != 0) {
        if (position >= menu->items.size()) {
            return false;
        }
        *place = ItemPlace{menu, position};
        return true;
    }
    return FindCommand(*menu, position, place);
}

// True when `inner` is `outer` or one of the popups inside it.
bool Contains(HMENU outer, HMENU inner) {
    if (outer == inner) {
        return true;
    }
    const MenuRecord* menu = LiveMenu(outer);
    if (menu == nullptr) {
        return false;
    }
    for (const MenuItem& item : menu->items) {
        if ((item.flags & MF_POPUP) != 0 && Contains(static_cast<HMENU>(item.id), inner)) {
            return true;
        }
    }
    return false;
}

// The item an Append, Insert or Modify call describes, or false when the call is refused:
// bitmap and owner-drawn items are not offered, and a popup must be a live menu that does
// not contain the menu it goes into (a menu inside itself would never end).
bool MakeItem(HMENU into, UINT flags, UINT id, LPCSTR text, MenuItem* item) {
    if ((flags & (MF_BITMAP | MF_OWNERDRAW)) != 0) {
        // Known limitation: bitmap and owner-drawn items are not offered.
        return false;
    }
    if ((flags & MF_POPUP) != 0) {
        const HMENU popup = static_cast<HMENU>(id);
        if (LiveMenu(popup) == nullptr || Contains(popup, into)) {
            return false;
        }
    }
    item->flags = flags & KeptItemFlags;
    item->id = id;
    item->text = (flags & MF_SEPARATOR) != 0 || text == nullptr ? std::string() : std::string(text);
    return true;
}

void DestroyMenuTree(HMENU handle) {
    MenuRecord* menu = LiveMenu(handle);
    if (menu == nullptr) {
        return;
    }
    const std::vector<MenuItem> items = std::move(menu->items);
    Menus().menus.Remove(handle);
    for (const MenuItem& item : items) {
        if ((item.flags & MF_POPUP) != 0) {
            DestroyMenuTree(static_cast<HMENU>(item.id));
        }
    }
    for (auto it = Menus().windowMenus.begin(); it != Menus().windowMenus.end();) {
        it = it->second == handle ? Menus().windowMenus.erase(it) : std::next(it);
    }
    // A popup destroyed while another menu still holds it leaves that menu too, so its
    // handle, once reused, can never show up inside an unrelated menu.
    for (auto& entry : Menus().menus.All()) {
        std::erase_if(entry.second.items, [handle](const MenuItem& item) {
            return (item.flags & MF_POPUP) != 0 && item.id == handle;
        });
    }
}

HMENU NewMenu(bool popup) {
    return Menus().menus.Add(MenuRecord{popup, {}});
}

// Reads one level of a menu template into `into`, from items[next] up to the item marked
// MF_END; popups are read recursively. False when the template ends before its MF_END.
bool ReadTemplateLevel(std::span<const MenuTemplateItem> items, size_t& next, HMENU into) {
    while (next < items.size()) {
        const MenuTemplateItem& entry = items[next++];
        const bool lastOfLevel = (entry.flags & MF_END) != 0;
        UINT flags = entry.flags & ~static_cast<UINT>(MF_END);
        UINT id = entry.id;
        const bool noText = entry.text == nullptr || entry.text[0] == '\0';
        if ((flags & MF_POPUP) != 0) {
            const HMENU popup = NewMenu(true);
            if (popup == 0 || !ReadTemplateLevel(items, next, popup)) {
                DestroyMenuTree(popup);
                return false;
            }
            id = popup;
        } else if (noText && id == 0) {
            // The resource compiler writes MENUITEM SEPARATOR as an empty item with id 0.
            flags |= MF_SEPARATOR;
        }
        MenuItem item;
        if (!MakeItem(into, flags, id, entry.text, &item)) {
            if ((flags & MF_POPUP) != 0) {
                DestroyMenuTree(static_cast<HMENU>(id));
            }
            return false;
        }
        LiveMenu(into)->items.push_back(std::move(item));
        if (lastOfLevel) {
            return true;
        }
    }
    return false;
}

// Copies text into a caller's buffer, cut to size - 1 characters; returns the length.
int CopyCut(const std::string& text, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    const size_t length = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

} // namespace

const MenuRecord* FindMenu(HMENU menu) {
    return LiveMenu(menu);
}

void SetWindowMenuHandle(HWND window, HMENU menu) {
    if (menu == 0) {
        Menus().windowMenus.erase(window);
    } else {
        Menus().windowMenus[window] = menu;
    }
    Changed();
}

void DestroyWindowMenu(HWND window) {
    const auto found = Menus().windowMenus.find(window);
    if (found == Menus().windowMenus.end()) {
        return;
    }
    const HMENU menu = found->second;
    Menus().windowMenus.erase(found);
    DestroyMenuTree(menu);
    Changed();
}

void SetMenuChangeListener(std::function<void()> listener) {
    Menus().changeListener = std::move(listener);
}

// CreateMenu (USER)
// An empty menu for a menu bar. Handles come from the menus' own range.
HMENU WINAPI CreateMenu(void) {
    return NewMenu(false);
}

// CreatePopupMenu (USER)
// An empty popup menu, to be put into a menu with MF_POPUP.
HMENU WINAPI CreatePopupMenu(void) {
    return NewMenu(true);
}

// DestroyMenu (USER)
// Destroys the menu and, as Windows does, every popup in it; a window whose bar showed
// the menu has no menu afterwards. Unlike Windows, a popup destroyed while still in a menu
// also leaves that menu, instead of staying there as a dangling item.
BOOL WINAPI DestroyMenu(HMENU menu) {
    if (LiveMenu(menu) == nullptr) {
        return FALSE;
    }
    DestroyMenuTree(menu);
    Changed();
    return TRUE;
}

// IsMenu (USER)
// TRUE for the handle of a live menu.
BOOL WINAPI IsMenu(HMENU menu) {
    return LiveMenu(menu) != nullptr ? TRUE : FALSE;
}

// LoadMenu (USER)
// Builds a new menu from the module's template (see MenuTemplateItem). Unlike Windows, a
// template with items after its last MF_END is refused, so a mistyped table shows at once.
HMENU WINAPI LoadMenu(HINSTANCE instance, LPCSTR name) {
    const MenuResource* resource = FindMenuResource(instance, name);
    if (resource == nullptr) {
        return 0;
    }
    const HMENU menu = NewMenu(false);
    if (menu == 0) {
        return 0;
    }
    size_t next = 0;
    if (!ReadTemplateLevel(resource->items, next, menu) || next != resource->items.size()) {
        DestroyMenuTree(menu);
        return 0;
    }
    return menu;
}

// GetMenu (USER)
// The menu shown in the window's menu bar; 0 for a window without one.
HMENU WINAPI GetMenu(HWND window) {
    const auto found = Menus().windowMenus.find(window);
    return found == Menus().windowMenus.end() ? 0 : found->second;
}

// DrawMenuBar (USER)
// Windows redraws the bar only here; this layer's bar follows each change as it happens,
// so this only makes sure the window's bar is up to date.
void WINAPI DrawMenuBar(HWND window) {
    if (GetMenu(window) != 0) {
        Changed();
    }
}

// AppendMenu (USER)
// Adds an item at the end. MF_POPUP items take the popup's handle as id and own it from
// then on. Bitmap and owner-drawn items, and a popup that would contain itself, are refused.
BOOL WINAPI AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text) {
    MenuRecord* record = LiveMenu(menu);
    MenuItem item;
    if (record == nullptr || !MakeItem(menu, flags, id, text, &item)) {
        return FALSE;
    }
    record->items.push_back(std::move(item));
    Changed();
    return TRUE;
}

// InsertMenu (USER)
// Inserts before the item named by position (MF_BYPOSITION; a position past the end
// appends) or by command (in the popup holding that command). FALSE when a command is
// not found.
BOOL WINAPI InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    MenuRecord* record = LiveMenu(menu);
    if (record == nullptr) {
        return FALSE;
    }
    ItemPlace place{record, record->items.size()};
    if ((flags & MF_BYPOSITION) != 0) {
        place.index = std::min<size_t>(position, record->items.size());
    } else if (!FindCommand(*record, position, &place)) {
        return FALSE;
    }
    MenuItem item;
    if (!MakeItem(menu, flags, id, text, &item)) {
        return FALSE;
    }
    place.menu->items.insert(place.menu->items.begin() + static_cast<long>(place.index),
                             std::move(item));
    Changed();
    return TRUE;
}

// ModifyMenu (USER)
// Replaces the item's kind, id, text and state. A popup the item opened before is
// destroyed, as Windows does, unless the new item opens the same popup.
BOOL WINAPI ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text) {
    ItemPlace place;
    MenuItem item;
    if (!FindItem(menu, position, flags, &place) || !MakeItem(menu, flags, id, text, &item)) {
        return FALSE;
    }
    const MenuItem old = place.Item();
    place.Item() = std::move(item);
    if ((old.flags & MF_POPUP) != 0 &&
        !((place.Item().flags & MF_POPUP) != 0 && place.Item().id == old.id)) {
        DestroyMenuTree(static_cast<HMENU>(old.id));
    }
    Changed();
    return TRUE;
}

// RemoveMenu (USER)
// Takes the item out; a popup it opened stays alive and belongs to the caller again.
BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags) {
    ItemPlace place;
    if (!FindItem(menu, position, flags, &place)) {
        return FALSE;
    }
    place.menu->items.erase(place.menu->items.begin() + static_cast<long>(place.index));
    Changed();
    return TRUE;
}

// DeleteMenu (USER)
// Takes the item out and destroys a popup it opened.
BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags) {
    ItemPlace place;
    if (!FindItem(menu, position, flags, &place)) {
        return FALSE;
    }
    const MenuItem old = place.Item();
    place.menu->items.erase(place.menu->items.begin() + static_cast<long>(place.index));
    if ((old.flags & MF_POPUP) != 0) {
        DestroyMenuTree(static_cast<HMENU>(old.id));
    }
    Changed();
    return TRUE;
}

// EnableMenuItem (USER)
// Sets MF_ENABLED, MF_GRAYED or MF_DISABLED; returns the previous of these, -1 when there
// is no such item.
BOOL WINAPI EnableMenuItem(HMENU menu, UINT id, UINT enable) {
    ItemPlace place;
    if (!FindItem(menu, id, enable, &place)) {
        return -1;
    }
    const UINT previous = place.Item().flags & EnableFlags;
    place.Item().flags = (place.Item().flags & ~EnableFlags) | (enable & EnableFlags);
    Changed();
    return static_cast<BOOL>(previous);
}

// CheckMenuItem (USER)
// Sets MF_CHECKED or MF_UNCHECKED; returns the previous of these, -1 when there is no
// such item.
BOOL WINAPI CheckMenuItem(HMENU menu, UINT id, UINT check) {
    ItemPlace place;
    if (!FindItem(menu, id, check, &place)) {
        return -1;
    }
    const UINT previous = place.Item().flags & MF_CHECKED;
    place.Item().flags =
        (place.Item().flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    Changed();
    return static_cast<BOOL>(previous);
}

// GetMenuState (USER)
// The item's flags; a popup item (found by position) has the popup's item count in the
// high byte. (UINT)-1 when there is no such item.
UINT WINAPI GetMenuState(HMENU menu, UINT id, UINT flags) {
    ItemPlace place;
    if (!FindItem(menu, id, flags, &place)) {
        return static_cast<UINT>(-1);
    }
    const MenuItem& item = place.Item();
    if ((item.flags & MF_POPUP) != 0) {
        const MenuRecord* popup = LiveMenu(static_cast<HMENU>(item.id));
        const size_t count = popup == nullptr ? 0 : popup->items.size();
        return static_cast<UINT>(((count & 0xFF) << 8) | (item.flags & 0xFF));
    }
    return item.flags;
}

// GetSubMenu (USER)
// The popup opened by the item at that position; 0 when that item opens none.
HMENU WINAPI GetSubMenu(HMENU menu, int position) {
    const MenuRecord* record = LiveMenu(menu);
    if (record == nullptr || position < 0 ||
        static_cast<size_t>(position) >= record->items.size()) {
        return 0;
    }
    const MenuItem& item = record->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) != 0 ? static_cast<HMENU>(item.id) : 0;
}

// GetMenuItemCount (USER)
// The number of items; -1 for a handle that is not a menu.
int WINAPI GetMenuItemCount(HMENU menu) {
    const MenuRecord* record = LiveMenu(menu);
    return record == nullptr ? -1 : static_cast<int>(record->items.size());
}

// GetMenuItemID (USER)
// The command id of the item at that position; (UINT)-1 for a popup item or no item.
UINT WINAPI GetMenuItemID(HMENU menu, int position) {
    const MenuRecord* record = LiveMenu(menu);
    if (record == nullptr || position < 0 ||
        static_cast<size_t>(position) >= record->items.size()) {
        return static_cast<UINT>(-1);
    }
    const MenuItem& item = record->items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) != 0 ? static_cast<UINT>(-1) : item.id;
}

// GetMenuString (USER)
// Copies the item's text (with its '&' and 0x08) cut to size - 1 characters; returns the
// length copied, 0 when there is no such item.
int WINAPI GetMenuString(HMENU menu, UINT id, LPSTR buffer, int size, UINT flags) {
    ItemPlace place;
    if (!FindItem(menu, id, flags, &place)) {
        if (buffer != nullptr && size > 0) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return CopyCut(place.Item().text, buffer, size);
}
