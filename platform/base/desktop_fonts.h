// The two desktop fonts the layer asks for, chosen here on purpose rather than left to
// whatever face the machine's font matching prefers.
#pragma once

#include <QFont>

// The system font: menus, dialogs, message boxes, SYSTEM_FONT and ANSI_VAR_FONT. DejaVu
// Sans at 9 points (Debian's fonts-dejavu-core), the face and size most Linux desktops
// show; without it, the desktop's sans-serif face at that size.
QFont DesktopFont();
// The fixed-pitch system font: SYSTEM_FIXED_FONT, ANSI_FIXED_FONT and OEM_FIXED_FONT.
// DejaVu Sans Mono at 9 points; without it, the desktop's monospaced face.
QFont DesktopFixedFont();
