// Update regions and window images, as the rest of the layer uses them.
#pragma once

#include <QRegion>

#include "user/windows/window_store.h"

// Adds the region (client coordinates) to the window's update region; a parent without
// WS_CLIPCHILDREN passes the overlapped part on to its visible children.
void InvalidateClientRegion(HWND window, const QRegion& region, bool erase);
// The first window (parents before children) that is on screen, passes the filter and has
// a non-empty update region; 0 when none.
HWND FindWindowNeedingPaint(HWND filter);
// Gives the image the new size, keeping the pixels that stay; what comes new is invalid,
// and all of it when the class redraws on a change of that dimension.
void ResizeClientImage(WindowRecord& record, QSize size);
// A window coming into view has its background erased at once, it and its children,
// and is painted later from the queue, as Windows erases what a window shows anew.
void EraseOnComingIntoView(HWND window);
// Frees the private DC, if the window has one.
void ReleasePrivateDC(WindowRecord& record);
