// Menu item texts between the layer's Windows-1252 bytes and the Qt menu's text.
#pragma once

#include <string>

#include <QString>

// The Qt text of a menu item: Windows-1252 decoded, and the 0x08 before a right-aligned
// shortcut text turned into the tab that marks Qt's shortcut column. A top-level title's
// leading 0x08 (right end of the bar) is left out.
QString MenuItemQtText(const std::string& text);
// Back from a Qt text to Windows-1252 bytes; characters outside the set become '?'.
std::string MenuItemAnsiText(const QString& text);
// True when a top-level title asks for the right end of the bar.
bool MenuTitleIsRightAligned(const std::string& text);
