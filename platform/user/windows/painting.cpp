// Window painting: update regions, BeginPaint/EndPaint, window DCs, UpdateWindow and
// ScrollWindow, on each window's persistent client image.
//
// The update region is a region; PAINTSTRUCT.rcPaint is its bounding rectangle and the
// paint DC is clipped to the region itself. Erasing is one flag per window, as on
// Windows: if any invalidation asked for it, the whole update region is erased.
#include <QPainter>
#include <cstring>
#include <set>

#include "base/device_pixels.h"
#include "gdi/deferred_writes.h"
#include "gdi/device_context.h"
#include "gdi/gdi_objects.h"
#include "user/messages/message_queue.h"
#include "user/windows/painting.h"
#include "user/windows/window_geometry.h"
#include "user/system_state.h"
#include "user/windows/client_image_view.h"
#include "user/windows/presentation_hold.h"
#include "user/windows/window_widgets.h"

namespace {

std::set<HDC>& ScreenContexts() {
    static std::set<HDC> contexts;
    return contexts;
}

QRect ClientBounds(const WindowRecord& record) {
    return QRect(QPoint(0, 0), record.image.size());
}

QRect FromRect(const RECT& rect) {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

RECT ToRect(const QRect& rect) {
    if (rect.isEmpty()) {
        return RECT{0, 0, 0, 0};
    }
    return RECT{static_cast<int16_t>(rect.left()), static_cast<int16_t>(rect.top()),
                static_cast<int16_t>(rect.right() + 1), static_cast<int16_t>(rect.bottom() + 1)};
}

std::function<void(const QRect&)> ShowDrawnArea(HWND window) {
    return [window](const QRect& area) {
        const WindowRecord* record = FindWindowRecord(window);
        if (record != nullptr && record->client) {
            record->client->Present(area);
        }
    };
}

// A DC clipped to the region for drawing into the window: the private one, or a new one.
HDC DrawingContext(WindowRecord& record, const std::optional<QRegion>& clip) {
    HDC dc = record.privateDC;
    if (dc == 0) {
        dc = CreateDeviceContext(record.handle, &record.image, ShowDrawnArea(record.handle));
    }
    if (DeviceContext* context = FindDeviceContext(dc)) {
        context->clip = clip;
    }
    return dc;
}

// After drawing on a parent's image through a child's CS_PARENTDC context: each visible
// child shows its own image over the parent's, so what was drawn over the drawing child,
// and over the others when the parent does not clip its children, is copied into theirs.
void ShowOnOverlappedChildren(HWND parent, HWND drawing, const QRect& area) {
    const WindowRecord* parentRecord = FindWindowRecord(parent);
    if (parentRecord == nullptr) {
        return;
    }
    if (parentRecord->client) {
        parentRecord->client->update(LogicalCovering(area));
    }
    const bool clipsChildren = (parentRecord->style & WS_CLIPCHILDREN) != 0;
    for (HWND child : parentRecord->children) {
        WindowRecord* childRecord = FindWindowRecord(child);
        const bool shown = childRecord != nullptr && (childRecord->style & WS_VISIBLE) != 0;
        if (!shown || (clipsChildren && child != drawing)) {
            continue;
        }
        const QPoint offset = ClientOffsetInParent(*childRecord);
        const QRect overlap = area & QRect(offset, childRecord->image.size());
        if (overlap.isEmpty()) {
            continue;
        }
        FlushDeferredWrites(&parentRecord->image);
        FlushDeferredWrites(&childRecord->image);
        QPainter painter(&childRecord->image);
        painter.drawImage(overlap.topLeft() - offset, parentRecord->image, overlap);
        painter.end();
        if (childRecord->client) {
            childRecord->client->update(LogicalCovering(overlap.translated(-offset)));
        }
    }
}

// The DC of GetDC for a child of a CS_PARENTDC class: it draws on the parent's image,
// from the child's client origin, and may draw anywhere in the parent's client area (the
// other children excluded when the parent clips them), as on Windows.
HDC ParentDrawingContext(const WindowRecord& child, WindowRecord& parent) {
    const HWND parentHandle = parent.handle;
    const HWND childHandle = child.handle;
    auto showDrawn = [parentHandle, childHandle](const QRect& area) {
        ShowOnOverlappedChildren(parentHandle, childHandle, area);
    };
    const HDC dc = CreateDeviceContext(childHandle, &parent.image, showDrawn);
    DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr) {
        return dc;
    }
    const QPoint offset = ClientOffsetInParent(child);
    QRegion clip(ClientBounds(parent));
    if (parent.style & WS_CLIPCHILDREN) {
        for (HWND other : parent.children) {
            const WindowRecord* otherRecord = FindWindowRecord(other);
            const bool shown = otherRecord != nullptr && (otherRecord->style & WS_VISIBLE) != 0;
            if (other != childHandle && shown) {
                const QPoint at = ClientOffsetInParent(*otherRecord);
                clip -= QRegion(QRect(at, otherRecord->image.size()));
            }
        }
    }
    context->origin = offset;
    context->surfaceWindow = parentHandle;
    context->clip = clip.translated(-offset);
    return dc;
}

bool DrawsOnParent(const WindowRecord& record) {
    const UINT classStyle = record.windowClass->attributes.style;
    return record.parent != 0 && record.privateDC == 0 && (classStyle & CS_PARENTDC) != 0 &&
           FindWindowRecord(record.parent) != nullptr;
}

void FinishDrawing(WindowRecord* record, HDC dc) {
    if (record != nullptr && dc == record->privateDC) {
        if (DeviceContext* context = FindDeviceContext(dc)) {
            context->clip.reset();
        }
        return;
    }
    DestroyDeviceContext(dc);
}

// Moves the pixels of source (inside the image) so that its top-left corner lands on
// target, in place: a 32-bit image row by row, in the order that reads every row before
// it is overwritten, which is a plain copy of the pixels as a painter's would be. Other
// images go through a copy and the painter.
void MovePixels(QImage& image, const QRect& source, QPoint target) {
    FlushDeferredWrites(&image);
    if (image.depth() != 32 || DrawingThroughPainterOnly()) {
        const QImage moved = image.copy(source);
        QPainter painter(&image);
        painter.drawImage(target, moved);
        return;
    }
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const size_t bytes = size_t(source.width()) * 4;
    const bool downwards = target.y() > source.top();
    for (int k = 0; k < source.height(); ++k) {
        const int row = downwards ? source.height() - 1 - k : k;
        std::memmove(bits + (target.y() + row) * stride + target.x() * 4,
                     bits + (source.top() + row) * stride + source.left() * 4, bytes);
    }
}

// A vertical scroll of the whole client area: the image is shown from another row of its
// memory (see client_image_rows.h), the same pixels as MovePixels gives. An image in the
// backing store moves into rows of its own first, and stays there while the window keeps
// scrolling (see ClientWidget::NoteImageScrolled). False, with nothing moved, for any
// other scroll, or where every drawing goes through the painter.
bool ShiftWholeImage(WindowRecord& record, const QRect& scrolled, QPoint shift) {
    if (shift.x() != 0 || scrolled != ClientBounds(record) || DrawingThroughPainterOnly()) {
        return false;
    }
    if (record.client) {
        record.client->NoteImageScrolled(ImageInBackingStore(record));
    }
    TakeImageOutOfBackingStore(record);
    FlushDeferredWrites(&record.image);
    return record.imageRows.Shift(record.image, shift.y());
}

void SendErase(HWND window, const QRegion& region, LRESULT* result) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    const HDC dc = DrawingContext(*record, region);
    *result = SendMessage(window, WM_ERASEBKGND, dc, 0);
    FinishDrawing(FindWindowRecord(window), dc);
}

} // namespace

