// Device pixels and Qt's logical coordinates: the one place where the layer converts
// between them.
//
// The layer is a DPI-aware program's system: every coordinate a caller sees (window and
// client rectangles, positions, mouse messages, invalidation, metrics, the pixels of
// window images) is in device pixels, while Qt lays widgets out in logical pixels that it
// multiplies by the screen's device pixel ratio. The ratio is the primary screen's, taken
// once for the whole program, as a system-DPI-aware Windows program has one resolution.
// At a ratio of 1 every conversion returns its argument unchanged.
#pragma once

#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>

// Device pixels per logical pixel: the primary screen's device pixel ratio (QT_SCALE_FACTOR,
// the desktop's scale), 1 before the application exists or without a screen.
double DeviceScale();

// Logical to device, rounded as Qt rounds its own scaling (a rectangle's position and size
// each on its own).
int ToDevice(int logical);
QPoint ToDevice(QPoint logical);
QSize ToDevice(QSize logical);
QRect ToDevice(const QRect& logical);
// The device area that covers every part of a logical area (for presenting it).
QRect DeviceCovering(const QRect& logical);
// The device pixel a logical position lies in (a mouse position between pixels is in the
// pixel it hit, not rounded to the nearer edge).
QPoint DevicePixelAt(QPointF logical);

// Device to logical, rounded to the nearest logical pixel (for placing widgets).
int ToLogical(int device);
QPoint ToLogical(QPoint device);
QSize ToLogical(QSize device);
QRect ToLogical(const QRect& device);
// The logical area that covers every device pixel of the region (for repainting widgets).
QRect LogicalCovering(const QRect& device);
QRegion LogicalCovering(const QRegion& device);
// The logical position of a device pixel's centre, which DevicePixelAt maps back to it.
QPointF LogicalCentreOf(QPoint device);

// The resolution of device pixels: the logical dots per inch Qt gives the primary screen
// (96 on most desktops), times the scale.
double DeviceDotsPerInchX();
double DeviceDotsPerInchY();

// A font for drawing and measuring in device pixels: a font in points gets the pixel size
// those points have at the device resolution, a font in pixels is scaled.
QFont DevicePixelFont(const QFont& font);
// A font for a Qt widget, which Qt scales itself: a pixel size given in device pixels
// becomes logical; a font in points is left as it is.
QFont WidgetFont(const QFont& font);
