// Window geometry: frame layout, size and move reports, MoveWindow and the rectangle queries.
#include <QScrollBar>
#include <algorithm>

#include "base/device_pixels.h"
#include "user/windows/painting.h"
#include "user/windows/scroll_bars.h"
#include "user/windows/window_geometry.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

RECT ToRect(const QRect& rect) {
    return RECT{static_cast<int16_t>(rect.left()), static_cast<int16_t>(rect.top()),
                static_cast<int16_t>(rect.left() + rect.width()), static_cast<int16_t>(rect.top() + rect.height())};
}

int SizeTypeOf(const FrameWidget& frame) {
    if (!frame.isWindow()) {
        return SIZE_RESTORED;
    }
    if (frame.isMinimized()) {
        return SIZE_MINIMIZED;
    }
    return frame.isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

// Where the client area lies (in its parent's client area, or on the screen), in device
// pixels.
QPoint ClientOrigin(const WindowRecord& record) {
    if (record.parent != 0) {
        return ToDevice(record.frame->pos() + record.client->pos());
    }
    return ToDevice(record.client->mapToGlobal(QPoint(0, 0)));
}

// A top-level window asked for an outer size before the desktop had told its frame; now
// that the frame is known, the client part is sized so the whole window has that size.
bool ApplyPendingOuterSize(WindowRecord& record) {
    FrameWidget* frame = record.frame;
    if (record.pendingOuterSize.isEmpty() || !frame->isWindow() || !frame->isVisible()) {
        return false;
    }
    const QSize strut = frame->frameGeometry().size() - frame->geometry().size();
    if (strut.isNull()) {
        return false;
    }
    const QSize wanted = (record.pendingOuterSize - strut).expandedTo(QSize(0, 0));
    record.pendingOuterSize = QSize();
    if (frame->size() != wanted && frame->windowState() == Qt::WindowNoState) {
        frame->resize(wanted);
        return true;
    }
    return false;
}

void ReportGeometry(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->created || record->destroying) {
        return;
    }
    const QSize size = ToDevice(record->client->size());
    const int sizeType = SizeTypeOf(*record->frame);
    if (!record->geometryReported || size != record->reportedClientSize || sizeType != record->reportedSizeType) {
        record->reportedClientSize = size;
        record->reportedSizeType = sizeType;
        record->geometryReported = true;
        SendMessage(window, WM_SIZE, static_cast<WPARAM>(sizeType), MAKELPARAM(size.width(), size.height()));
        record = FindWindowRecord(window);
        if (record == nullptr) {
            return;
        }
        record->reportedClientOrigin = ClientOrigin(*record);
        SendMessage(window, WM_MOVE, 0,
                    MAKELPARAM(static_cast<int16_t>(record->reportedClientOrigin.x()),
                               static_cast<int16_t>(record->reportedClientOrigin.y())));
        return;
    }
    const QPoint origin = ClientOrigin(*record);
    if (origin != record->reportedClientOrigin) {
        record->reportedClientOrigin = origin;
        SendMessage(window, WM_MOVE, 0,
                    MAKELPARAM(static_cast<int16_t>(origin.x()), static_cast<int16_t>(origin.y())));
    }
}

} // namespace

void LayOutFrame(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->frame || record->destroying) {
        return;
    }
    if (ApplyPendingOuterSize(*record)) {
        return; // the resize comes back through the frame's resize event
    }
    FrameWidget& frame = *record->frame;
    QRect area = frame.rect();
    if ((record->style & WS_CHILD) && (record->style & WS_BORDER)) {
        area.adjust(1, 1, -1, -1);
    }
    if (QWidget* menuBar = frame.MenuBar()) {
        const int height = menuBar->heightForWidth(area.width()) > 0 ? menuBar->heightForWidth(area.width())
                                                                      : menuBar->sizeHint().height();
        menuBar->setGeometry(area.left(), area.top(), area.width(), height);
        area.setTop(area.top() + height);
    }
    const int extent = ToLogical(GetSystemMetrics(SM_CXVSCROLL));
    const bool vertical = (record->style & WS_VSCROLL) != 0;
    const bool horizontal = (record->style & WS_HSCROLL) != 0;
    const int clientWidth = std::max(0, area.width() - (vertical ? extent : 0));
    const int clientHeight = std::max(0, area.height() - (horizontal ? extent : 0));
    if (vertical) {
        frame.VerticalBar()->setGeometry(area.left() + clientWidth, area.top(), extent, clientHeight);
    }
    if (horizontal) {
        frame.HorizontalBar()->setGeometry(area.left(), area.top() + clientHeight, clientWidth, extent);
    }
    frame.VerticalBar()->setVisible(vertical);
    frame.HorizontalBar()->setVisible(horizontal);
    ShowScrollBarState(*record);
    record->client->setGeometry(area.left(), area.top(), clientWidth, clientHeight);
    ResizeClientImage(*record, ToDevice(QSize(clientWidth, clientHeight)));
    frame.update();
    ReportGeometry(window);
}

