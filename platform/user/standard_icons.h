// Qt's standard icons of a message box and its buttons, made without a search of the icon
// theme where that search provably finds none of them.
#pragma once

#include <functional>

// Runs `make`, which makes standard icons through QStyle (a box's icon, its buttons). Where
// Qt has no icon theme of the desktop's to search but its last-resort theme, hicolor, and
// every hicolor folder on the theme search path has a valid icon cache naming no icon a
// message box or its buttons ask for, no hicolor folder names a parent theme, and no such
// icon lies loose at the top of the search path, the theme search is taken out of the
// search path while `make` runs: Qt then skips reading hicolor's index (a 55 KB file it
// parses for its folder list) and goes on to the same fallback folders and built-in
// pictures it would have reached anyway, so the icons come out the same. Anywhere else, a
// desktop theme above all, `make` runs as it is and the desktop's icons are used.
// Returns whether the search was left out. What was found out is kept for the program's
// life, as Qt keeps a theme it has read.
bool MakeStandardIcons(const std::function<void()>& make);

// Forgets what was found out, for a test that points Qt at another icon theme.
void ForgetStandardIconSearch();
