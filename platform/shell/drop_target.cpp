// Windows that accept dropped files: DragAcceptFiles, and the Qt drops it turns into
// WM_DROPFILES.
//
// This file owns the way from a Qt drag over a top-level window to the drop handle posted
// to the window that takes it: the deepest window under the point, or its nearest ancestor
// that accepts files (WS_EX_ACCEPTFILES), enabled, as a disabled window takes no input.
// Only local files are offered: other URLs are left out, and so is a name whose ANSI bytes
// would not be the very bytes the host names the file by (the layer's file calls take a
// name's bytes as the host's), so a dropped name is never read as some other path. A drag
// with nothing left is refused. The drop is taken as a copy or, when the source offers no
// copy, as a link, never as a move: the source must not delete a file the program only
// reads.
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/device_pixels.h"
#include "gdi/ansi_codepage.h"
#include "shell/file_drops.h"
#include "user/windows/window_geometry.h"
#include "user/windows/window_store.h"
#include "user/windows/window_widgets.h"

namespace {

// The longest name a drop handle holds: DragQueryFile gives lengths as 16-bit numbers.
constexpr size_t LongestName = 0xFFFE;

// The window whose widgets lie under the point of the top-level widget (a scroll bar or
// the menu bar belongs to the window around it); 0 when none does.
HWND WindowAt(QWidget* topLevel, QPoint point) {
    QWidget* widget = topLevel->childAt(point);
    for (widget = widget != nullptr ? widget : topLevel; widget != nullptr; widget = widget->parentWidget()) {
        if (auto* client = dynamic_cast<ClientWidget*>(widget)) {
            return client->Window();
        }
        if (auto* frame = dynamic_cast<FrameWidget*>(widget)) {
            return frame->Window();
        }
    }
    return 0;
}

// The window itself or its nearest ancestor that accepts files, when it and its top-level
// window are enabled; 0 otherwise. Owners are not asked: a drop stays in its window tree.
HWND AcceptingWindow(HWND window) {
    for (const WindowRecord* record = FindWindowRecord(window); record != nullptr;
         record = FindWindowRecord(record->parent)) {
        if (record->exStyle & WS_EX_ACCEPTFILES) {
            const bool enabled = IsWindowEnabled(record->handle) && IsWindowEnabled(TopLevelOf(record->handle));
            return enabled ? record->handle : 0;
        }
        if ((record->style & WS_CHILD) == 0) {
            break;
        }
    }
    return 0;
}

// The ANSI bytes of the local files the drag carries, in its order, each a whole path the
// layer's file calls open as the host names it.
std::vector<std::string> DroppedNames(const QMimeData* data) {
    std::vector<std::string> names;
    if (data == nullptr) {
        return names;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            continue;
        }
        const QString path = url.toLocalFile();
        std::string bytes = QStringToAnsi(path);
        if (path.isEmpty() || bytes != QFile::encodeName(path).toStdString() || bytes.size() > LongestName) {
            continue;
        }
        names.push_back(std::move(bytes));
    }
    return names;
}

int16_t Clamp16(int value) {
    return static_cast<int16_t>(std::clamp(value, -32768, 32767));
}

Qt::DropAction ActionToTake(Qt::DropActions offered) {
    if (offered & Qt::CopyAction) {
        return Qt::CopyAction;
    }
    return (offered & Qt::LinkAction) ? Qt::LinkAction : Qt::IgnoreAction;
}

// Posts the drop to the window; false when no handle is left or the post failed, with
// nothing left behind.
bool PostDrop(HWND window, QWidget* topLevel, QPointF position, std::vector<std::string> names) {
    const WindowRecord* record = FindWindowRecord(window);
    FileDrop drop;
    drop.names = std::move(names);
    // In device pixels, as the mouse messages give the point: the pixel the drop hit.
    const QPoint device = DevicePixelAt(topLevel->mapToGlobal(position)) -
                          ClientOriginOnScreen(*record);
    drop.point = POINT{Clamp16(device.x()), Clamp16(device.y())};
    const QPoint client = record->client->mapFrom(topLevel, position.toPoint());
    drop.inClientArea = record->client->isVisible() && record->client->rect().contains(client);
    const HDROP handle = CreateFileDrop(std::move(drop));
    if (handle == 0) {
        return false;
    }
    if (!PostMessage(window, WM_DROPFILES, handle, 0)) {
        DragFinish(handle);
        return false;
    }
    return true;
}

// Answers a drag's enter or move over the top-level widget (accepted with the action to
// take when the drop would be taken), or takes the drop: its handle is posted to the
// window that accepts files under the point. The event is accepted when taken or to be
// taken, and ignored otherwise.
void AnswerFileDrag(QWidget* topLevel, QDropEvent* event) {
    QtCallbackScope scope;
    const QPoint point = event->position().toPoint();
    const HWND target = AcceptingWindow(WindowAt(topLevel, point));
    std::vector<std::string> names = DroppedNames(event->mimeData());
    const Qt::DropAction action = ActionToTake(event->possibleActions());
    bool taken = target != 0 && !names.empty() && action != Qt::IgnoreAction;
    if (taken && event->type() == QEvent::Drop) {
        taken = PostDrop(target, topLevel, event->position(), std::move(names));
    }
    if (!taken) {
        event->ignore();
        return;
    }
    event->setDropAction(action);
    event->accept();
}

// Watches the top-level widget of a window that called DragAcceptFiles. It dies with it.
class FileDropFilter : public QObject {
public:
    explicit FileDropFilter(QWidget* topLevel) : QObject(topLevel), topLevel_(topLevel) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (watched == topLevel_) {
                AnswerFileDrag(topLevel_, static_cast<QDropEvent*>(event));
                return true;
            }
            break;
        default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* topLevel_;
};

// The filter has no meta-object of its own (qobject_cast would take any child for it), so
// it is looked for by its C++ type.
bool HasDropFilter(const QWidget* topLevel) {
    for (const QObject* child : topLevel->children()) {
        if (dynamic_cast<const FileDropFilter*>(child) != nullptr) {
            return true;
        }
    }
    return false;
}

} // namespace

// DragAcceptFiles (SHELL)
// Sets or clears WS_EX_ACCEPTFILES; the window's top-level widget then takes drags, and
// each drag is offered to the window under it. Known limitation: a window given
// WS_EX_ACCEPTFILES by CreateWindowEx or SetWindowLong alone takes drops only once some
// window of its top-level window has called DragAcceptFiles.
void WINAPI DragAcceptFiles(HWND window, BOOL accept) {
    WindowRecord* record = FindWindowRecord(window);
    if (record == nullptr) {
        return;
    }
    if (!accept) {
        record->exStyle &= ~static_cast<DWORD>(WS_EX_ACCEPTFILES);
        return;
    }
    record->exStyle |= WS_EX_ACCEPTFILES;
    QWidget* topLevel = record->frame->window();
    if (!HasDropFilter(topLevel)) {
        topLevel->installEventFilter(new FileDropFilter(topLevel));
    }
    topLevel->setAcceptDrops(true);
}
