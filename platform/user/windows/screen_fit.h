// Top-level windows kept on the screen: the whole frame, the desktop's decorations
// included, inside the available area (panels and docks excluded) of the screen it is on.
#pragma once

#include <QMargins>
#include <QRect>
#include <functional>

#include <windows.h>

class QWidget;

// `frame` moved, and shrunk where it is wider or taller, so that it lies inside `area`;
// a frame already inside comes back unchanged.
QRect FitInside(const QRect& frame, const QRect& area);

// The available area of the screen a frame at `frame` lies on: the screen that holds its
// centre, else the one it overlaps most, else the primary screen.
QRect AvailableAreaFor(const QRect& frame);

// A top-level widget's frame on the screen: its client area with the frame the desktop
// told around it; the client area alone while no frame is told.
QRect FrameGeometryOf(const QWidget& topLevel);

// The desktop's frame around a top-level widget: what the desktop has told for it, else
// what it last told for any window (the same window manager draws them all alike), else none.
QMargins FrameMarginsOf(const QWidget& topLevel);

// Where a top-level widget's frame is to go, given the frame it has now (decorations
// included as far as they are known).
using FramePlacement = std::function<QRect(const QRect& frame)>;

// Keeps a top-level widget on the screen from now on: each time it is shown normally
// (before the desktop maps it), and once more when the desktop first tells its real frame,
// its frame goes where `placement` wishes (where it is, without one), moved and if need be
// shrunk into the available area. Maximized, minimized and full-screen windows are left
// to the desktop, and a window the user moves later is left where the user puts it.
void KeepOnScreen(QWidget* topLevel, FramePlacement placement = {});

// Places a widget KeepOnScreen watches at once, as at its showing: for a widget that
// settles its own size while it is being shown (a message box).
void PlaceOnScreenNow(QWidget* topLevel);

// KeepOnScreen for a layer window's frame: the outer size it asked for before the desktop
// told the frame is fitted too, so the size applied later is the fitted one.
void KeepFrameOnScreen(HWND window);