void ClientOriginOnScreen(HWND window, int* x, int* y) {
    const WindowRecord* record = FindWindowRecord(window);
    const QPoint origin = record ? ToDevice(record->client->mapToGlobal(QPoint(0, 0))) : QPoint();
    *x = origin.x();
    *y = origin.y();
}

// MoveWindow (USER)
// Moves and sizes the whole window (16-bit device pixels): a top-level window's rectangle
// includes the desktop's frame, a child's is in its parent's client coordinates. WM_SIZE
// and WM_MOVE follow; with repaint, the parent's uncovered part is invalidated.
// Known limitation: new parts of the client area are invalid even without repaint, where
// Windows would leave them to the program (one paint more, never one less).
BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return FALSE;
    }
    const int x16 = ToLogical(static_cast<int16_t>(x));
    const int y16 = ToLogical(static_cast<int16_t>(y));
    const int width16 = ToLogical(std::max<int>(0, static_cast<int16_t>(width)));
    const int height16 = ToLogical(std::max<int>(0, static_cast<int16_t>(height)));
    FrameWidget* frame = record->frame;
    if (record->parent != 0) {
        const QRect before = frame->geometry();
        frame->setGeometry(x16, y16, width16, height16);
        if (repaint && IsShownOnScreen(*record)) {
            InvalidateClientRegion(record->parent, QRegion(ToDevice(before)) - QRegion(ToDevice(frame->geometry())),
                                   true);
        }
    } else {
        frame->move(x16, y16);
        const QSize strut = frame->frameGeometry().size() - frame->geometry().size();
        frame->resize(QSize(width16, height16) - strut);
        record->pendingOuterSize = strut.isNull() ? QSize(width16, height16) : QSize();
    }
    LayOutFrame(window);
    return TRUE;
}

// GetClientRect (USER)
// (0, 0) to the client area's width and height in device pixels; scroll bars and menu bar
// lie outside.
void WINAPI GetClientRect(HWND window, RECT* rect) {
    const WindowRecord* record = FindWindowRecord(window);
    if (rect == nullptr) {
        return;
    }
    *rect = record ? ToRect(QRect(QPoint(0, 0), ToDevice(record->client->size()))) : RECT{0, 0, 0, 0};
}

// GetWindowRect (USER)
// The whole window in screen coordinates (device pixels); a top-level window's includes the
// desktop's frame once the desktop has shown it.
void WINAPI GetWindowRect(HWND window, RECT* rect) {
    const WindowRecord* record = FindWindowRecord(window);
    if (rect == nullptr) {
        return;
    }
    if (record == nullptr) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    const FrameWidget& frame = *record->frame;
    if (frame.isWindow()) {
        *rect = ToRect(ToDevice(frame.frameGeometry()));
    } else {
        *rect = ToRect(ToDevice(QRect(frame.mapToGlobal(QPoint(0, 0)), frame.size())));
    }
}

// ClientToScreen (USER)
void WINAPI ClientToScreen(HWND window, POINT* point) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || point == nullptr) {
        return;
    }
    const QPoint screen = ToDevice(record->client->mapToGlobal(QPoint(0, 0))) + QPoint(point->x, point->y);
    *point = POINT{static_cast<int16_t>(screen.x()), static_cast<int16_t>(screen.y())};
}

// ScreenToClient (USER)
void WINAPI ScreenToClient(HWND window, POINT* point) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || point == nullptr) {
        return;
    }
    const QPoint client = QPoint(point->x, point->y) - ToDevice(record->client->mapToGlobal(QPoint(0, 0)));
    *point = POINT{static_cast<int16_t>(client.x()), static_cast<int16_t>(client.y())};
}

// IsIconic (USER)
BOOL WINAPI IsIconic(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record && record->frame->isWindow() && record->frame->isMinimized() ? TRUE : FALSE;
}

// IsZoomed (USER)
BOOL WINAPI IsZoomed(HWND window) {
    const WindowRecord* record = FindWindowRecord(window);
    return record && record->frame->isWindow() && record->frame->isMaximized() ? TRUE : FALSE;
}
