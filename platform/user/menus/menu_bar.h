// The menu bar widget: a window's HMENU shown as a Qt menu bar.
#pragma once

#include "win/user.h"

class MenuBarWidget;
class QMenuBar;
class QWidget;

// Builds the menu bar for the owner window's menu and makes `menu` the owner's menu
// (GetMenu). CreateWindow reaches this through the window core's attachMenu hook, which
// this file installs: a top-level window with an hMenu argument or a class menu gets its
// bar above the client area, and the menu is destroyed with the window. The bar follows
// every later change of the menu by itself; the owner gets WM_INITMENU and
// WM_INITMENUPOPUP (sent) before a popup opens and WM_COMMAND(id, 0) (posted) when an
// item is chosen. nullptr when `menu` is not a menu.
QMenuBar* CreateMenuBarWidget(HWND owner, HMENU menu, QWidget* parent);

// The owner's bar (the main one, which holds the corner bar); null when it has none.
MenuBarWidget* MenuBarWidgetOf(HWND owner);
