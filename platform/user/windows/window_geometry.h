// Frame layout and the reporting of size and position changes.
#pragma once

#include <QPoint>
#include <QRect>

#include <windows.h>

struct WindowRecord;

// Places client area, scroll bars and menu bar inside the frame, sizes the image and
// sends WM_SIZE / WM_MOVE for what changed since the last report.
void LayOutFrame(HWND window);
// Device pixels of window geometry. On a scaled screen Qt can place a widget only at whole
// logical pixels; the layer keeps the device rectangle a program gave a child (and the
// size it gave a top-level window), and reports it while the frame lies where that
// rectangle rounds to, so that what a program sets is what it reads back. The picture may
// then lie up to a device pixel off. Once the desktop or the user sizes the window
// otherwise, its size is Qt's, in device pixels.
//
// The child's rectangle in its parent's client area (a top-level window's frame at its
// own origin).
QRect DeviceFrameOf(const WindowRecord& record);
// Where the child's client area lies in its parent's client area.
QPoint ClientOffsetInParent(const WindowRecord& child);
// Where the client area lies on the screen.
QPoint ClientOriginOnScreen(const WindowRecord& record);
// Places a child's frame at a device rectangle of its parent's client area.
void PlaceChildFrame(WindowRecord& child, const QRect& device);
