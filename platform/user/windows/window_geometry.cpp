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

// Where the client area lies (in its parent's client area, or on the screen).
QPoint ClientOrigin(const WindowRecord& record) {
    return record.parent != 0 ? ClientOffsetInParent(record) : ClientOriginOnScreen(record);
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
    if (record.deviceFrame) {
        record.deviceFrame->setSize((record.deviceFrame->size() - ToDevice(strut)).expandedTo(QSize(0, 0)));
    }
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
    const QSize size = record->deviceClientSize;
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

QRect DeviceFrameOf(const WindowRecord& record) {
    const QRect logical = record.frame->geometry();
    const bool topLevel = record.frame->isWindow();
    if (record.deviceFrame) {
        if (!topLevel && ToLogical(*record.deviceFrame) == logical) {
            return *record.deviceFrame;
        }
        if (topLevel && ToLogical(record.deviceFrame->size()) == logical.size()) {
            return QRect(QPoint(0, 0), record.deviceFrame->size());
        }
    }
    return topLevel ? QRect(QPoint(0, 0), ToDevice(logical.size())) : ToDevice(logical);
}

QPoint ClientOffsetInParent(const WindowRecord& child) {
    return DeviceFrameOf(child).topLeft() + child.deviceClientOffset;
}

QPoint ClientOriginOnScreen(const WindowRecord& record) {
    if (record.parent != 0) {
        if (const WindowRecord* parent = FindWindowRecord(record.parent)) {
            return ClientOriginOnScreen(*parent) + ClientOffsetInParent(record);
        }
    }
    return ToDevice(record.client->mapToGlobal(QPoint(0, 0)));
}

void PlaceChildFrame(WindowRecord& child, const QRect& device) {
    child.deviceFrame = device;
    child.frame->setGeometry(ToLogical(device));
}

// The frame is laid out in device pixels from its device rectangle; each widget then goes
// to the logical pixels nearest to its part.
void LayOutFrame(HWND window) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || !record->frame || record->destroying) {
        return;
    }
    if (ApplyPendingOuterSize(*record)) {
        return; // the resize comes back through the frame's resize event
    }
    FrameWidget& frame = *record->frame;
    QRect area(QPoint(0, 0), DeviceFrameOf(*record).size());
    if ((record->style & WS_CHILD) && (record->style & WS_BORDER)) {
        const int border = ToDevice(1);
        area.adjust(border, border, -border, -border);
    }
    if (QWidget* menuBar = frame.MenuBar()) {
        const QRect logical = ToLogical(area);
        const int height = menuBar->heightForWidth(logical.width()) > 0 ? menuBar->heightForWidth(logical.width())
                                                                         : menuBar->sizeHint().height();
        menuBar->setGeometry(logical.left(), logical.top(), logical.width(), height);
        area.setTop(area.top() + ToDevice(height));
    }
    const int extent = GetSystemMetrics(SM_CXVSCROLL);
    const bool vertical = (record->style & WS_VSCROLL) != 0;
    const bool horizontal = (record->style & WS_HSCROLL) != 0;
    const int clientWidth = std::max(0, area.width() - (vertical ? extent : 0));
    const int clientHeight = std::max(0, area.height() - (horizontal ? extent : 0));
    if (vertical) {
        frame.VerticalBar()->setGeometry(ToLogical(QRect(area.left() + clientWidth, area.top(), extent, clientHeight)));
    }
    if (horizontal) {
        frame.HorizontalBar()->setGeometry(ToLogical(QRect(area.left(), area.top() + clientHeight, clientWidth, extent)));
    }
    frame.VerticalBar()->setVisible(vertical);
    frame.HorizontalBar()->setVisible(horizontal);
    ShowScrollBarState(*record);
    const QRect client(area.left(), area.top(), clientWidth, clientHeight);
    record->deviceClientOffset = client.topLeft();
    record->deviceClientSize = client.size();
    record->client->setGeometry(ToLogical(client));
    ResizeClientImage(*record, client.size());
    frame.update();
    ReportGeometry(window);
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
    const QRect device(static_cast<int16_t>(x), static_cast<int16_t>(y), std::max<int>(0, static_cast<int16_t>(width)),
                       std::max<int>(0, static_cast<int16_t>(height)));
    FrameWidget* frame = record->frame;
    if (record->parent != 0) {
        const QRect before = DeviceFrameOf(*record);
        PlaceChildFrame(*record, device);
        if (repaint && IsShownOnScreen(*record)) {
            InvalidateClientRegion(record->parent, QRegion(before) - QRegion(DeviceFrameOf(*record)), true);
        }
    } else {
        const QRect logical = ToLogical(device);
        frame->move(logical.topLeft());
        const QSize strut = frame->frameGeometry().size() - frame->geometry().size();
        record->deviceFrame = QRect(QPoint(0, 0), (device.size() - ToDevice(strut)).expandedTo(QSize(0, 0)));
        frame->resize(logical.size() - strut);
        record->pendingOuterSize = strut.isNull() ? logical.size() : QSize();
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
    *rect = record ? ToRect(QRect(QPoint(0, 0), record->deviceClientSize)) : RECT{0, 0, 0, 0};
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
        const QSize strut = ToDevice(frame.frameGeometry().size() - frame.geometry().size());
        *rect = ToRect(QRect(ToDevice(frame.frameGeometry().topLeft()), DeviceFrameOf(*record).size() + strut));
    } else {
        const WindowRecord* parent = FindWindowRecord(record->parent);
        const QPoint parentOrigin = parent ? ClientOriginOnScreen(*parent) : QPoint();
        *rect = ToRect(DeviceFrameOf(*record).translated(parentOrigin));
    }
}

// ClientToScreen (USER)
void WINAPI ClientToScreen(HWND window, POINT* point) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || point == nullptr) {
        return;
    }
    const QPoint screen = ClientOriginOnScreen(*record) + QPoint(point->x, point->y);
    *point = POINT{static_cast<int16_t>(screen.x()), static_cast<int16_t>(screen.y())};
}

// ScreenToClient (USER)
void WINAPI ScreenToClient(HWND window, POINT* point) {
    const WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr || point == nullptr) {
        return;
    }
    const QPoint client = QPoint(point->x, point->y) - ClientOriginOnScreen(*record);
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
