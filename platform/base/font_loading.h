// The desktop's font configuration, read ahead while the program starts
// (font_loading.cpp says why and how).
#pragma once

// Starts reading the desktop's font configuration on a thread of its own, so that it is
// read while the program starts and not when the first font is looked up. The program
// entry calls it first; later calls do nothing while it runs.
void PlatformStartLoadingFonts();

// Waits until the reading started by PlatformStartLoadingFonts has ended; at once when
// none was started. The Qt application calls it before the first font is looked up.
void PlatformWaitForFonts();