void InvalidateClientRegion(HWND window, const QRegion& region, bool erase) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    const QRegion area = region & ClientBounds(*record);
    if (area.isEmpty()) {
        return;
    }
    record->update |= area;
    if (erase) {
        record->erasePending = true;
    }
    if ((record->style & WS_CLIPCHILDREN) == 0) {
        const std::vector<HWND> children = record->children;
        for (HWND child : children) {
            const WindowRecord* childRecord = FindWindowRecord(child);
            if (childRecord == nullptr || (childRecord->style & WS_VISIBLE) == 0) {
                continue;
            }
            const QPoint offset = ClientOffsetInParent(*childRecord);
            const QRegion overlap = area & QRect(offset, childRecord->deviceClientSize);
            if (!overlap.isEmpty()) {
                InvalidateClientRegion(child, overlap.translated(-offset), erase);
            }
        }
    }
    WakeMessageLoop();
}

HWND FindWindowNeedingPaint(HWND filter) {
    for (HWND window : AllWindows()) {
        const WindowRecord* record = FindWindowRecord(window);
        if (record != nullptr && !record->update.isEmpty() && IsShownOnScreen(*record) &&
            (filter == 0 || window == filter || IsDescendantOf(window, filter))) {
            return window;
        }
    }
    return 0;
}

