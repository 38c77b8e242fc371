// A shown window's image held once: as a view onto the window's own rectangle of the
// top-level's backing store (the pixels Qt shows the desktop), instead of in rows of its
// own that the paint event copies into the backing store. Writes then land where the
// desktop reads them, and the paint event finds its pixels in place.
//
// The view is taken in the client widget's paint event, where the painter shows where the
// widget lies in the backing store: only on a desktop whose backing store is one image per
// top-level that only a resize reallocates (X, and the offscreen one; not Wayland, whose
// backing store swaps images), when the painter draws on the top-level's backing
// store, a 32-bit image of opaque pixels (RGB32, or X's premultiplied ARGB32) at the
// layer's device scale, from a whole device pixel of it, and no other widget can paint
// over the rectangle (no child widget over the client area, no sibling of it or of a
// widget above it stacked over it). Qt leaves opaque children out of
// what it paints for their parents and lower siblings, and the frames and client widgets
// are opaque, so nothing else writes there.
//
// The pixels go back into rows of the window's own (client_image_rows.h), the same
// pixels, before the backing store can be given new memory or the rectangle move in it:
// when the top-level is resized, hidden or changes screens (Qt reallocates at its next
// paint, after those events), when the client widget or a widget above it moves, is
// resized, hidden or given another parent, when another widget shows or moves over it,
// when the image is resized, when it scrolls (a whole-width scroll moves the start row of
// its own rows), and when the client widget goes away. A later paint takes the view again,
// giving the rows back to the system.
//
// An image that nothing has written yet (gdi/deferred_writes.h) moves either way without
// a copy: the view is usually taken at the first paint, before the first pixel is
// written, so the window's pixels are never held twice.
//
// The desktop reads the backing store after Qt's flush (an X server reading shared
// memory). A write made outside Qt's paint (a scroll, a drawing outside WM_PAINT) may then
// land while the server still reads an earlier flush: that picture may show part of the
// new pixels for one frame. Every such write is presented (ClientWidget::Present), so the
// next flush shows the exact picture; the image itself is exact at every moment. Writes
// held back (BeginPaint's erase, text from cached cells) are done inside the paint event,
// after Qt has waited for the server.
#pragma once

class QPainter;
class QWidget;
struct WindowRecord;

// From the client widget's paint event: true when the window's image lies under the
// painter in the backing store, taking the view now when it is not taken, mayTake holds
// and it may be; the image's pixels are then already there and nothing needs drawing.
bool ImageLiesUnderPainter(WindowRecord& record, QWidget& client, const QPainter& painter, bool mayTake);
// Moves the image back into rows of its own, the same pixels and what waits to be written
// on it; nothing when it is not in the backing store.
void TakeImageOutOfBackingStore(WindowRecord& record);
bool ImageInBackingStore(const WindowRecord& record);
// Off: no view is taken from now on (for tests that compare the two ways); on by default.
void AllowImageViews(bool allowed);
// The window is destroyed: a view onto the backing store is dropped, not copied (the
// window's image is then null), before its widgets and their backing store go.
void DropImageView(WindowRecord& record);
