// The layer's menus: the menu handle table that the menu calls change and the menu bar shows.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win/user.h"

struct MenuItem {
    UINT flags;       // MF_ kind and state bits (MF_POPUP, MF_SEPARATOR, MF_GRAYED, ...)
    UINT id;          // the command id; for a popup item the popup's menu handle
    std::string text; // Windows-1252 bytes, with '&' mnemonics and 0x08 or tab
};

struct MenuRecord {
    bool popup; // made by CreatePopupMenu (or as a popup of a template)
    std::vector<MenuItem> items;
};

// The menu behind a handle; nullptr when the handle is not a live menu.
const MenuRecord* FindMenu(HMENU menu);

// Makes the menu the window's menu bar menu (GetMenu), replacing any earlier one without
// destroying it. 0 takes the window's menu away.
void SetWindowMenuHandle(HWND window, HMENU menu);
// What DestroyWindow does with the window's menu: destroys it and forgets the window.
void DestroyWindowMenu(HWND window);

// Called after every change of any menu (items added, removed, modified, grayed, checked,
// menus destroyed), so that menu bar widgets can follow. One listener; nullptr removes it.
void SetMenuChangeListener(std::function<void()> listener);