void ResizeClientImage(WindowRecord& record, QSize size) {
    const QSize old = record.image.size();
    if (old == size && !record.image.isNull()) {
        return;
    }
    TakeImageOutOfBackingStore(record);
    COLORREF background = RGB(255, 255, 255);
    ColourOfUserBrush(record.windowClass->attributes.hbrBackground, &background);
    const QRgb fill = ToQColor(background).rgb();
    // An image that nothing has written yet stays so: its background and what waits on it
    // are held back over the new memory, which becomes memory only when written.
    const bool untouched = (record.image.isNull() || IsUntouched(&record.image)) && !DrawingThroughPainterOnly();
    if (!untouched) {
        FlushDeferredWrites(&record.image);
    }
    ClientImageRows rows;
    QImage image = rows.Allocate(size);
    if (!untouched && !image.isNull()) {
        image.fill(fill);
        QPainter painter(&image);
        painter.drawImage(QPoint(0, 0), record.image);
    }
    record.image = std::move(image);
    record.imageRows = std::move(rows);
    if (untouched) {
        HoldBackground(&record.image, fill);
    }
    record.update &= QRect(QPoint(0, 0), size);
    const UINT classStyle = record.windowClass->attributes.style;
    const bool redrawAll = !record.created || ((classStyle & CS_HREDRAW) && size.width() != old.width()) ||
                           ((classStyle & CS_VREDRAW) && size.height() != old.height());
    const QRegion fresh = redrawAll ? QRegion(QRect(QPoint(0, 0), size))
                                    : QRegion(QRect(QPoint(0, 0), size)) - QRegion(QRect(QPoint(0, 0), old));
    InvalidateClientRegion(record.handle, fresh, true);
    if (record.client) {
        record.client->update();
    }
}

void EraseOnComingIntoView(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !IsShownOnScreen(*record)) {
        return;
    }
    if (record->erasePending && !record->update.isEmpty()) {
        record->erasePending = false;
        LRESULT erased = 0;
        // The fill waits, as BeginPaint's does, for what is drawn over it or needs it.
        DeferFillsOn(&record->image);
        SendErase(window, record->update, &erased);
        StopDeferringFills();
        record = FindWindowRecord(window);
        if (record == nullptr) {
            return;
        }
        // An erase the window left undone is the paint's, which then sees fErase.
        record->erasePending = erased == 0;
    }
    const std::vector<HWND> children = record->children;
    for (HWND child : children) {
        EraseOnComingIntoView(child);
    }
}

void ReleasePrivateDC(WindowRecord& record) {
    if (record.privateDC != 0) {
        DestroyDeviceContext(record.privateDC);
        record.privateDC = 0;
    }
}

// InvalidateRect (USER)
// Adds the rectangle (NULL: the client area) to the update region, with erasing when
// asked; a parent without WS_CLIPCHILDREN invalidates its overlapped children too.
void WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    const QRect area = rect ? FromRect(*rect) : ClientBounds(*record);
    InvalidateClientRegion(window, QRegion(area), erase != FALSE);
}

// ValidateRect (USER)
// Removes the rectangle (NULL: everything) from the update region; children keep theirs.
void WINAPI ValidateRect(HWND window, const RECT* rect) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    if (rect == nullptr) {
        record->update = QRegion();
    } else {
        record->update -= QRegion(FromRect(*rect));
    }
    if (record->update.isEmpty()) {
        record->erasePending = false;
    }
    ShowHeldPictureWhenPainted(window);
}

// GetUpdateRect (USER)
// The bounding rectangle of the update region; with erase, a pending erase happens now
// (WM_ERASEBKGND). TRUE when the region is not empty.
BOOL WINAPI GetUpdateRect(HWND window, RECT* rect, BOOL erase) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        if (rect != nullptr) {
            *rect = RECT{0, 0, 0, 0};
        }
        return FALSE;
    }
    const QRegion region = record->update;
    if (rect != nullptr) {
        *rect = ToRect(region.boundingRect());
    }
    if (erase && record->erasePending && !region.isEmpty()) {
        record->erasePending = false;
        LRESULT erased = 0;
        SendErase(window, region, &erased);
    }
    return region.isEmpty() ? FALSE : TRUE;
}

