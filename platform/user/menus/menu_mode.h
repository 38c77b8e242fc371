// Menu mode: the keyboard's way through a window's menu bar and its popups.
#pragma once

#include "win/user.h"

class QAction;
class QKeyEvent;
class MenuBarWidget;
class MenuPopupWidget;

// Enters the owner's menu bar as Alt alone or F10 does on Windows: WM_INITMENU goes to the
// owner, the first title is highlighted and the bar takes the keys until they leave it
// (Escape, Alt or F10 again, a click elsewhere, a popup opened). False when the owner shows
// no bar with a title.
bool EnterMenuBar(HWND owner);

// Opens the bar title of the owner's menu bar whose mnemonic is the character (its case
// ignored), as the user pressing Alt and that letter: a popup opens with its first item
// active, a command on the bar is chosen. False when no enabled title has that mnemonic.
bool OpenMenuBarByMnemonic(HWND owner, char character);

// The keyboard leaves the bar it is in: no title stays highlighted and the keys go back to
// the focus window. Nothing happens when the keyboard is in no bar.
void LeaveMenuBar();

// What the widgets hand on. A key pressed or released in a bar: every key a bar gets is
// handled here.
void MenuBarKey(MenuBarWidget* bar, const QKeyEvent& event, bool press);
// A key pressed or released in a popup: true when handled here; false to let the popup do
// what Qt's popups do (move among the items, choose one, open a submenu).
bool MenuPopupKey(MenuPopupWidget* popup, const QKeyEvent& event, bool press);
// The bar lost the keyboard focus.
void MenuBarLostFocus(MenuBarWidget* bar);
// The mouse is over a title of the bar.
void MenuBarHovered(MenuBarWidget* bar, QAction* title);
// The bar is being destroyed.
void MenuBarGone(const MenuBarWidget* bar);
// The title the keyboard highlights in the bar; null when the keyboard is not in it.
const QAction* KeyboardTitle(const MenuBarWidget* bar);