// BeginPaint (USER)
// Takes the update region (the window is valid afterwards), sends WM_ERASEBKGND when an
// erase is pending, and returns a DC clipped to the region: the private one for CS_OWNDC
// (its other state kept), otherwise a fresh one. rcPaint is the region's bounding box.
HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || paint == nullptr) {
        return 0;
    }
    const QRegion region = record->update;
    const bool erase = record->erasePending;
    record->update = QRegion();
    record->erasePending = false;
    *paint = PAINTSTRUCT{};
    paint->rcPaint = ToRect(region.boundingRect());
    if (erase) {
        LRESULT erased = 0;
        // The erase's fill waits for what the paint draws over it (gdi/deferred_writes.h).
        DeferFillsOn(&record->image);
        SendErase(window, region, &erased);
        StopDeferringFills();
        paint->fErase = erased ? FALSE : TRUE;
        record = FindWindowRecord(window);
        if (record == nullptr) {
            return 0;
        }
    }
    paint->hdc = DrawingContext(*record, region);
    return paint->hdc;
}

// EndPaint (USER)
// Ends the paint: a private DC loses its clip and keeps everything else; another is freed.
void WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) {
        return;
    }
    FinishDrawing(FindWindowRecord(window), paint->hdc);
    ShowHeldPictureWhenPainted(window);
}

// GetDC (USER)
// A DC for drawing anywhere in the client area, outside WM_PAINT too: the private DC of
// a CS_OWNDC window (state kept), otherwise a fresh one. A child of a CS_PARENTDC class
// (the button and static controls) gets one that draws on its parent from the child's
// origin, beyond the child's own area too. Window 0 gives a context of the screen that
// measures but draws nothing.
HDC WINAPI GetDC(HWND window) {
    // Known limitation: the screen context measures text but draws nothing; the desktop
    // is not this program's to paint on.
    if (window == 0) {
        const HDC dc = CreateDeviceContext(0, nullptr, {});
        if (dc != 0) {
            ScreenContexts().insert(dc);
        }
        return dc;
    }
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return 0;
    }
    if (DrawsOnParent(*record)) {
        return ParentDrawingContext(*record, *FindWindowRecord(record->parent));
    }
    return DrawingContext(*record, std::nullopt);
}

// ReleaseDC (USER)
// Frees a DC from GetDC; a private DC stays with its window. 1 when released, 0 when the
// DC is not this window's.
int WINAPI ReleaseDC(HWND window, HDC dc) {
    const DeviceContext* context = FindDeviceContext(dc);
    if (context == nullptr || context->window != window || context->memory) {
        return 0;
    }
    if (window == 0) {
        ScreenContexts().erase(dc);
        DestroyDeviceContext(dc);
        return 1;
    }
    FinishDrawing(FindWindowRecord(window), dc);
    return 1;
}

// UpdateWindow (USER)
// Sends WM_PAINT at once when the window is on screen and its update region is not
// empty, then does the same for its children.
void WINAPI UpdateWindow(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    if (!record->update.isEmpty() && IsShownOnScreen(*record)) {
        SendMessage(window, WM_PAINT, 0, 0);
        record = FindWindowRecord(window);
        if (record == nullptr) {
            return;
        }
    }
    const std::vector<HWND> children = record->children;
    for (HWND child : children) {
        UpdateWindow(child);
    }
}

// ScrollWindow (USER)
// Moves the pixels of the scroll rectangle (NULL: the client area) by dx, dy within the
// clip rectangle and invalidates, with erasing, the part that comes free; a pending update
// region moves along. With no scroll rectangle the children move too.
void WINAPI ScrollWindow(HWND window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    const QRect client = ClientBounds(*record);
    const QRect area = scrollRect ? FromRect(*scrollRect) & client : client;
    const QRect clip = clipRect ? FromRect(*clipRect) & client : client;
    const QPoint shift(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
    const QRect target = area.translated(shift) & area & clip;
    if (!target.isEmpty() && !ShiftWholeImage(*record, area & clip, shift)) {
        MovePixels(record->image, target.translated(-shift), target.topLeft());
    }
    const QRegion affected = QRegion(area & clip);
    const QRegion movedUpdate = (record->update & area).translated(shift) & target;
    record->update = (record->update - affected) | movedUpdate;
    if (record->client) {
        record->client->Present(area & clip);
    }
    if (scrollRect == nullptr) {
        const std::vector<HWND> children = record->children;
        for (HWND child : children) {
            if (const WindowRecord* childRecord = FindWindowRecord(child)) {
                const QRect geometry = DeviceFrameOf(*childRecord);
                MoveWindow(child, geometry.x() + shift.x(), geometry.y() + shift.y(), geometry.width(),
                           geometry.height(), FALSE);
            }
        }
    }
    InvalidateClientRegion(window, affected - QRegion(target), true);
}
